// Nested items: the choice of an item's kind, and the items that are not
// data types, traits, implementations, use declarations or extern items.
#include "item_internal.h"

namespace tvx {

namespace item {

Cursor after_tree(const Cursor& c) {
  uint32_t p = c.leaf();
  if (p == c.end) return c;
  Cursor r = c;
  if (c.tok(p).kind == Kind::Open)
    r.pos = c.tok(p).partner + 1;
  else if (c.is_lifetime())
    r.pos = Cursor{c.cx, p + 1, c.end}.leaf() + 1;
  else
    r.pos = p + 1;
  return r;
}

bool peeks_signature(const Cursor& start, bool allow_safe) {
  Cursor c = start;
  if (c.is_kw("const")) c = after_tree(c);
  if (c.is_kw("async")) c = after_tree(c);
  if ((allow_safe && c.is_kw("safe")) || c.is_kw("unsafe")) c = after_tree(c);
  if (c.is_kw("extern")) {
    c = after_tree(c);
    if (c.is_str_lit()) c = after_tree(c);
  }
  return c.is_kw("fn");
}

bool checks_macro_path(Lookahead& la) {
  return la.ident() || la.kw("self") || la.kw("super") || la.kw("crate") || la.punct("::");
}

bool take_visibility(Stream& s) {
  uint32_t before = s.cur().pos;
  read_visibility(s);
  return s.cur().pos != before;
}

void read_fn(Stream& s) {
  read_fn_signature(s);
  if (!s.eat_punct(";")) read_block(s);
}

void read_const(Stream& s) {
  s.parse_kw("const");
  Lookahead la(s);
  if (!la.ident() && !la.kw("_")) la.fail();
  read_const_rest(s);
}

void read_const_rest(Stream& s) {
  s.parse_any_ident();
  read_generic_params(s);
  s.parse_punct(":");
  read_type(s);
  if (s.eat_punct("=")) read_expr(s);
  read_where_clause(s);
  s.parse_punct(";");
}

void read_bounds_before(Stream& s, bool (*stop)(const Cursor&)) {
  read_bounds(s);
  if (!stop(s.cur())) s.fail_punct("+");
}

void read_type_alias(Stream& s) {
  s.parse_kw("type");
  s.parse_ident();
  read_generic_params(s);
  if (s.eat_punct(":")) {
    read_bounds_before(s, [](const Cursor& c) {
      return c.is_kw("where") || c.is_punct("=") || c.is_punct(";");
    });
  }
  // One where clause, before or after the `=`.
  bool where_before = s.cur().is_kw("where");
  read_where_clause(s);
  if (s.eat_punct("=")) read_type(s);
  if (!where_before) read_where_clause(s);
  s.parse_punct(";");
}

void read_macro_call(Stream& s) {
  read_mod_path(s);
  s.parse_punct("!");
  if (s.cur().is_ident() || s.cur().is_kw("try")) s.parse_any_ident();
  // The delimiter is the next token tree itself, never one seen through an
  // invisible group.
  const Cursor& c = s.cur();
  uint32_t p = c.next();
  if (p == c.end || s.tok(p).kind != Kind::Open || s.tok(p).delim == Delim::None)
    s.fail("expected delimiter");
  bool braces = s.tok(p).delim == Delim::Brace;
  s.parse_tt();
  if (!braces) s.parse_punct(";");
}

void read_braced_items(Stream& s, void (*read_one)(Stream&)) {
  s.group(Delim::Brace, [read_one](Stream& in) {
    read_inner_attrs(in);
    while (!in.is_empty()) {
      read_outer_attrs(in);
      read_one(in);
    }
  });
}

}  // namespace item

namespace {

using namespace item;

enum class ItemKind {
  Fn,
  ExternCrate,
  ExternBlock,
  Use,
  Static,
  Const,
  Trait,
  TraitOrAlias,
  Impl,
  Mod,
  TypeAlias,
  Struct,
  Enum,
  Union,
  MacroDef,
  MacroCall,
};

// What follows `extern`: `crate`, a block, or an ABI string and a block.
ItemKind classify_extern(const Stream& s) {
  Leftover slot;
  Stream ahead = s.fork(&slot);
  ahead.parse_kw("extern");
  Lookahead la(ahead);
  if (la.kw("crate")) return ItemKind::ExternCrate;
  if (la.group(Delim::Brace)) return ItemKind::ExternBlock;
  if (!la.str_literal()) la.fail();
  read_lit(ahead);
  Lookahead after_abi(ahead);
  if (!after_abi.group(Delim::Brace)) after_abi.fail();
  return ItemKind::ExternBlock;
}

ItemKind classify_unsafe(const Stream& s) {
  Leftover slot;
  Stream ahead = s.fork(&slot);
  ahead.parse_kw("unsafe");
  Lookahead la(ahead);
  if (la.kw("trait") || (la.kw("auto") && after_tree(ahead.cur()).is_kw("trait")))
    return ItemKind::Trait;
  if (la.kw("impl")) return ItemKind::Impl;
  if (la.kw("extern")) return ItemKind::ExternBlock;
  if (la.kw("mod")) return ItemKind::Mod;
  la.fail();
}

// The kind of item at s, after its visibility. The checks come in this
// order so that an item of no kind is reported with every alternative.
ItemKind classify(const Stream& s, bool has_vis) {
  const Cursor& c = s.cur();
  Lookahead la(s);
  if (la.kw("fn") || peeks_signature(c, false)) return ItemKind::Fn;
  if (la.kw("extern")) return classify_extern(s);
  if (la.kw("use")) return ItemKind::Use;
  if (la.kw("static")) return ItemKind::Static;
  if (la.kw("const")) return ItemKind::Const;
  if (la.kw("unsafe")) return classify_unsafe(s);
  if (la.kw("mod")) return ItemKind::Mod;
  if (la.kw("type")) return ItemKind::TypeAlias;
  if (la.kw("struct")) return ItemKind::Struct;
  if (la.kw("enum")) return ItemKind::Enum;
  if (la.kw("union") && after_tree(c).is_ident()) return ItemKind::Union;
  if (la.kw("trait")) return ItemKind::TraitOrAlias;
  if (la.kw("auto") && after_tree(c).is_kw("trait")) return ItemKind::Trait;
  if (la.kw("impl")) return ItemKind::Impl;
  // `default impl` is unstable and not read; it stays among the names.
  la.note("default", true);
  if (la.kw("macro")) return ItemKind::MacroDef;
  if (!has_vis && checks_macro_path(la)) return ItemKind::MacroCall;
  la.fail();
}

void read_static(Stream& s) {
  s.parse_kw("static");
  s.eat_kw("mut");
  s.parse_ident();
  if (!s.eat_punct("=")) {
    s.parse_punct(":");
    read_type(s);
    if (s.eat_punct(";")) return;
    s.parse_punct("=");
  }
  read_expr(s);
  s.parse_punct(";");
}

// True before a module's braces, false before the `;` of `mod m;`.
bool peeks_mod_body(const Stream& s) {
  Lookahead la(s);
  if (la.punct(";")) return false;
  if (!la.group(Delim::Brace)) la.fail();
  return true;
}

void read_mod(Stream& s) {
  s.eat_kw("unsafe");
  s.parse_kw("mod");
  if (s.cur().is_kw("try"))
    s.parse_any_ident();
  else
    s.parse_ident();
  if (peeks_mod_body(s))
    read_braced_items(s, read_item_after_attrs);
  else
    s.parse_punct(";");
}

// `macro name (..) {..}` or `macro name {..}`, taken whole.
void read_macro_def(Stream& s) {
  auto skip_content = [](Stream& in) {
    Cursor end = in.cur();
    end.pos = end.end;
    in.advance_to(end);
  };
  s.parse_kw("macro");
  s.parse_ident();
  Lookahead la(s);
  if (la.group(Delim::Paren)) {
    s.group(Delim::Paren, skip_content);
    Lookahead body(s);
    if (!body.group(Delim::Brace)) body.fail();
  } else if (!la.group(Delim::Brace)) {
    la.fail();
  }
  s.group(Delim::Brace, skip_content);
}

// Statement position: a mod-style path, `!` and a name, as in
// `macro_rules! name { .. }`.
bool peeks_named_macro(const Cursor& start) {
  Cursor c = start;
  if (c.is_punct("::")) c = c.after_punct("::");
  for (;;) {
    if (!c.is_path_word()) return false;
    c = after_tree(c);
    if (!c.is_punct("::")) break;
    c = c.after_punct("::");
  }
  if (!c.is_punct("!")) return false;
  c = c.after_punct("!");
  return c.is_ident() || c.is_kw("try");
}

}  // namespace

bool starts_item(const Cursor& c) {
  // Every word checked below but `union` and `auto` is reserved.
  uint32_t p = c.leaf();
  if (p == c.end || c.tok(p).kind != Kind::Ident ||
      !(c.tok(p).reserved || c.is_kw("union") || c.is_kw("auto")))
    return peeks_named_macro(c);
  static constexpr Word kStarts[] = {"pub",    "extern", "use",  "fn",   "mod",  "type",
                                     "struct", "enum",   "trait", "impl", "macro"};
  uint64_t w = c.tok(p).word;
  auto is = [w](Word kw) { return w == kw.packed; };
  for (Word kw : kStarts)
    if (is(kw)) return true;
  Cursor n = after_tree(c);
  if (is("crate")) return !n.is_punct("::");
  if (is("static")) return n.is_kw("mut") || n.is_ident();
  if (is("const")) {
    // `const {}` is a block; `const async` a block unless a function follows.
    Cursor nn = after_tree(n);
    bool async_block =
        n.is_kw("async") && !(nn.is_kw("unsafe") || nn.is_kw("extern") || nn.is_kw("fn"));
    return !(n.is_group(Delim::Brace) || n.is_kw("static") || async_block ||
             n.is_kw("move") || n.is_punct("|"));
  }
  if (is("unsafe")) return !n.is_group(Delim::Brace);
  if (is("async")) return n.is_kw("unsafe") || n.is_kw("extern") || n.is_kw("fn");
  if (is("union")) return n.is_ident();
  if (is("auto")) return n.is_kw("trait");
  return peeks_named_macro(c);
}

void read_item_after_attrs(Stream& s) {
  bool has_vis = take_visibility(s);
  switch (classify(s, has_vis)) {
    case ItemKind::Fn: return read_fn(s);
    case ItemKind::ExternCrate: return read_extern_crate(s);
    case ItemKind::ExternBlock: return read_extern_block(s);
    case ItemKind::Use: return read_use(s);
    case ItemKind::Static: return read_static(s);
    case ItemKind::Const: return read_const(s);
    case ItemKind::Trait: return read_trait(s);
    case ItemKind::TraitOrAlias: return read_trait_or_alias(s);
    case ItemKind::Impl: return read_impl(s);
    case ItemKind::Mod: return read_mod(s);
    case ItemKind::TypeAlias: return read_type_alias(s);
    case ItemKind::Struct: return read_struct(s);
    case ItemKind::Enum: return read_enum(s);
    case ItemKind::Union: return read_union(s);
    case ItemKind::MacroDef: return read_macro_def(s);
    case ItemKind::MacroCall: return read_macro_call(s);
  }
}

}  // namespace tvx
