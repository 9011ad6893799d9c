// Faults in the outline of the function: attributes, visibility,
// qualifiers, name, generics, parameters, return type, body, and what
// follows it.
#include "harness.h"

namespace tvx::test {
namespace {

#define TYPE16                                                                              \
  "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, `<`, `dyn`, " \
  "square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime"
constexpr const char* kType16 = TYPE16;
constexpr const char* kType16AtEnd = "unexpected end of input, " TYPE16;
constexpr const char* kPat13 =
    "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, parentheses, "
    "square brackets, `..`, `const`";
constexpr const char* kGeneric = "expected one of: lifetime, identifier, `const`";

struct Case {
  const char* item;
  const char* message;
  const char* needle;  // where the error stands; nullptr for the call site
  int nth;
  bool whole_group;  // the needle is the opening of a group reported whole
};

std::string where(const Case& c) {
  if (!c.needle) return "call_site";
  if (!c.whole_group) return at(c.item, c.needle, c.nth);
  std::string open = at(c.item, c.needle, c.nth);
  std::string_view item(c.item);
  size_t b = std::stoul(open);
  size_t e = item.find_first_of(")]}", b);
  return std::to_string(b) + ".." + std::to_string(e + 1);
}

void check(const Case& c) { EXPECT_TRUE(rejects_item(c.item, c.message, where(c))); }

TEST(Outline, NotAFunction) {
  const Case cases[] = {
      {"", "unexpected end of input, expected `fn`", nullptr, 0, false},
      {"struct S;", "expected `fn`", "struct", 0, false},
      {"pub struct S;", "expected `fn`", "struct", 0, false},
      {"#[derive(Debug)] enum E {}", "expected `fn`", "enum", 0, false},
      {"unsafe impl X for Y {}", "expected `fn`", "impl", 0, false},
      {"impl X {}", "expected `fn`", "impl", 0, false},
      {"trait T {}", "expected `fn`", "trait", 0, false},
      {"mod m {}", "expected `fn`", "mod", 0, false},
      {"use a::b;", "expected `fn`", "use", 0, false},
      {"type A = u8;", "expected `fn`", "type", 0, false},
      {"static S: u8 = 1;", "expected `fn`", "static", 0, false},
      {"const X: u8 = 1;", "expected `fn`", "X", 0, false},
      {"const _: u8 = 1;", "expected `fn`", "_", 0, false},
      {"extern \"C\" { }", "expected `fn`", "{", 0, false},
      {"extern { }", "expected `fn`", "{", 0, false},
      {"extern crate core;", "expected `fn`", "crate", 0, false},
      {"macro_rules! m { () => {} }", "expected `fn`", "macro_rules", 0, false},
      {"m!();", "expected `fn`", "m", 0, false},
      {"pub(foo) fn f() {}", "expected `fn`", "(", 0, false},
      {"pub(crate x) fn f() {}", "expected `fn`", "(", 0, false},
      {"async unsafe const fn f() {}", "expected `fn`", "const", 0, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Outline, NameAndGenerics) {
  const Case cases[] = {
      {"fn", "unexpected end of input, expected identifier", nullptr, 0, false},
      {"fn 1() {}", "expected identifier", "1", 0, false},
      {"fn type() {}", "expected identifier, found keyword `type`", "type", 0, false},
      {"fn (x) {}", "expected identifier", "(", 0, false},
      {"fn f<1>() {}", kGeneric, "1", 0, false},
      {"fn f<", "unexpected end of input, expected one of: lifetime, identifier, `const`", nullptr, 0,
       false},
      {"fn f<T U>() {}", "expected `,`", "U", 0, false},
      {"fn f<T", "expected `,`", nullptr, 0, false},
      {"fn f {}", "expected parentheses", "{", 0, false},
      {"fn f", "unexpected end of input, expected parentheses", nullptr, 0, false},
      {"fn f<T> {}", "expected parentheses", "{", 0, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Outline, Parameters) {
  const Case cases[] = {
      {"fn f(x) {}", "expected `:`", ")", 0, false},
      {"fn f(x y: u8) {}", "expected `:`", "y", 0, false},
      {"fn f(x: u8 y: u8) {}", "expected `,`", "y", 0, false},
      {"fn f(,) {}", kPat13, ",", 0, false},
      {"fn f(x: ) {}", kType16AtEnd, ")", 0, false},
      {"fn f(x: =) {}", kType16, "=", 0, false},
      {"fn f(x: *u8) {}", "expected `const` or `mut`", "u8", 0, false},
      {"fn f(x: u8, self) {}", "unexpected method receiver", "self", 0, false},
      {"fn f(self, self) {}", "unexpected second method receiver", "self", 1, false},
      {"fn f(x: u8, &self, &mut self) {}", "unexpected method receiver", "self", 0, false},
      {"fn f(self, x: u8, self) {}", "unexpected second method receiver", "self", 1, false},
      {"fn f(..., x: u8) {}", "unexpected token, expected `)`", "x", 0, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Outline, ReturnTypeAndBody) {
  const Case cases[] = {
      {"fn f() -> {}", kType16, "{", 0, false},
      {"fn f() ->", kType16AtEnd, nullptr, 0, false},
      {"fn f();", "expected curly braces", ";", 0, false},
      {"fn f() -> u8;", "expected curly braces", ";", 0, false},
      {"fn f() (x)", "expected curly braces", "(", 1, false},
      {"fn f()", "unexpected end of input, expected curly braces", nullptr, 0, false},
      {"fn f() {} x", "unexpected token", "x", 0, false},
      {"fn f() {} (a)", "unexpected token", "(", 1, true},
      {"fn f() {} ⟦x⟧", "unexpected token", "⟦", 0, true},
  };
  for (const Case& c : cases) {
    if (c.whole_group && std::string_view(c.needle) == "⟦") {
      std::string item = c.item;
      size_t b = item.find("⟦");
      EXPECT_TRUE(rejects_item(c.item, c.message, std::to_string(b) + ".." + std::to_string(item.size())));
      continue;
    }
    check(c);
  }
}

TEST(Outline, Attributes) {
  const Case cases[] = {
      {"# fn f() {}", "expected square brackets", "fn", 0, false},
      {"#", "unexpected end of input, expected square brackets", nullptr, 0, false},
      {"#! [a] fn f() {}", "expected square brackets", "!", 0, false},
      {"fn f() { #! x }", "expected square brackets", "x", 0, false},
      {"fn f() { # ! }", "unexpected end of input, expected square brackets", "}", 0, false},
      {"#[] fn f() {}", "unexpected end of input, expected identifier", "]", 0, false},
      {"#[1] fn f() {}", "expected identifier", "1", 0, false},
      {"#[fn] fn f() {}", "expected identifier, found keyword `fn`", "fn", 0, false},
      {"#[a::] fn f() {}", "unexpected end of input, expected path segment after `::`", "]", 0, false},
      {"#[a:: = 1] fn f() {}", "expected path segment after `::`", "=", 0, false},
      {"#[a = #[b]] fn f() {}", "unexpected attribute inside of attribute", "#", 1, false},
      {"#[a b] fn f() {}", "unexpected token, expected `]`", "b", 0, false},
      {"#[a(x) (y)] fn f() {}", "unexpected token, expected `]`", "(", 1, true},
      {"#[a = 1 2] fn f() {}", "unexpected token, expected `]`", "2", 0, false},
      {"fn f() { #![a b] }", "unexpected token, expected `]`", "b", 0, false},
      // A leftover loses to any other fault, and wins over tokens after the function.
      {"#[a b] fn f {}", "expected parentheses", "{", 0, false},
      {"#[a b] fn f() {} x", "unexpected token, expected `]`", "b", 0, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(Outline, AcceptsEveryShapeOfTheOutline) {
  for (const char* item : {
           "fn f() {}",
           "pub fn f() {}",
           "pub(crate) fn f() {}",
           "pub(self) fn f() {}",
           "pub(super) fn f() {}",
           "pub(in crate::a) fn f() {}",
           "⟦pub⟧ fn f() {}",
           "⟦⟧ fn f() {}",
           "const fn f() {}",
           "async fn f() {}",
           "unsafe fn f() {}",
           "extern fn f() {}",
           "extern \"C\" fn f() {}",
           "const async unsafe extern \"C\" fn f() {}",
           "/// Doc.\n#[inline] #[must_use = \"x\"] #[cfg(all(unix, not(test)))] fn f() {}",
           "#[unsafe(no_mangle)] fn f() {}",
           "#[::a::b] #[self::a] #[super::a] #[crate::a] #[Self] fn f() {}",
           "#[a = -1] #[b = x + 1] #[doc = concat!(\"a\")] fn f() {}",
           "fn f(self) {}",
           "fn f(mut self) {}",
           "fn f(&self) {}",
           "fn f(&mut self) {}",
           "fn f(&'a self, x: u8) {}",
           "fn f(&'a mut self) {}",
           "fn f(self: Box<Self>) {}",
           "fn f(mut self: Rc<Self>, x: u8,) {}",
           "fn f(#[a] self, #[b] x: u8) {}",
           "fn f(Vec<u8>) {}",
           "unsafe extern \"C\" fn f(x: i32, ...) {}",
           "unsafe extern \"C\" fn f(x: i32, args: ...) {}",
           "fn f() { #![allow(unused)] #![doc = \"x\"] }",
           "fn r#try() {}",
           "fn f() {} ⟦⟧",
       })
    EXPECT_TRUE(accepts(item));
}

}  // namespace
}  // namespace tvx::test
