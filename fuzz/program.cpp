#include "program.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tvx::fuzz {

namespace {

constexpr std::string_view kWords[64] = {
    "abc",   "fn",     "pub",    "crate",   "self",   "Self",    "super",  "in",
    "const", "async",  "unsafe", "extern",  "struct", "impl",    "let",    "mut",
    "ref",   "if",     "else",   "match",   "while",  "loop",    "for",    "return",
    "break", "move",   "where",  "dyn",     "type",   "as",      "union",  "auto",
    "_",     "r#type", "r#fn",   "x",       "T",      "u8",      "Vec",    "größe",
    "true",  "false",  "await",  "yield",   "static", "trait",   "enum",   "mod",
    "use",   "box",    "try",    "macro",   "safe",   "raw",     "f",      "main",
    "a",     "b",      "i32",    "str",     "Box",    "default", "r#_",    "inline",
};

constexpr std::string_view kPuncts = "+-*/%^!&|=<>@.,;:#$?~'";

// Literal texts of every kind, well formed or not.
constexpr std::string_view kLiterals[64] = {
    "0",          "1",          "1u8",        "1i32",         "256u8",       "4294967295",
    "4294967296", "0x1F",       "0o17",       "0b101",        "0b102",       "0x",
    "1_000",      "1__",        "1.0",        "1.",           "1e10",        "1e",
    "1.0f32",     "1f64",       "2.5E-3",     "0.1e+",        "1.0.0",       "'a'",
    "'\\n'",      "'\\u{1F600}'", "'\\u{110000}'", "'ab'",      "''",          "'\\x7f'",
    "'\\x80'",    "b'a'",       "b'\\xff'",   "b'\xC3\xA9'",  "\"\"",        "\"abc\"",
    "\"a\\nb\"",  "\"\\q\"",    "\"\\u{D800}\"", "\"\\x80\"",   "\"open",      "r\"raw\"",
    "r#\"a\"b\"#", "r##\"x\"#", "b\"bytes\"", "b\"\\xff\"",   "br\"x\"",     "c\"c\"",
    "c\"\\0\"",   "cr\"x\"",    "\"s\"suffix", "1suffix",     "'a'suffix",   "(/*ERROR*/)",
    "-1",         "\"\\\n  x\"", "0x1.0",     "1e999",        "0.0",         "1f32",
    "'\\''",      "\"\\u{}\"",  "b\"\xC3\xA9\"", "0xffffffffffffffffffffffffffffffffff",
};

class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size) : d_(data), n_(size) {}

  Buffer run() {
    if (n_ > 0 && d_[0] == kRawMode) {
      b_.raw = true;
      ++i_;
    }
    while (i_ < n_ && !full()) op(d_[i_++]);
    end_input();
    if (!split_) {
      tvx_token abc{TVX_IDENT, 0, 0, 0, uint32_t(b_.text.size()), 3};
      b_.text += "abc";
      b_.toks.insert(b_.toks.begin(), abc);
      b_.n_arg = 1;
    }
    return std::move(b_);
  }

 private:
  uint8_t byte() { return i_ < n_ ? d_[i_++] : 0; }

  std::string_view bytes() {
    size_t len = byte();
    len |= size_t(byte()) << 8;
    len = std::min(len, n_ - i_);
    std::string_view s(reinterpret_cast<const char*>(d_ + i_), len);
    i_ += len;
    return s;
  }

  void leaf(uint8_t kind, uint8_t flag, std::string_view text) {
    tvx_token t{kind, flag, 0, 0, uint32_t(b_.text.size()), uint32_t(text.size())};
    b_.text.append(text);
    push(t);
  }

  // Room is kept for closing every open group.
  bool full() const { return b_.toks.size() + open_.size() >= kMaxTokens; }

  void push(tvx_token t) {
    if (!b_.raw && t.kind == TVX_CLOSE) {
      if (open_.empty()) return;
      t.flag = b_.toks[open_.back()].flag;
      open_.pop_back();
    } else {
      if (full()) return;
      if (!b_.raw && t.kind == TVX_OPEN) open_.push_back(b_.toks.size());
    }
    b_.toks.push_back(t);
  }

  void end_input() {
    while (!open_.empty()) push({TVX_CLOSE, 0, 0, 0, 0, 0});
  }

  void repeat(bool many) {
    if (many && byte() != kOpRepeatMany) return;
    size_t k = size_t(byte() & (many ? 0xFF : 0x0F)) + 1;
    size_t e = byte();
    size_t times = many ? 1 + 2 * e * e : e & 31;
    size_t start = split_ ? b_.n_arg : 0;
    size_t have = b_.toks.size() - start;
    if (k > have) k = have;
    size_t from = b_.toks.size() - k;
    for (size_t r = 0; r < times && !full(); ++r)
      for (size_t j = 0; j < k; ++j) push(b_.toks[from + j]);
  }

  void op(uint8_t op) {
    if (op < kOpPunct) {
      std::string_view w = kWords[op];
      leaf(TVX_IDENT, 0, w);
    } else if (op < kOpLiteral) {
      leaf(TVX_PUNCT, op & 1, kPuncts.substr(((op >> 1) & 31) % kPuncts.size(), 1));
    } else if (op < kOpOpen) {
      leaf(TVX_LITERAL, 0, kLiterals[op & 63]);
    } else if (op < kOpClose) {
      push({TVX_OPEN, uint8_t(op & 3), 0, 0, 0, 0});
    } else if (op < kOpSplit) {
      push({TVX_CLOSE, uint8_t(op & 3), 0, 0, 0, 0});
    } else if (op == kOpSplit) {
      if (split_) return;
      end_input();
      split_ = true;
      b_.n_arg = b_.toks.size();
    } else if (op == kOpRawIdent) {
      leaf(TVX_IDENT, 0, bytes());
    } else if (op == kOpRawLiteral) {
      leaf(TVX_LITERAL, 0, bytes());
    } else if (op == kOpRawPunct || op == kOpRawJointPunct) {
      char c = char(byte());
      leaf(TVX_PUNCT, op == kOpRawJointPunct, std::string_view(&c, 1));
    } else if (op == kOpRepeat || op == kOpRepeatMany) {
      repeat(op == kOpRepeatMany);
    } else if (op == kOpCloseAll) {
      end_input();
    } else if (op == kOpSetText && b_.raw && !b_.toks.empty()) {
      uint32_t v[2] = {0, 0};
      for (uint32_t& x : v)
        for (int s = 0; s < 32; s += 8) x |= uint32_t(byte()) << s;
      b_.toks.back().text_off = v[0];
      b_.toks.back().text_len = v[1];
    }
  }

  const uint8_t* d_;
  size_t n_;
  size_t i_ = 0;
  bool split_ = false;
  std::vector<size_t> open_;
  Buffer b_;
};

template <size_t N>
int index_of(const std::string_view (&table)[N], std::string_view s) {
  auto it = std::find(std::begin(table), std::end(table), s);
  return it == std::end(table) ? -1 : int(it - std::begin(table));
}

void encode_tokens(const text::Lexed& l, std::string& out) {
  for (const tvx_token& t : l.toks) {
    std::string_view s(l.text.data() + t.text_off, t.text_len);
    int k;
    if (t.kind == TVX_OPEN) {
      out += char(kOpOpen | t.flag);
    } else if (t.kind == TVX_CLOSE) {
      out += char(kOpClose | t.flag);
    } else if (t.kind == TVX_IDENT && (k = index_of(kWords, s)) >= 0) {
      out += char(kOpIdent | k);
    } else if (t.kind == TVX_LITERAL && (k = index_of(kLiterals, s)) >= 0) {
      out += char(kOpLiteral | k);
    } else if (t.kind == TVX_PUNCT && s.size() == 1 &&
               kPuncts.find(s[0]) != std::string_view::npos) {
      out += char(kOpPunct | int(kPuncts.find(s[0])) << 1 | (t.flag ? 1 : 0));
    } else if (t.kind == TVX_PUNCT) {
      out += char(t.flag ? kOpRawJointPunct : kOpRawPunct);
      out += s[0];
    } else {
      out += char(t.kind == TVX_IDENT ? kOpRawIdent : kOpRawLiteral);
      s = s.substr(0, 0xFFFF);
      out += char(s.size() & 0xFF);
      out += char(s.size() >> 8);
      out += s;
    }
  }
}

}  // namespace

Buffer decode(const uint8_t* data, size_t size) { return Decoder(data, size).run(); }

std::string encode(const text::Lexed& arg, const text::Lexed& item) {
  std::string out;
  encode_tokens(arg, out);
  out += char(kOpSplit);
  encode_tokens(item, out);
  return out;
}

}  // namespace tvx::fuzz
