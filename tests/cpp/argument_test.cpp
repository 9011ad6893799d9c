// The argument must be exactly one identifier; the item is then not read.
#include "harness.h"

namespace tvx::test {
namespace {

struct Case {
  const char* arg;
  const char* message;
  const char* start;
  const char* end;
};

TEST(Argument, RejectsWhatIsNotOneIdentifier) {
  const Case cases[] = {
      {"", "unexpected end of input, expected identifier", "call_site", "call_site"},
      {"\"abc\"", "expected identifier", "arg:0..5", "arg:0..5"},
      {"-", "expected identifier", "arg:0..1", "arg:0..1"},
      {"'a", "expected identifier", "arg:0..1", "arg:0..1"},
      {"(abc)", "expected identifier", "arg:0..1", "arg:0..1"},
      {"type", "expected identifier, found keyword `type`", "arg:0..4", "arg:0..4"},
      {"_", "expected identifier, found keyword `_`", "arg:0..1", "arg:0..1"},
      {"Self", "expected identifier, found keyword `Self`", "arg:0..4", "arg:0..4"},
      {"a b", "unexpected token", "arg:2..3", "arg:2..3"},
      {"a, b", "unexpected token", "arg:1..2", "arg:1..2"},
      {"a,", "unexpected token", "arg:1..2", "arg:1..2"},
      {"a::b", "unexpected token", "arg:1..2", "arg:1..2"},
      {"a (b)", "unexpected token", "arg:2..5", "arg:2..5"},
      {"⟦a b⟧", "unexpected token", "arg:5..6", "arg:5..6"},
  };
  for (const Case& c : cases) EXPECT_TRUE(rejects(c.arg, "fn f() {}", c.message, c.start, c.end));
}

TEST(Argument, AcceptsRawIdentifiersAndUnreservedWords) {
  for (const char* arg : {"r#type", "r#_x", "union", "auto", "default", "safe", "raw", "größe", "⟦abc⟧",
                          "abc ⟦⟧", "⟦⟦abc⟧⟧"})
    EXPECT_EQ(text::expand(arg, "fn f() {}").status, text::Outcome::Expanded) << arg;
}

TEST(Argument, HidesEveryFaultOfTheItem) {
  EXPECT_TRUE(rejects("a b", "struct S;", "unexpected token", "arg:2..3"));
  EXPECT_TRUE(rejects("", "", "unexpected end of input, expected identifier", "call_site"));
}

}  // namespace
}  // namespace tvx::test
