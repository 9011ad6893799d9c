// The input buffer that the Rust entry fills token by token.
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "abi.h"

struct tvx_input {
  std::vector<tvx_token> toks;
  std::string text;
  size_t start = 0;  // where the text of the token being made begins
  bool failed = false;
};

namespace {

// Runs f, marking the buffer failed if it cannot grow.
template <class F>
void grow(tvx_input* in, F&& f) noexcept {
  if (in->failed) return;
  try {
    f();
  } catch (...) {
    in->failed = true;
  }
}

void append_utf8(std::string& s, uint32_t ch) {
  if (ch < 0x80) {
    s.push_back(char(ch));
  } else if (ch < 0x800) {
    s.push_back(char(0xC0 | (ch >> 6)));
    s.push_back(char(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    s.push_back(char(0xE0 | (ch >> 12)));
    s.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
    s.push_back(char(0x80 | (ch & 0x3F)));
  } else {
    s.push_back(char(0xF0 | (ch >> 18)));
    s.push_back(char(0x80 | ((ch >> 12) & 0x3F)));
    s.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
    s.push_back(char(0x80 | (ch & 0x3F)));
  }
}

void end_token(tvx_input* in, uint8_t kind, uint8_t flag) {
  if (in->text.size() > UINT32_MAX) {
    in->failed = true;
    return;
  }
  in->toks.push_back(tvx_token{kind, flag, 0, 0, uint32_t(in->start),
                               uint32_t(in->text.size() - in->start)});
  in->start = in->text.size();
}

}  // namespace

extern "C" tvx_input* tvx_input_new(void) { return new (std::nothrow) tvx_input; }

extern "C" void tvx_input_text(tvx_input* in, const char* text, size_t len) {
  grow(in, [&] { in->text.append(text, len); });
}

extern "C" void tvx_input_token(tvx_input* in, uint8_t kind, uint8_t flag) {
  grow(in, [&] { end_token(in, kind, flag); });
}

extern "C" void tvx_input_punct(tvx_input* in, uint32_t ch, uint8_t joint) {
  grow(in, [&] {
    append_utf8(in->text, ch);
    end_token(in, TVX_PUNCT, joint);
  });
}

extern "C" int tvx_expand_input(const tvx_input* in, size_t n_arg, tvx_output* out) {
  if (in->failed || n_arg > in->toks.size()) {
    out->owner = nullptr;
    out->tokens = nullptr;
    out->count = 0;
    out->text = in->failed ? "out of memory" : "malformed token buffer";
    out->text_len = std::char_traits<char>::length(out->text);
    return TVX_FAILED;
  }
  return tvx_expand(in->toks.data(), n_arg, in->toks.size() - n_arg, in->text.data(),
                    in->text.size(), out);
}

extern "C" void tvx_input_free(tvx_input* in) { delete in; }
