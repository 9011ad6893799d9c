// The token model: the flat buffer that the Rust entry hands over.
#ifndef TAVRIX_TOKEN_H
#define TAVRIX_TOKEN_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
  auto at = [s](size_t i) { return i < s.size() ? uint64_t(uint8_t(s[i])) << (8 * i) : 0; };
  auto nul = [s](size_t i) { return i < s.size() && s[i] == 0; };
  if (s.size() > 8 || nul(0) || nul(1) || nul(2) || nul(3) || nul(4) || nul(5) || nul(6) ||
      nul(7))
    return 0;
  return at(0) | at(1) | at(2) | at(3) | at(4) | at(5) | at(6) | at(7);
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
  uint64_t word;  // pack_word(text); for a Punct, its first byte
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

// Converts the C buffer into tokens with linked group partners.
// Returns false when groups are not balanced within each input.
bool load_tokens(const tvx_token* in, size_t n_arg, size_t n_item,
                 const char* text, size_t text_len, std::vector<Token>& out);

}  // namespace tvx

#endif
