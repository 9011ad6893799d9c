#include "grammar.h"

namespace tvx {

// Placeholder readers, replaced by the full grammar.
void read_pat(Stream& s) { s.parse_ident(); }
void read_pat_multi(Stream& s) { read_pat(s); }

}  // namespace tvx
