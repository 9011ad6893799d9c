// Statements and blocks, read inside a function body.
#include <string>
#include <utility>

#include "harness.h"

namespace tvx::test {
namespace {

std::string in_fn(std::string_view body) { return "fn f() { " + std::string(body) + " }"; }

// The last occurrence of needle: the body's closing brace for "}".
std::string last(const std::string& item, std::string_view needle) {
  size_t p = item.rfind(needle);
  return std::to_string(p) + ".." + std::to_string(p + needle.size());
}

TEST(Stmt, AcceptsEveryKind) {
  for (const char* body : {
           "", ";", ";;;", "1", "1;", "x; y", "x;;",
           // Local bindings.
           "let x;", "let x = 1;", "let x: u8;", "let x: u8 = 1;", "let (a, b) = t;",
           "let Some(x) = y else { return };", "let Ok(x) = f() else { panic!() };",
           "let x = S { a: 1 };", "let _ = || {};",
           // Items.
           "fn g() {}", "fn g() {} g()", "struct S; S", "use a::b; b()", "const C: u8 = 1;",
           "static S: u8 = 1;", "impl S {} trait T {}", "mod m {}", "enum E { A }",
           "macro_rules! m { () => {} } m!()", "#[derive(Clone)] struct S;", "fn g() {};",
           "unsafe fn g() {}", "extern \"C\" {}", "type A = u8;", "union U { a: u8 }",
           // Macro statements.
           "m! {} x", "m! {};", "m!();", "m![];", "m!() ", "a::m! {} x", "m! {}.f();",
           "m! {}? ;", "println!(\"{}\", 1)",
           // Block-like expression statements need no `;`.
           "if a {} x", "match x {} y", "loop {} x", "while a {} x", "for x in y {} x",
           "{} x", "unsafe {} x", "const {} x", "'a: {} x", "'a: loop {} x",
           "if a { 1 } else { 2 }", "{ 1 }",
           // Attributes.
           "#[a] let x = 1;", "#[a] x;", "#[a] {}", "#[a] if a {}", "#[a] fn g() {}",
           "#[a] m!();", "#![allow(x)] 1", "#![a] #![b] #[c] x",
           "{ #![a] x }", "if a { #![a] } loop { #![a] }",
           // Unsafe, async and const blocks vs items.
           "unsafe { x }", "async {};", "async move {};", "const { 1 };", "static || 1;",
           "union.x;", "union::f()", "auto::x();", "crate::f();",
       })
    EXPECT_TRUE(accepts(in_fn(body))) << body;
}

// A `$s:stmt` fragment is one statement, and a `$e:expr` one operand.
TEST(Stmt, AcceptsInvisibleGroups) {
  for (const char* body : {
           "⟦let _a = 1⟧", "⟦let _a = 1⟧;", "⟦let _a = 1;⟧ x", "⟦let _a: u8 = 1⟧; x", "⟦let Some(a) = b else { c }⟧;",
           "⟦fn g() {}⟧ x", "⟦#[a] struct S;⟧ x", "⟦pub⟧ fn g() {}", "⟦pub(crate)⟧ struct S;", "⟦x⟧", "⟦x⟧;", "⟦{}⟧ x", "⟦1 + 2⟧ * 2;",
           "⟦⟧", "⟦⟧ x", "x; ⟦⟧", "⟦⟧ fn g() {}",
       })
    EXPECT_TRUE(accepts(in_fn(body))) << body;
}

constexpr const char* kType16 =
    "expected one of: `for`, parentheses, `fn`, `unsafe`, `extern`, identifier, `::`, `<`, "
    "`dyn`, square brackets, `*`, `&`, `!`, `impl`, `_`, lifetime";
constexpr const char* kPat13 =
    "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
    "parentheses, square brackets, `..`, `const`";

struct Fault {
  const char* body;
  const char* message;
  const char* needle;  // nullptr: the body's closing brace
  int nth;
};

TEST(Stmt, Faults) {
  const Fault faults[] = {
      {"a b", "unexpected token, expected `;`", "b", 0},
      {"m!() x", "unexpected token, expected `;`", "x", 0},
      {"m![] x", "unexpected token, expected `;`", "x", 0},
      {"async {} x", "unexpected token, expected `;`", "x", 0},
      {"x = {} y", "unexpected token, expected `;`", "y", 0},
      {"|| {} x", "unexpected token, expected `;`", "x", 0},
      {"⟦x⟧ + 1 y", "unexpected token, expected `;`", "y", 0},
      {"⟦let _a = 1⟧ 2 y", "unexpected token, expected `;`", "y", 0},
      {"let x = 1 let y = 2;", "expected `;`", "let", 1},
      {"let x = 1", "expected `;`", nullptr, 0},
      {"let x: = 1;", kType16, "=", 0},
      {"let = 1;", kPat13, "=", 0},
      {"let x = 1 else 2;", "expected curly braces", "2", 0},
      {"m! {}.f() x", "unexpected token, expected `;`", "x", 0},
      {"#[a]", "unexpected end of input, expected an expression", nullptr, 0},
      {"# x", "expected square brackets", "x", 0},
      {"{ #[a] }", "unexpected end of input, expected an expression", "}", 0},
      {"if a { 1 } + 1", "expected an expression", "+", 0},
      {"{} as u8", "expected an expression", "as", 0},
      {"{ 1 2 }", "unexpected token, expected `;`", "2", 0},
  };
  for (const Fault& f : faults) {
    std::string item = in_fn(f.body);
    std::string where = f.needle ? at(item, f.needle, f.nth) : last(item, "}");
    EXPECT_TRUE(rejects_item(item, f.message, where)) << f.body;
  }
}

std::string repeat(std::string_view part, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.append(part);
  return out;
}

TEST(StmtDepth, DeepNestingIsReadOrRejected) {
  constexpr int kDeep = 100000;
  for (auto [open, close] : {std::pair<const char*, const char*>{"{", "}"},
                             {"{ let x = {", "}; }"},
                             {"loop {", "}"},
                             {"if a {", "}"},
                             {"unsafe {", "}"},
                             {"'a: {", "}"},
                             {"fn g() {", "}"},
                             {"match x { _ => ", " }"},
                             {"m! {", "}"}})
    EXPECT_TRUE(survives(in_fn(repeat(open, kDeep) + "x" + repeat(close, kDeep)))) << open;
}

}  // namespace
}  // namespace tvx::test
