// The readers of the Rust grammar. Each consumes one construct from the
// stream or throws ParseError at the first fault. They check and skip; the
// expansion reuses the input tokens, so no syntax tree is built.
#ifndef TAVRIX_GRAMMAR_H
#define TAVRIX_GRAMMAR_H

#include <cstdint>

#include "stream.h"

namespace tvx {

// The cursor after the next token, invisible groups entered.
inline Cursor after_leaf(const Cursor& c) {
  Cursor a = c;
  uint32_t p = c.leaf();
  if (p != c.end) a.pos = p + 1;
  return a;
}

// ---- Attributes and visibility (attr.cpp) ----
void read_outer_attrs(Stream& s);  // while `#`
void read_inner_attrs(Stream& s);  // while `#` `!`
// A path of identifiers, `super`, `self`, `Self` and `crate` joined by
// `::`, as in attributes and `pub(in path)`.
void read_mod_path(Stream& s);
// Nothing, `pub`, or `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`.
void read_visibility(Stream& s);

// ---- Functions (func.cpp) ----
// Qualifiers, `fn`, name, generics, parameters, return type and where
// clause. Returns the index of the name token.
uint32_t read_fn_signature(Stream& s);

// ---- Paths, types and generics (path.cpp, type.cpp, generic_args.cpp,
// generics.cpp) ----
enum class PathStyle {
  Expr,  // generic arguments need `::<`
  Type,  // generic arguments may follow a segment directly
};
// A path, with an optional leading `::`; generic arguments as style says.
void read_path(Stream& s, PathStyle style);
// A path that may begin with a qualified self `<T as Trait>::`.
void read_qpath(Stream& s, PathStyle style);
void read_type(Stream& s);          // `impl A + B`, `dyn A + B` allowed
void read_type_no_plus(Stream& s);  // bounds of impl/dyn end before `+`
void read_return_type(Stream& s);   // optional `-> Type`
void read_generic_params(Stream& s);  // optional `<...>`
void read_where_clause(Stream& s);    // optional `where ...`
void read_bounds(Stream& s);          // `A + 'a + ?Sized + ...`
void read_bound(Stream& s);           // one of them
void read_for_lifetimes(Stream& s);   // `for<'a, 'b>`
// The rest of a type that began with a path whose first token is first:
// after a `+`, the bounds of a trait object.
void read_type_after_path(Stream& s, uint32_t first);
// `<...>`: the generic arguments of a path segment.
void read_generic_args(Stream& s);
// A const generic argument or default: a literal, `-` and a literal, an
// identifier, or a block.
void read_const_arg(Stream& s);

// ---- Patterns (pat.cpp) ----
void read_pat(Stream& s);        // one pattern, no top-level `|`
void read_pat_multi(Stream& s);  // optional leading `|`, then `p | q ...`

// ---- Literals (literal.cpp) ----
enum class LitKind { Str, ByteStr, CStr, Char, Byte, Int, Float, Bool, Opaque, Invalid };
// Classifies a literal token's text (or `true`/`false`), decoding escapes;
// Invalid when the text is no well-formed literal.
LitKind classify_lit(std::string_view text);
// The fault of a tuple index's text (`x.0`, `S { 0: p }`): a suffix, a
// value beyond 32 bits, or no integer at all; nullptr when it is sound.
const char* tuple_index_fault(std::string_view text);
// One literal token (or `true`/`false`), classified; a literal that is
// not well formed is an error at it.
void read_lit(Stream& s);

// ---- Expressions and statements (expr.cpp, stmt.cpp) ----
void read_expr(Stream& s);
void read_expr_no_struct(Stream& s);  // conditions and scrutinees
void read_block(Stream& s);           // `{` inner attributes, statements `}`
void read_block_body(Stream& s);      // inside a brace group, to its end

// ---- Items (item.cpp) ----
// True when the tokens after the outer attributes begin an item.
bool starts_item(const Cursor& c);
// One item whose outer attributes have been read.
void read_item_after_attrs(Stream& s);

}  // namespace tvx

#endif
