// Readers shared by the item files: item.cpp (dispatch, functions,
// constants, statics, aliases, modules, macros), item_extern.cpp (extern
// crates and blocks), item_adt.cpp (struct, enum, union), item_trait.cpp
// (trait, impl) and item_use.cpp (use declarations).
#ifndef TAVRIX_ITEM_INTERNAL_H
#define TAVRIX_ITEM_INTERNAL_H

#include "grammar.h"

namespace tvx::item {

// The cursor after the next token as the predicates see it (invisible
// groups entered): a lifetime or a delimited group counts as one.
Cursor after_tree(const Cursor& c);

// True before `[const] [async] [unsafe] [extern ["abi"]] fn`; with
// allow_safe, `safe` may stand in place of `unsafe`.
bool peeks_signature(const Cursor& c, bool allow_safe);

// Checks, recording their names, for the path that begins a macro call.
bool checks_macro_path(Lookahead& la);

// Reads a visibility; true when there was one.
bool take_visibility(Stream& s);

// The item readers below start at their first keyword, after the outer
// attributes and the visibility.

// A function signature, then a body or `;`.
void read_fn(Stream& s);
// `const`, a name or `_`, generics, `: Type`, optional `= expr`, `;`.
void read_const(Stream& s);
// What follows `const` once the name is next.
void read_const_rest(Stream& s);
// `type Name<..>: Bounds where .. = Type where ..;`, each part but the
// name optional.
void read_type_alias(Stream& s);
// `path! [name] (..);`, `path! [name] [..];` or `path! [name] {..}`.
void read_macro_call(Stream& s);

void read_struct(Stream& s);
void read_enum(Stream& s);
void read_union(Stream& s);

// `[unsafe] [auto] trait ...`.
void read_trait(Stream& s);
// `trait Name<..>` followed by a trait body or by `= bounds;`.
void read_trait_or_alias(Stream& s);
// `[unsafe] impl ...`.
void read_impl(Stream& s);

void read_use(Stream& s);

// `extern crate name [as name];`.
void read_extern_crate(Stream& s);
// `[unsafe] extern ["abi"] { items }`.
void read_extern_block(Stream& s);

// `{`, inner attributes, then items each with outer attributes, `}`.
void read_braced_items(Stream& s, void (*read_one)(Stream&));

// Bounds after a `:`, up to a token for which stop is true; empty bounds
// are allowed and a `+` must stand between two of them.
void read_bounds_before(Stream& s, bool (*stop)(const Cursor&));

}  // namespace tvx::item

#endif
