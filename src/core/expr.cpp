// Operators: prefix operators, binary operators by precedence,
// assignments, ranges and casts.
#include "expr_internal.h"

namespace tvx {

namespace {

struct BinOp {
  Word text;
  Prec prec;
};

// In checking order: a longer operator before its prefixes.
constexpr BinOp kBinOps[] = {
    {"+=", Prec::Assign},  {"-=", Prec::Assign},  {"*=", Prec::Assign},
    {"/=", Prec::Assign},  {"%=", Prec::Assign},  {"^=", Prec::Assign},
    {"&=", Prec::Assign},  {"|=", Prec::Assign},  {"<<=", Prec::Assign},
    {">>=", Prec::Assign}, {"&&", Prec::And},     {"||", Prec::Or},
    {"<<", Prec::Shift},   {">>", Prec::Shift},   {"==", Prec::Compare},
    {"<=", Prec::Compare}, {"!=", Prec::Compare}, {">=", Prec::Compare},
    {"+", Prec::Sum},      {"-", Prec::Sum},      {"*", Prec::Product},
    {"/", Prec::Product},  {"%", Prec::Product},  {"^", Prec::BitXor},
    {"&", Prec::BitAnd},   {"|", Prec::BitOr},    {"<", Prec::Compare},
    {">", Prec::Compare},
};

// The entries of kBinOps by first character, each character's in checking
// order: those of c are order[begin[c]] to order[begin[c + 1]].
struct ByFirst {
  uint8_t begin[129] = {};
  uint8_t order[sizeof(kBinOps) / sizeof(kBinOps[0])] = {};
};

constexpr ByFirst by_first() {
  ByFirst t;
  for (const BinOp& op : kBinOps) ++t.begin[uint8_t(op.text.text[0]) + 1];
  for (int c = 0; c < 128; ++c) t.begin[c + 1] += t.begin[c];
  uint8_t next[128] = {};
  for (int c = 0; c < 128; ++c) next[c] = t.begin[c];
  for (uint8_t i = 0; i < sizeof(kBinOps) / sizeof(kBinOps[0]); ++i)
    t.order[next[uint8_t(kBinOps[i].text.text[0])]++] = i;
  return t;
}

constexpr ByFirst kByFirst = by_first();

// The binary operator that the punctuation `chars` (Cursor::puncts) begins with.
const BinOp* binop_of(uint64_t chars) {
  uint8_t first = uint8_t(chars);
  if (first >= 128) return nullptr;
  for (int k = kByFirst.begin[first]; k < kByFirst.begin[first + 1]; ++k) {
    const BinOp& op = kBinOps[kByFirst.order[k]];
    if (Cursor::puncts_begin(chars, op.text)) return &op;
  }
  return nullptr;
}

bool is_assign(uint64_t chars) {
  return Cursor::puncts_begin(chars, "=") && !Cursor::puncts_begin(chars, "=>");
}

// The precedence of the operator that follows, Jump when none does.
Prec peek_prec(const Cursor& c) {
  uint64_t chars = c.puncts(3);
  if (const BinOp* op = binop_of(chars)) return op->prec;
  if (is_assign(chars)) return Prec::Assign;
  if (Cursor::puncts_begin(chars, "..")) return Prec::Range;
  if (c.is_kw("as")) return Prec::Cast;
  return Prec::Jump;
}

// After `a..`: the tokens before which a half-open range has no end.
bool range_ends_here(const Cursor& c, bool allow_struct) {
  if (c.eof()) return true;
  uint64_t chars = c.puncts(3);
  auto is = [chars](Word p) { return Cursor::puncts_begin(chars, p); };
  return is(",") || is(";") || (is(".") && !is("..")) || is("?") || is("=>") ||
         (!allow_struct && c.is_group(Delim::Brace)) || is("=") || is("+") || is("/") ||
         is("%") || is("^") || is(">") || is("<=") || is("!=") || is("-=") || is("*=") ||
         is("&=") || is("|=") || is("<<=") || c.is_kw("as") || c.is_kw("else");
}

// A cast's type may not be followed by a postfix operator.
void check_after_cast(const Stream& s) {
  const Cursor& c = s.cur();
  const char* message = nullptr;
  if (c.is_punct(".") && !c.is_punct("..")) {
    Cursor n = c.after_punct(".");
    if (n.is_kw("await")) {
      message = "casts cannot be followed by `.await`";
    } else if (n.is_ident() && (n.skip().is_group(Delim::Paren) || n.skip().is_punct("::"))) {
      message = "casts cannot be followed by a method call";
    } else {
      message = "casts cannot be followed by a field access";
    }
  } else if (c.is_punct("?")) {
    message = "casts cannot be followed by `?`";
  } else if (c.is_group(Delim::Bracket)) {
    message = "casts cannot be followed by indexing";
  } else if (c.is_group(Delim::Paren)) {
    message = "casts cannot be followed by a function call";
  }
  if (message) s.fail(message);
}

}  // namespace

void read_range_after_start(Stream& s, bool allow_struct) {
  bool closed = s.cur().is_punct("..=");
  if (closed) {
    s.parse_punct("..=");
  } else {
    if (s.cur().is_punct("...")) s.fail("expected `..=`");
    s.parse_punct("..");
  }
  if (range_ends_here(s.cur(), allow_struct)) {
    if (closed) s.fail("expected range upper bound");
    return;
  }
  read_operand_after(s, allow_struct, Prec::Range);
}

void read_operand_after(Stream& s, bool allow_struct, Prec prec) {
  s.guard();
  ExprKind rhs = read_unary(s, allow_struct);
  for (;;) {
    Prec next = peek_prec(s.cur());
    if (!(next > prec || (next == prec && prec == Prec::Assign))) return;
    uint32_t before = s.cur().pos;
    rhs = read_binary_rest(s, rhs, allow_struct, next);
    // A range may not be an operand; reading then stops short.
    if (s.cur().pos == before) return;
  }
}

ExprKind read_binary_rest(Stream& s, ExprKind lhs, bool allow_struct, Prec base) {
  while (lhs != ExprKind::Range) {
    const Cursor& c = s.cur();
    uint64_t chars = c.puncts(3);
    if (const BinOp* op = binop_of(chars)) {
      if (op->prec < base) break;
      if (op->prec == Prec::Compare && lhs == ExprKind::Compare)
        s.fail("comparison operators cannot be chained");
      s.parse_punct(op->text.text);
      read_operand_after(s, allow_struct, op->prec);
      lhs = op->prec == Prec::Compare ? ExprKind::Compare : ExprKind::Other;
    } else if (Prec::Assign >= base && is_assign(chars)) {
      s.parse_punct("=");
      read_operand_after(s, allow_struct, Prec::Assign);
      lhs = ExprKind::Other;
    } else if (Prec::Range >= base && Cursor::puncts_begin(chars, "..")) {
      read_range_after_start(s, allow_struct);
      lhs = ExprKind::Range;
    } else if (Prec::Cast >= base && c.is_kw("as")) {
      s.parse_kw("as");
      read_type_no_plus(s);
      check_after_cast(s);
      lhs = ExprKind::Other;
    } else {
      break;
    }
  }
  return lhs;
}

ExprKind read_unary(Stream& s, bool allow_struct) {
  s.guard();
  if (!s.cur().is_group(Delim::None) && s.cur().is_punct("#")) read_outer_attrs(s);
  const Cursor& c = s.cur();
  if (is_operand_group(c)) return read_postfix(s, read_group_operand(s, allow_struct));
  uint32_t p = c.leaf();
  char op = p != c.end && s.tok(p).kind == Kind::Punct ? s.tok(p).text[0] : '\0';
  if (op == '&') {
    s.parse_punct("&");
    const Cursor& n = s.cur();
    if (n.is_kw("raw") && (n.skip().is_kw("mut") || n.skip().is_kw("const"))) {
      s.parse_any_ident();
      if (!s.eat_kw("mut")) s.parse_kw("const");
    } else {
      s.eat_kw("mut");
    }
    read_unary(s, allow_struct);
    return ExprKind::Other;
  }
  if (op == '*' || op == '!' || op == '-') {
    s.parse_tt();
    read_unary(s, allow_struct);
    return ExprKind::Other;
  }
  return read_postfix(s, read_primary(s, allow_struct));
}

ExprKind read_expr_in(Stream& s, bool allow_struct) {
  ExprKind lhs = read_unary(s, allow_struct);
  return read_binary_rest(s, lhs, allow_struct, Prec::Jump);
}

void read_expr(Stream& s) { read_expr_in(s, true); }
void read_expr_no_struct(Stream& s) { read_expr_in(s, false); }

}  // namespace tvx
