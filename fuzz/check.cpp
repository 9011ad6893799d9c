#include "check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace tvx::fuzz {

namespace {

constexpr std::string_view kEoi = "unexpected end of input, ";
constexpr std::string_view kTooDeep = "the item is nested too deeply to be read";
// Below this many tokens no input may be too deep for the core's stack.
constexpr size_t kDeepEnough = 10'000;

constexpr std::string_view kPositionTexts[] = {
    "expected identifier", "expected ident", "expected identifier or underscore",
    "expected identifier or integer", "expected lifetime", "expected literal",
    "expected string literal", "expected integer literal",
    "expected floating point literal", "expected `_`", "expected binary operator",
    "expected an expression", "expected loop or block expression", "expected `,` or `;`",
    "expected semicolon", "unexpected token, expected `;`",
    "comparison operators cannot be chained", "expected range upper bound",
    "expected path segment after `::`", "unexpected attribute inside of attribute",
    "expected delimiter", "expected parentheses", "expected curly braces",
    "expected square brackets", "expected invisible group",
};
constexpr std::string_view kWholeTokenTexts[] = {
    "unexpected token", "unexpected token, expected `)`", "unexpected token, expected `}`",
    "unexpected token, expected `]`", "unexpected end of input",
};
constexpr std::string_view kTokenTexts[] = {
    "unexpected method receiver", "unexpected second method receiver",
    "expected unsuffixed integer", "number too large to fit in target type",
};
constexpr std::string_view kRangeTexts[] = {
    "expected trait path", "at least one trait is required for an object type",
    "at least one trait must be specified", "`~const` is not allowed here",
    "`use<...>` precise capturing syntax is not allowed here", "parentheses required",
    "range pattern is not allowed unparenthesized inside slice pattern",
};
constexpr std::string_view kCasts[] = {
    "a method call", "a field access", "a function call", "`.await`", "`?`", "indexing",
};
constexpr std::string_view kNames[] = {
    "`_`", "`async`", "`auto`", "`const`", "`crate`", "`default`", "`dyn`", "`enum`",
    "`extern`", "`fn`", "`for`", "`if`", "`impl`", "`macro`", "`mod`", "`mut`", "`ref`",
    "`Self`", "`self`", "`static`", "`struct`", "`super`", "`trait`", "`try`", "`type`",
    "`union`", "`unsafe`", "`use`", "`where`", "`&`", "`:`", "`,`", "`..`", "`..=`",
    "`=`", "`>`", "`<`", "`-`", "`!`", "`::`", "`;`", "`*`", "identifier", "lifetime",
    "literal", "string literal", "parentheses", "curly braces", "square brackets",
};
constexpr std::string_view kReserved[] = {
    "_", "abstract", "as", "async", "await", "become", "box", "break", "const",
    "continue", "crate", "do", "dyn", "else", "enum", "extern", "false", "final",
    "fn", "for", "if", "impl", "in", "let", "loop", "macro", "match", "mod", "move",
    "mut", "override", "priv", "pub", "ref", "return", "Self", "self", "static",
    "struct", "super", "trait", "true", "try", "type", "typeof", "unsafe", "unsized",
    "use", "virtual", "where", "while", "yield",
};

template <size_t N>
bool in(const std::string_view (&table)[N], std::string_view s) {
  return std::find(std::begin(table), std::end(table), s) != std::end(table);
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool is_word(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

bool is_punct_text(std::string_view s) {
  return !s.empty() && s.size() <= 3 &&
         s.find_first_not_of("!#$%&*+,-./:;<=>?@^|~") == std::string_view::npos;
}

// "`X`" for a keyword or a punctuation X.
bool is_quoted_code(std::string_view s) {
  if (s.size() < 3 || s.front() != '`' || s.back() != '`') return false;
  std::string_view x = s.substr(1, s.size() - 2);
  return is_word(x) || is_punct_text(x);
}

bool is_names_list(std::string_view s) {
  int n = 0;
  for (;;) {
    size_t comma = s.find(", ");
    if (!in(kNames, s.substr(0, comma))) return false;
    ++n;
    if (comma == std::string_view::npos) return n >= 3;
    s.remove_prefix(comma + 2);
  }
}

bool is_position_message(std::string_view m) {
  if (in(kPositionTexts, m)) return true;
  if (starts_with(m, "casts cannot be followed by "))
    return in(kCasts, m.substr(sizeof("casts cannot be followed by ") - 1));
  constexpr std::string_view kFound = "expected identifier, found keyword `";
  if (starts_with(m, kFound) && m.back() == '`')
    return in(kReserved, m.substr(kFound.size(), m.size() - kFound.size() - 1));
  if (starts_with(m, "expected one of: ")) return is_names_list(m.substr(17));
  if (!starts_with(m, "expected ")) return false;
  std::string_view rest = m.substr(9);
  if (is_quoted_code(rest) || in(kNames, rest)) return true;
  size_t o = rest.find(" or ");
  return o != std::string_view::npos && in(kNames, rest.substr(0, o)) &&
         in(kNames, rest.substr(o + 4));
}

bool is_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
    if (n == 4 || i + n >= s.size() + (n == 0 ? 1 : 0)) return false;
    uint32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k <= n; ++k) {
      unsigned char d = s[i + k];
      if ((d >> 6) != 2) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

std::string_view unraw(std::string_view id) { return starts_with(id, "r#") ? id.substr(2) : id; }

std::string doc_line(std::string_view name) {
  std::string n(name);
  return "This corresponds to [`" + n + "`](https://www.tavrix.org/docs/manmaster/man3/" + n +
         ".html).";
}

// One call of the entry and what it gave back.
class Checker {
 public:
  Checker(const Buffer& b, int status, const tvx_output& out)
      : b_(b), status_(status), out_(out), n_(b.toks.size()) {}

  std::string run() {
    bool sound = is_sound(b_);
    if (status_ == TVX_FAILED) return failed(sound);
    if (status_ != TVX_OK) return "unknown status " + std::to_string(status_);
    if (!sound) return "a malformed buffer was read";
    link();
    for (size_t i = 0; i < n_ && utf8_; ++i) utf8_ = is_utf8(in_text(i));
    for (size_t k = 0; k < out_.count; ++k) {
      const tvx_token& t = out_.tokens[k];
      if (t.text_off > out_.text_len || t.text_len > out_.text_len - t.text_off)
        return "output token " + std::to_string(k) + " has its text outside the text";
    }
    name_ = argument_name();
    alias_ = name_ != unraw(function_name());
    return out_.count <= 10 ? rejected() : expanded();
  }

 private:
  const tvx_token& in(size_t i) const { return b_.toks[i]; }
  std::string_view in_text(size_t i) const { return {b_.text.data() + in(i).text_off, in(i).text_len}; }
  std::string_view out_text(size_t k) const {
    return {out_.text + out_.tokens[k].text_off, out_.tokens[k].text_len};
  }
  bool invisible(size_t i) const {
    return (in(i).kind == TVX_OPEN || in(i).kind == TVX_CLOSE) && in(i).flag == TVX_NONE;
  }
  size_t tree_end(size_t i) const { return in(i).kind == TVX_OPEN ? partner_[i] + 1 : i + 1; }

  std::string failed(bool sound) const {
    std::string why(out_.text ? out_.text : "", out_.text_len);
    if (out_.tokens || out_.count || out_.owner) return "a failed call hands back output";
    if (!sound) return why == "malformed token buffer" ? "" : "a malformed buffer failed with: " + why;
    if (why == kTooDeep && n_ >= kDeepEnough) return "";
    return "a sound buffer of " + std::to_string(n_) + " tokens failed with: " + why;
  }

  void link() {
    partner_.assign(n_, 0);
    std::vector<size_t> open;
    for (size_t i = 0; i < n_; ++i) {
      if (in(i).kind == TVX_OPEN) open.push_back(i);
      if (in(i).kind == TVX_CLOSE) {
        partner_[i] = open.back();
        partner_[open.back()] = i;
        open.pop_back();
      }
    }
  }

  // The argument's identifier when the argument is one that must pass:
  // one identifier that is not reserved, among invisible groups only.
  std::string_view argument_name() const {
    std::string_view name;
    int idents = 0;
    for (size_t i = 0; i < b_.n_arg; ++i) {
      if (invisible(i)) continue;
      if (in(i).kind != TVX_IDENT) return {};
      name = in_text(i);
      ++idents;
    }
    if (idents != 1 || fuzz::in(kReserved, name)) return {};
    return name;
  }

  bool valid_span(uint32_t ref) const {
    if (ref == TVX_CALL_SITE) return true;
    size_t i = ref / 4, part = ref % 4;
    if (i >= n_ || part > TVX_SPAN_CLOSE) return false;
    return part == TVX_SPAN_OWN ? in(i).kind != TVX_CLOSE : in(i).kind == TVX_OPEN;
  }

  std::string rejected() const {
    static const struct {
      uint8_t kind;
      const char* text;
      uint8_t flag;
    } kShape[] = {
        {TVX_PUNCT, ":", 1}, {TVX_PUNCT, ":", 0},         {TVX_IDENT, "core", 0},
        {TVX_PUNCT, ":", 1}, {TVX_PUNCT, ":", 0},         {TVX_IDENT, "compile_error", 0},
        {TVX_PUNCT, "!", 0}, {TVX_OPEN, "", TVX_BRACE},   {TVX_STRING, nullptr, 0},
        {TVX_CLOSE, "", TVX_BRACE}};
    if (out_.count != 10) return "an output of " + std::to_string(out_.count) + " tokens";
    uint32_t start = out_.tokens[0].span, end = out_.tokens[7].span;
    for (size_t k = 0; k < 10; ++k) {
      const tvx_token& t = out_.tokens[k];
      if (t.kind != kShape[k].kind || t.flag != kShape[k].flag ||
          (kShape[k].text && out_text(k) != kShape[k].text))
        return "error token " + std::to_string(k) + " is not in the compile-error shape";
      if (k < 9 && t.span != (k < 7 ? start : end))
        return "error token " + std::to_string(k) + " has a stray span";
    }
    if (!valid_span(start) || !valid_span(end)) return "an error span names no input token";
    std::string m(out_text(8));
    if (utf8_ && !is_utf8(m)) return "the message is not UTF-8";
    bool eoi = false, range = false;
    if (!is_known_message(m, &eoi, &range)) return "unknown message: " + m;
    if (!range && start != end) return "a point error with two spans: " + m;
    bool at_scope = start == TVX_CALL_SITE || start % 4 == TVX_SPAN_CLOSE;
    if ((eoi || m == "unexpected end of input") && !at_scope)
      return "an end-of-input error not at the end: " + m;
    // A bad argument hides the item; a good one is never reported.
    for (uint32_t ref : {start, end}) {
      if (ref == TVX_CALL_SITE) continue;
      bool in_arg = ref / 4 < b_.n_arg;
      if (in_arg != name_.empty())
        return std::string(in_arg ? "a good argument" : "the item of a bad argument") +
               " is blamed: " + m;
    }
    return {};
  }

  // An accepted use: the item's tokens in order, with the documentation
  // attributes, made at the call site, inserted after its outer attributes.
  std::string expanded() {
    if (name_.empty()) return "a bad argument was accepted";
    std::vector<long> seq;  // input token indices; -1 for a new token
    std::vector<size_t> made;
    std::vector<long> open;  // rebuilt input groups; -1 for new ones
    std::vector<bool> used(n_, false);
    auto use = [&](size_t i) {
      if (used[i]) return false;
      used[i] = true;
      seq.push_back(long(i));
      return true;
    };
    for (size_t k = 0; k < out_.count; ++k) {
      const tvx_token& t = out_.tokens[k];
      if (t.kind == TVX_COPY) {
        if (t.span < b_.n_arg || t.span >= n_ || in(t.span).kind == TVX_CLOSE)
          return "a copy of no item token tree";
        for (size_t i = t.span; i < tree_end(t.span); ++i)
          if (!use(i)) return "an input token is copied twice";
      } else if (t.kind == TVX_OPEN && t.span != TVX_CALL_SITE) {
        size_t i = t.span / 4;
        if (t.span % 4 != TVX_SPAN_WHOLE || i < b_.n_arg || i >= n_ ||
            in(i).kind != TVX_OPEN || in(i).flag != t.flag)
          return "a rebuilt group of no item group";
        if (!use(i)) return "an input group is rebuilt twice";
        open.push_back(long(i));
      } else if (t.kind == TVX_CLOSE) {
        if (open.empty()) return "an unbalanced close in the output";
        if (open.back() >= 0) {
          if (t.flag != in(size_t(open.back())).flag) return "a rebuilt group changes delimiter";
          if (!use(partner_[size_t(open.back())])) return "an input close is used twice";
        } else {
          seq.push_back(-1);
          made.push_back(k);
        }
        open.pop_back();
      } else if (t.kind <= TVX_OPEN || t.kind == TVX_STRING || t.kind == TVX_PARSED) {
        if (t.kind == TVX_OPEN) open.push_back(-1);
        seq.push_back(-1);
        made.push_back(k);
      } else {
        return "an output token of kind " + std::to_string(t.kind);
      }
    }
    if (!open.empty()) return "an unclosed group in the output";

    // The item's tokens, in order, around one run of new tokens.
    size_t next = b_.n_arg, at = 0;
    bool inserted = false;
    for (size_t j = 0; j < seq.size(); ++j) {
      if (seq[j] < 0) {
        if (inserted && seq[j - 1] >= 0) return "new tokens in two places";
        if (!inserted) at = next;
        inserted = true;
      } else if (size_t(seq[j]) != next++) {
        return "the item's tokens are out of order or missing";
      }
    }
    if (next != n_) return "the item's tokens are not all in the output";
    if (!inserted) return "no documentation was inserted";
    if (std::string fault = docs_shape(made); !fault.empty()) return fault;
    return attributes_before(at);
  }

  std::string docs_shape(const std::vector<size_t>& made) const {
    struct Want {
      uint8_t kind;
      std::string text;
      uint8_t flag;
    };
    std::vector<Want> want = {
        {TVX_PUNCT, "#", 0}, {TVX_OPEN, "", TVX_BRACKET}, {TVX_IDENT, "doc", 0},
        {TVX_PUNCT, "=", 0}, {TVX_PARSED, "\"\"", 0},     {TVX_CLOSE, "", TVX_BRACKET},
        {TVX_PUNCT, "#", 0}, {TVX_OPEN, "", TVX_BRACKET}, {TVX_IDENT, "doc", 0},
        {TVX_PUNCT, "=", 0}, {TVX_STRING, doc_line(name_), 0}, {TVX_CLOSE, "", TVX_BRACKET},
    };
    if (alias_) {
      std::vector<Want> alias = {
          {TVX_PUNCT, "#", 0},   {TVX_OPEN, "", TVX_BRACKET},     {TVX_IDENT, "doc", 0},
          {TVX_OPEN, "", TVX_PAREN}, {TVX_IDENT, "alias", 0},     {TVX_PUNCT, "=", 0},
          {TVX_STRING, std::string(name_), 0}, {TVX_CLOSE, "", TVX_PAREN},
          {TVX_CLOSE, "", TVX_BRACKET}};
      want.insert(want.end(), alias.begin(), alias.end());
    }
    if (made.size() != want.size())
      return "the documentation has " + std::to_string(made.size()) + " tokens, not " +
             std::to_string(want.size());
    for (size_t j = 0; j < made.size(); ++j) {
      const tvx_token& t = out_.tokens[made[j]];
      if (t.kind != want[j].kind || t.flag != want[j].flag || out_text(made[j]) != want[j].text ||
          t.span != TVX_CALL_SITE)
        return "documentation token " + std::to_string(j) + " is wrong";
    }
    return {};
  }

  // The item's tokens before position `at` (invisible delimiters aside) are
  // outer attributes, and no `#` follows them.
  std::string attributes_before(size_t at) {
    size_t i = b_.n_arg;
    for (;;) {
      while (i < at && invisible(i)) ++i;
      if (i == at) break;
      if (in(i).kind != TVX_PUNCT || in_text(i) != "#")
        return "documentation inserted after a token that is no outer attribute";
      ++i;
      while (i < at && invisible(i)) ++i;
      if (i == at || in(i).kind != TVX_OPEN || in(i).flag != TVX_BRACKET || partner_[i] >= at)
        return "documentation inserted inside an attribute";
      i = partner_[i] + 1;
    }
    while (i < n_ && invisible(i)) ++i;
    if (i < n_ && in(i).kind == TVX_PUNCT && in_text(i) == "#")
      return "documentation inserted before an attribute";
    return {};
  }

  // The function's name: the identifier after the first `fn` outside
  // delimited groups.
  std::string_view function_name() const {
    for (size_t i = b_.n_arg; i < n_; i = in(i).kind == TVX_OPEN && !invisible(i) ? tree_end(i) : i + 1) {
      if (in(i).kind != TVX_IDENT || in_text(i) != "fn") continue;
      size_t j = i + 1;
      while (j < n_ && invisible(j)) ++j;
      return j < n_ && in(j).kind == TVX_IDENT ? in_text(j) : std::string_view();
    }
    return {};
  }

  const Buffer& b_;
  int status_;
  const tvx_output& out_;
  size_t n_;
  std::vector<size_t> partner_;
  std::string_view name_;
  bool utf8_ = true;  // every input text is UTF-8, as the compiler's are
  bool alias_ = true;
};

}  // namespace

bool is_sound(const Buffer& b) {
  std::vector<uint8_t> open;
  for (size_t i = 0; i < b.toks.size(); ++i) {
    const tvx_token& t = b.toks[i];
    if (i == b.n_arg && !open.empty()) return false;
    if (t.kind > TVX_CLOSE || t.text_off > b.text.size() ||
        t.text_len > b.text.size() - t.text_off)
      return false;
    if (t.kind == TVX_OPEN || t.kind == TVX_CLOSE) {
      if (t.flag > TVX_BRACKET) return false;
      if (t.kind == TVX_OPEN) {
        open.push_back(t.flag);
      } else {
        if (open.empty() || open.back() != t.flag) return false;
        open.pop_back();
      }
    } else if (t.text_len == 0) {
      return false;
    }
  }
  return open.empty() && b.n_arg <= b.toks.size();
}

bool is_known_message(std::string_view m, bool* eoi, bool* range) {
  *eoi = starts_with(m, kEoi);
  *range = in(kRangeTexts, m);
  if (*eoi) return is_position_message(m.substr(kEoi.size()));
  if (starts_with(m, "unrecognized literal: `")) return m.size() > 24 && m.back() == '`';
  return *range || is_position_message(m) || in(kWholeTokenTexts, m) || in(kTokenTexts, m);
}

std::string expand_and_check(const Buffer& b) {
  tvx_output out{};
  int status = tvx_expand(b.toks.data(), b.n_arg, b.toks.size() - b.n_arg, b.text.data(),
                          b.text.size(), &out);
  std::string fault = Checker(b, status, out).run();
  tvx_release(&out);
  return fault;
}

void check_or_abort(const Buffer& b) {
  std::string fault = expand_and_check(b);
  if (fault.empty()) return;
  std::fprintf(stderr, "invariant broken: %s\n", fault.c_str());
  std::abort();
}

}  // namespace tvx::fuzz
