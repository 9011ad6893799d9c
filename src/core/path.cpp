#include "grammar.h"

namespace tvx {

// Placeholder readers, replaced by the full grammar.
void read_path(Stream& s, PathStyle) { s.parse_ident(); }
void read_qpath(Stream& s, PathStyle style) { read_path(s, style); }

}  // namespace tvx
