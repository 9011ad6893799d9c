// Expressions, read inside a function body.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "grammar.h"
#include "harness.h"
#include "load_tokens.h"
#include "text_lexer.h"

namespace tvx::test {
namespace {

std::string in_fn(std::string_view body) { return "fn f() { " + std::string(body) + " }"; }

void expect_accepted(std::initializer_list<const char*> bodies) {
  for (const char* body : bodies) EXPECT_TRUE(accepts(in_fn(body)));
}

// Where a fault stands: the nth occurrence of a needle in the item; nth -1
// is the last one (the body's closing brace for "}").
struct At {
  const char* needle;
  int nth = 0;
};

std::string locate(const std::string& item, At a) {
  if (a.nth >= 0) return at(item, a.needle, a.nth);
  size_t p = item.rfind(a.needle);
  return std::to_string(p) + ".." + std::to_string(p + std::string_view(a.needle).size());
}

struct Fault {
  const char* body;
  const char* message;
  At start;
  At end = {nullptr};  // a range's last token or a group reported whole
};

void expect_faults(std::initializer_list<Fault> faults) {
  for (const Fault& f : faults) {
    std::string item = in_fn(f.body);
    std::string start = locate(item, f.start);
    std::string end = f.end.needle ? locate(item, f.end) : start;
    EXPECT_TRUE(rejects_item(item, f.message, start, end));
  }
}

constexpr At kBodyEnd{"}", -1};

TEST(Expr, OperatorsByPrecedence) {
  expect_accepted({
      "1 + 2 * 3 - 4 / 5 % 6",
      "a = b = c",
      "a += 1; a -= 1; a *= 2; a /= 2; a %= 2; a ^= 1; a &= 1; a |= 1; a <<= 1; a >>= 1",
      "a += b -= c",
      "a && b || c && !d",
      "a == b; a != b; a <= b; a >= b; a < b; a > b",
      "(a < b) < c",
      "a < b && b < c || a == b",
      "a | b ^ c & d << 1 >> 2",
      "-x; !x; *x; &x; &mut x; &&x; &&&mut x; &raw const x; &raw mut x; - - !*&x",
      "a & &b; a && &&b",
      "x as u8 as i32; (x as u8).f(); x as u8 + 1; -x as u8 * 2",
      "let raw = 1; &raw; &raw + 1",
      "x = _; (a, _) = t; [a, .., b] = s; S { a, .. } = s",
  });
}

TEST(Expr, Ranges) {
  expect_accepted({
      "..", "a..", "..b", "..=b", "a..b", "a..=b", "a + 1..b * 2", "x = a..b",
      "f(..); f(a..)", "[..]; [a.., ..b]", "x[..]; x[1..]; x[..=2]", "(..)",
      "for i in 0.. {} for i in 0..n {} for i in ..=n {}",
      "let r = 1..; let r = ..;", "..=b as u8",
      "match x { 1.. => {} _ => {} }",
      // A half-open range or a jump without a value, before a word that
      // cannot begin an expression.
      "let _x = 1.. else { return }; let _y = .. else { return };",
      "let _ = return as u8; let _z = return else { return };",
      "'b: loop { let _a = break else { return }; let _d = break 'b as u8; }",
  });
}

TEST(Expr, Postfix) {
  expect_accepted({
      "x?; x??; x.await; x.await?; f()?.g().await",
      "x.f(); x.f(a, b,); x.f::<T>(); x.f::<T, U>(1)",
      "x.y; x.y.z; x.0; x.0.1; x.0.1.2; x.0 .1; x.r#type",
      "x.1_0; x.0x1",
      "f(); f(a); f(a, b,); f(a)(b)(c)",
      "a[0]; a[0][1]; a[i + 1]; a[b[c]]",
      "x.f()[0].g?.0(1)",
  });
}

TEST(Expr, Primaries) {
  expect_accepted({
      "1; 1.5; 1u8; \"s\"; b's'; b\"s\"; 'c'; true; false; r\"x\"; c\"x\"",
      "a::b; ::a::b; <T as U>::f(); <T>::f(); Vec::<u8>::new(); self; self.x; Self::X; "
      "super::f(); crate::f()",
      "S { a, b: 1, ..base }; S { 0: x, 1: y }; S {}; S { a, }; S { ..Default::default() }; "
      "S { .. }",
      "<S as T>::Assoc { a: 1 }; a::S { #[cfg(x)] a: 1 }",
      "(); (a,); (a, b); (a); ((a, b), c)",
      "[]; [a]; [a, b,]; [x; N]; [[0; 2]; 3]",
      "{}; { 1 }; unsafe {}; async {}; async move {}; const {}; 'a: {}",
      "_",
      "m!(a b); m![a b]; m! { a b }; a::m!(); ::m!()",
  });
}

TEST(Expr, ControlFlow) {
  expect_accepted({
      "if a {} if a {} else {} if a {} else if b {} else {}",
      "if let Some(x) = y {} if let Some(x) = y && z {} if let A | B = c {}",
      "if let Some(x) = y && let Some(z) = x && z > 1 {}",
      "while x {} while let Some(x) = it.next() {} loop {} for x in y {} for (a, b) in c {}",
      "'a: loop { break 'a; } 'b: while x { continue 'b; } 'c: for x in y { break; }",
      "loop { break 1; } loop { break 'a 1; } 'a: { break 'a 1; }",
      "return; return 1; return a + b",
      "continue; break",
      "let x = if a { 1 } else { 2 };",
      "let x = loop { break 1 };",
      "if a == b {} if a(S {}) {} if (S {}) == s {} if let S { a } = s {}",
      "match x { a if a > 1 => {} _ => () }",
      "match x { 1 => 2, 2 | 3 => { 4 } 5 => 6 }",
      "match x { #[cfg(a)] 1 => 2, _ => if a { 1 } else { 2 } }",
      "match x { _ => {} }",
      "match x { Some(y) => y, None => return }",
      "match x { #![allow(x)] _ => 1, }",
      "match x {}",
      "match x { _ => loop {} }",
      "match x { _ => {}.len() }",
      "match x { _ => unsafe {} _ => const {} }",
      "while { a } {} if { a } {}",
      "match S { _ => 1 } for x in S {} while S {} if S == T {}",
  });
}

TEST(Expr, Closures) {
  expect_accepted({
      "|| 1; |a| a; |a, b: u8| a + b; |a,| a", "move || x; async || x; async move |x| x",
      "|| -> u8 { 1 }; |x: u8| -> u8 { x }", "|(a, b), [c, ..], S { d }| a",
      "|| || || x", "|#[a] x| x", "let f = |x| x + 1;",
      "static || 1; const || 1; for<'a> |x: &'a u8| x", "f(|x| x, |y| y)",
      "|| {}.len()",
  });
}

// An expression fragment from a macro_rules! macro comes as one operand.
TEST(Expr, InvisibleGroups) {
  expect_accepted({
      "⟦1 + 2⟧ * 2", "⟦x⟧.f()", "⟦x⟧[0]", "-⟦x⟧", "⟦a⟧ = ⟦b⟧", "⟦a⟧::b()", "⟦m⟧!()",
      "⟦S⟧ { a: 1 }", "⟦a < b⟧ < c", "⟦a..b⟧.len()", "if ⟦a⟧ {}", "⟦if a {} else {}⟧ x;",
      "⟦'a⟧: loop { break ⟦'a⟧; }", "⟦⟦1⟧⟧ + 1", "⟦1⟧ as u8", "x.⟦f⟧()",
  });
}

// Postfix parts after the block-like expression that a statement or an
// arm starts with go on with it; other operators begin the next one.
TEST(Expr, BlockLikeStatementsEndEarly) {
  expect_accepted({
      "{} - 1", "if a {} *x = 1;", "match x {} (a, b);", "unsafe {} [1]", "loop {}.f()",
      "{ 1 }.f() + 1", "if a { b } else { c }? * 2", "match x { _ => {}.f() - 1 }",
  });
}

TEST(Expr, Faults) {
  expect_faults({
      {"1 +", "unexpected end of input, expected an expression", kBodyEnd},
      {"1 + ;", "expected an expression", {";"}},
      {"a = b = ;", "expected an expression", {";"}},
      {"a < b < c", "comparison operators cannot be chained", {"<", 1}},
      {"a == b != c", "comparison operators cannot be chained", {"!"}},
      {"a < b + 1 > c", "comparison operators cannot be chained", {">"}},
      {"x && a >= b <= c", "comparison operators cannot be chained", {"<"}},
      {"1 ... 2", "expected `..=`", {"."}},
      {"x = 1..=;", "expected range upper bound", {";"}},
      {"..=", "unexpected end of input, expected range upper bound", kBodyEnd},
      {"for x in 0..= {}", "expected range upper bound", {"{", 1}},
      {"x.f::g()", "expected `<`", {"g"}},
      {"x.f::<u8>;", "expected parentheses", {";"}},
      {"x.\"a\"", "expected identifier or integer", {"\"a\""}},
      {"x.match", "expected identifier or integer", {"match"}},
      {"x.", "unexpected end of input, expected identifier or integer", kBodyEnd},
      {"f(1 2)", "expected `,`", {"2"}},
      {"(1 2)", "expected `,`", {"2"}},
      {"[1 2]", "expected `,` or `;`", {"2"}},
      {"[1; 2 3]", "unexpected token, expected `]`", {"3"}},
      {"a[1 2]", "unexpected token, expected `]`", {"2"}},
      {"a[1 {2}]", "unexpected token, expected `]`", {"{2}"}},
      {"⟦a b⟧ + 1", "unexpected token", {"b"}},
      {"S { 0 }", "expected `:`", {"}"}},
      {"S { a b }", "expected `,`", {"b"}},
      {"S { \"a\": 1 }", "expected identifier or integer", {"\"a\""}},
      {"S { ..a, }", "unexpected token, expected `}`", {","}},
      {"m!;", "expected delimiter", {";"}},
      {"m! ⟦(a)⟧;", "expected delimiter", {"⟦"}},
      {"&raw x", "unexpected token, expected `;`", {"x"}},
      {"if x {} else y {}", "expected `if` or curly braces", {"y"}},
      {"if x", "unexpected end of input, expected curly braces", kBodyEnd},
      {"if x == S { a: 1 } {}", "unexpected token, expected `;`", {":"}},
      {"while x", "unexpected end of input, expected curly braces", kBodyEnd},
      {"for x y {}", "expected `in`", {"y"}},
      {"'a: x", "expected loop or block expression", {"x"}},
      {"let v = 'a x;", "expected `:`", {"x"}},
      {"loop { break 'a: loop {} }", "parentheses required", {"'"}, {"{}"}},
      {"loop { break 'a: {} + 1; }", "parentheses required", {"'"}, {"1"}},
      {"match x { 1 => a 2 => b }", "expected `,`", {"2"}},
      {"match x { 1 y }", "expected `=>`", {"y"}},
      {"match x { 1 = a }", "expected `=>`", {"="}},
      {"match x { 1 }", "expected `=>`", {"}"}},
      {"|a b| a", "expected `,`", {"b"}},
      {"|| -> u8 1", "expected curly braces", {"1"}},
      {"async move x", "expected `|`", {"x"}},
      {"#[a]", "unexpected end of input, expected an expression", kBodyEnd},
      {"yield 1", "expected an expression", {"yield"}},
  });
}

TEST(Expr, CastsCannotBeFollowedByPostfix) {
  expect_faults({
      {"x as u8.f()", "casts cannot be followed by a method call", {"."}},
      {"x as T.f::<u8>()", "casts cannot be followed by a method call", {"."}},
      {"x as u8.y", "casts cannot be followed by a field access", {"."}},
      {"x as u8.0", "casts cannot be followed by a field access", {"."}},
      {"x as u8.await", "casts cannot be followed by `.await`", {"."}},
      {"x as u8?", "casts cannot be followed by `?`", {"?"}},
      {"x as u8[0]", "casts cannot be followed by indexing", {"["}},
      {"x as [u8; 1](0)", "casts cannot be followed by a function call", {"(", 1}},
  });
}

TEST(Expr, TupleIndexes) {
  expect_faults({
      {"x.0u8", "expected unsuffixed integer", {"0u8"}},
      {"x.0.1u8", "expected unsuffixed integer", {"0.1u8"}},
      {"x.4294967296", "number too large to fit in target type", {"4294967296"}},
      {"x.0.4294967296", "number too large to fit in target type", {"0.4294967296"}},
      {"x.1e5", "expected integer literal", {"1e5"}},
      {"x.1f32", "expected integer literal", {"1f32"}},
      {"S { 0u8: x }", "expected unsuffixed integer", {"0u8"}},
  });
  EXPECT_TRUE(accepts(in_fn("x.4294967295; x.0.4294967295")));
}

// Reads an expression from text with a small stack budget, so that a
// reader recursing once per link of a chain runs out of it.
bool reads_flat(const std::string& text) {
  text::Lexed lexed;
  if (!text::lex(text, lexed).empty()) return false;
  std::vector<Token> toks;
  if (!load_tokens(lexed.toks.data(), 0, lexed.toks.size(), lexed.text.data(),
                   lexed.text.size(), toks))
    return false;
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  Context cx{toks.data(), here - (uintptr_t(256) << 10)};
  Leftover left;
  Stream s(&cx, 0, uint32_t(toks.size()), true, &left);
  try {
    read_block_body(s);
    s.finish_top();
  } catch (const TooDeep&) {
    ADD_FAILURE() << "ran out of stack";
    return false;
  } catch (const ParseError& e) {
    ADD_FAILURE() << e.message.view();
    return false;
  }
  return true;
}

std::string repeat(std::string_view part, int n) {
  std::string out;
  out.reserve(part.size() * size_t(n));
  for (int i = 0; i < n; ++i) out.append(part);
  return out;
}

constexpr int kDeep = 100000;

TEST(ExprDepth, ChainsAreReadWithoutRecursion) {
  EXPECT_TRUE(reads_flat("x" + repeat(".f()", kDeep)));
  EXPECT_TRUE(reads_flat("x" + repeat(".f::<u8>(a)", kDeep)));
  EXPECT_TRUE(reads_flat("x" + repeat(".y", kDeep)));
  EXPECT_TRUE(reads_flat("x" + repeat(".0.1", kDeep)));
  EXPECT_TRUE(reads_flat("x" + repeat("[0]", kDeep)));
  EXPECT_TRUE(reads_flat("x" + repeat("?", kDeep)));
  EXPECT_TRUE(reads_flat("f" + repeat("(1)", kDeep)));
  EXPECT_TRUE(reads_flat("1" + repeat(" + 1", kDeep)));
  EXPECT_TRUE(reads_flat("1" + repeat(" * 2 - 1", kDeep)));
  EXPECT_TRUE(reads_flat("x" + repeat(" as u8", kDeep)));
  EXPECT_TRUE(reads_flat("if a {}" + repeat(" else if a {}", kDeep) + " else {}"));
  EXPECT_TRUE(reads_flat("match x {" + repeat(" 1 => 2,", kDeep) + " }"));
  EXPECT_TRUE(reads_flat("[" + repeat("1, ", kDeep) + "]"));
  EXPECT_TRUE(reads_flat(repeat("let a = b; a; {} ", kDeep)));
}

TEST(ExprDepth, DeepNestingIsReadOrRejected) {
  const std::pair<const char*, const char*> nests[] = {
      {"(", ")"},       {"[", "]"},      {"- ", ""},    {"!", ""},     {"&", ""},
      {"&&", ""},       {"|| ", ""},   {"move |x| ", ""},
      {"return ", ""},  {"a = ", ""},    {"a += ", ""}, {"x[", "]"},   {"f(", ")"},
      {"if ", " {}"},   {"{ ", " }"},    {".. ", ""},    {"break ", ""}, {"#[a] -", ""},
      {"S { a: ", " }"}, {"let a = ", ""}, {"match ", " {}"},
  };
  for (auto [open, close] : nests) {
    std::string body = repeat(open, kDeep) + "x" + repeat(close, kDeep);
    EXPECT_TRUE(survives(in_fn(body))) << open;
  }
}

}  // namespace
}  // namespace tvx::test
