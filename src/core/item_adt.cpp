// Data types: structs, enums and unions, and their fields.
#include "item_internal.h"

namespace tvx::item {

namespace {

// `{ name: Type, .. }`, each field with attributes and a visibility.
void read_named_fields(Stream& s) {
  s.group(Delim::Brace, [](Stream& in) {
    while (!in.is_empty()) {
      read_outer_attrs(in);
      read_visibility(in);
      if (in.cur().is_kw("_"))
        in.parse_any_ident();
      else
        in.parse_ident();
      in.parse_punct(":");
      read_type(in);
      if (in.is_empty()) return;
      in.parse_punct(",");
    }
  });
}

// `(Type, ..)`, each field with attributes and a visibility.
void read_tuple_fields(Stream& s) {
  s.group(Delim::Paren, [](Stream& in) {
    while (!in.is_empty()) {
      read_outer_attrs(in);
      read_visibility(in);
      read_type(in);
      if (in.is_empty()) return;
      in.parse_punct(",");
    }
  });
}

// After a tuple struct's fields: an optional where clause, then `;`.
void read_tuple_struct_end(Stream& s) {
  Lookahead la(s);
  if (la.kw("where")) {
    read_where_clause(s);
    Lookahead after_where(s);
    if (!after_where.punct(";")) after_where.fail();
  } else if (!la.punct(";")) {
    la.fail();
  }
  s.parse_punct(";");
}

}  // namespace

void read_struct(Stream& s) {
  s.parse_kw("struct");
  s.parse_ident();
  read_generic_params(s);
  Lookahead la(s);
  if (la.kw("where")) {
    read_where_clause(s);
    Lookahead after_where(s);
    if (after_where.group(Delim::Brace))
      read_named_fields(s);
    else if (after_where.punct(";"))
      s.parse_punct(";");
    else
      after_where.fail();
  } else if (la.group(Delim::Paren)) {
    read_tuple_fields(s);
    read_tuple_struct_end(s);
  } else if (la.group(Delim::Brace)) {
    read_named_fields(s);
  } else if (la.punct(";")) {
    s.parse_punct(";");
  } else {
    la.fail();
  }
}

void read_enum(Stream& s) {
  s.parse_kw("enum");
  s.parse_ident();
  read_generic_params(s);
  read_where_clause(s);
  s.group(Delim::Brace, [](Stream& in) {
    while (!in.is_empty()) {
      read_outer_attrs(in);
      read_visibility(in);
      in.parse_ident();
      if (in.cur().is_group(Delim::Brace))
        read_named_fields(in);
      else if (in.cur().is_group(Delim::Paren))
        read_tuple_fields(in);
      if (in.eat_punct("=")) read_expr(in);
      if (in.is_empty()) return;
      in.parse_punct(",");
    }
  });
}

void read_union(Stream& s) {
  s.parse_kw("union");
  s.parse_ident();
  read_generic_params(s);
  read_where_clause(s);
  read_named_fields(s);
}

}  // namespace tvx::item
