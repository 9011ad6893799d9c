// Block-like expressions: blocks, `if`, loops, `match` and labels, and the
// reading of an expression that a block-like start may end early.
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

ExprKind read_loop(Stream& s) {
  s.parse_kw("loop");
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
  if (c.is_kw("loop")) return read_loop(s);
  if (c.is_group(Delim::Brace)) return read_block_expr(s);
  s.fail("expected loop or block expression");
}

ExprKind read_unsafe_block(Stream& s) {
  s.parse_kw("unsafe");
  read_block(s);
  return ExprKind::BlockLike;
}

ExprKind read_const_block(Stream& s) {
  s.parse_kw("const");
  read_block(s);
  return ExprKind::BlockLike;
}

ExprKind read_block_expr(Stream& s) {
  read_block(s);
  return ExprKind::BlockLike;
}

ExprKind read_expr_stmt_like(Stream& s) {
  if (!s.cur().is_group(Delim::None)) read_outer_attrs(s);
  const Cursor& c = s.cur();
  ExprKind kind;
  if (is_operand_group(c)) {
    kind = read_group_operand(s, true);
    if (kind != ExprKind::BlockLike) kind = read_postfix(s, kind);
  } else if (c.is_kw("if")) {
    kind = read_if(s);
  } else if (c.is_kw("while")) {
    kind = read_while(s);
  } else if (c.is_kw("for") && !is_closure_for(c)) {
    kind = read_for(s);
  } else if (c.is_kw("loop")) {
    kind = read_loop(s);
  } else if (c.is_kw("match")) {
    kind = read_match(s);
  } else if (c.is_kw("unsafe")) {
    kind = read_unsafe_block(s);
  } else if (c.is_kw("const") && c.skip().is_group(Delim::Brace)) {
    kind = read_const_block(s);
  } else if (c.is_group(Delim::Brace)) {
    kind = read_block_expr(s);
  } else if (c.is_lifetime()) {
    kind = read_labelled(s);
  } else {
    kind = read_unary(s, true);
  }
  if (kind == ExprKind::BlockLike) {
    const Cursor& n = s.cur();
    if (!((n.is_punct(".") && !n.is_punct("..")) || n.is_punct("?"))) return kind;
    kind = read_postfix(s, kind);
  }
  return read_binary_rest(s, kind, true, Prec::Jump);
}

}  // namespace tvx
