// Appending tokens to an output buffer.
#ifndef TAVRIX_OUTPUT_H
#define TAVRIX_OUTPUT_H

#include <string_view>

#include "expand.h"

namespace tvx {

class Emitter {
 public:
  explicit Emitter(Output& out) : out_(out) {}
  void copy(uint32_t input_tok) { push(TVX_COPY, 0, input_tok, {}); }
  void punct(char c, bool joint, Span at) {
    push(TVX_PUNCT, joint ? 1 : 0, at.ref, std::string_view(&c, 1));
  }
  void ident(std::string_view text, Span at) { push(TVX_IDENT, 0, at.ref, text); }
  void string(std::string_view value, Span at) { push(TVX_STRING, 0, at.ref, value); }
  void parsed(std::string_view source) { push(TVX_PARSED, 0, TVX_CALL_SITE, source); }
  void open(Delim d, Span at) { push(TVX_OPEN, uint8_t(d), at.ref, {}); }
  void close(Delim d) { push(TVX_CLOSE, uint8_t(d), TVX_CALL_SITE, {}); }

 private:
  void push(uint8_t kind, uint8_t flag, uint32_t span, std::string_view text);
  Output& out_;
};

// Writes the compile-error tokens of e.
void render_error(const ParseError& e, Emitter& em);

}  // namespace tvx

#endif
