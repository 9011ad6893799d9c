// Traits, trait aliases and implementations, and the items inside them.
#include "item_internal.h"

namespace tvx::item {

namespace {

enum class AssocKind { Fn, Const, Type, MacroCall };

// A function in a trait: a body or `;`.
void read_trait_fn(Stream& s) {
  read_fn_signature(s);
  Lookahead la(s);
  if (la.group(Delim::Brace))
    read_block(s);
  else if (la.punct(";"))
    s.parse_punct(";");
  else
    la.fail();
}

// In a trait, `const` begins a constant or the qualifiers of a function.
AssocKind classify_trait_const(const Stream& s) {
  Leftover slot;
  Stream ahead = s.fork(&slot);
  ahead.parse_kw("const");
  Lookahead la(ahead);
  if (la.ident() || la.kw("_")) return AssocKind::Const;
  if (la.kw("async") || la.kw("unsafe") || la.kw("extern") || la.kw("fn")) return AssocKind::Fn;
  la.fail();
}

AssocKind classify_trait_item(const Stream& s, bool has_vis) {
  const Cursor& c = s.cur();
  Lookahead la(s);
  if (la.kw("fn") || peeks_signature(c, false)) return AssocKind::Fn;
  if (la.kw("const")) return classify_trait_const(s);
  if (la.kw("type")) return AssocKind::Type;
  if (!has_vis && checks_macro_path(la)) return AssocKind::MacroCall;
  la.fail();
}

void read_trait_item(Stream& s) {
  bool has_vis = take_visibility(s);
  switch (classify_trait_item(s, has_vis)) {
    case AssocKind::Fn: return read_trait_fn(s);
    case AssocKind::Const:
      s.parse_kw("const");
      return read_const_rest(s);
    case AssocKind::Type: return read_type_alias(s);
    case AssocKind::MacroCall: return read_macro_call(s);
  }
}

AssocKind classify_impl_item(const Stream& s, bool has_vis) {
  const Cursor& c = s.cur();
  Lookahead la(s);
  // `default` items are unstable and not read; the name stays listed.
  la.note("default", true);
  if (la.kw("fn") || peeks_signature(c, false)) return AssocKind::Fn;
  if (la.kw("const")) return AssocKind::Const;
  if (la.kw("type")) return AssocKind::Type;
  if (!has_vis && checks_macro_path(la)) return AssocKind::MacroCall;
  la.fail();
}

void read_impl_item(Stream& s) {
  bool has_vis = take_visibility(s);
  switch (classify_impl_item(s, has_vis)) {
    case AssocKind::Fn: return read_fn(s);
    case AssocKind::Const: return read_const(s);
    case AssocKind::Type: return read_type_alias(s);
    case AssocKind::MacroCall: return read_macro_call(s);
  }
}

// After a trait's name and generics: supertraits, where clause, items.
void read_trait_body(Stream& s) {
  if (s.eat_punct(":")) {
    read_bounds_before(s, [](const Cursor& c) {
      return c.is_kw("where") || c.is_group(Delim::Brace);
    });
  }
  read_where_clause(s);
  read_braced_items(s, read_trait_item);
}

// True before the `=` of a trait alias, false before a trait's body.
bool peeks_trait_alias(const Stream& s) {
  Lookahead la(s);
  if (la.group(Delim::Brace) || la.punct(":") || la.kw("where")) return false;
  if (!la.punct("=")) la.fail();
  return true;
}

// `impl<` opens generic parameters, not a qualified type `<T as U>::V`.
bool peeks_impl_generics(const Cursor& c) {
  if (!c.is_punct("<")) return false;
  Cursor n = c.after_punct("<");
  if (n.is_punct(">") || n.is_punct("#") || n.is_kw("const")) return true;
  if (!n.is_ident() && !n.is_lifetime()) return false;
  Cursor nn = after_tree(n);
  return nn.is_punct(":") || nn.is_punct(",") || nn.is_punct(">") || nn.is_punct("=");
}

// The last token of the token trees from `from` to `to`: a group's
// opening delimiter when a group ends there.
uint32_t last_token(const Cursor& from, const Cursor& to) {
  uint32_t j = to.pos;
  while (j > from.pos) {
    --j;
    const Token& t = from.tok(j);
    if (t.delim == Delim::None && (t.kind == Kind::Open || t.kind == Kind::Close)) continue;
    return t.kind == Kind::Close ? t.partner : j;
  }
  return from.leaf();
}

}  // namespace

void read_trait(Stream& s) {
  s.eat_kw("unsafe");
  s.eat_kw("auto");
  s.parse_kw("trait");
  s.parse_ident();
  read_generic_params(s);
  read_trait_body(s);
}

void read_trait_or_alias(Stream& s) {
  s.parse_kw("trait");
  s.parse_ident();
  read_generic_params(s);
  if (!peeks_trait_alias(s)) return read_trait_body(s);
  s.parse_punct("=");
  read_bounds_before(s, [](const Cursor& c) { return c.is_kw("where") || c.is_punct(";"); });
  read_where_clause(s);
  s.parse_punct(";");
}

void read_impl(Stream& s) {
  s.eat_kw("unsafe");
  s.parse_kw("impl");
  if (peeks_impl_generics(s.cur())) read_generic_params(s);
  if (s.cur().is_punct("?") && s.cur().after_punct("?").is_kw("const")) s.parse_punct("?");
  s.eat_kw("const");
  // `impl ! {}` implements for the never type; `impl !Trait for` is negative.
  bool negative = s.cur().is_punct("!") && !s.cur().after_punct("!").is_group(Delim::Brace);
  if (negative) s.parse_punct("!");
  Cursor type_start = s.cur();
  Leftover probe_slot;
  Stream probe = s.fork(&probe_slot);
  read_type(s);
  if (s.cur().is_kw("for")) {
    Cursor type_end = s.cur();
    bool is_path = attempt(probe, [](Stream& p) { read_path(p, PathStyle::Type); }) &&
                   probe.cur().next() == type_end.next();
    if (!is_path)
      s.fail_range(type_start.leaf(), last_token(type_start, type_end), "expected trait path");
    s.parse_kw("for");
    read_type(s);
  } else if (negative) {
    s.parse_kw("for");
  }
  read_where_clause(s);
  read_braced_items(s, read_impl_item);
}

}  // namespace tvx::item
