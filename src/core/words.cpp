#include "words.h"

#include "token.h"

namespace tvx {

namespace {

constexpr std::string_view kReserved[] = {
    "Self",   "_",     "abstract", "as",     "async",  "await", "become", "box",     "break",
    "const",  "continue", "crate", "do",     "dyn",    "else",  "enum",   "extern",  "false",
    "final",  "fn",    "for",      "if",     "impl",   "in",    "let",    "loop",    "macro",
    "match",  "mod",   "move",     "mut",    "override", "priv", "pub",   "ref",     "return",
    "self",   "static", "struct",  "super",  "trait",  "true",  "try",    "type",    "typeof",
    "unsafe", "unsized", "use",    "virtual", "where", "while", "yield"};

// The words packed (pack_word), each in a slot of its own.
constexpr int kSlotBits = 7;
constexpr unsigned slot(uint64_t packed) {
  return unsigned((packed * 0x203d5d64077cf60dull) >> (64 - kSlotBits));
}

struct Table {
  uint64_t packed[1 << kSlotBits] = {};
  bool collides = false;
};

constexpr Table make_table() {
  Table t;
  for (std::string_view w : kReserved) {
    uint64_t p = pack_word(w);
    t.collides |= t.packed[slot(p)] != 0;
    t.packed[slot(p)] = p;
  }
  return t;
}

constexpr Table kTable = make_table();
static_assert(!kTable.collides, "two reserved words share a slot");

}  // namespace

bool is_reserved_packed(uint64_t packed) {
  return packed != 0 && kTable.packed[slot(packed)] == packed;
}

bool is_reserved(std::string_view w) { return is_reserved_packed(pack_word(w)); }

}  // namespace tvx
