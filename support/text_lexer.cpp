#include "text_lexer.h"

#include <cctype>
#include <cstring>

namespace tvx::text {

namespace {

constexpr std::string_view kOpenInvisible = "\xE2\x9F\xA6";   // ⟦
constexpr std::string_view kCloseInvisible = "\xE2\x9F\xA7";  // ⟧

bool is_punct_char(char c) { return c && std::strchr("!#$%&*+,-./:;<=>?@^|~", c); }
bool is_ident_start(unsigned char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}
bool is_ident_char(unsigned char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Lexer {
 public:
  Lexer(std::string_view src, Lexed& out) : s_(src), out_(out) {}

  std::string run() {
    while (true) {
      skip_trivia();
      if (!error_.empty()) return error_;
      if (i_ >= s_.size()) break;
      token();
      if (!error_.empty()) return error_;
    }
    if (!open_.empty()) return "unclosed group";
    return {};
  }

 private:
  char at(size_t k) const { return k < s_.size() ? s_[k] : '\0'; }
  bool starts(std::string_view p) const { return s_.substr(i_, p.size()) == p; }

  uint32_t push(uint8_t kind, uint8_t flag, std::string_view text, Range r) {
    tvx_token t{};
    t.kind = kind;
    t.flag = flag;
    t.text_off = uint32_t(out_.text.size());
    t.text_len = uint32_t(text.size());
    out_.text.append(text);
    out_.toks.push_back(t);
    out_.own.push_back(r);
    out_.whole.push_back(r);
    out_.close.push_back(r);
    return uint32_t(out_.toks.size() - 1);
  }

  void skip_trivia() {
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++i_;
      } else if (starts("//")) {
        size_t start = i_;
        size_t eol = s_.find('\n', i_);
        if (eol == std::string_view::npos) eol = s_.size();
        std::string_view body = s_.substr(i_, eol - i_);
        i_ = eol;
        if (body.substr(0, 3) == "///" && body.substr(0, 4) != "////")
          doc(body.substr(3), false, {uint32_t(start), uint32_t(eol)});
        else if (body.substr(0, 3) == "//!")
          doc(body.substr(3), true, {uint32_t(start), uint32_t(eol)});
      } else if (starts("/*")) {
        size_t start = i_;
        int depth = 0;
        do {
          if (starts("/*")) {
            ++depth;
            i_ += 2;
          } else if (starts("*/")) {
            --depth;
            i_ += 2;
          } else if (i_ >= s_.size()) {
            error_ = "unterminated block comment";
            return;
          } else {
            ++i_;
          }
        } while (depth > 0);
        std::string_view body = s_.substr(start, i_ - start);
        Range r{uint32_t(start), uint32_t(i_)};
        if (body.size() > 4 && body.substr(0, 3) == "/**" && body[3] != '*')
          doc(body.substr(3, body.size() - 5), false, r);
        else if (body.size() > 4 && body.substr(0, 3) == "/*!")
          doc(body.substr(3, body.size() - 5), true, r);
      } else {
        return;
      }
    }
  }

  // A doc comment becomes `#[doc = "..."]`, or `#![doc = "..."]`.
  void doc(std::string_view body, bool inner, Range r) {
    push(TVX_PUNCT, 0, "#", r);
    if (inner) push(TVX_PUNCT, 0, "!", r);
    uint32_t open = push(TVX_OPEN, TVX_BRACKET, "", r);
    push(TVX_IDENT, 0, "doc", r);
    push(TVX_PUNCT, 0, "=", r);
    std::string lit = "\"";
    for (char c : body) {
      if (c == '"' || c == '\\') lit += '\\';
      lit += c;
    }
    lit += '"';
    push(TVX_LITERAL, 0, lit, r);
    push(TVX_CLOSE, TVX_BRACKET, "", r);
    (void)open;
  }

  void token() {
    size_t start = i_;
    char c = s_[i_];
    if (starts(kOpenInvisible)) return open_group(TVX_NONE, kOpenInvisible.size());
    if (starts(kCloseInvisible)) return close_group(TVX_NONE, kCloseInvisible.size());
    switch (c) {
      case '(': return open_group(TVX_PAREN, 1);
      case '[': return open_group(TVX_BRACKET, 1);
      case '{': return open_group(TVX_BRACE, 1);
      case ')': return close_group(TVX_PAREN, 1);
      case ']': return close_group(TVX_BRACKET, 1);
      case '}': return close_group(TVX_BRACE, 1);
      default: break;
    }
    if (c == '"') return quoted(start, i_);
    if (c == '\'') return quote_or_lifetime(start);
    if (is_digit(c)) return number(start);
    if (c == 'r' && at(i_ + 1) == '#' && is_ident_start(at(i_ + 2))) {
      i_ += 2;
      return ident(start);
    }
    if (raw_or_prefixed_string(start)) return;
    if (is_ident_start(static_cast<unsigned char>(c))) return ident(start);
    if (is_punct_char(c)) {
      ++i_;
      bool joint = is_punct_char(at(i_)) || at(i_) == '\'';
      push(TVX_PUNCT, joint ? 1 : 0, s_.substr(start, 1), {uint32_t(start), uint32_t(i_)});
      return;
    }
    error_ = "unexpected character at offset " + std::to_string(start);
  }

  bool at_marker() const { return starts(kOpenInvisible) || starts(kCloseInvisible); }

  void ident(size_t start) {
    while (i_ < s_.size() && is_ident_char(static_cast<unsigned char>(s_[i_])) && !at_marker())
      ++i_;
    push(TVX_IDENT, 0, s_.substr(start, i_ - start), {uint32_t(start), uint32_t(i_)});
  }

  void suffix() {
    if (is_ident_start(static_cast<unsigned char>(at(i_))) && !at_marker())
      while (i_ < s_.size() && is_ident_char(static_cast<unsigned char>(s_[i_])) && !at_marker())
        ++i_;
  }

  void literal_from(size_t start) {
    suffix();
    push(TVX_LITERAL, 0, s_.substr(start, i_ - start), {uint32_t(start), uint32_t(i_)});
  }

  // A string whose opening quote is at q.
  void quoted(size_t start, size_t q) {
    i_ = q + 1;
    while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
    if (i_ >= s_.size()) {
      error_ = "unterminated string";
      return;
    }
    ++i_;
    literal_from(start);
  }

  // r"..", r#".."#, b"..", br"..", c"..", cr"..", b'..'.
  bool raw_or_prefixed_string(size_t start) {
    size_t k = i_;
    if (s_[k] == 'b' || s_[k] == 'c') ++k;
    if (at(k) == '"' && k > i_) {
      quoted(start, k);
      return true;
    }
    if (s_[i_] == 'b' && at(k) == '\'' && k > i_) {
      i_ = k;
      char_literal(start);
      return true;
    }
    if (at(k) != 'r') return false;
    ++k;
    size_t hashes = 0;
    while (at(k) == '#') ++k, ++hashes;
    if (at(k) != '"') return false;
    std::string close = "\"" + std::string(hashes, '#');
    size_t e = s_.find(close, k + 1);
    if (e == std::string_view::npos) {
      error_ = "unterminated raw string";
      return true;
    }
    i_ = e + close.size();
    literal_from(start);
    return true;
  }

  // A character literal whose quote is at i_.
  void char_literal(size_t start) {
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\'') i_ += s_[i_] == '\\' ? 2 : 1;
    if (i_ >= s_.size()) {
      error_ = "unterminated character literal";
      return;
    }
    ++i_;
    literal_from(start);
  }

  void quote_or_lifetime(size_t start) {
    // 'x' or '\n' is a character; 'a without a closing quote a lifetime.
    size_t k = i_ + 1;
    if (at(k) == '\\') return char_literal(start);
    size_t len = 1;
    unsigned char first = static_cast<unsigned char>(at(k));
    if (first >= 0xF0) len = 4;
    else if (first >= 0xE0) len = 3;
    else if (first >= 0xC0) len = 2;
    if (at(k + len) == '\'') return char_literal(start);
    ++i_;
    push(TVX_PUNCT, 1, "'", {uint32_t(start), uint32_t(i_)});
    size_t id = i_;  // a raw lifetime keeps its `r#`
    if (at(i_) == 'r' && at(i_ + 1) == '#') i_ += 2;
    if (!is_ident_start(static_cast<unsigned char>(at(i_)))) {
      error_ = "lone quote at offset " + std::to_string(start);
      return;
    }
    ident(id);
  }

  void number(size_t start) {
    if (s_[i_] == '0' && (at(i_ + 1) == 'x' || at(i_ + 1) == 'o' || at(i_ + 1) == 'b')) {
      i_ += 2;
      while (i_ < s_.size() && (std::isxdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
        ++i_;
      return literal_from(start);
    }
    auto digits = [&] {
      while (i_ < s_.size() && (is_digit(s_[i_]) || s_[i_] == '_')) ++i_;
    };
    digits();
    if (at(i_) == '.' && at(i_ + 1) != '.' &&
        !is_ident_start(static_cast<unsigned char>(at(i_ + 1)))) {
      ++i_;
      digits();
    }
    if ((at(i_) == 'e' || at(i_) == 'E') &&
        (is_digit(at(i_ + 1)) ||
         ((at(i_ + 1) == '+' || at(i_ + 1) == '-') && is_digit(at(i_ + 2))))) {
      i_ += 2;
      digits();
    }
    literal_from(start);
  }

  void open_group(uint8_t delim, size_t width) {
    Range r{uint32_t(i_), uint32_t(i_ + width)};
    i_ += width;
    open_.push_back(push(TVX_OPEN, delim, "", r));
  }

  void close_group(uint8_t delim, size_t width) {
    Range r{uint32_t(i_), uint32_t(i_ + width)};
    i_ += width;
    if (open_.empty() || out_.toks[open_.back()].flag != delim) {
      error_ = "unbalanced delimiter at offset " + std::to_string(r.begin);
      return;
    }
    uint32_t o = open_.back();
    open_.pop_back();
    uint32_t c = push(TVX_CLOSE, delim, "", r);
    Range whole{out_.own[o].begin, r.end};
    out_.whole[o] = whole;
    out_.whole[c] = whole;
    out_.close[o] = r;
  }

  std::string_view s_;
  Lexed& out_;
  size_t i_ = 0;
  std::vector<uint32_t> open_;
  std::string error_;
};

}  // namespace

std::string lex(std::string_view src, Lexed& out) { return Lexer(src, out).run(); }

}  // namespace tvx::text
