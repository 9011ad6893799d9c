// Generic arguments: `<'a, T, N, Item = U, Item: Bound>` and const arguments.
#include "grammar.h"

namespace tvx {

namespace {

// `=` or `:` after a name: an associated type binding or constraint.
bool peeks_binding(const Cursor& c) {
  return (c.is_punct("=") && !c.is_punct("==")) || (c.is_punct(":") && !c.is_punct("::"));
}

bool peeks_const_arg(const Cursor& c) {
  return c.is_literal() || c.is_punct("-") || c.is_group(Delim::Brace);
}

// After the name: `= Type`, `= const`, or `: Bounds`.
void read_binding(Stream& s) {
  if (s.eat_punct(":")) {
    read_bounds(s);
    return;
  }
  s.parse_punct("=");
  if (peeks_const_arg(s.cur()))
    read_const_arg(s);
  else
    read_type(s);
}

// A lifetime, a const argument, a binding such as `Item = T` or
// `Item<'a>: Trait`, or a type.
void read_generic_arg(Stream& s) {
  const Cursor& c = s.cur();
  if (c.is_lifetime() && !after_leaf(after_leaf(c)).is_punct("+")) {
    s.parse_lifetime();
    return;
  }
  if (peeks_const_arg(c)) {
    // An expression fragment from a macro stands whole.
    if (c.is_group(Delim::None))
      s.group(Delim::None, [](Stream& in) { read_expr(in); });
    else
      read_const_arg(s);
    return;
  }
  if (c.is_ident() && !c.is_group(Delim::None)) {
    uint32_t first = c.leaf();
    Cursor n = after_leaf(c);
    if (peeks_binding(n)) {
      s.parse_ident();
      read_binding(s);
      return;
    }
    if (n.is_punct("<") && !n.is_punct("<=")) {
      s.parse_ident();
      read_generic_args(s);
      if (peeks_binding(s.cur())) {
        read_binding(s);
        return;
      }
      if (s.cur().is_punct("::")) read_path(s, PathStyle::Type);
      read_type_after_path(s, first);
      return;
    }
  }
  read_type(s);
}

}  // namespace

void read_generic_args(Stream& s) {
  s.guard();
  s.parse_punct("<");
  while (!s.cur().is_punct(">")) {
    read_generic_arg(s);
    if (s.cur().is_punct(">")) break;
    s.parse_punct(",");
  }
  s.parse_punct(">");
}

void read_const_arg(Stream& s) {
  Lookahead look(s);
  if (look.literal()) {
    read_lit(s);
  } else if (look.punct("-")) {
    s.parse_punct("-");
    if (!s.cur().is_lit_token()) s.fail("expected literal");
    read_lit(s);
  } else if (look.ident()) {
    s.parse_ident();
  } else if (look.group(Delim::Brace)) {
    read_block(s);
  } else {
    look.fail();
  }
}

}  // namespace tvx
