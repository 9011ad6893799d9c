#include "stream.h"

namespace tvx {

// ---- Cursor ----

uint32_t Cursor::leaf_in_groups(uint32_t p) const {
  while (p != end && tok(p).kind == Kind::Open && tok(p).delim == Delim::None) {
    ++p;
    while (p != end && tok(p).kind == Kind::Close) ++p;
  }
  return p;
}

uint32_t Cursor::next_after_closes() const {
  uint32_t p = pos;
  while (p != end && tok(p).kind == Kind::Close) ++p;
  return p;
}

uint32_t Cursor::leaf_after_groups() const {
  uint32_t p = next();
  if (p == end || tok(p).kind != Kind::Open || tok(p).delim != Delim::None) return p;
  return leaf_in_groups(p);
}

uint32_t Cursor::nonempty_from(uint32_t p) const {
  auto only_invisible = [&](uint32_t a, uint32_t b) {
    for (uint32_t q = a; q < b; ++q)
      if ((tok(q).kind != Kind::Open && tok(q).kind != Kind::Close) ||
          tok(q).delim != Delim::None)
        return false;
    return true;
  };
  Cursor c = *this;
  for (;; p = c.next()) {
    if (p == end) return p;
    const Token& t = tok(p);
    if (t.kind != Kind::Open || t.delim != Delim::None ||
        !only_invisible(p + 1, t.partner))
      return p;
    c.pos = t.partner + 1;
  }
}

uint64_t Cursor::puncts(size_t n) const {
  uint64_t chars = 0;
  Cursor c = *this;
  uint32_t p = leaf();
  for (size_t i = 0; i < n && p != end && tok(p).kind == Kind::Punct; ++i) {
    chars |= tok(p).word << (8 * i);
    if (!tok(p).joint) break;
    c.pos = p + 1;
    p = c.leaf();
  }
  return chars;
}

bool Cursor::is_punct_rest(uint32_t p, std::string_view s) const {
  Cursor c = *this;
  for (size_t i = 0;; ++i) {
    if (i + 1 == s.size()) return true;
    if (!tok(p).joint) return false;
    c.pos = p + 1;
    p = c.leaf();
    if (p == end || tok(p).kind != Kind::Punct || tok(p).word != uint8_t(s[i + 1])) return false;
  }
}

bool Cursor::match_punct_rest(uint32_t p, std::string_view s, Cursor& after) const {
  Cursor c = *this;
  c.pos = p + 1;
  for (size_t i = 1; i < s.size(); ++i) {
    if (!tok(p).joint) return false;
    p = c.leaf();
    if (p == end || tok(p).kind != Kind::Punct || tok(p).word != uint8_t(s[i])) return false;
    c.pos = p + 1;
  }
  after = c;
  return true;
}

bool Cursor::is_lifetime() const {
  uint32_t p = leaf();
  if (p == end || tok(p).kind != Kind::Punct || tok(p).word != '\'' ||
      !tok(p).joint)
    return false;
  Cursor c{cx, p + 1, end};
  return c.is_any_ident();
}

bool Cursor::is_lit_token() const {
  uint32_t p = leaf();
  return p != end && tok(p).kind == Kind::Literal;
}

bool Cursor::is_str_lit() const {
  if (!is_lit_token()) return false;
  std::string_view t = tok(leaf()).text;
  return t[0] == '"' || (t.size() > 1 && t[0] == 'r' && (t[1] == '"' || t[1] == '#'));
}

bool Cursor::is_literal() const {
  return is_lit_token() || is_kw("true") || is_kw("false");
}

Cursor Cursor::skip() const {
  uint32_t p = next();
  if (p == end) return *this;
  Cursor c = *this;
  if (tok(p).kind == Kind::Open) {
    c.pos = tok(p).partner + 1;
  } else if (is_lifetime() && leaf() == p) {
    c.pos = Cursor{cx, p + 1, end}.leaf() + 1;
  } else {
    c.pos = p + 1;
  }
  return c;
}

// ---- Stream ----

Span Stream::scope_span() const {
  if (top_) return Span::call_site();
  return Span::close_of(tok(c_.end).partner);
}

uint32_t Stream::parse_punct(std::string_view p) {
  uint32_t first = c_.leaf();
  if (!c_.match_punct(p, c_)) fail_punct(p);
  return first;
}

uint32_t Stream::parse_ident() {
  uint32_t p = c_.leaf();
  if (p == c_.end || tok(p).kind != Kind::Ident || tok(p).reserved) fail_ident();
  c_.pos = p + 1;
  return p;
}

uint32_t Stream::parse_any_ident() {
  uint32_t p = c_.leaf();
  if (p == c_.end || tok(p).kind != Kind::Ident) fail("expected identifier");
  c_.pos = p + 1;
  return p;
}

uint32_t Stream::parse_lifetime() {
  if (!c_.is_lifetime()) fail("expected lifetime");
  uint32_t p = c_.leaf();
  c_.pos = Cursor{c_.cx, p + 1, c_.end}.leaf() + 1;
  return p;
}

uint32_t Stream::parse_literal() {
  uint32_t p = c_.leaf();
  if (p == c_.end || tok(p).kind != Kind::Literal) fail("expected literal");
  c_.pos = p + 1;
  return p;
}

uint32_t Stream::parse_tt() {
  uint32_t p = c_.next();
  if (p == c_.end) throw ParseError{"unexpected end of input", scope_span(), scope_span()};
  c_ = c_.skip();
  return p;
}

void Stream::commit(const Stream& fork, const Leftover& slot) {
  c_ = fork.c_;
  if (slot.set && left_ && !left_->set) *left_ = slot;
}

uint32_t Stream::enter(Delim d) {
  if (!c_.is_group(d)) fail_group(d);
  uint32_t open = d == Delim::None ? c_.next() : c_.leaf();
  c_.pos = tok(open).partner + 1;
  return open;
}

void Stream::leave(const Stream& inner) {
  if (!left_ || left_->set) return;
  uint32_t rest = inner.c_.next_nonempty();
  if (rest == inner.c_.end) return;
  left_->set = true;
  left_->tok = rest;
  left_->delim = tok(inner.c_.end).delim;
}

void Stream::finish_top() {
  if (left_ && left_->set) {
    const char* msg = "unexpected token";
    switch (left_->delim) {
      case Delim::Paren: msg = "unexpected token, expected `)`"; break;
      case Delim::Brace: msg = "unexpected token, expected `}`"; break;
      case Delim::Bracket: msg = "unexpected token, expected `]`"; break;
      case Delim::None: break;
    }
    Span at = whole_span(tok(left_->tok), left_->tok);
    throw ParseError{msg, at, at};
  }
  uint32_t rest = c_.next_nonempty();
  if (rest != c_.end) {
    Span at = whole_span(tok(rest), rest);
    throw ParseError{"unexpected token", at, at};
  }
}

}  // namespace tvx
