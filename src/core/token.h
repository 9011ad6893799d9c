// The token model: the flat buffer that the Rust entry hands over.
#ifndef TAVRIX_TOKEN_H
#define TAVRIX_TOKEN_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "abi.h"

namespace tvx {

enum class Kind : uint8_t {
  Ident = TVX_IDENT,
  Punct = TVX_PUNCT,
  Literal = TVX_LITERAL,
  Open = TVX_OPEN,
  Close = TVX_CLOSE,
};

enum class Delim : uint8_t {
  None = TVX_NONE,
  Paren = TVX_PAREN,
  Brace = TVX_BRACE,
  Bracket = TVX_BRACKET,
};

// Up to eight bytes of text in one integer (the first in the lowest
// byte), so that short words compare as integers: two texts that pack to
// the same nonzero value are equal. 0 for longer texts and texts with a
// zero byte. Written without a loop so that a literal's folds.
constexpr uint64_t pack_word(std::string_view s) {
  auto at = [s](size_t i) { return uint64_t(uint8_t(s[i])) << (8 * i); };
  uint64_t w = 0;
  switch (s.size()) {
    case 8: w |= at(7); [[fallthrough]];
    case 7: w |= at(6); [[fallthrough]];
    case 6: w |= at(5); [[fallthrough]];
    case 5: w |= at(4); [[fallthrough]];
    case 4: w |= at(3); [[fallthrough]];
    case 3: w |= at(2); [[fallthrough]];
    case 2: w |= at(1); [[fallthrough]];
    case 1: w |= at(0); break;
    default: return 0;
  }
  // Bytes past the text count as nonzero; then a zero byte shows.
  uint64_t filled = s.size() == 8 ? w : w | (~uint64_t(0) << (8 * s.size()));
  uint64_t has_zero = (filled - 0x0101010101010101ull) & ~filled & 0x8080808080808080ull;
  return has_zero ? 0 : w;
}

// A word that identifiers are compared with. Built from a string literal
// where it is written, so that the packing costs nothing at run time.
struct Word {
  template <size_t N>
  constexpr Word(const char (&s)[N]) : Word(std::string_view(s, N - 1)) {}
  constexpr explicit Word(std::string_view s) : text(s), packed(pack_word(s)) {}
  std::string_view text;
  uint64_t packed;  // 0 for a word longer than eight bytes
};

struct Token {
  Kind kind;
  Delim delim;       // Open and Close
  bool joint;        // Punct
  bool reserved;     // Ident: is_reserved(text)
  uint32_t partner;  // Open: index of its Close; Close: index of its Open
  std::string_view text;
  uint64_t word;  // Ident: pack_word(text); Punct: its first byte; else 0
};

// A source position: a part of an input token, or the call site.
struct Span {
  uint32_t ref = TVX_CALL_SITE;

  static Span call_site() { return {}; }
  static Span own(uint32_t tok) { return {tok * 4 + TVX_SPAN_OWN}; }
  static Span whole(uint32_t tok) { return {tok * 4 + TVX_SPAN_WHOLE}; }
  static Span close_of(uint32_t open) { return {open * 4 + TVX_SPAN_CLOSE}; }
  bool operator==(Span o) const { return ref == o.ref; }
};

}  // namespace tvx

#endif
