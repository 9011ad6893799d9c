#include "expand_text.h"

#include <stdexcept>

namespace tvx::text {

namespace {

struct Printer {
  std::string out;
  bool glue = true;  // no space before the next token

  void token(std::string_view text, bool joint) {
    if (!glue) out += ' ';
    out += text;
    glue = joint;
  }
  void open(uint8_t delim) {
    static const char* kOpen[] = {"\xE2\x9F\xA6", "(", "{", "["};
    token(kOpen[delim], true);
  }
  void close(uint8_t delim) {
    static const char* kClose[] = {"\xE2\x9F\xA7", ")", "}", "]"};
    out += kClose[delim];
    glue = false;
  }
};

std::string quote(std::string_view v) {
  std::string s = "\"";
  for (char c : v) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

// Prints input tokens [from, to).
void print_range(const Lexed& l, size_t from, size_t to, Printer& p) {
  for (size_t i = from; i < to; ++i) {
    const tvx_token& t = l.toks[i];
    std::string_view text(l.text.data() + t.text_off, t.text_len);
    if (t.kind == TVX_OPEN) p.open(t.flag);
    else if (t.kind == TVX_CLOSE) p.close(t.flag);
    else p.token(text, t.kind == TVX_PUNCT && t.flag);
  }
}

size_t tree_end(const Lexed& l, size_t i) {
  if (l.toks[i].kind != TVX_OPEN) return i + 1;
  int depth = 0;
  for (size_t k = i; k < l.toks.size(); ++k) {
    if (l.toks[k].kind == TVX_OPEN) ++depth;
    if (l.toks[k].kind == TVX_CLOSE && --depth == 0) return k + 1;
  }
  throw std::logic_error("unbalanced input");
}

struct Joined {
  const Lexed& arg;
  const Lexed& item;
  const Lexed& at(size_t& i) const {
    if (i < arg.toks.size()) return arg;
    i -= arg.toks.size();
    return item;
  }
  std::string describe(uint32_t ref) const {
    if (ref == TVX_CALL_SITE) return "call_site";
    size_t i = ref / 4;
    const Lexed& l = at(i);
    const std::vector<Range>& v =
        ref % 4 == TVX_SPAN_WHOLE ? l.whole : ref % 4 == TVX_SPAN_CLOSE ? l.close : l.own;
    std::string s = &l == &arg ? "arg:" : "";
    return s + std::to_string(v[i].begin) + ".." + std::to_string(v[i].end);
  }
};

// Reads the output as the compile-error shape, when it has it.
bool read_error(const tvx_output& o, const Joined& j, Outcome& r) {
  static const struct { uint8_t kind; const char* text; uint8_t flag; } kShape[] = {
      {TVX_PUNCT, ":", 1}, {TVX_PUNCT, ":", 0}, {TVX_IDENT, "core", 0},
      {TVX_PUNCT, ":", 1}, {TVX_PUNCT, ":", 0}, {TVX_IDENT, "compile_error", 0},
      {TVX_PUNCT, "!", 0}, {TVX_OPEN, "", TVX_BRACE}, {TVX_STRING, nullptr, 0},
      {TVX_CLOSE, "", TVX_BRACE}};
  if (o.count != 10) return false;
  for (size_t k = 0; k < 10; ++k) {
    const tvx_token& t = o.tokens[k];
    std::string_view text(o.text + t.text_off, t.text_len);
    if (t.kind != kShape[k].kind || t.flag != kShape[k].flag) return false;
    if (kShape[k].text && text != kShape[k].text) return false;
    uint32_t want = k < 7 ? o.tokens[0].span : o.tokens[7].span;
    if (k != 9 && t.span != want) return false;
  }
  const tvx_token& m = o.tokens[8];
  r.status = Outcome::Rejected;
  r.message.assign(o.text + m.text_off, m.text_len);
  r.start = j.describe(o.tokens[0].span);
  r.end = j.describe(o.tokens[7].span);
  return true;
}

void print_output(const tvx_output& o, const Joined& j, Printer& p) {
  for (size_t k = 0; k < o.count; ++k) {
    const tvx_token& t = o.tokens[k];
    std::string_view text(o.text + t.text_off, t.text_len);
    switch (t.kind) {
      case TVX_COPY: {
        size_t i = t.span;
        const Lexed& l = j.at(i);
        print_range(l, i, tree_end(l, i), p);
        break;
      }
      case TVX_OPEN: p.open(t.flag); break;
      case TVX_CLOSE: p.close(t.flag); break;
      case TVX_STRING: p.token(quote(text), false); break;
      default: p.token(text, t.kind == TVX_PUNCT && t.flag); break;
    }
  }
}

}  // namespace

std::string print(const Lexed& lexed) {
  Printer p;
  print_range(lexed, 0, lexed.toks.size(), p);
  return p.out;
}

int run_core(const Lexed& arg, const Lexed& item, tvx_output& out) {
  std::vector<tvx_token> toks = arg.toks;
  std::string text = arg.text;
  for (tvx_token t : item.toks) {
    t.text_off += uint32_t(arg.text.size());
    toks.push_back(t);
  }
  text += item.text;
  out = tvx_output{};
  return tvx_expand(toks.data(), arg.toks.size(), item.toks.size(), text.data(), text.size(),
                    &out);
}

Outcome expand_lexed(const Lexed& arg, const Lexed& item) {
  tvx_output o;
  int status = run_core(arg, item, o);
  Outcome r{Outcome::Failed, {}, {}, {}, {}};
  Joined j{arg, item};
  if (status != TVX_OK) {
    r.message.assign(o.text, o.text_len);
  } else if (!read_error(o, j, r)) {
    Printer p;
    print_output(o, j, p);
    r.status = Outcome::Expanded;
    r.output = p.out;
  }
  tvx_release(&o);
  return r;
}

Outcome expand(std::string_view arg, std::string_view item) {
  Lexed a, i;
  std::string err = lex(arg, a);
  if (err.empty()) err = lex(item, i);
  if (!err.empty()) return Outcome{Outcome::BadText, {}, err, {}, {}};
  return expand_lexed(a, i);
}

}  // namespace tvx::text
