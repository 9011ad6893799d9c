// Use declarations: `use a::b::{c, d as e, f::*, self};`.
#include "item_internal.h"

namespace tvx::item {

namespace {

// `as name` or `as _`.
void read_rename(Stream& s) {
  if (s.cur().is_ident())
    s.parse_ident();
  else if (s.cur().is_kw("_"))
    s.parse_any_ident();
  else
    s.fail("expected identifier or underscore");
}

// One tree: segments joined by `::`, ending in a name (perhaps renamed),
// `*` or a braced list of trees. A leading `::` is allowed inside braces
// only while no `::` or path segment stands before the braces.
void read_use_tree(Stream& s, bool allow_root) {
  for (;;) {
    Lookahead la(s);
    if (la.ident() || la.kw("self") || la.kw("super") || la.kw("crate") || la.kw("try")) {
      s.parse_any_ident();
      if (s.eat_punct("::")) {
        allow_root = false;
        continue;
      }
      if (s.eat_kw("as")) read_rename(s);
      return;
    }
    if (la.punct("*")) {
      s.parse_punct("*");
      return;
    }
    if (!la.group(Delim::Brace)) la.fail();
    s.group(Delim::Brace, [allow_root](Stream& in) {
      while (!in.is_empty()) {
        bool rooted = allow_root && in.eat_punct("::");
        read_use_tree(in, allow_root && !rooted);
        if (in.is_empty()) return;
        in.parse_punct(",");
      }
    });
    return;
  }
}

}  // namespace

void read_use(Stream& s) {
  s.parse_kw("use");
  bool rooted = s.eat_punct("::");
  read_use_tree(s, !rooted);
  s.parse_punct(";");
}

}  // namespace tvx::item
