// `extern crate` and extern blocks with their foreign items.
#include "item_internal.h"

namespace tvx::item {

namespace {

enum class ForeignKind { Fn, Static, Type, MacroCall };

ForeignKind classify_foreign(const Stream& s, bool has_vis) {
  const Cursor& c = s.cur();
  Lookahead la(s);
  if (la.kw("fn") || peeks_signature(c, true)) return ForeignKind::Fn;
  if (la.kw("static") ||
      ((c.is_kw("unsafe") || c.is_kw("safe")) && after_tree(c).is_kw("static")))
    return ForeignKind::Static;
  if (la.kw("type")) return ForeignKind::Type;
  if (!has_vis && checks_macro_path(la)) return ForeignKind::MacroCall;
  la.fail();
}

void read_foreign_item(Stream& s) {
  bool has_vis = take_visibility(s);
  switch (classify_foreign(s, has_vis)) {
    case ForeignKind::Fn:
      s.eat_kw("safe");
      read_fn_signature(s);
      if (s.cur().is_group(Delim::Brace))
        read_block(s);
      else
        s.parse_punct(";");
      return;
    case ForeignKind::Static:
      if (!s.eat_kw("unsafe")) s.eat_kw("safe");
      s.parse_kw("static");
      s.eat_kw("mut");
      s.parse_ident();
      s.parse_punct(":");
      read_type(s);
      if (s.eat_punct("=")) read_expr(s);
      s.parse_punct(";");
      return;
    case ForeignKind::Type:
      read_type_alias(s);
      return;
    case ForeignKind::MacroCall:
      read_macro_call(s);
      return;
  }
}

}  // namespace

void read_extern_crate(Stream& s) {
  s.parse_kw("extern");
  s.parse_kw("crate");
  if (s.cur().is_kw("self"))
    s.parse_any_ident();
  else
    s.parse_ident();
  if (s.eat_kw("as")) {
    if (s.cur().is_kw("_"))
      s.parse_any_ident();
    else
      s.parse_ident();
  }
  s.parse_punct(";");
}

// `[unsafe] extern ["abi"] { items }`.
void read_extern_block(Stream& s) {
  s.eat_kw("unsafe");
  s.parse_kw("extern");
  if (s.cur().is_str_lit()) read_lit(s);
  read_braced_items(s, read_foreign_item);
}

}  // namespace tvx::item
