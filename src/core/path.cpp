// Paths: segments joined by `::`, each with optional generic arguments,
// and qualified paths `<T as Trait>::Name`.
#include "grammar.h"

namespace tvx {

namespace {

// `(A, B) -> C`, as in `Fn(A, B) -> C`.
void read_paren_args(Stream& s) {
  s.group(Delim::Paren, [](Stream& in) {
    while (!in.is_empty()) {
      read_type(in);
      if (in.is_empty()) return;
      in.parse_punct(",");
    }
  });
  if (s.eat_punct("->")) read_type_no_plus(s);
}

// The arguments after a segment's name: `::<...>` in both styles; in
// types also `<...>` and `(...)`, with or without `::` in front.
void read_segment_args(Stream& s, PathStyle style) {
  Cursor n = s.cur();
  bool colons = s.cur().match_punct("::", n);
  bool type = style == PathStyle::Type;
  uint32_t p = n.leaf();
  if (p == n.end) return;
  const Token& t = n.tok(p);
  if (t.kind == Kind::Punct && t.word == '<' && (colons || (type && !n.is_punct("<=")))) {
    s.advance_to(n);
    read_generic_args(s);
  } else if (type && t.kind == Kind::Open && t.delim == Delim::Paren) {
    s.advance_to(n);
    read_paren_args(s);
  }
}

void read_segment(Stream& s, PathStyle style) {
  if (s.cur().is_path_kw())
    s.parse_any_ident();
  else
    s.parse_ident();
  read_segment_args(s, style);
}

void read_segments(Stream& s, PathStyle style) {
  read_segment(s, style);
  while (s.eat_punct("::")) read_segment(s, style);
}

}  // namespace

void read_path(Stream& s, PathStyle style) {
  s.eat_punct("::");
  read_segments(s, style);
}

void read_qpath(Stream& s, PathStyle style) {
  if (!s.cur().is_punct("<")) {
    read_path(s, style);
    return;
  }
  s.parse_punct("<");
  read_type(s);
  if (s.eat_kw("as")) read_path(s, PathStyle::Type);
  s.parse_punct(">");
  s.parse_punct("::");
  read_segments(s, style);
}

}  // namespace tvx
