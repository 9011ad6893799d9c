#include "grammar.h"

namespace tvx {

// Placeholder readers, replaced by the full grammar.
bool starts_item(const Cursor& c) { return c.is_kw("fn"); }
void read_item_after_attrs(Stream& s) {
  read_visibility(s);
  read_fn_signature(s);
  read_block(s);
}

}  // namespace tvx
