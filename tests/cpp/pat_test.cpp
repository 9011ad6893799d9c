// Patterns, read where a function parameter has one.
#include <string>

#include "harness.h"

namespace tvx::test {
namespace {

constexpr const char* kPat13 =
    "expected one of: identifier, `::`, `<`, `_`, literal, `const`, `ref`, `mut`, `&`, "
    "parentheses, square brackets, `..`, `const`";
constexpr const char* kBound =
    "expected one of: literal, identifier, `::`, `<`, `self`, `Self`, `super`, `crate`, "
    "`const`";
constexpr const char* kSliceRange =
    "range pattern is not allowed unparenthesized inside slice pattern";

std::string param(std::string_view pat) { return "fn f(" + std::string(pat) + ": T) {}"; }

TEST(Pattern, AcceptsEveryKind) {
  for (const char* pat : {
           // Bindings and wildcards.
           "x", "mut x", "ref x", "ref mut x", "r#type", "x @ _", "x @ Some(y)",
           "ref mut x @ [a, ..]", "x @ 1..=5", "_", "..",
           // Literals.
           "1", "-1", "-1.5", "1.5", "\"s\"", "r#\"s\"#", "b\"s\"", "c\"s\"", "'c'", "b'c'",
           "true", "false", "1u8", "- 1",
           // Ranges, with literal, negative, path and const block bounds.
           "0..=9", "0..9", "0..", "..=9", "..9", "'a'..='z'", "-5..=-1", "-1.0..=1.0", "A..=B",
           "a::B..=C::D", "A..", "..=A::B", "0...9", "const { 1 }..=5", "..=const { 5 }",
           // Paths.
           "A::B", "Self", "crate::x", "super::X", "::std::X", "<T as Tr>::C",
           "<T>::C", "Foo::<T>::X", "(self::X)",
           // Tuple structs and structs.
           "S(a, .., b)", "S()", "S(..)", "S(a,)", "S(A | B, | C)", "a::S(x)", "Self(x)",
           "S { a, ref b, ref mut c, mut d, e: p, .. }", "S {}", "S { .. }", "S { a, }",
           "S { 0: a, 1: b }", "S { 0x10: a, 4294967295: b }", "S { #[cfg(x)] a, #[cfg(y)] .. }",
           "S { r#type }", "S { a: A | B }", "S { a: S { b: (c, d) } }", "Self { x }",
           // Tuples, parentheses, slices.
           "(a,)", "(a, b)", "()", "(p)", "(..)", "(a, .., b)", "(| A | B)", "(a..)", "(..=5)",
           "[a, b @ .., c]", "[]", "[..]", "[a, ..]", "[1..=5, x]", "[(1..), (..=5)]",
           "[A | B]", "[x @ 1..=2]", "[a, rest @ ..]",
           "[..=5, ..]", "[..X, y]", "[A | 1..]",
           // References.
           "&p", "&mut p", "&&p", "&&&mut x", "& &x", "&(a, b)", "&[x, ..]",
           // Macro calls and const blocks.
           "m!(a b c)", "m![..]", "m! { , }", "a::m!()", "const { 1 + 1 }",
       })
    EXPECT_TRUE(accepts(param(pat))) << pat;
}

// A `$p:pat` fragment is one pattern; a fragment that a path or a bound
// continues is read through.
TEST(Pattern, AcceptsInvisibleGroups) {
  for (const char* pat : {
           "⟦x⟧", "(⟦A | B⟧)", "&⟦A | B⟧", "[⟦1..⟧]", "⟦⟦A | B⟧⟧", "⟦1⟧..=⟦5⟧", "⟦-1⟧..=5",
           "⟦a::b⟧(x)", "⟦S⟧ { a }", "⟦x⟧ @ _", "⟦⟧x", "⟦m⟧!()",
       })
    EXPECT_TRUE(accepts(param(pat))) << pat;
}

// Where alternatives are allowed, and where a range without upper bound
// ends before `=>`, `if`, `=` or `|`.
TEST(Pattern, AcceptsAlternativesInArmsAndLets) {
  for (const char* body : {
           "match x { A | B if c => {} | 0..=9 => {} 5.. => {} 1.. if d => {} _ => {} }",
           "match x { S { a: A | B, .. } | T(..) => {} Some(0.. | ..=-1) => {} }",
           "let (a, b) = x; let 1.. = x else { return };",
           "if let Some(x) | None = y {} while let [a, rest @ ..] = z {}",
           "for (i, &x) in y {} let c = |&(a, b), 1..| a;",
           "for 0.. in v {} for _x @ 0.. in v {}",
       })
    EXPECT_TRUE(accepts("fn f() { " + std::string(body) + " }")) << body;
}

struct Fault {
  const char* pat;
  const char* message;
  const char* start;  // a needle in the pattern
  int nth;
};

// The errors of a pattern in `fn f(PAT: T) {}`, at one token.
TEST(Pattern, Faults) {
  const Fault faults[] = {
      // No kind of pattern begins here.
      {"=", kPat13, "=", 0},
      {"box x", kPat13, "box", 0},
      {"'a", kPat13, "'", 0},
      {"&", kPat13, ":", 0},
      {"x @", kPat13, ":", 0},
      {"| A", kPat13, "|", 0},
      // Top-level alternatives are not one parameter pattern.
      {"A | B", "expected `:`", "|", 0},
      // Bindings.
      {"ref", "expected identifier", ":", 0},
      {"ref mut 1", "expected identifier", "1", 0},
      {"mut fn", "expected identifier, found keyword `fn`", "fn", 0},
      // Separators.
      {"S(a b)", "expected `,`", "b", 0},
      {"(a b)", "expected `,`", "b", 0},
      {"[a b]", "expected `,`", "b", 0},
      {"S { a b }", "expected `,`", "b", 0},
      // Struct fields.
      {"S { 0 }", "expected `:`", "}", 0},
      {"S { 0u8: x }", "expected unsuffixed integer", "0u8", 0},
      {"S { 4294967296: x }", "number too large to fit in target type", "4294967296", 0},
      {"S { 0x1_0000_0000: x }", "number too large to fit in target type", "0x1_0000_0000", 0},
      {"S { \"a\": x }", "expected identifier or integer", "\"a\"", 0},
      {"S { 1.5: x }", "expected identifier or integer", "1.5", 0},
      {"S { fn }", "expected identifier or integer", "fn", 0},
      {"S { ref 0 }", "expected identifier", "0", 0},
      {"S { ref fn }", "expected identifier, found keyword `fn`", "fn", 0},
      {"S { .., a }", "unexpected token, expected `}`", ",", 0},
      {"S { a, .., }", "unexpected token, expected `}`", ",", 1},
      // Ranges and literals.
      {"1..=", "expected range upper bound", ":", 0},
      {"a...", "expected range upper bound", ":", 0},
      {"..=", "expected range upper bound", ":", 0},
      {"1..&x", kBound, "&", 0},
      {"(...x)", kBound, ".", 2},
      {"-x", "expected literal", "x", 0},
      {"-", "expected literal", ":", 0},
      // Macro calls and const blocks.
      {"m! x", "expected delimiter", "x", 0},
      {"const 1", "expected curly braces", "1", 0},
      // A fragment that holds more than one pattern.
      {"⟦a b⟧", "unexpected token", "b", 0},
  };
  for (const Fault& f : faults) {
    std::string item = param(f.pat);
    // The needle is looked up within the pattern, after `fn f(`.
    size_t p = item.find(f.start, item.find('(') + 1);
    for (int k = 0; k < f.nth && p != std::string::npos; ++k) p = item.find(f.start, p + 1);
    std::string start = std::to_string(p) + ".." + std::to_string(p + std::string_view(f.start).size());
    EXPECT_TRUE(rejects_item(item, f.message, start)) << f.pat;
  }
}

// Errors at the end of a group get the end-of-input prefix and stand at its
// closing delimiter.
TEST(Pattern, FaultsAtTheEndOfAGroup) {
  const std::string kPat13AtEnd = std::string("unexpected end of input, ") + kPat13;
  const struct {
    const char* item;
    const char* message;
    const char* needle;
  } cases[] = {
      {"fn f(&) {}", kPat13AtEnd.c_str(), ")"},
      {"fn f(..=) {}", "unexpected end of input, expected range upper bound", ")"},
      {"fn f(ref mut) {}", "unexpected end of input, expected identifier", ")"},
      {"fn f(S(a, [x @]): T) {}", kPat13AtEnd.c_str(), "]"},
      {"fn f(S { a: }: T) {}", kPat13AtEnd.c_str(), "}"},
      {"fn f(S { a: 1..= }: T) {}", "unexpected end of input, expected range upper bound", "}"},
  };
  for (const auto& c : cases) EXPECT_TRUE(rejects_item(c.item, c.message, at(c.item, c.needle)));
}

struct RangeFault {
  const char* pat;
  const char* first;  // needles for the first and last token
  const char* last;
  int last_nth;
};

// A range `X..` directly inside a slice pattern, reported from its first
// token to its last.
TEST(Pattern, UnparenthesizedRangeInSlice) {
  const RangeFault faults[] = {
      {"[1..]", "1", ".", 1},
      {"[-1..]", "-", ".", 1},
      {"[x, A::B.., y]", "A", ".", 1},
      {"[const { 5 }..]", "const", ".", 1},
      {"[x, (y, [1..])]", "1", ".", 1},
      {"[| 5..]", "5", ".", 1},
      {"[⟦1⟧..]", "1", ".", 1},
  };
  for (const RangeFault& f : faults) {
    std::string item = param(f.pat);
    size_t base = item.find('[');
    size_t b = item.find(f.first, base);
    size_t e = item.find(f.last, b);
    for (int k = 0; k < f.last_nth; ++k) e = item.find(f.last, e + 1);
    std::string start = std::to_string(b) + ".." + std::to_string(b + std::string_view(f.first).size());
    std::string end = std::to_string(e) + ".." + std::to_string(e + std::string_view(f.last).size());
    EXPECT_TRUE(rejects_item(item, kSliceRange, start, end)) << f.pat;
  }
}

TEST(Pattern, DeepNestingIsReadOrRejectedWithoutACrash) {
  constexpr int kDepth = 100000;
  struct Shape {
    const char* open;
    const char* close;
  };
  for (Shape sh : {Shape{"&", ""}, Shape{"(", ")"}, Shape{"[", "]"}, Shape{"&(", ")"},
                   Shape{"x @ ", ""}, Shape{"S(", ")"}, Shape{"S { a: ", " }"}}) {
    std::string pat;
    for (int i = 0; i < kDepth; ++i) pat += sh.open;
    pat += "x";
    for (int i = 0; i < kDepth; ++i) pat += sh.close;
    EXPECT_TRUE(survives(param(pat))) << sh.open;
  }
}

}  // namespace
}  // namespace tvx::test
