// Fuzzes the expansion of source text: the first line is the argument,
// the rest the item. Texts that do not lex are skipped.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view src(reinterpret_cast<const char*>(data), size);
  size_t eol = src.find('\n');
  std::string_view arg = src.substr(0, eol);
  std::string_view item = eol == std::string_view::npos ? std::string_view() : src.substr(eol + 1);
  tvx::text::Lexed a, i;
  if (!tvx::text::lex(arg, a).empty() || !tvx::text::lex(item, i).empty()) return 0;
  tvx::fuzz::Buffer b;
  b.toks = a.toks;
  b.text = a.text;
  for (tvx_token t : i.toks) {
    t.text_off += uint32_t(a.text.size());
    b.toks.push_back(t);
  }
  b.text += i.text;
  b.n_arg = a.toks.size();
  tvx::fuzz::check_or_abort(b);
  return 0;
}
