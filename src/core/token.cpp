#include "load_tokens.h"

namespace tvx {

namespace {

bool link_range(std::vector<Token>& toks, uint32_t begin, uint32_t end) {
  std::vector<uint32_t> open;
  for (uint32_t i = begin; i < end; ++i) {
    Token& t = toks[i];
    if (t.kind == Kind::Open) {
      open.push_back(i);
    } else if (t.kind == Kind::Close) {
      if (open.empty() || toks[open.back()].delim != t.delim) return false;
      t.partner = open.back();
      toks[open.back()].partner = i;
      open.pop_back();
    }
  }
  return open.empty();
}

}  // namespace

bool load_tokens(const tvx_token* in, size_t n_arg, size_t n_item,
                 const char* text, size_t text_len, std::vector<Token>& out) {
  size_t n = n_arg + n_item;
  if (n >= UINT32_MAX / 4) return false;
  out.clear();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const tvx_token& t = in[i];
    if (t.kind > TVX_CLOSE || t.text_off > text_len ||
        t.text_len > text_len - t.text_off)
      return false;
    Token tok{};
    tok.kind = static_cast<Kind>(t.kind);
    std::string_view s(text + t.text_off, t.text_len);
    if (tok.kind == Kind::Open || tok.kind == Kind::Close) {
      if (t.flag > TVX_BRACKET) return false;
      tok.delim = static_cast<Delim>(t.flag);
    } else if (s.empty()) {
      return false;
    }
    tok.joint = tok.kind == Kind::Punct && t.flag != 0;
    tok.text = s;
    out.push_back(tok);
  }
  return link_range(out, 0, uint32_t(n_arg)) &&
         link_range(out, uint32_t(n_arg), uint32_t(n));
}

}  // namespace tvx
