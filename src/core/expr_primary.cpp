// Primary expressions: literals, paths, macro invocations, struct
// literals, tuples, arrays, closures, jumps, `let`, async blocks and
// invisible groups; the block-like ones are in expr_control.cpp.
#include <string_view>

#include "expr_internal.h"

namespace tvx {

namespace {

// True when the tokens [first, end) hold no generic arguments and no
// qualified self, as a macro's path must.
bool is_plain_path(const Stream& s, uint32_t first, uint32_t end) {
  for (uint32_t i = first; i < end; ++i) {
    const Token& t = s.tok(i);
    if (t.kind == Kind::Punct && t.text[0] == '<') return false;
  }
  return true;
}

// `!` and the delimited tokens of a macro invocation, taken whole.
ExprKind read_macro_call(Stream& s) {
  s.parse_punct("!");
  uint32_t p = s.cur().next();
  if (p == s.cur().end || s.tok(p).kind != Kind::Open || s.tok(p).delim == Delim::None)
    s.fail("expected delimiter");
  s.parse_tt();
  return s.tok(p).delim == Delim::Brace ? ExprKind::BraceMacro : ExprKind::Macro;
}

// `name: value`, `name` alone, or `0: value`.
void read_field_value(Stream& s) {
  read_outer_attrs(s);
  bool named = s.cur().is_ident();
  if (named)
    s.parse_ident();
  else if (peek_int_member(s))
    read_int_member(s);
  else
    s.fail("expected identifier or integer");
  if (!named || s.cur().is_punct(":")) {
    s.parse_punct(":");
    read_expr(s);
  }
}

void read_struct_body(Stream& s) {
  s.group(Delim::Brace, [](Stream& in) {
    while (!in.is_empty()) {
      if (in.eat_punct("..")) {
        if (!in.is_empty()) read_expr(in);
        return;
      }
      read_field_value(in);
      if (in.is_empty()) return;
      in.parse_punct(",");
    }
  });
}

// After a path that began at token `first`: a macro invocation, a struct
// literal, or the path itself.
ExprKind read_after_path(Stream& s, uint32_t first, bool allow_struct) {
  const Cursor& c = s.cur();
  if (c.is_punct("!") && !c.is_punct("!=") && is_plain_path(s, first, c.pos))
    return read_macro_call(s);
  if (allow_struct && c.is_group(Delim::Brace)) {
    read_struct_body(s);
    return ExprKind::Other;
  }
  return ExprKind::Path;
}

ExprKind read_path_expr(Stream& s, bool allow_struct) {
  uint32_t first = s.cur().pos;
  read_qpath(s, PathStyle::Expr);
  return read_after_path(s, first, allow_struct);
}

void read_paren_or_tuple(Stream& s) {
  s.group(Delim::Paren, [](Stream& in) {
    if (in.is_empty()) return;
    read_expr(in);
    while (!in.is_empty()) {
      in.parse_punct(",");
      if (in.is_empty()) return;
      read_expr(in);
    }
  });
}

void read_array(Stream& s) {
  s.group(Delim::Bracket, [](Stream& in) {
    if (in.is_empty()) return;
    read_expr(in);
    if (in.eat_punct(";")) {
      read_expr(in);
      return;
    }
    if (!in.is_empty() && !in.cur().is_punct(",")) in.fail("expected `,` or `;`");
    while (!in.is_empty()) {
      in.parse_punct(",");
      if (in.is_empty()) return;
      read_expr(in);
    }
  });
}

void read_closure(Stream& s, bool allow_struct) {
  if (s.cur().is_kw("for")) read_for_lifetimes(s);
  s.eat_kw("const");
  s.eat_kw("static");
  s.eat_kw("async");
  s.eat_kw("move");
  s.parse_punct("|");
  while (!s.cur().is_punct("|")) {
    read_outer_attrs(s);
    read_pat(s);
    if (s.eat_punct(":")) read_type(s);
    if (s.cur().is_punct("|")) break;
    s.parse_punct(",");
  }
  s.parse_punct("|");
  if (s.eat_punct("->")) {
    read_type(s);
    read_block(s);
  } else {
    read_expr_in(s, allow_struct);
  }
}

void read_break(Stream& s, bool allow_struct) {
  s.parse_kw("break");
  const Cursor& c = s.cur();
  if (c.is_lifetime() && c.skip().is_punct(":")) {
    // `break 'a: loop {}` needs parentheses around the labelled loop.
    uint32_t first = c.leaf();
    read_expr(s);
    uint32_t last = s.cur().pos - 1;
    if (s.tok(last).kind == Kind::Close) last = s.tok(last).partner;
    s.fail_range(first, last, "parentheses required");
  }
  if (c.is_lifetime()) s.parse_lifetime();
  if (can_begin_expr(s.cur()) && (allow_struct || !s.cur().is_group(Delim::Brace)))
    read_expr(s);
}

void read_return(Stream& s, bool allow_struct) {
  s.parse_kw("return");
  if (can_begin_expr(s.cur())) read_expr_in(s, allow_struct);
}

// `let pat = scrutinee`, whose scrutinee ends before `&&` and `||`.
void read_let_expr(Stream& s, bool allow_struct) {
  s.parse_kw("let");
  read_pat_multi(s);
  s.parse_punct("=");
  ExprKind lhs = read_unary(s, allow_struct);
  read_binary_rest(s, lhs, allow_struct, Prec::Compare);
}

ExprKind read_async_block(Stream& s) {
  s.parse_kw("async");
  s.eat_kw("move");
  read_block(s);
  return ExprKind::Other;
}

// A primary that begins with a reserved word, packed as pack_word packs it.
ExprKind read_keyword_primary(Stream& s, uint64_t word, bool allow_struct) {
  const Cursor& c = s.cur();
  auto is = [word](Word w) { return word == w.packed; };
  if (is("true") || is("false")) {
    read_lit(s);
    return ExprKind::Other;
  }
  if (is("async")) {
    Cursor n = c.skip();
    if (n.is_group(Delim::Brace) || (n.is_kw("move") && n.skip().is_group(Delim::Brace)))
      return read_async_block(s);
    if (n.is_punct("|") || n.is_kw("move")) {
      read_closure(s, allow_struct);
      return ExprKind::Other;
    }
    s.fail("expected an expression");
  }
  if (is("move") || is("static") || (is("for") && is_closure_for(c)) ||
      (is("const") && !c.skip().is_group(Delim::Brace))) {
    read_closure(s, allow_struct);
    return ExprKind::Other;
  }
  if (is("self") || is("Self") || is("super") || is("crate"))
    return read_path_expr(s, allow_struct);
  if (is("break")) {
    read_break(s, allow_struct);
    return ExprKind::Other;
  }
  if (is("continue")) {
    s.parse_kw("continue");
    if (s.cur().is_lifetime()) s.parse_lifetime();
    return ExprKind::Other;
  }
  if (is("return")) {
    read_return(s, allow_struct);
    return ExprKind::Other;
  }
  if (is("let")) {
    read_let_expr(s, allow_struct);
    return ExprKind::Other;
  }
  if (is("if")) return read_if(s);
  if (is("while")) return read_while(s);
  if (is("for")) return read_for(s);
  if (is("loop")) return read_kw_block(s, "loop");
  if (is("match")) return read_match(s);
  if (is("unsafe")) return read_kw_block(s, "unsafe");
  if (is("const")) return read_kw_block(s, "const");
  if (is("_")) {
    s.parse_kw("_");
    return ExprKind::Other;
  }
  s.fail("expected an expression");
}

}  // namespace

bool can_begin_expr(const Cursor& c) {
  return (c.is_any_ident() && !c.is_kw("as") && !c.is_kw("else") && !c.is_kw("in")) || c.is_group(Delim::Paren) || c.is_group(Delim::Bracket) ||
         c.is_group(Delim::Brace) || c.is_literal() || (c.is_punct("!") && !c.is_punct("!=")) ||
         (c.is_punct("-") && !c.is_punct("-=") && !c.is_punct("->")) ||
         (c.is_punct("*") && !c.is_punct("*=")) || (c.is_punct("|") && !c.is_punct("|=")) ||
         (c.is_punct("&") && !c.is_punct("&=")) || c.is_punct("..") ||
         (c.is_punct("<") && !c.is_punct("<=") && !c.is_punct("<<=")) || c.is_punct("::") ||
         c.is_lifetime() || c.is_punct("#");
}

bool is_operand_group(const Cursor& c) {
  return c.is_group(Delim::None) && !c.is_lifetime();
}

bool is_closure_for(const Cursor& c) {
  if (!c.is_kw("for")) return false;
  Cursor lt = c.skip();
  if (!lt.is_punct("<")) return false;
  Cursor in = lt.after_punct("<");
  return in.is_lifetime() || in.is_punct(">");
}

ExprKind read_group_operand(Stream& s, bool allow_struct) {
  uint32_t open = s.cur().next();
  ExprKind inner = ExprKind::Other;
  s.group(Delim::None, [&](Stream& in) { inner = read_expr_in(in, true); });
  if (inner == ExprKind::BlockLike) return ExprKind::BlockLike;
  bool attributed = Cursor{s.cur().cx, open + 1, s.tok(open).partner}.is_punct("#");
  if (inner != ExprKind::Path || attributed) return ExprKind::Other;
  // A path from a macro fragment may go on: `$p::x`, `$p!()`, `$p { .. }`.
  uint32_t end = s.cur().pos;
  if (s.cur().is_punct("::")) read_path(s, PathStyle::Expr);
  ExprKind k = read_after_path(s, open, allow_struct);
  return k == ExprKind::Path && s.cur().pos == end ? ExprKind::Other : k;
}

ExprKind read_primary(Stream& s, bool allow_struct) {
  const Cursor& c = s.cur();
  if (is_operand_group(c)) return read_group_operand(s, allow_struct);
  uint32_t p = c.leaf();
  if (p != c.end) {
    const Token& t = s.tok(p);
    if (t.kind == Kind::Literal) {
      read_lit(s);
      return ExprKind::Other;
    }
    if (t.kind == Kind::Ident) {
      if (!t.reserved) return read_path_expr(s, allow_struct);
      return read_keyword_primary(s, t.word, allow_struct);
    }
    if (t.kind == Kind::Open && t.delim == Delim::Paren) {
      read_paren_or_tuple(s);
      return ExprKind::Other;
    }
    if (t.kind == Kind::Open && t.delim == Delim::Bracket) {
      read_array(s);
      return ExprKind::Other;
    }
    if (t.kind == Kind::Open) return read_block_expr(s);
    if (c.is_punct("|")) {
      read_closure(s, allow_struct);
      return ExprKind::Other;
    }
    if (c.is_punct("::") || c.is_punct("<")) return read_path_expr(s, allow_struct);
    if (c.is_punct("..")) {
      read_range_after_start(s, allow_struct);
      return ExprKind::Range;
    }
    if (c.is_lifetime()) return read_labelled(s);
  }
  s.fail("expected an expression");
}

}  // namespace tvx
