// Items nested in a function body: each kind is read, each fault is
// reported with its message at its tokens, and deep nesting is survived.
#include <cstring>

#include "harness.h"

namespace tvx::test {
namespace {

constexpr std::string_view kOpen = "fn f() { ";

std::string in_fn(std::string_view item) {
  return std::string(kOpen) + std::string(item) + " }";
}

// The byte range, within in_fn(item), of the nth occurrence of needle in
// item; with no needle, the function body's closing brace.
std::string span_in(std::string_view item, const char* needle, int nth) {
  if (!needle) {
    size_t close = kOpen.size() + item.size() + 1;
    return std::to_string(close) + ".." + std::to_string(close + 1);
  }
  size_t p = item.find(needle);
  while (nth-- > 0 && p != std::string_view::npos) p = item.find(needle, p + 1);
  if (p == std::string_view::npos) return "(not found: " + std::string(needle) + ")";
  size_t b = kOpen.size() + p;
  return std::to_string(b) + ".." + std::to_string(b + std::strlen(needle));
}

struct Fault {
  const char* item;  // placed in the body of `fn f()`
  const char* message;
  const char* at;  // where the error starts; nullptr: the body's `}`
  int nth = 0;
  const char* to = nullptr;  // a range error's last token tree
};

void check(const Fault& f) {
  std::string start = span_in(f.item, f.at, f.nth);
  std::string end = f.to ? span_in(f.item, f.to, 0) : start;
  EXPECT_TRUE(rejects_item(in_fn(f.item), f.message, start, end));
}

void check_all(std::initializer_list<Fault> faults) {
  for (const Fault& f : faults) check(f);
}

constexpr const char* kItemKinds =
    "`fn`, `extern`, `use`, `static`, `const`, `unsafe`, `mod`, `type`, `struct`, `enum`, "
    "`union`, `trait`, `auto`, `impl`, `default`, `macro`";
constexpr const char* kMacroPath = "identifier, `self`, `super`, `crate`, `::`";

TEST(NestedItems, EveryKindIsRead) {
  for (const char* item : {
           "fn g() {}",
           "pub(crate) const unsafe extern \"C\" fn g(x: u8) -> u8 { x }",
           "fn g();",
           "struct S;",
           "pub struct S(pub u8, u16,);",
           "struct S { a: u8, #[x] pub(crate) b: u16, }",
           "struct S {}",
           "struct S { _: u8 }",
           "enum E {}",
           "enum E { A, #[x] B(u8), C { x: u8 }, D = 5, }",
           "union U { a: u8, b: u16 }",
           "trait T {}",
           "unsafe trait T {}",
           "auto trait T {}",
           "pub unsafe auto trait T {}",
           "trait T { #![allow(x)] fn f(); fn g(&self) {} type X; const C: u8; const D: u8 = 1; "
           "const _: u8; m!(); n! {} const fn h(); const unsafe fn i(); }",
           "impl X {}",
           "impl X { #![allow(x)] fn f() {} fn g(); pub const C: u8 = 1; type X = u8; m! {} n!(); }",
           "impl X for Y {}",
           "unsafe impl X for Y {}",
           "impl !X for Y {}",
           "impl ! {}",
           "mod m;",
           "pub mod m { #![allow(x)] fn f() {} mod n { struct S; } #[x] m!(); }",
           "mod r#try {}",
           "unsafe mod m {}",
           "use a;",
           "use a::b::{c, d as e, f::*, self};",
           "use ::x;",
           "use crate::*;",
           "use self::a;",
           "use super::super::a;",
           "use r#type;",
           "use {a, ::b, {::c}};",
           "use ::{a, b::{c, *}};",
           "use a as _;",
           "use a::{};",
           "use *;",
           "const X: u8 = 1;",
           "const _: u8 = 1;",
           "const X: u8;",
           "static X: u8 = 1;",
           "static mut X: u8 = 1;",
           "static X: u8;",
           "static X = 1;",
           "type A = u8;",
           "type A;",
           "extern crate x;",
           "extern crate x as y;",
           "extern crate self as z;",
           "extern crate x as _;",
           "extern {}",
           "extern \"C\" { #![allow(x)] fn f(); pub fn g(x: u8) -> u8; static X: u8; "
           "static mut Y: u8; pub type T; m!(); }",
           "unsafe extern \"C\" { safe fn f(); unsafe fn g(); pub safe static X: u8; "
           "unsafe static Y: u8; }",
           "macro_rules! m { () => {} }",
           "macro_rules! m ( () => {} );",
           "macro_rules! m [ () => {} ];",
           "macro_rules! r#try {}",
           "::a::b! x {}",
           "macro m() {}",
           "macro m { () => {} }",
           "#[inline] /// Doc.\n pub fn g() {}",
       })
    EXPECT_TRUE(accepts(in_fn(item)));
}

TEST(NestedItems, GenericsBoundsAndWhereClauses) {
  for (const char* item : {
           "struct S<T: Copy, 'a, const N: usize = 3>(T, &'a [u8; N]) where T: Send;",
           "struct S<T> where T: Copy { a: Vec<T> }",
           "struct S<T> where T: Copy;",
           "enum E<T> where T: Copy { A(T), B { x: Option<T> } }",
           "union U<T: Copy> where T: Send { a: T }",
           "trait T<A>: Sized + Clone where A: Copy { type X: Iterator<Item = A> + Send = "
           "std::vec::IntoIter<A>; fn f<'a>(&'a self) -> &'a A where Self: 'a; "
           "const C: [u8; 2] = [1, 2]; }",
           "trait T: for<'a> Fn(&'a u8) {}",
           "trait T: {}",
           "trait T: A + {}",
           "trait A = B + C where Self: Sized;",
           "impl<T: Copy> Tr<T> for Vec<T> where T: Send { type X<'a> = &'a T where Self: 'a; "
           "fn f(&self) -> Option<&T> { None } }",
           "impl<'a, T> dyn Tr<'a> + 'a {}",
           "impl <T as X>::Y {}",
           "impl<T> !Send for W<T> {}",
           "impl<const N: usize> Foo for [u8; N] {}",
           "impl Fn(u8) -> u8 for X {}",
           "impl ::a::B for C {}",
           "impl<> X for Y {}",
           "type A<T> = Vec<T>;",
           "type A<T> where T: Copy = Vec<T>;",
           "type A<T> = Vec<T> where T: Copy;",
           "type X: Copy + Send;",
           "const X: &[&str] = &[\"a\"];",
           "static X: std::sync::Mutex<Vec<u8>> = std::sync::Mutex::new(Vec::new());",
           "extern \"C\" { fn f(x: *const u8, ...) -> i32; static X: [u8; 4]; }",
           "pub(in crate::a) struct S;",
       })
    EXPECT_TRUE(accepts(in_fn(item)));
}

TEST(NestedItems, ItemsInInvisibleGroups) {
  for (const char* item : {
           "⟦struct S;⟧",
           "⟦pub⟧ struct S;",
           "⟦pub(crate)⟧ fn g() {}",
           "⟦⟧ struct S;",
           "⟦#[x] fn g() {}⟧",
           "⟦unsafe fn g() {}⟧",
           "mod m { ⟦struct S;⟧ ⟦fn g() {}⟧ }",
           "struct ⟦S⟧ { ⟦a⟧: u8 }",
           "impl ⟦X⟧ for ⟦Y⟧ {}",
       })
    EXPECT_TRUE(accepts(in_fn(item)));
}

TEST(NestedItems, ChoiceOfKind) {
  const std::string any = std::string("expected one of: ") + kItemKinds + ", " + kMacroPath;
  const std::string after_vis = std::string("expected one of: ") + kItemKinds;
  check_all({
      {"pub 5;", after_vis.c_str(), "5"},
      {"pub", ("unexpected end of input, " + after_vis).c_str(), nullptr},
      {"pub m!();", after_vis.c_str(), "m"},
      {"mod m { 5 }", any.c_str(), "5"},
      {"mod m { Self::m!(); }", any.c_str(), "Self"},
      {"crate fn g() {}", "expected `!`", "fn"},
      {"unsafe 5", "expected one of: `trait`, `auto`, `impl`, `extern`, `mod`", "5"},
      {"unsafe auto 5", "expected one of: `trait`, `impl`, `extern`, `mod`", "auto"},
      {"extern 5", "expected one of: `crate`, curly braces, string literal", "5"},
      {"extern \"C\" 5", "expected curly braces", "5"},
      {"extern \"C\"", "unexpected end of input, expected curly braces", nullptr},
      {"auto trait", "unexpected end of input, expected identifier", nullptr},
      {"union U 5", "expected curly braces", "5"},
  });
}

TEST(NestedItems, FunctionFaults) {
  check_all({
      {"fn g() 5", "expected curly braces", "5"},
      {"fn g()", "unexpected end of input, expected curly braces", nullptr},
      {"pub fn 5() {}", "expected identifier", "5"},
      {"trait T { fn f() 5 }", "expected curly braces or `;`", "5"},
      {"trait T { fn f() }", "unexpected end of input, expected curly braces or `;`", "}"},
      {"impl X { fn f() 5 }", "expected curly braces", "5"},
      {"extern \"C\" { fn f() 5 }", "expected `;`", "5"},
      {"extern \"C\" { fn f() }", "expected `;`", "}"},
  });
}

TEST(NestedItems, DataTypeFaults) {
  check_all({
      {"struct S", "unexpected end of input, expected one of: `where`, parentheses, curly braces, `;`",
       nullptr},
      {"struct S 5", "expected one of: `where`, parentheses, curly braces, `;`", "5"},
      {"struct S = 1;", "expected one of: `where`, parentheses, curly braces, `;`", "="},
      {"struct S(u8) 5", "expected `where` or `;`", "5"},
      {"struct S(u8) {}", "expected `where` or `;`", "{"},
      {"struct S(u8)", "unexpected end of input, expected `where` or `;`", nullptr},
      {"struct S(u8 u16);", "expected `,`", "u16"},
      {"struct S { a u8 }", "expected `:`", "u8"},
      {"struct S { a }", "expected `:`", "}"},
      {"struct S { a: u8 b: u8 }", "expected `,`", "b"},
      {"struct S { 5: u8 }", "expected identifier", "5"},
      {"struct S { type: u8 }", "expected identifier, found keyword `type`", "type"},
      {"enum E", "unexpected end of input, expected curly braces", nullptr},
      {"enum E;", "expected curly braces", ";"},
      {"enum E { A B }", "expected `,`", "B"},
      {"enum E { A = }", "unexpected end of input, expected an expression", "}"},
      {"enum E { 5 }", "expected identifier", "5"},
      {"union U;", "expected curly braces", ";"},
      {"union U { a: u8; }", "expected `,`", ";"},
  });
}

TEST(NestedItems, TraitAndImplFaults) {
  const std::string trait_item =
      std::string("expected one of: `fn`, `const`, `type`, ") + kMacroPath;
  const std::string impl_item =
      std::string("expected one of: `default`, `fn`, `const`, `type`, ") + kMacroPath;
  check_all({
      {"trait T 5", "expected one of: curly braces, `:`, `where`, `=`", "5"},
      {"trait T;", "expected one of: curly braces, `:`, `where`, `=`", ";"},
      {"unsafe trait T;", "expected curly braces", ";"},
      {"trait T { 5 }", trait_item.c_str(), "5"},
      {"trait T { pub m!(); }", "expected one of: `fn`, `const`, `type`", "m"},
      {"trait T { const 5; }",
       "expected one of: identifier, `_`, `async`, `unsafe`, `extern`, `fn`", "5"},
      {"trait T { const C u8; }", "expected `:`", "u8"},
      {"trait T { type X }", "expected `;`", "}"},
      {"impl X { 5 }", impl_item.c_str(), "5"},
      {"impl X { const 5: u8 = 1; }", "expected identifier or `_`", "5"},
      {"impl X { type X = u8 }", "expected `;`", "}"},
      {"impl X for Y", "unexpected end of input, expected curly braces", nullptr},
      {"impl X for Y;", "expected curly braces", ";"},
      {"impl !X {}", "expected `for`", "{"},
      {"impl X { m!() }", "expected `;`", "}"},
      {"impl &X for Y {}", "expected trait path", "&", 0, "X"},
      {"impl (X) for Y {}", "expected trait path", "(", 0, "(X)"},
      {"impl X + Send for Y {}", "expected trait path", "X", 0, "Send"},
      {"impl dyn X for Y {}", "expected trait path", "dyn", 0, "X"},
      {"impl <X as Y>::Z for W {}", "expected trait path", "<", 0, "Z"},
      {"trait T: A B {}", "expected `+`", "B"},
      {"type X: A B;", "expected `+`", "B"},
  });
}

TEST(NestedItems, UseFaults) {
  const char* tree = "expected one of: identifier, `self`, `super`, `crate`, `try`, `*`, curly braces";
  check_all({
      {"use ;", tree, ";"},
      {"use a::;", tree, ";"},
      {"use 5;", tree, "5"},
      {"use Self::X;", tree, "Self"},
      {"use a::b", "expected `;`", nullptr},
      {"use a::b c;", "expected `;`", "c"},
      {"use a as self;", "expected identifier or underscore", "self"},
      {"use a as;", "expected identifier or underscore", ";"},
      {"use {a b};", "expected `,`", "b"},
      {"use {a, ::b::{::c}};", tree, ":", 4},
      {"use ::{::a};", tree, ":", 2},
      {"use a::{b, c::{d x}};", "expected `,`", "x"},
  });
}

TEST(NestedItems, ConstStaticTypeAndModFaults) {
  check_all({
      {"const 5: u8 = 1;", "expected identifier or `_`", "5"},
      {"const X u8 = 1;", "expected `:`", "u8"},
      {"const X: u8 = 1", "expected `;`", nullptr},
      {"const X: u8 1;", "expected `;`", "1"},
      {"mod m { static 5: u8 = 1; }", "expected identifier", "5"},
      {"static X u8 = 1;", "expected `:`", "u8"},
      {"static X: u8 5;", "expected `=`", "5"},
      {"static mut X: u8 = 1", "expected `;`", nullptr},
      {"type 5 = u8;", "expected identifier", "5"},
      {"type A = u8", "expected `;`", nullptr},
      {"mod m 5", "expected `;` or curly braces", "5"},
      {"mod m", "unexpected end of input, expected `;` or curly braces", nullptr},
      {"mod 5;", "expected identifier", "5"},
      {"mod m { fn g() {} #![x] }", "expected square brackets", "!"},
      {"extern crate ;", "expected identifier", ";"},
      {"extern crate x as 5;", "expected identifier", "5"},
      {"extern crate x", "expected `;`", nullptr},
  });
}

TEST(NestedItems, ExternBlockFaults) {
  check_all({
      {"extern \"C\" { 5 }",
       "expected one of: `fn`, `static`, `type`, identifier, `self`, `super`, `crate`, `::`", "5"},
      {"extern \"C\" { pub m!(); }", "expected one of: `fn`, `static`, `type`", "m"},
      {"extern \"C\" { static X u8; }", "expected `:`", "u8"},
      {"extern \"C\" { static X: u8 }", "expected `;`", "}"},
      {"unsafe extern \"C\" { safe 5 }", "expected `!`", "5"},
      {"unsafe extern crate x;", "expected curly braces", "crate"},
  });
}

TEST(NestedItems, MacroFaults) {
  check_all({
      {"macro_rules! m", "unexpected end of input, expected delimiter", nullptr},
      {"macro_rules! m ()", "expected `;`", nullptr},
      {"macro_rules! m () 5", "expected `;`", "5"},
      {"macro_rules! m ⟦()⟧;", "expected delimiter", "⟦"},
      {"m! x 5", "expected delimiter", "5"},
      {"mod m { a::!(); }", "expected path segment after `::`", "!"},
      {"mod m { m!() }", "expected `;`", "}"},
      {"macro m;", "expected parentheses or curly braces", ";"},
      {"macro m() ;", "expected curly braces", ";"},
      {"macro 5 {}", "expected identifier", "5"},
  });
}

// Not items: the statement reader takes them as expressions.
TEST(NestedItems, KeywordsThatBeginExpressions) {
  for (const char* stmt : {
           "unsafe {}",
           "unsafe { 1 };",
           "async {};",
           "async move {};",
           "const {};",
           "union.x;",
           "union::f();",
           "union;",
           "auto + 1;",
           "m!();",
           "m! {}",
       })
    EXPECT_TRUE(accepts(in_fn(stmt)));
}

TEST(NestedItems, DeepNestingIsSurvived) {
  constexpr int kDepth = 100000;
  std::string mods, uses = "use ";
  for (int i = 0; i < kDepth; ++i) {
    mods += "mod m { ";
    uses += "{";
  }
  mods.append(kDepth, '}');
  uses.append(kDepth, '}');
  uses += ";";
  EXPECT_TRUE(survives(in_fn(mods)));
  EXPECT_TRUE(survives(in_fn(uses)));
}

}  // namespace
}  // namespace tvx::test
