#include "grammar.h"

namespace tvx {

// Placeholder readers, replaced by the full grammar.
void read_generic_params(Stream& s) {
  if (s.cur().is_punct("<")) s.fail("generics not read yet");
}
void read_where_clause(Stream& s) {
  if (s.cur().is_kw("where")) s.fail("where clauses not read yet");
}
void read_bounds(Stream& s) { s.fail("bounds not read yet"); }

}  // namespace tvx
