#include "grammar.h"

namespace tvx {

// Placeholder readers, replaced by the full grammar.
void read_expr(Stream& s) { s.parse_tt(); }
void read_expr_no_struct(Stream& s) { s.parse_tt(); }

}  // namespace tvx
