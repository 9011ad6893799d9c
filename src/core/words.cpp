#include "words.h"

#include <algorithm>
#include <iterator>

namespace tvx {

namespace {

// Sorted by byte value, so `Self` and `_` sit where ASCII puts them.
constexpr std::string_view kReserved[] = {
    "Self",    "_",      "abstract", "as",     "async",   "await",  "become",
    "box",     "break",  "const",    "continue", "crate", "do",     "dyn",
    "else",    "enum",   "extern",   "false",  "final",   "fn",     "for",
    "if",      "impl",   "in",       "let",    "loop",    "macro",  "match",
    "mod",     "move",   "mut",      "override", "priv",  "pub",    "ref",
    "return",  "self",   "static",   "struct", "super",   "trait",  "true",
    "try",     "type",   "typeof",   "unsafe", "unsized", "use",    "virtual",
    "where",   "while",  "yield",
};
static_assert(std::size(kReserved) == 52);

}  // namespace

bool is_reserved(std::string_view word) {
  return std::binary_search(std::begin(kReserved), std::end(kReserved), word);
}

}  // namespace tvx
