#include "grammar.h"

namespace tvx {

// Placeholder reader, replaced by the full grammar.
void read_lit(Stream& s) {
  if (s.cur().is_kw("true") || s.cur().is_kw("false"))
    s.parse_any_ident();
  else
    s.parse_literal();
}

}  // namespace tvx
