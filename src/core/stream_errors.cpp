// The errors that the readers raise through a stream, with their messages
// and spans, and the lookahead that lists what was expected.
#include <string>

#include "stream.h"

namespace tvx {

// ---- Stream ----

void Stream::fail_kw(std::string_view kw) const {
  fail("expected `" + std::string(kw) + "`");
}

void Stream::fail_group(Delim d) const {
  fail(std::string("expected ") + delim_name(d));
}

void Stream::fail_ident() const {
  uint32_t p = c_.leaf();
  if (p != c_.end && tok(p).kind == Kind::Ident && tok(p).reserved)
    fail_at(p, "expected identifier, found keyword `" + std::string(tok(p).text) +
                   "`");
  fail("expected identifier");
}

ParseError Stream::error(std::string_view message) const {
  uint32_t p = c_.next();
  if (p == c_.end) {
    return ParseError{"unexpected end of input, " + std::string(message),
                      scope_span(), scope_span()};
  }
  return ParseError{message, Span::own(p), Span::own(p)};
}

void Stream::fail(std::string_view message) const { throw error(message); }

void Stream::fail_punct(std::string_view p) const {
  std::string msg = "expected `" + std::string(p) + "`";
  uint32_t at = c_.leaf();
  if (at != c_.end && tok(at).kind == Kind::Punct)
    throw ParseError{msg, Span::own(at), Span::own(at)};
  if (c_.eof()) throw ParseError{msg, scope_span(), scope_span()};
  uint32_t n = c_.next();
  throw ParseError{msg, Span::own(n), Span::own(n)};
}

void Stream::fail_at(uint32_t t, std::string_view message) const {
  throw ParseError{message, Span::own(t), Span::own(t)};
}

void Stream::fail_quoting(uint32_t t, std::string_view prefix) const {
  fail_at(t, std::string(prefix) + "`" + std::string(tok(t).text) + "`");
}

void Stream::fail_range(uint32_t first, uint32_t last,
                        std::string_view message) const {
  throw ParseError{message, Span::own(first),
                   whole_span(tok(last), last)};
}

// ---- Lookahead ----

const char* delim_name(Delim d) {
  switch (d) {
    case Delim::Paren: return "parentheses";
    case Delim::Brace: return "curly braces";
    case Delim::Bracket: return "square brackets";
    case Delim::None: break;
  }
  return "invisible group";
}

bool Lookahead::punct(std::string_view p) {
  return record(s_.cur().is_punct(p), p, true);
}
bool Lookahead::ident() { return record(s_.cur().is_ident(), "identifier", false); }
bool Lookahead::lifetime() {
  return record(s_.cur().is_lifetime(), "lifetime", false);
}
bool Lookahead::literal() { return record(s_.cur().is_literal(), "literal", false); }
bool Lookahead::str_literal() {
  return record(s_.cur().is_str_lit(), "string literal", false);
}
bool Lookahead::group(Delim d) { return record(s_.cur().is_group(d), delim_name(d), false); }

void Lookahead::fail() const {
  if (count_ == 0) {
    if (s_.is_empty()) {
      Span at = s_.scope_span();
      throw ParseError{"unexpected end of input", at, at};
    }
    uint32_t p = s_.cur().next();
    Span at = whole_span(s_.tok(p), p);
    throw ParseError{"unexpected token", at, at};
  }
  auto name = [&](int i) {
    std::string text(names_[i].text, names_[i].size);
    return names_[i].code ? "`" + text + "`" : text;
  };
  std::string msg;
  if (count_ == 1) {
    msg = "expected " + name(0);
  } else if (count_ == 2) {
    msg = "expected " + name(0) + " or " + name(1);
  } else {
    msg = "expected one of: ";
    for (int i = 0; i < count_; ++i) msg += (i ? ", " : "") + name(i);
  }
  s_.fail(msg);
}

}  // namespace tvx
