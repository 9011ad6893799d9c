// Types, paths, generic parameters and arguments, bounds and where
// clauses, read inside function signatures.
#include <string>

#include "harness.h"

namespace tvx::test {
namespace {

#define TYPE16                                                                              \
  "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, `<`, `dyn`, " \
  "square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime"

std::string repeat(std::string_view s, int n) {
  std::string out;
  out.reserve(s.size() * size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Type, ParameterTypes) {
  const char* types[] = {
      "u8",
      "::std::vec::Vec<u8>",
      "Vec<Vec<Vec<u8>>>",
      "HashMap<K, V,>",
      "Vec::<u8>",
      "crate::a::B",
      "self::B",
      "super::super::B",
      "Self::Item",
      "r#type::B",
      "Option<&'a str>",
      "&'static mut [u8]",
      "&&&mut T",
      "& &'a T",
      "*const T",
      "*mut *const [u8]",
      "*mut dyn Fn()",
      "[u8; 4]",
      "[[u8; 2]; N]",
      "()",
      "(u8,)",
      "(u8, (u16, ()), [u8; 2],)",
      "(u8)",
      "fn()",
      "fn(u8, &str) -> Option<u8>",
      "unsafe extern \"C\" fn(i32, ...) -> u8",
      "unsafe extern \"C\" fn(fmt: *const u8, _: i32, ...)",
      "extern \"C-unwind\" fn(#[cfg(x)] x: i32)",
      "extern fn() -> fn() -> u8",
      "for<'a> fn(&'a u8) -> &'a u8",
      "for<'a, 'b,> unsafe fn(&'a u8, &'b u8)",
      "impl Trait",
      "impl Fn(u8) -> u8 + Send + 'static",
      "impl FnOnce() -> Result<(), E>",
      "impl Iterator<Item = u8>",
      "impl Iterator<Item: Clone + 'static>",
      "impl for<'a> Fn(&'a u8)",
      "impl Send + (Sync) + (for<'a> Tr<'a>)",
      "impl Sized +",
      "dyn Trait",
      "Box<dyn Error + Send + Sync + 'static>",
      "&(dyn A + B)",
      "&dyn for<'a> Fn(&'a u8)",
      "Box<dyn Fn(u8) -> u8 + Send>",
      "Box<dyn Iterator<Item = Box<dyn Fn() -> u8>>>",
      "dyn 'a + Send",
      "(dyn A)",
      "<T as Iterator>::Item",
      "<T>::Assoc",
      "<Vec<T> as IntoIterator>::IntoIter",
      "<<T as A>::B as C>::D",
      "<F as FnOnce()>::Output",
      "Vec<<T as A>::B>",
      "<T as a::Tr<u8>>::X::Y",
      "m!()",
      "m![u8]",
      "m! { x y }",
      "a::b::m!(T)",
      "Foo<'a, T, 3>",
      "Foo<-1>",
      "Foo<{ N }>",
      "Foo<N>",
      "Foo<true, 'c', b'x'>",
      "Foo<Item<'a> = u8>",
      "Foo<Item<T>: Clone, Item: for<'a> Tr<'a> + 'static>",
      "Foo<Bar<u8>::Baz>",
      "Foo<>",
  };
  for (const char* t : types)
    EXPECT_TRUE(accepts("fn f(x: " + std::string(t) + ") {}")) << t;
}

TEST(Type, ReturnTypes) {
  const char* types[] = {
      "!",
      "impl Iterator<Item = u8> + use<'a, T>",
      "impl use<'a, T, Self> + Sized",
      "impl Sized + use<>",
      "impl Future<Output = ()> + Send",
      "Box<dyn Fn() -> Box<dyn Fn() -> u8>>",
      "(impl A + B)",
  };
  for (const char* t : types)
    EXPECT_TRUE(accepts("fn f() -> " + std::string(t) + " {}")) << t;
}

// Syntax that the compiler parses and refuses only later: trait objects
// without `dyn`, associated constants bound in arguments, `_` as a generic
// parameter.
TEST(Type, AcceptedForTheCompilerToRefuse) {
  const char* items[] = {
      "fn f(x: A + B) {}",
      "fn f(x: (A) + B, y: Box<'a + Tr>, z: Box<Foo<T> + Send>) {}",
      "fn f(x: Foo<X = 3, Y = -1, Z = { 2 }>) {}",
      "fn f<_>() {}",
  };
  for (const char* item : items) EXPECT_TRUE(accepts(item));
}

// A `$t:ty` fragment reaches the macro as an invisible group; lifetimes,
// literals and expressions may come that way too.
TEST(Type, InvisibleGroups) {
  const char* items[] = {
      "fn f(x: ⟦Vec<u8>⟧) {}",
      "fn f(x: Vec<⟦u8⟧>) {}",
      "fn f(x: &⟦'a⟧ u8) {}",
      "fn f(x: ⟦&'a (dyn A + B)⟧) {}",
      "fn f(x: impl ⟦Tr⟧ + Send) {}",
      "fn f(x: Foo<⟦1 + 2⟧, ⟦-N⟧, ⟦{ 3 }⟧, ⟦'a⟧>) {}",
      "fn f(x: [u8; ⟦N * 2⟧]) {}",
      "fn f<T: ⟦Tr⟧>() where ⟦T⟧: ⟦'a⟧ {}",
  };
  for (const char* item : items) EXPECT_TRUE(accepts(item));
}

// `>=` and `>>=` after generic arguments are split.
TEST(Type, ClosingAnglesSplit) {
  const char* items[] = {
      "fn f() { let x: Vec<u8>= v; }",
      "fn f() { let x: Vec<Vec<u8>>= v; }",
      "fn f() { let x: Vec<Vec<Vec<u8>>>= v; }",
      "fn f() { let x: Vec<_> = v; }",
      "fn f() -> Vec<Vec<u8>>{}",
  };
  for (const char* item : items) EXPECT_TRUE(accepts(item));
}

TEST(Generics, Parameters) {
  const char* params[] = {
      "",
      "T,",
      "'a, 'b: 'a, T: Clone + 'a, U = u8, const N: usize = 3",
      "'a: 'b + 'c +",
      "T: ?Sized",
      "T:",
      "T: 'static + ?Sized + (Send)",
      "#[cfg(x)] 'a, #[cfg(y)] #[cfg(z)] T, #[cfg(w)] const N: u8",
      "const N: i32 = -1, const M: usize = { 1 + 2 }, const B: bool = true, const C: usize = N",
      "T: for<'a> Fn(&'a u8)",
      "F: FnOnce() -> R + Send, R",
      "T: Iterator<Item: Clone>",
      "T: Tr<N> + Tr<{ N }>",
      "T: Into<Vec<u8>>",
      "T: Into<Vec<u8>>,",
      "T = Vec<Vec<u8>>",
  };
  for (const char* p : params)
    EXPECT_TRUE(accepts("fn f<" + std::string(p) + ">() {}")) << p;
}

TEST(Generics, WhereClauses) {
  const char* clauses[] = {
      "",
      "T: A, 'a: 'b, for<'x> F: Fn(&'x u8),",
      "Vec<T>: Clone",
      "<T as X>::Y: Z",
      "T::Assoc: Copy + 'static, Self: Sized",
      "T: Iterator<Item = u8> + 'static",
      "T:",
      "T: A +,",
      "[T; 3]: Sized, &'a T: Send, (T, U): Copy, fn(T): Copy, *const T: Send",
      "'a: 'b + 'c",
      "dyn Tr: Send",
      "T: Into<Vec<u8>>",
  };
  for (const char* w : clauses)
    EXPECT_TRUE(accepts("fn f() where " + std::string(w) + " {}")) << w;
  EXPECT_TRUE(accepts("fn f<T>(x: T) -> T where T: Copy { x }"));
}

// Where a fault stands: the nth occurrence of a needle in the item.
struct At {
  const char* needle;
  int nth = 0;
};

struct Fault {
  const char* item;
  const char* message;
  At start;
  At end = {nullptr};       // a range's last token; else as start
  bool whole_group = false;  // end names the opening of a group reported whole
};

void expect_fault(const Fault& f) {
  std::string_view item(f.item);
  std::string start = f.start.needle ? at(item, f.start.needle, f.start.nth) : "call_site";
  std::string end = start;
  if (f.end.needle) {
    end = at(item, f.end.needle, f.end.nth);
    if (f.whole_group) {
      size_t b = std::stoul(end);
      end = std::to_string(b) + ".." + std::to_string(item.find_first_of(")]}", b) + 1);
    }
  }
  EXPECT_TRUE(rejects_item(f.item, f.message, start, end));
}

TEST(Type, Faults) {
  const Fault faults[] = {
      {"fn f(x: 1) {}", TYPE16, {"1"}},
      {"fn f(x: (u8, =)) {}", TYPE16, {"="}},
      {"fn f(x: []) {}", "unexpected end of input, " TYPE16, {"]"}},
      {"fn f(x: &'a) {}", "unexpected end of input, " TYPE16, {")"}},
      {"fn f(x: &mut) {}", "unexpected end of input, " TYPE16, {")"}},
      {"fn f(x: Vec<u8, =>) {}", TYPE16, {"="}},
      {"fn f(x: *) {}", "unexpected end of input, expected `const` or `mut`", {")"}},
      {"fn f(x: *dyn A) {}", "expected `const` or `mut`", {"dyn"}},
      {"fn f(x: Vec<u8) {}", "expected `,`", {")"}},
      {"fn f(x: Vec<u8 u16>) {}", "expected `,`", {"u16"}},
      {"fn f(x: Vec<u8>>) {}", "expected `,`", {">", 1}},
      {"fn f(x: <T as Tr) {}", "expected `>`", {")"}},
      {"fn f(x: <T>) {}", "expected `::`", {")"}},
      {"fn f(x: a::) {}", "unexpected end of input, expected identifier", {")"}},
      {"fn f(x: a::fn) {}", "expected identifier, found keyword `fn`", {"fn", 1}},
      {"fn f(x: dyn) {}", "unexpected end of input, expected identifier", {")"}},
      {"fn f(x: impl , y: u8) {}", "expected identifier", {","}},
      {"fn f(x: m!) {}", "unexpected end of input, expected delimiter", {")"}},
      {"fn f(x: m! x) {}", "expected delimiter", {"x", 1}},
      {"fn f(x: [u8 u16]) {}", "unexpected token, expected `]`", {"u16"}},
      {"fn f(x: (u8 u16)) {}", "unexpected token, expected `)`", {"u16"}},
      {"fn f(x: ⟦u8 u16⟧) {}", "unexpected token", {"u16"}},
      {"fn f(x: fn(u8 u16)) {}", "expected `,`", {"u16"}},
      {"fn f(x: fn(..., u8)) {}", "unexpected token, expected `)`", {"u8"}},
      {"fn f(x: extern \"C\" u8) {}", "expected `fn`", {"u8"}},
      {"fn f(x: impl Fn(u8 u16)) {}", "expected `,`", {"u16"}},
      {"fn f(x: Foo<-x>) {}", "expected literal", {"x", 1}},
      {"fn f(x: for<'a> dyn A) {}", "expected one of: identifier, `fn`, `unsafe`, `extern`",
       {"dyn"}},
      {"fn f(x: for<'a u8) {}", "expected `,`", {"u8"}},
      {"fn f(x: for<T> fn()) {}", "expected lifetime", {"T"}},
      {"fn f() -> impl use<1> {}", "expected one of: lifetime, identifier, `>`", {"1"}},
      {"fn f() -> impl use<'a 'b> {}", "expected `,` or `>`", {"'", 1}},
  };
  for (const Fault& f : faults) expect_fault(f);
}

TEST(Type, RangeFaults) {
  constexpr const char* kObject = "at least one trait is required for an object type";
  constexpr const char* kImpl = "at least one trait must be specified";
  constexpr const char* kCapture = "`use<...>` precise capturing syntax is not allowed here";
  constexpr const char* kTilde = "`~const` is not allowed here";
  constexpr const char* kParens = "parentheses required";
  constexpr const char* kTraitPath = "expected trait path";
  const Fault faults[] = {
      {"fn f(x: dyn 'a) {}", kObject, {"dyn"}, {"a"}},
      {"fn f(x: dyn 'a + 'b +) {}", kObject, {"dyn"}, {"b"}},
      {"fn f(x: 'a) {}", kObject, {"'"}, {"a"}},
      {"fn f(x: ('a)) {}", kObject, {"'"}, {"a"}},
      {"fn f(x: impl 'a) {}", kImpl, {"impl"}, {"a"}},
      {"fn f() -> impl use<'a> {}", kImpl, {"impl"}, {">", 1}},
      {"fn f(x: dyn use<'a> + Send) {}", kCapture, {"use"}, {">"}},
      {"fn f<T: use<'a>>() {}", kCapture, {"use"}, {">"}},
      {"fn f() where T: Tr + use<> {}", kCapture, {"use"}, {">"}},
      {"fn f(x: impl ~const Tr) {}", kTilde, {"~"}, {"const"}},
      {"fn f<T: ~const Tr>() {}", kTilde, {"~"}, {"const"}},
      {"fn f(x: dyn A + ~const B) {}", kTilde, {"~"}, {"const"}},
      {"fn f(x: &dyn A + B) {}", kParens, {"dyn"}, {"B"}},
      {"fn f(x: &impl A + B) {}", kParens, {"impl"}, {"B"}},
      {"fn f(x: *const dyn A + 'a) {}", kParens, {"dyn"}, {"a"}},
      {"fn f(x: fn() -> impl A + B) {}", kParens, {"impl"}, {"B"}},
      {"fn f(x: &dyn A +) {}", kParens, {"dyn"}, {"+"}},
      {"fn f(x: &u8 + Send) {}", kTraitPath, {"&"}, {"u8"}},
      {"fn f(x: (u8,) + Send) {}", kTraitPath, {"(", 1}, {"(", 1}, true},
      {"fn f(x: (&u8) + Send) {}", kTraitPath, {"(", 1}, {"(", 1}, true},
      {"fn f() -> <T>::X + Send {}", kTraitPath, {"<"}, {"X"}},
      {"fn f(x: fn() + Send) {}", kTraitPath, {"fn", 1}, {"(", 1}, true},
      {"fn f(x: [u8] + Send) {}", kTraitPath, {"["}, {"["}, true},
  };
  for (const Fault& f : faults) expect_fault(f);
}

TEST(Generics, Faults) {
  const Fault faults[] = {
      {"fn f<'a: T>() {}", "expected lifetime", {"T"}},
      {"fn f<'a: 'b 'c>() {}", "expected `,`", {"'", 2}},
      {"fn f<T: 5>() {}", "expected identifier", {"5"}},
      {"fn f<T: Tr U>() {}", "expected `,`", {"U"}},
      {"fn f<T = >() {}", TYPE16, {">"}},
      {"fn f<const N>() {}", "expected `:`", {">"}},
      {"fn f<const N: usize = >() {}", "expected one of: literal, `-`, identifier, curly braces",
       {">"}},
      {"fn f<const N: i32 = -x>() {}", "expected literal", {"x"}},
      {"fn f<const 1: u8>() {}", "expected identifier", {"1"}},
      {"fn f<#[a] +>() {}", "expected one of: lifetime, identifier, `const`", {"+"}},
      {"fn f() where T {}", "expected `:`", {"{"}},
      {"fn f() where T: Clone U: Copy {}", "expected curly braces", {"U"}},
      {"fn f() where 'a: T {}", "expected lifetime", {"T"}},
      {"fn f() where T: 'a U {}", "expected curly braces", {"U"}},
      {"fn f() where for<'a> {}", TYPE16, {"{"}},
      {"fn f() where", "unexpected end of input, expected curly braces", {nullptr}},
  };
  for (const Fault& f : faults) expect_fault(f);
}

TEST(TypeDepth, DeepNestingIsReadOrRejected) {
  constexpr int kDeep = 100000;
  auto param = [](const std::string& type) { return "fn f(x: " + type + ") {}"; };
  EXPECT_TRUE(survives(param(repeat("&", kDeep) + "u8")));
  EXPECT_TRUE(survives(param(repeat("*const ", kDeep) + "u8")));
  EXPECT_TRUE(survives(param(repeat("[", kDeep) + "u8" + repeat("]", kDeep))));
  EXPECT_TRUE(survives(param(repeat("(", kDeep) + "u8" + repeat(")", kDeep))));
  EXPECT_TRUE(survives(param(repeat("Vec<", kDeep) + "u8" + repeat(">", kDeep))));
  EXPECT_TRUE(survives(param(repeat("<", kDeep) + "T" + repeat(">::X", kDeep))));
  // Bounds on associated types nest without passing through a type.
  EXPECT_TRUE(survives(param("impl " + repeat("A<B: ", kDeep) + "C" + repeat(">", kDeep))));
  EXPECT_TRUE(survives(param(repeat("fn() -> ", kDeep) + "u8")));
  // Unclosed, so that the error comes from the deepest level.
  EXPECT_TRUE(survives(param(repeat("Vec<", kDeep) + "u8")));
}

}  // namespace
}  // namespace tvx::test
