// Blocks and statements: `let`, items, macro statements, expression
// statements and empty `;`.
#include "expr_internal.h"

namespace tvx {

namespace {

Cursor past_leaf(Cursor c) {
  c.pos = c.leaf() + 1;
  return c;
}

bool is_mod_segment(const Cursor& c) {
  return c.is_ident() || c.is_kw("super") || c.is_kw("self") || c.is_kw("Self") ||
         c.is_kw("crate");
}

// `path! { .. }` not followed by `.` or `?`: a statement of its own.
bool peek_brace_macro_stmt(Cursor c) {
  if (c.is_punct("::")) c = c.after_punct("::");
  for (;;) {
    if (!is_mod_segment(c)) return false;
    c = past_leaf(c);
    if (!c.is_punct("::")) break;
    c = c.after_punct("::");
  }
  if (!c.is_punct("!")) return false;
  c = c.after_punct("!");
  if (!c.is_group(Delim::Brace)) return false;
  Cursor after = c.skip();
  return !((after.is_punct(".") && !after.is_punct("..")) || after.is_punct("?"));
}

// `let pat (: type)? (= expr (else block)?)?`, without the `;`.
void read_local(Stream& s) {
  s.parse_kw("let");
  read_pat(s);
  if (s.eat_punct(":")) read_type(s);
  if (s.eat_punct("=")) {
    read_expr(s);
    if (s.eat_kw("else")) read_block(s);
  }
}

// True when the invisible group that follows holds an item or a `let`
// statement, as a `$s:stmt` fragment may.
bool group_holds_decl(const Stream& s) {
  uint32_t open = s.cur().next();
  Cursor c{s.cur().cx, open + 1, s.tok(open).partner};
  while (c.is_punct("#") && c.after_punct("#").is_group(Delim::Bracket))
    c = c.after_punct("#").skip();
  return c.is_kw("let") || starts_item(c);
}

// A `let` statement or an item inside an invisible group. Returns true
// when a `;` must follow it.
bool read_decl_group(Stream& s) {
  bool needs_semi = false;
  s.group(Delim::None, [&](Stream& in) {
    read_outer_attrs(in);
    if (in.cur().is_kw("let")) {
      read_local(in);
      needs_semi = !in.eat_punct(";");
    } else {
      read_item_after_attrs(in);
    }
  });
  return needs_semi;
}

// Empty invisible groups, such as an empty `$vis`, stand for nothing.
void skip_empty_groups(Stream& s) {
  Cursor c = s.cur();
  c.pos = c.next_nonempty();
  s.advance_to(c);
}

// One statement; returns true when it needs a `;` before the next one.
bool read_stmt(Stream& s) {
  read_outer_attrs(s);
  if (peek_brace_macro_stmt(s.cur())) {
    read_mod_path(s);
    s.parse_punct("!");
    s.parse_tt();
    s.eat_punct(";");
    return false;
  }
  const Cursor& c = s.cur();
  if (c.is_group(Delim::None) && group_holds_decl(s)) {
    bool needs_semi = read_decl_group(s);
    return !s.eat_punct(";") && needs_semi;
  }
  if (c.is_kw("let")) {
    read_local(s);
    s.parse_punct(";");
    return false;
  }
  if (starts_item(c)) {
    read_item_after_attrs(s);
    return false;
  }
  ExprKind kind = read_expr_stmt_like(s);
  if (s.eat_punct(";")) return false;
  return kind != ExprKind::BlockLike && kind != ExprKind::BraceMacro;
}

}  // namespace

void read_block(Stream& s) {
  s.group(Delim::Brace, [](Stream& in) { read_block_body(in); });
}

void read_block_body(Stream& s) {
  read_inner_attrs(s);
  for (;;) {
    skip_empty_groups(s);
    while (s.eat_punct(";")) skip_empty_groups(s);
    if (s.is_empty()) return;
    bool needs_semi = read_stmt(s);
    skip_empty_groups(s);
    if (s.is_empty()) return;
    if (needs_semi) s.fail("unexpected token, expected `;`");
  }
}

}  // namespace tvx
