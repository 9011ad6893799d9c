// The token model: the flat buffer that the Rust entry hands over.
#ifndef TAVRIX_TOKEN_H
#define TAVRIX_TOKEN_H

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

struct Token {
  Kind kind;
  Delim delim;       // Open and Close
  bool joint;        // Punct
  uint32_t partner;  // Open: index of its Close; Close: index of its Open
  std::string_view text;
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
