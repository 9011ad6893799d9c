// Postfix operators: calls, method calls, field access, tuple indexes,
// indexing, `?` and `.await`. A chain of them is read in one loop.
#include <cstdint>
#include <string_view>

#include "expr_internal.h"

namespace tvx {

namespace {

// `x.0.1` arrives as `x`, `.` and the float `0.1`: one index per part.
// Returns false when the float ends in `.`, so a member follows.
bool read_float_indexes(Stream& s) {
  uint32_t tok = s.parse_literal();
  std::string_view text = s.tok(tok).text;
  bool trailing_dot = !text.empty() && text.back() == '.';
  if (trailing_dot) text.remove_suffix(1);
  for (;;) {
    size_t dot = text.find('.');
    if (const char* fault = tuple_index_fault(text.substr(0, dot))) s.fail_at(tok, fault);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return !trailing_dot;
}

void read_args(Stream& s) {
  s.group(Delim::Paren, [](Stream& in) {
    while (!in.is_empty()) {
      read_expr(in);
      if (in.is_empty()) break;
      in.parse_punct(",");
    }
  });
}

// After the `.`: a tuple index, `await`, a field or a method call.
void read_member_access(Stream& s) {
  const Cursor& c = s.cur();
  if (c.is_lit_token() && classify_lit(s.tok(c.leaf()).text) == LitKind::Float &&
      read_float_indexes(s))
    return;
  if (s.eat_kw("await")) return;
  if (s.cur().is_ident()) {
    s.parse_ident();
    if (s.eat_punct("::")) {
      read_generic_args(s);
      read_args(s);
    } else if (s.cur().is_group(Delim::Paren)) {
      read_args(s);
    }
    return;
  }
  if (!peek_int_member(s)) s.fail("expected identifier or integer");
  read_int_member(s);
}

}  // namespace

bool peek_int_member(const Stream& s) {
  const Cursor& c = s.cur();
  return c.is_lit_token() && classify_lit(s.tok(c.leaf()).text) == LitKind::Int;
}

void read_int_member(Stream& s) {
  uint32_t tok = s.parse_literal();
  if (const char* fault = tuple_index_fault(s.tok(tok).text)) s.fail_at(tok, fault);
}

ExprKind read_postfix(Stream& s, ExprKind kind) {
  for (;;) {
    const Cursor& c = s.cur();
    uint32_t p = c.leaf();
    if (p == c.end) return kind;
    const Token& t = s.tok(p);
    if (t.kind == Kind::Open && t.delim == Delim::Paren) {
      read_args(s);
    } else if (t.kind == Kind::Open && t.delim == Delim::Bracket) {
      s.group(Delim::Bracket, [](Stream& in) { read_expr(in); });
    } else if (kind != ExprKind::Range && t.kind == Kind::Punct && t.word == '.' &&
               !c.is_punct("..")) {
      s.parse_punct(".");
      read_member_access(s);
    } else if (kind != ExprKind::Range && t.kind == Kind::Punct && t.word == '?') {
      s.parse_punct("?");
    } else {
      return kind;
    }
    kind = ExprKind::Other;
  }
}

}  // namespace tvx
