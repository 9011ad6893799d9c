// Block-like expressions: blocks, `if`, loops, `match` and labels, and the
// reading of an expression that a block-like start may end early.
#include <string_view>

#include "expr_internal.h"

namespace tvx {

namespace {

[[noreturn, gnu::noinline]] void fail_after_else(const Stream& s) {
  Lookahead la(s);
  la.kw("if");
  la.group(Delim::Brace);
  la.fail();
}

// `pat (if guard)? => body ,?`; the comma may go after a block-like body.
void read_arm(Stream& s) {
  read_outer_attrs(s);
  read_pat_multi(s);
  if (s.eat_kw("if")) read_expr(s);
  s.parse_punct("=>");
  ExprKind body = read_expr_stmt_like(s);
  if (body != ExprKind::BlockLike && !s.is_empty())
    s.parse_punct(",");
  else
    s.eat_punct(",");
}

// The start of a statement or arm: a block-like expression, or an
// operand with its postfixes.
ExprKind read_stmt_head(Stream& s) {
  const Cursor& c = s.cur();
  if (is_operand_group(c)) {
    ExprKind kind = read_group_operand(s, true);
    return kind == ExprKind::BlockLike ? kind : read_postfix(s, kind);
  }
  uint32_t p = c.leaf();
  if (p != c.end && s.tok(p).kind == Kind::Ident) {
    // Every word below is reserved.
    if (s.tok(p).reserved) {
      auto is = [w = s.tok(p).word](Word kw) { return w == kw.packed; };
      if (is("if")) return read_if(s);
      if (is("while")) return read_while(s);
      if (is("for") && !is_closure_for(c)) return read_for(s);
      if (is("loop")) return read_kw_block(s, "loop");
      if (is("match")) return read_match(s);
      if (is("unsafe")) return read_kw_block(s, "unsafe");
      if (is("const") && c.skip().is_group(Delim::Brace)) return read_kw_block(s, "const");
    }
  } else if (c.is_group(Delim::Brace)) {
    return read_block_expr(s);
  } else if (c.is_lifetime()) {
    return read_labelled(s);
  }
  return read_unary(s, true);
}

}  // namespace

ExprKind read_if(Stream& s) {
  for (;;) {
    s.parse_kw("if");
    read_expr_no_struct(s);
    read_block(s);
    if (!s.eat_kw("else")) break;
    if (s.cur().is_kw("if")) continue;
    if (!s.cur().is_group(Delim::Brace)) fail_after_else(s);
    read_block(s);
    break;
  }
  return ExprKind::BlockLike;
}

ExprKind read_while(Stream& s) {
  s.parse_kw("while");
  read_expr_no_struct(s);
  read_block(s);
  return ExprKind::BlockLike;
}

ExprKind read_for(Stream& s) {
  s.parse_kw("for");
  read_pat_multi(s);
  s.parse_kw("in");
  read_expr_no_struct(s);
  read_block(s);
  return ExprKind::BlockLike;
}

ExprKind read_match(Stream& s) {
  s.parse_kw("match");
  read_expr_no_struct(s);
  s.group(Delim::Brace, [](Stream& in) {
    read_inner_attrs(in);
    while (!in.is_empty()) read_arm(in);
  });
  return ExprKind::BlockLike;
}

ExprKind read_labelled(Stream& s) {
  s.parse_lifetime();
  s.parse_punct(":");
  const Cursor& c = s.cur();
  if (c.is_kw("while")) return read_while(s);
  if (c.is_kw("for")) return read_for(s);
  if (c.is_kw("loop")) return read_kw_block(s, "loop");
  if (c.is_group(Delim::Brace)) return read_block_expr(s);
  s.fail("expected loop or block expression");
}

ExprKind read_kw_block(Stream& s, Word kw) {
  s.parse_kw(kw);
  read_block(s);
  return ExprKind::BlockLike;
}

ExprKind read_block_expr(Stream& s) {
  read_block(s);
  return ExprKind::BlockLike;
}

ExprKind read_expr_stmt_like(Stream& s) {
  if (!s.cur().is_group(Delim::None)) read_outer_attrs(s);
  ExprKind kind = read_stmt_head(s);
  if (kind == ExprKind::BlockLike) {
    const Cursor& n = s.cur();
    if (!((n.is_punct(".") && !n.is_punct("..")) || n.is_punct("?"))) return kind;
    kind = read_postfix(s, kind);
  }
  return read_binary_rest(s, kind, true, Prec::Jump);
}

}  // namespace tvx
