#include "grammar.h"

namespace tvx {

namespace {

// `self`, `mut self`, `&self`, `&'a mut self`, `self: Type`; returns the
// index of `self`.
uint32_t read_receiver(Stream& s) {
  bool reference = false;
  if (s.eat_punct("&")) {
    reference = true;
    if (s.cur().is_lifetime()) s.parse_lifetime();
  }
  s.eat_kw("mut");
  uint32_t self = s.parse_kw("self");
  // `self::X` begins a path pattern, not a receiver.
  if (s.cur().is_punct("::")) s.fail("expected `:`");
  if (!reference && s.eat_punct(":")) read_type(s);
  return self;
}

// Whether the parameter may be a receiver, so that most parameters skip
// the tentative reading.
bool may_be_receiver(Cursor c) {
  if (c.is_punct("&")) {
    c = c.skip();
    if (c.is_lifetime()) c = c.skip();
  }
  if (c.is_kw("mut")) c = c.skip();
  return c.is_kw("self");
}

enum class Param { Typed, Receiver, Variadic };

// One parameter after its attributes. Sets *self_tok for a receiver.
Param read_param(Stream& s, uint32_t* self_tok) {
  if (may_be_receiver(s.cur()) && attempt(s, [&](Stream& f) { *self_tok = read_receiver(f); }))
    return Param::Receiver;
  const Cursor& c = s.cur();
  if (c.is_ident() && c.skip().is_punct("<")) {
    read_type(s);
    return Param::Typed;
  }
  read_pat(s);
  s.parse_punct(":");
  if (s.eat_punct("...")) return Param::Variadic;
  read_type(s);
  return Param::Typed;
}

void read_params(Stream& s) {
  bool has_receiver = false;
  bool first = true;
  while (!s.is_empty()) {
    read_outer_attrs(s);
    if (s.eat_punct("...")) {
      if (!s.is_empty()) s.parse_punct(",");
      return;
    }
    uint32_t self_tok = 0;
    Param p = read_param(s, &self_tok);
    if (p == Param::Variadic) {
      if (!s.is_empty()) s.parse_punct(",");
      return;
    }
    if (p == Param::Receiver) {
      if (has_receiver) s.fail_at(self_tok, "unexpected second method receiver");
      if (!first) s.fail_at(self_tok, "unexpected method receiver");
      has_receiver = true;
    }
    first = false;
    if (s.is_empty()) return;
    s.parse_punct(",");
  }
}

}  // namespace

uint32_t read_fn_signature(Stream& s) {
  s.eat_kw("const");
  s.eat_kw("async");
  s.eat_kw("unsafe");
  if (s.eat_kw("extern") && s.cur().is_str_lit()) read_lit(s);
  s.parse_kw("fn");
  uint32_t name = s.parse_ident();
  read_generic_params(s);
  s.group(Delim::Paren, [](Stream& in) { read_params(in); });
  read_return_type(s);
  read_where_clause(s);
  return name;
}

}  // namespace tvx
