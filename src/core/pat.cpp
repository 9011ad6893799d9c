#include <cstdint>

#include "grammar.h"

namespace tvx {

namespace {

constexpr const char* kSliceRange =
    "range pattern is not allowed unparenthesized inside slice pattern";

bool read_single(Stream& s);

enum class Start { Path, Wild, Bound, Binding, Ref, Paren, Slice, RangeTo, ConstBlock };

// Chooses the kind of pattern by its first tokens; fails with every kind
// checked when none fits.
Start start_of(const Stream& s) {
  const Cursor& c = s.cur();
  Lookahead lk(s);
  Cursor after = after_leaf(c);
  // An identifier begins a path or is a binding: what else is checked
  // below fails on it.
  if (lk.ident()) {
    uint32_t p = after.leaf();
    if (p == after.end) return Start::Binding;
    const Token& t = c.tok(p);
    if (t.kind == Kind::Open) return t.delim == Delim::Brace || t.delim == Delim::Paren
                                          ? Start::Path : Start::Binding;
    if (t.kind != Kind::Punct) return Start::Binding;
    uint64_t chars = after.puncts(2);
    bool path_follows = Cursor::puncts_begin(chars, "::") ||
                        (t.word == '!' && !Cursor::puncts_begin(chars, "!=")) ||
                        Cursor::puncts_begin(chars, "..");
    return path_follows ? Start::Path : Start::Binding;
  }
  if ((c.is_kw("self") && after.is_punct("::")) ||
      lk.punct("::") || lk.punct("<") || c.is_kw("Self") || c.is_kw("super") ||
      c.is_kw("crate"))
    return Start::Path;
  if (lk.kw("_")) return Start::Wild;
  // A const block here may be the lower bound of a range.
  if (c.is_punct("-") || lk.literal() ||
      (lk.kw("const") && after.is_group(Delim::Brace)))
    return Start::Bound;
  if (lk.kw("ref") || lk.kw("mut") || c.is_kw("self")) return Start::Binding;
  if (lk.punct("&")) return Start::Ref;
  if (lk.group(Delim::Paren)) return Start::Paren;
  if (lk.group(Delim::Bracket)) return Start::Slice;
  if (lk.punct("..")) return Start::RangeTo;
  // `const` without a block: read as one, so that the block is asked for.
  if (lk.kw("const")) return Start::ConstBlock;
  lk.fail();
}

void read_const_block(Stream& s) {
  s.parse_kw("const");
  read_block(s);
}

// A range bound: a literal (negative too), a path or a const block.
void read_range_bound(Stream& s) {
  const Cursor& c = s.cur();
  Lookahead lk(s);
  if (c.is_punct("-") || lk.literal()) {
    s.eat_punct("-");
    read_lit(s);
  } else if (lk.ident() || lk.punct("::") || lk.punct("<") || lk.kw("self") ||
             lk.kw("Self") || lk.kw("super") || lk.kw("crate")) {
    read_qpath(s, PathStyle::Expr);
  } else if (lk.kw("const")) {
    read_const_block(s);
  } else {
    lk.fail();
  }
}

// Reads an upper bound unless the next token ends the pattern.
bool read_range_end_opt(Stream& s) {
  const Cursor& c = s.cur();
  if (c.next_nonempty() == c.end || c.is_punct("|") || c.is_punct("=") ||
      (c.is_punct(":") && !c.is_punct("::")) || c.is_punct(",") || c.is_punct(";") ||
      c.is_kw("if") || c.is_kw("in"))
    return false;
  read_range_bound(s);
  return true;
}

// `..`, `..=` or `...` and an upper bound, after a lower bound. True for
// `X..`, with the upper bound missing.
bool read_range_rest(Stream& s) {
  const Cursor& c = s.cur();
  bool closed = c.is_punct("..=") || c.is_punct("...");
  s.parse_punct(!closed ? ".." : c.is_punct("..=") ? "..=" : "...");
  if (read_range_end_opt(s)) return false;
  if (closed) s.fail("expected range upper bound");
  return true;
}

// `..=b`, `..b`, or the rest `..`.
void read_range_to(Stream& s) {
  bool closed = s.cur().is_punct("..=");
  s.parse_punct(closed ? "..=" : "..");
  if (!read_range_end_opt(s) && closed) s.fail("expected range upper bound");
}

// A literal or const block, alone or as the lower bound of a range.
bool read_lit_or_range(Stream& s) {
  read_range_bound(s);
  return s.cur().is_punct("..") && read_range_rest(s);
}

// `ref`, `mut`, the name, and `@` with a sub-pattern.
void read_binding(Stream& s) {
  s.eat_kw("ref");
  s.eat_kw("mut");
  if (s.cur().is_kw("self"))
    s.parse_any_ident();
  else
    s.parse_ident();
  if (s.eat_punct("@")) read_single(s);
}

// Alternatives after an optional leading `|`. True when there is one, a
// range `X..`; *first is then its first token.
bool read_alts(Stream& s, uint32_t* first) {
  s.eat_punct("|");
  *first = s.cur().leaf();
  bool open_range = read_single(s);
  for (;;) {
    const Cursor& c = s.cur();
    if (!c.is_punct("|") || c.is_punct("||") || c.is_punct("|=")) return open_range;
    s.parse_punct("|");
    read_single(s);
    open_range = false;
  }
}

// Comma-separated patterns filling a group. A range `X..` directly inside
// a slice must be parenthesized.
void read_elems(Stream& s, bool in_slice) {
  while (!s.is_empty()) {
    uint32_t first;
    // The range ends with the `..` just read.
    if (read_alts(s, &first) && in_slice) s.fail_range(first, s.cur().pos - 1, kSliceRange);
    if (s.is_empty()) return;
    s.parse_punct(",");
  }
}

// A tuple field index: an unsuffixed integer that fits in 32 bits.
void read_index(Stream& s) {
  uint32_t p = s.parse_literal();
  if (const char* fault = tuple_index_fault(s.tok(p).text)) s.fail_at(p, fault);
}

// One field of a struct pattern: `a`, `ref mut a`, `a: p` or `0: p`.
void read_field(Stream& s) {
  bool binding = s.eat_kw("ref");
  binding = s.eat_kw("mut") || binding;
  if (binding) {
    s.parse_ident();
    return;
  }
  const Cursor& c = s.cur();
  if (c.is_ident()) {
    s.parse_ident();
    if (!s.cur().is_punct(":")) return;
  } else if (c.is_lit_token()) {
    std::string_view text = s.tok(c.leaf()).text;
    LitKind kind = classify_lit(text);
    if (kind == LitKind::Invalid) read_lit(s);  // fails with its own error
    if (kind != LitKind::Int || text[0] == '-') s.fail("expected identifier or integer");
    read_index(s);
  } else {
    s.fail("expected identifier or integer");
  }
  s.parse_punct(":");
  uint32_t first;
  read_alts(s, &first);
}

// Fields separated by `,`; `..` ends them, and what follows it is left over.
void read_fields(Stream& s) {
  while (!s.is_empty()) {
    read_outer_attrs(s);
    if (s.eat_punct("..")) return;
    read_field(s);
    if (s.is_empty()) return;
    s.parse_punct(",");
  }
}

// A path, then what it begins: a macro call, a struct or tuple struct, a
// range; else a path pattern.
bool read_path_start(Stream& s) {
  read_qpath(s, PathStyle::Expr);
  const Cursor& c = s.cur();
  if (c.is_punct("!") && !c.is_punct("!=")) {
    s.parse_punct("!");
    const Cursor& m = s.cur();
    if (!m.is_group(Delim::Paren) && !m.is_group(Delim::Bracket) && !m.is_group(Delim::Brace))
      s.fail("expected delimiter");
    s.parse_tt();
  } else if (c.is_group(Delim::Brace)) {
    s.group(Delim::Brace, [](Stream& in) { read_fields(in); });
  } else if (c.is_group(Delim::Paren)) {
    s.group(Delim::Paren, [](Stream& in) { read_elems(in, false); });
  } else if (c.is_punct("..")) {
    return read_range_rest(s);
  }
  return false;
}

// A non-empty invisible group that holds a whole pattern: one that is not
// continued by what follows it, as a path or a bound would be.
bool holds_whole_pattern(const Cursor& c, uint32_t open) {
  const Token& t = c.tok(open);
  if (t.kind != Kind::Open || t.delim != Delim::None) return false;
  Cursor after = c;
  after.pos = t.partner + 1;
  return !(after.is_group(Delim::Paren) || after.is_group(Delim::Brace) ||
           after.is_punct("!") || after.is_punct("::") || after.is_punct("..") ||
           after.is_punct("@"));
}

// One pattern without top-level `|`. True when it is a range `X..`.
bool read_single(Stream& s) {
  s.guard();
  const Cursor& c = s.cur();
  uint32_t p = c.next_nonempty();
  if (p != c.end && holds_whole_pattern(c, p)) {
    Cursor at = c;
    at.pos = p;
    s.advance_to(at);
    s.group(Delim::None, [](Stream& in) {
      uint32_t first;
      read_alts(in, &first);
    });
    return false;
  }
  switch (start_of(s)) {
    case Start::Path: return read_path_start(s);
    case Start::Wild: s.parse_kw("_"); return false;
    case Start::Bound: return read_lit_or_range(s);
    case Start::Binding: read_binding(s); return false;
    case Start::Ref:
      s.parse_punct("&");
      s.eat_kw("mut");
      read_single(s);
      return false;
    case Start::Paren:
      s.group(Delim::Paren, [](Stream& in) { read_elems(in, false); });
      return false;
    case Start::Slice:
      s.group(Delim::Bracket, [](Stream& in) { read_elems(in, true); });
      return false;
    case Start::RangeTo: read_range_to(s); return false;
    case Start::ConstBlock: read_const_block(s); return false;
  }
  return false;
}

}  // namespace

void read_pat(Stream& s) { read_single(s); }

void read_pat_multi(Stream& s) {
  uint32_t first;
  read_alts(s, &first);
}

}  // namespace tvx
