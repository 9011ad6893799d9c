#include "grammar.h"

namespace tvx {

void read_block(Stream& s) {
  s.group(Delim::Brace, [](Stream& in) { read_block_body(in); });
}

// Placeholder reader, replaced by the full grammar.
void read_block_body(Stream& s) {
  read_inner_attrs(s);
  while (!s.is_empty()) s.parse_tt();
}

}  // namespace tvx
