#include "output.h"

namespace tvx {

void Emitter::push(uint8_t kind, uint8_t flag, uint32_t span,
                   std::string_view text) {
  tvx_token t{};
  t.kind = kind;
  t.flag = flag;
  t.span = span;
  t.text_off = uint32_t(out_.text.size());
  t.text_len = uint32_t(text.size());
  if (!text.empty()) out_.text.append(text);
  out_.toks.push_back(t);
}

// `::core::compile_error! { "message" }`: the path and `!` at the start
// span, the braces and the literal at the end span.
void render_error(const ParseError& e, Emitter& em) {
  em.punct(':', true, e.start);
  em.punct(':', false, e.start);
  em.ident("core", e.start);
  em.punct(':', true, e.start);
  em.punct(':', false, e.start);
  em.ident("compile_error", e.start);
  em.punct('!', false, e.start);
  em.open(Delim::Brace, e.end);
  em.string(e.message.view(), e.end);
  em.close(Delim::Brace);
}

}  // namespace tvx
