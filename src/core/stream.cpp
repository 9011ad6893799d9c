#include "stream.h"

#include "words.h"

namespace tvx {

// ---- Cursor ----

uint32_t Cursor::leaf_in_groups(uint32_t p) const {
  while (p != end && tok(p).kind == Kind::Open && tok(p).delim == Delim::None) {
    ++p;
    while (p != end && tok(p).kind == Kind::Close) ++p;
  }
  return p;
}

uint32_t Cursor::leaf_past_groups() const {
  uint32_t p = next();
  if (p == end || tok(p).kind != Kind::Open || tok(p).delim != Delim::None) return p;
  return leaf_in_groups(p);
}

uint32_t Cursor::next_nonempty() const {
  auto only_invisible = [&](uint32_t a, uint32_t b) {
    for (uint32_t p = a; p < b; ++p)
      if ((tok(p).kind != Kind::Open && tok(p).kind != Kind::Close) ||
          tok(p).delim != Delim::None)
        return false;
    return true;
  };
  Cursor c = *this;
  for (;;) {
    uint32_t p = c.next();
    if (p == end) return p;
    const Token& t = tok(p);
    if (t.kind != Kind::Open || t.delim != Delim::None ||
        !only_invisible(p + 1, t.partner))
      return p;
    c.pos = t.partner + 1;
  }
}

bool Cursor::is_ident() const {
  uint32_t p = leaf();
  return p != end && tok(p).kind == Kind::Ident && !is_reserved(tok(p).text);
}

bool Cursor::is_punct_rest(uint32_t p, std::string_view s) const {
  Cursor c = *this;
  for (size_t i = 0;; ++i) {
    if (i + 1 == s.size()) return true;
    if (!tok(p).joint) return false;
    c.pos = p + 1;
    p = c.leaf();
    if (p == end || tok(p).kind != Kind::Punct || tok(p).text[0] != s[i + 1]) return false;
  }
}

bool Cursor::is_lifetime() const {
  uint32_t p = leaf();
  if (p == end || tok(p).kind != Kind::Punct || tok(p).text[0] != '\'' ||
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

bool Cursor::is_group(Delim d) const {
  uint32_t p = d == Delim::None ? next() : leaf();
  return p != end && tok(p).kind == Kind::Open && tok(p).delim == d;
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

Cursor Cursor::after_punct(std::string_view s) const {
  Cursor c = *this;
  for (size_t i = 0; i < s.size(); ++i) c.pos = c.leaf() + 1;
  return c;
}

// ---- Stream ----

Span Stream::scope_span() const {
  if (top_) return Span::call_site();
  return Span::close_of(tok(c_.end).partner);
}

void Stream::guard() const {
  if (c_.cx->stack_limit != 0 &&
      reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) <
          c_.cx->stack_limit)
    throw TooDeep{};
}

bool Stream::eat_kw(std::string_view kw) {
  if (!c_.is_kw(kw)) return false;
  c_.pos = c_.leaf() + 1;
  return true;
}

bool Stream::eat_punct(std::string_view p) {
  if (!c_.is_punct(p)) return false;
  c_ = c_.after_punct(p);
  return true;
}

uint32_t Stream::parse_kw(std::string_view kw) {
  if (!c_.is_kw(kw)) fail_kw(kw);
  uint32_t p = c_.leaf();
  c_.pos = p + 1;
  return p;
}

uint32_t Stream::parse_punct(std::string_view p) {
  if (!c_.is_punct(p)) fail_punct(p);
  uint32_t first = c_.leaf();
  c_ = c_.after_punct(p);
  return first;
}

uint32_t Stream::parse_ident() {
  if (!c_.is_ident()) fail_ident();
  uint32_t p = c_.leaf();
  c_.pos = p + 1;
  return p;
}

uint32_t Stream::parse_any_ident() {
  if (!c_.is_any_ident()) fail("expected identifier");
  uint32_t p = c_.leaf();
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
  if (!c_.is_lit_token()) fail("expected literal");
  uint32_t p = c_.leaf();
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
