// Blocks and statements: `let`, items, macro statements, expression
// statements and empty `;`.
#include "expr_internal.h"

namespace tvx {

namespace {

Cursor past_leaf(Cursor c) {
  c.pos = c.leaf() + 1;
  return c;
}

// Moves c past words joined by `::`. False when a word is missing, or,
// with check set, is a reserved word other than a path keyword.
bool skip_mod_path(Cursor& c, bool check) {
  c.match_punct("::", c);
  for (;;) {
    if (check ? !c.is_path_word() : !c.is_any_ident()) return false;
    c = past_leaf(c);
    if (!c.match_punct("::", c)) return true;
  }
}

// `path! { .. }` not followed by `.` or `?`: a statement of its own.
bool peek_brace_macro_stmt(const Cursor& start) {
  // Words are classified only once a `!` shows that a macro may follow.
  Cursor c = start;
  if (!skip_mod_path(c, false) || !c.is_punct("!")) return false;
  c = start;
  if (!skip_mod_path(c, true) || !c.is_punct("!")) return false;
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

// Empty invisible groups, such as an empty `$vis`, stand for nothing.
void skip_empty_groups(Stream& s) {
  Cursor c = s.cur();
  c.pos = c.next_nonempty();
  s.advance_to(c);
}

// True when reading has just left the invisible group at `open`: the
// statement was a `$s:stmt` fragment, complete without a `;`.
bool left_group(const Stream& s, uint32_t open) {
  const Token& t = s.tok(open);
  if (t.kind != Kind::Open || t.delim != Delim::None) return false;
  uint32_t p = s.cur().pos;
  if (p > t.partner + 1) return false;
  for (; p <= t.partner; ++p)
    if (s.tok(p).kind != Kind::Close) return false;
  return true;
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
  uint32_t first = c.next();
  if (c.is_kw("let")) {
    read_local(s);
    if (!s.eat_punct(";") && !left_group(s, first)) s.parse_punct(";");
    return false;
  }
  if (starts_item(c)) {
    read_item_after_attrs(s);
    return false;
  }
  ExprKind kind = read_expr_stmt_like(s);
  if (s.eat_punct(";") || left_group(s, first)) return false;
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
