// Generic parameters, where clauses and lists of bounds.
#include "grammar.h"

namespace tvx {

namespace {

bool peeks_colon(const Cursor& c) { return c.is_punct(":") && !c.is_punct("::"); }

// The tokens before which a list of bounds ends, also right after a `+`.
bool ends_bounds(const Cursor& c) {
  return c.eof() || c.is_punct(",") || c.is_punct(">") || c.is_punct("=") ||
         c.is_punct(";") || c.is_group(Delim::Brace) || peeks_colon(c) || c.is_kw("where");
}

// `'b + 'c`, after `'a:`.
void read_lifetime_bounds(Stream& s) {
  while (!ends_bounds(s.cur())) {
    s.parse_lifetime();
    if (!s.eat_punct("+")) return;
  }
}

// `'a: 'b`, `T: Bounds = Default`, `const N: Type = value`, or `_`.
void read_generic_param(Stream& s) {
  read_outer_attrs(s);
  Lookahead look(s);
  if (look.lifetime()) {
    s.parse_lifetime();
    if (s.eat_punct(":")) read_lifetime_bounds(s);
  } else if (look.ident()) {
    s.parse_ident();
    if (peeks_colon(s.cur())) {
      s.parse_punct(":");
      read_bounds(s);
    }
    if (s.eat_punct("=")) read_type(s);
  } else if (look.kw("const")) {
    s.parse_kw("const");
    s.parse_ident();
    s.parse_punct(":");
    read_type(s);
    if (s.eat_punct("=")) read_const_arg(s);
  } else if (s.cur().is_kw("_")) {
    s.parse_kw("_");
  } else {
    look.fail();
  }
}

bool ends_where(const Cursor& c) {
  return c.eof() || c.is_group(Delim::Brace) || c.is_punct(",") || c.is_punct(";") ||
         peeks_colon(c) || c.is_punct("=");
}

// `'a: 'b + 'c`, or `for<'x> Type: Bounds`.
void read_where_predicate(Stream& s) {
  const Cursor& c = s.cur();
  if (c.is_lifetime() && after_leaf(after_leaf(c)).is_punct(":")) {
    s.parse_lifetime();
    s.parse_punct(":");
    read_lifetime_bounds(s);
    return;
  }
  if (c.is_kw("for")) read_for_lifetimes(s);
  read_type(s);
  s.parse_punct(":");
  read_bounds(s);
}

}  // namespace

void read_bounds(Stream& s) {
  while (!ends_bounds(s.cur())) {
    read_bound(s);
    if (!s.eat_punct("+")) return;
  }
}

void read_generic_params(Stream& s) {
  if (!s.cur().is_punct("<")) return;
  s.parse_punct("<");
  while (!s.cur().is_punct(">")) {
    read_generic_param(s);
    if (s.cur().is_punct(">")) break;
    s.parse_punct(",");
  }
  s.parse_punct(">");
}

void read_where_clause(Stream& s) {
  if (!s.eat_kw("where")) return;
  while (!ends_where(s.cur())) {
    read_where_predicate(s);
    if (!s.eat_punct(",")) return;
  }
}

}  // namespace tvx
