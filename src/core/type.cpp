// Types, trait bounds and `for<...>` binders.
#include "grammar.h"

namespace tvx {

namespace {

constexpr const char* kImplNeedsTrait = "at least one trait must be specified";
constexpr const char* kDynNeedsTrait = "at least one trait is required for an object type";

// What a type is, as far as a `+` after it cares.
enum class Shape : uint8_t {
  Path,      // a plain path: a `+` makes it a trait object
  OneBound,  // a trait object of one bound, such as `for<'a> Fn(&'a u8)`
  Other,     // no trait path: a `+` after it is an error
};

enum class Bound : uint8_t { Lifetime, Trait, Capture };

// The bounds of one trait object or `impl` type, as read so far.
struct Bounds {
  bool trait = false;
  bool several = false;  // a `+` was read
  bool lifetime = false;
  uint32_t last_lifetime = 0;  // the name token of the last lifetime
};

// The last token read, a group by its opening delimiter.
uint32_t last_read(const Stream& s) {
  uint32_t p = s.cur().pos;
  for (;;) {
    const Token& t = s.tok(--p);
    bool group = t.kind == Kind::Open || t.kind == Kind::Close;
    if (group && t.delim == Delim::None) continue;
    return t.kind == Kind::Close ? t.partner : p;
  }
}

// Whether a bound can begin here; a `+` before anything else ends a list.
bool peeks_bound(const Cursor& c) {
  return c.is_path_word() || c.is_lifetime() || c.is_punct("?") || c.is_punct("~") ||
         c.is_punct("::") || c.is_group(Delim::Paren) || c.is_kw("for") || c.is_kw("use");
}

// `use<'a, T>`; returns the index of the `>`.
uint32_t read_capture_list(Stream& s) {
  s.parse_kw("use");
  s.parse_punct("<");
  for (;;) {
    {
      Lookahead look(s);
      if (look.lifetime()) {
        s.parse_lifetime();
      } else if (look.ident() || s.cur().is_kw("Self")) {
        s.parse_any_ident();
      } else if (look.punct(">")) {
        break;
      } else {
        look.fail();
      }
    }
    Lookahead look(s);
    if (look.punct(",")) {
      s.parse_punct(",");
    } else if (look.punct(">")) {
      break;
    } else {
      look.fail();
    }
  }
  return s.parse_punct(">");
}

// `?`, a binder and a path: `?Sized`, `for<'a> Fn(&'a u8)`.
void read_trait_bound(Stream& s) {
  const Cursor& c = s.cur();
  if (c.is_punct("~") && after_leaf(c).is_kw("const"))
    s.fail_range(c.leaf(), after_leaf(c).leaf(), "`~const` is not allowed here");
  s.eat_punct("?");
  if (s.cur().is_kw("for")) read_for_lifetimes(s);
  read_path(s, PathStyle::Type);
}

Bound read_one_bound(Stream& s, bool allow_capture) {
  const Cursor& c = s.cur();
  if (c.is_lifetime()) {
    s.parse_lifetime();
    return Bound::Lifetime;
  }
  if (c.is_kw("use")) {
    uint32_t first = c.leaf();
    uint32_t last = read_capture_list(s);
    if (!allow_capture)
      s.fail_range(first, last, "`use<...>` precise capturing syntax is not allowed here");
    return Bound::Capture;
  }
  if (c.is_group(Delim::Paren)) {
    s.group(Delim::Paren, [](Stream& in) { read_trait_bound(in); });
    return Bound::Trait;
  }
  read_trait_bound(s);
  return Bound::Trait;
}

void add_bound(Stream& s, Bounds& b, bool allow_capture) {
  switch (read_one_bound(s, allow_capture)) {
    case Bound::Lifetime:
      b.lifetime = true;
      b.last_lifetime = last_read(s);
      break;
    case Bound::Trait: b.trait = true; break;
    case Bound::Capture: break;
  }
}

// `+ bound` while it follows; a `+` without a bound ends the list.
void read_more_bounds(Stream& s, Bounds& b, bool allow_capture) {
  while (s.eat_punct("+")) {
    b.several = true;
    if (!peeks_bound(s.cur())) return;
    add_bound(s, b, allow_capture);
  }
}

// The bounds of `impl`, of `dyn`, or of a trait object that begins with a
// lifetime; `first` is its first token. Where no `+` may follow the type,
// a `+` inside it is ambiguous and refused.
void read_object(Stream& s, uint32_t first, bool plus, bool is_impl) {
  Bounds b;
  add_bound(s, b, is_impl);
  read_more_bounds(s, b, is_impl);
  if (!b.trait)
    s.fail_range(first, b.lifetime ? b.last_lifetime : last_read(s),
                 is_impl ? kImplNeedsTrait : kDynNeedsTrait);
  if (!plus && b.several) s.fail_range(first, last_read(s), "parentheses required");
}

Shape read_type_at(Stream& s, bool plus);

// A `+` after a type: more bounds after a trait path, else an error.
Shape after_type(Stream& s, bool plus, uint32_t first, Shape shape) {
  if (!plus || !s.cur().is_punct("+")) return shape;
  if (shape == Shape::Other) s.fail_range(first, last_read(s), "expected trait path");
  Bounds b;
  read_more_bounds(s, b, false);
  return Shape::Other;
}

// A macro call in type position: plain segments, `!` (not `!=`).
bool peeks_macro(Cursor c) {
  if (c.is_punct("::")) c = c.after_punct("::");
  while (c.is_path_word()) {
    c = after_leaf(c);
    if (c.is_punct("!")) return !c.is_punct("!=");
    if (!c.is_punct("::")) return false;
    c = c.after_punct("::");
  }
  return false;
}

// A path, a qualified path or a macro call.
Shape read_path_type(Stream& s) {
  const Cursor& c = s.cur();
  if (c.is_punct("<")) {
    read_qpath(s, PathStyle::Type);
    return Shape::Other;
  }
  if (!peeks_macro(c)) {
    read_path(s, PathStyle::Type);
    return Shape::Path;
  }
  read_path(s, PathStyle::Type);
  s.parse_punct("!");
  // The delimiter is the next token tree itself, not one inside an
  // invisible group.
  uint32_t p = s.cur().next();
  if (p == s.cur().end || s.tok(p).kind != Kind::Open || s.tok(p).delim == Delim::None)
    s.fail("expected delimiter");
  s.parse_tt();
  return Shape::Other;
}

// The parameters of a function pointer: optional names, `...` last.
void read_fn_params(Stream& s) {
  while (!s.is_empty()) {
    read_outer_attrs(s);
    const Cursor& c = s.cur();
    if (c.is_ident() || c.is_kw("_")) {
      Cursor n = after_leaf(c);
      if (n.is_punct(":") && !n.is_punct("::")) {
        s.parse_any_ident();
        s.parse_punct(":");
      }
    }
    if (s.eat_punct("...")) {
      s.eat_punct(",");
      return;
    }
    read_type(s);
    if (s.is_empty()) return;
    s.parse_punct(",");
  }
}

// `unsafe extern "C" fn(A, B) -> C`, after its binder.
void read_fn_pointer(Stream& s) {
  s.eat_kw("unsafe");
  if (s.eat_kw("extern") && s.cur().is_str_lit()) read_lit(s);
  s.parse_kw("fn");
  s.group(Delim::Paren, [](Stream& in) { read_fn_params(in); });
  if (s.eat_punct("->")) read_type_at(s, false);
}

// After `for<...>`: a function pointer or a trait object.
Shape read_for_type(Stream& s, bool plus, uint32_t first) {
  read_for_lifetimes(s);
  Lookahead look(s);
  const Cursor& c = s.cur();
  if (look.ident() || c.is_path_kw() || c.is_punct("::")) {
    read_path(s, PathStyle::Type);
    return after_type(s, plus, first, Shape::OneBound);
  }
  if (look.kw("fn") || look.kw("unsafe") || look.kw("extern")) {
    read_fn_pointer(s);
    return after_type(s, plus, first, Shape::Other);
  }
  look.fail();
}

// `()`, `(T,)`, `(A, B)`, `(T)`, `(dyn A + B)`, `(?Sized)`.
Shape read_paren_type(Stream& s) {
  Shape shape = Shape::Other;
  s.group(Delim::Paren, [&shape](Stream& in) {
    const Cursor& c = in.cur();
    if (in.is_empty()) return;
    if (c.is_lifetime()) {
      read_object(in, c.leaf(), true, false);
      return;
    }
    if (c.is_punct("?")) {
      Bounds b;
      read_trait_bound(in);
      read_more_bounds(in, b, false);
      shape = b.several ? Shape::Other : Shape::OneBound;
      return;
    }
    Shape inner = read_type_at(in, true);
    if (!in.cur().is_punct(",")) {
      shape = inner;
      return;
    }
    while (!in.is_empty()) {
      in.parse_punct(",");
      if (in.is_empty()) return;
      read_type(in);
    }
  });
  return shape;
}

void read_array_or_slice(Stream& s) {
  s.group(Delim::Bracket, [](Stream& in) {
    read_type(in);
    if (in.eat_punct(";")) read_expr(in);
  });
}

void read_pointer(Stream& s) {
  s.parse_punct("*");
  {
    Lookahead look(s);
    if (look.kw("const")) {
      s.parse_kw("const");
    } else if (look.kw("mut")) {
      s.parse_kw("mut");
    } else {
      look.fail();
    }
  }
  read_type_at(s, false);
}

void read_reference(Stream& s) {
  s.parse_punct("&");
  if (s.cur().is_lifetime()) s.parse_lifetime();
  s.eat_kw("mut");
  read_type_at(s, false);
}

// One type; plus: whether `+` may join bounds at its top level.
Shape read_type_at(Stream& s, bool plus) {
  s.guard();
  const Cursor& c = s.cur();
  if (c.is_group(Delim::None)) {
    uint32_t open = c.next();
    s.group(Delim::None, [](Stream& in) { read_type(in); });
    return after_type(s, plus, open, Shape::Other);
  }
  uint32_t first = c.leaf();
  // The usual types first: no alternative before them below takes an
  // identifier or a `&`.
  if (first != c.end) {
    const Token& t = s.tok(first);
    if (t.kind == Kind::Ident && !t.reserved) return after_type(s, plus, first, read_path_type(s));
    if (t.kind == Kind::Punct && t.word == '&') {
      read_reference(s);
      return after_type(s, plus, first, Shape::Other);
    }
  }
  Lookahead look(s);
  if (look.kw("for")) return read_for_type(s, plus, first);
  if (look.group(Delim::Paren)) return after_type(s, plus, first, read_paren_type(s));
  if (look.kw("fn") || look.kw("unsafe") || look.kw("extern")) {
    read_fn_pointer(s);
  } else if (look.ident() || c.is_path_kw() || look.punct("::") || look.punct("<")) {
    return after_type(s, plus, first, read_path_type(s));
  } else if (look.kw("dyn")) {
    s.parse_kw("dyn");
    read_object(s, first, plus, false);
  } else if (look.group(Delim::Bracket)) {
    read_array_or_slice(s);
  } else if (look.punct("*")) {
    read_pointer(s);
  } else if (look.punct("&")) {
    read_reference(s);
  } else if (look.punct("!")) {
    s.parse_punct("!");
  } else if (look.kw("impl")) {
    s.parse_kw("impl");
    read_object(s, first, plus, true);
  } else if (look.kw("_")) {
    s.parse_kw("_");
  } else if (look.lifetime()) {
    read_object(s, first, plus, false);
  } else {
    look.fail();
  }
  return after_type(s, plus, first, Shape::Other);
}

}  // namespace

void read_type(Stream& s) { read_type_at(s, true); }
void read_type_no_plus(Stream& s) { read_type_at(s, false); }

void read_return_type(Stream& s) {
  if (s.eat_punct("->")) read_type_at(s, true);
}

void read_bound(Stream& s) { read_one_bound(s, false); }

void read_type_after_path(Stream& s, uint32_t first) {
  after_type(s, true, first, Shape::Path);
}

void read_for_lifetimes(Stream& s) {
  s.parse_kw("for");
  s.parse_punct("<");
  while (!s.cur().is_punct(">")) {
    read_outer_attrs(s);
    s.parse_lifetime();
    if (s.cur().is_punct(">")) break;
    s.parse_punct(",");
  }
  s.parse_punct(">");
}

}  // namespace tvx
