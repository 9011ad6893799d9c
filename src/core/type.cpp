#include "grammar.h"

namespace tvx {

// Placeholder readers, replaced by the full grammar.
void read_type(Stream& s) { s.parse_tt(); }
void read_type_no_plus(Stream& s) { s.parse_tt(); }
void read_return_type(Stream& s) {
  if (s.eat_punct("->")) read_type(s);
}

}  // namespace tvx
