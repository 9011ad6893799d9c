// The expression readers' shared parts: what a reader tells its caller
// about the expression it read, and the readers that call one another
// across the expression files.
#ifndef TAVRIX_EXPR_INTERNAL_H
#define TAVRIX_EXPR_INTERNAL_H

#include <cstdint>

#include "grammar.h"

namespace tvx {

// The little the grammar needs to know about an expression once read.
enum class ExprKind : uint8_t {
  Other,
  Range,       // takes no binary operator, `.` or `?` after it
  Compare,     // a comparison, which another one may not follow
  Path,        // a plain path: a group holding one may go on as a path
  Macro,       // a macro invocation with parentheses or brackets
  BraceMacro,  // a macro invocation with braces
  BlockLike,   // if, match, loops, blocks: a statement without `;`
};

// Binding strength, weakest first.
enum class Prec : uint8_t {
  Jump,
  Assign,
  Range,
  Or,
  And,
  Compare,
  BitOr,
  BitXor,
  BitAnd,
  Shift,
  Sum,
  Product,
  Cast,
};

// A whole expression; `allow_struct` false keeps a brace after a path out
// of it, as in conditions.
ExprKind read_expr_in(Stream& s, bool allow_struct);
// An operand: attributes, prefix operators, a primary and its postfixes.
ExprKind read_unary(Stream& s, bool allow_struct);
// Binary operators, assignments, ranges and casts after lhs, as long as
// they bind at least as strongly as base.
ExprKind read_binary_rest(Stream& s, ExprKind lhs, bool allow_struct, Prec base);
// The operand on the right of an operator of precedence prec.
void read_operand_after(Stream& s, bool allow_struct, Prec prec);
// `..` or `..=` (already peeked) and the optional upper bound.
void read_range_after_start(Stream& s, bool allow_struct);

// A primary expression (expr_primary.cpp).
ExprKind read_primary(Stream& s, bool allow_struct);
// True for an invisible group read as one operand: any but one that
// begins with a lifetime, which is a label read through.
bool is_operand_group(const Cursor& c);
// An invisible group read as one operand; a path in it may go on outside.
ExprKind read_group_operand(Stream& s, bool allow_struct);
// True when the next tokens may begin an expression.
bool can_begin_expr(const Cursor& c);

// Calls, method calls, fields, indexing, `?` and `.await` (expr_postfix.cpp).
ExprKind read_postfix(Stream& s, ExprKind base);
// An integer literal naming a tuple field, as in `x.0` and `S { 0: x }`.
bool peek_int_member(const Stream& s);
void read_int_member(Stream& s);

// Blocks, conditionals, loops, match (expr_control.cpp).
ExprKind read_if(Stream& s);
ExprKind read_while(Stream& s);
ExprKind read_for(Stream& s);
ExprKind read_match(Stream& s);
ExprKind read_labelled(Stream& s);
// `loop {}`, `unsafe {}`, `const {}`: a keyword and a block.
ExprKind read_kw_block(Stream& s, Word kw);
ExprKind read_block_expr(Stream& s);
// An expression that ends after a leading block-like expression unless
// `.` or `?` follows, as statements and match arms are read.
ExprKind read_expr_stmt_like(Stream& s);
// True when `for` begins a closure's `for<...>` rather than a loop.
bool is_closure_for(const Cursor& c);

}  // namespace tvx

#endif
