#include "token.h"

#include "words.h"

namespace tvx {

namespace {

constexpr uint32_t kNoGroup = UINT32_MAX;

// Links the group at the top of the open chain to its Close at i. While a
// group is open its partner holds the group that encloses it.
bool close_group(std::vector<Token>& toks, uint32_t& open, uint32_t i) {
  if (open == kNoGroup || toks[open].delim != toks[i].delim) return false;
  uint32_t outer = toks[open].partner;
  toks[open].partner = i;
  toks[i].partner = open;
  open = outer;
  return true;
}

}  // namespace

bool load_tokens(const tvx_token* in, size_t n_arg, size_t n_item,
                 const char* text, size_t text_len, std::vector<Token>& out) {
  size_t n = n_arg + n_item;
  if (n >= UINT32_MAX / 4) return false;
  out.resize(n);
  uint32_t open = kNoGroup;  // the innermost group not yet closed
  for (uint32_t i = 0; i < n; ++i) {
    // Each input's groups are balanced within it.
    if (i == n_arg && open != kNoGroup) return false;
    const tvx_token& t = in[i];
    if (t.kind > TVX_CLOSE || t.text_off > text_len ||
        t.text_len > text_len - t.text_off)
      return false;
    Token& tok = out[i];
    tok.kind = static_cast<Kind>(t.kind);
    tok.text = std::string_view(text + t.text_off, t.text_len);
    switch (tok.kind) {
      case Kind::Open:
      case Kind::Close:
        if (t.flag > TVX_BRACKET) return false;
        tok.delim = static_cast<Delim>(t.flag);
        tok.joint = false;
        tok.reserved = false;
        tok.word = 0;
        if (tok.kind == Kind::Open) {
          tok.partner = open;
          open = i;
        } else if (!close_group(out, open, i)) {
          return false;
        }
        continue;
      case Kind::Punct:
        if (tok.text.empty()) return false;
        tok.delim = Delim::None;
        tok.joint = t.flag != 0;
        tok.reserved = false;
        tok.word = uint8_t(tok.text[0]);
        break;
      case Kind::Ident:
      case Kind::Literal:
        if (tok.text.empty()) return false;
        tok.delim = Delim::None;
        tok.joint = false;
        tok.word = pack_word(tok.text);
        tok.reserved = tok.kind == Kind::Ident && is_reserved_packed(tok.word);
        break;
    }
    tok.partner = 0;
  }
  return open == kNoGroup;
}

}  // namespace tvx
