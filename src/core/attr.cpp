#include "grammar.h"

namespace tvx {

namespace {

// `= value` in an attribute: a lone literal, else an expression.
void read_attr_value(Stream& s) {
  s.parse_punct("=");
  if (s.cur().is_literal()) {
    Leftover slot;
    Stream ahead = s.fork(&slot);
    read_lit(ahead);
    if (ahead.is_empty()) {
      s.commit(ahead, slot);
      return;
    }
  }
  if (s.cur().is_punct("#") && s.cur().skip().is_group(Delim::Bracket))
    s.fail("unexpected attribute inside of attribute");
  read_expr(s);
}

// The content of an attribute's brackets: a path, then a delimited group,
// `=` and a value, or nothing.
void read_meta(Stream& s) {
  if (s.cur().is_kw("unsafe"))
    s.parse_kw("unsafe");
  else
    read_mod_path(s);
  const Cursor& c = s.cur();
  if (c.is_group(Delim::Paren) || c.is_group(Delim::Bracket) ||
      c.is_group(Delim::Brace))
    s.parse_tt();
  else if (c.is_punct("="))
    read_attr_value(s);
}

void read_attr_brackets(Stream& s) {
  s.group(Delim::Bracket, [](Stream& in) { read_meta(in); });
}

}  // namespace

void read_mod_path(Stream& s) {
  s.eat_punct("::");
  bool any = false;
  while (s.cur().is_path_word()) {
    s.parse_any_ident();
    any = true;
    if (!s.eat_punct("::")) return;
    if (!s.cur().is_path_word()) s.fail("expected path segment after `::`");
  }
  if (!any) s.fail_ident();
}

void read_outer_attrs(Stream& s) {
  while (s.cur().is_punct("#")) {
    s.parse_punct("#");
    read_attr_brackets(s);
  }
}

void read_inner_attrs(Stream& s) {
  while (s.cur().is_punct("#") && s.cur().skip().is_punct("!")) {
    s.parse_punct("#");
    s.parse_punct("!");
    read_attr_brackets(s);
  }
}

void read_visibility(Stream& s) {
  if (!s.eat_kw("pub") || !s.cur().is_group(Delim::Paren)) return;
  Leftover slot;
  Stream ahead = s.fork(&slot);
  bool restricted = false;
  ahead.group(Delim::Paren, [&](Stream& in) {
    const Cursor& c = in.cur();
    if (c.is_kw("crate") || c.is_kw("self") || c.is_kw("super")) {
      in.parse_any_ident();
      restricted = in.is_empty();
    } else if (c.is_kw("in")) {
      in.parse_kw("in");
      read_mod_path(in);
      restricted = true;
    }
  });
  if (restricted) s.commit(ahead, slot);
}

}  // namespace tvx
