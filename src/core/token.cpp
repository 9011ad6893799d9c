#include "load_tokens.h"

#include <cstring>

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

// pack_word of the text at off, reading its eight bytes at once where the
// buffer holds that many.
uint64_t pack_at(const char* text, size_t text_len, uint32_t off, uint32_t len) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (len - 1 < 8 && text_len - off >= 8) {
    uint64_t raw;
    std::memcpy(&raw, text + off, 8);
    uint64_t keep = ~uint64_t(0) >> (64 - 8 * len);
    uint64_t w = raw & keep;
    uint64_t filled = w | ~keep;
    uint64_t has_zero = (filled - 0x0101010101010101ull) & ~filled & 0x8080808080808080ull;
    return has_zero ? 0 : w;
  }
#endif
  return pack_word(std::string_view(text + off, len));
}

// Appends the tokens [begin, end) of the C buffer; false when one is
// malformed or their groups are not balanced.
bool load_input(const tvx_token* in, uint32_t begin, uint32_t end, const char* text,
                size_t text_len, std::vector<Token>& out) {
  uint32_t open = kNoGroup;  // the innermost group not yet closed
  for (uint32_t i = begin; i < end; ++i) {
    const tvx_token& t = in[i];
    if (t.kind > TVX_CLOSE || uint64_t(t.text_off) + t.text_len > text_len) return false;
    Token tok{static_cast<Kind>(t.kind), Delim::None, false, false, 0,
              std::string_view(text + t.text_off, t.text_len), 0};
    switch (tok.kind) {
      case Kind::Open:
      case Kind::Close:
        if (t.flag > TVX_BRACKET) return false;
        tok.delim = static_cast<Delim>(t.flag);
        if (tok.kind == Kind::Open) {
          tok.partner = open;
          open = i;
          out.push_back(tok);
        } else {
          out.push_back(tok);
          if (!close_group(out, open, i)) return false;
        }
        continue;
      case Kind::Punct:
        if (t.text_len == 0) return false;
        tok.joint = t.flag != 0;
        tok.word = uint8_t(tok.text[0]);
        break;
      case Kind::Ident:
        if (t.text_len == 0) return false;
        tok.word = pack_at(text, text_len, t.text_off, t.text_len);
        tok.reserved = is_reserved_packed(tok.word);
        break;
      case Kind::Literal:
        if (t.text_len == 0) return false;
        break;
    }
    out.push_back(tok);
  }
  return open == kNoGroup;
}

}  // namespace

bool load_tokens(const tvx_token* in, size_t n_arg, size_t n_item,
                 const char* text, size_t text_len, std::vector<Token>& out) {
  size_t n = n_arg + n_item;
  if (n >= UINT32_MAX / 4) return false;
  out.clear();
  out.reserve(n);
  // Each input's groups are balanced within it.
  return load_input(in, 0, uint32_t(n_arg), text, text_len, out) &&
         load_input(in, uint32_t(n_arg), uint32_t(n), text, text_len, out);
}

}  // namespace tvx
