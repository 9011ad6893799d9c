// Inputs that the fuzzers or the end-to-end fixtures found mishandled,
// kept as they were minimized.
#include <string>

#include "harness.h"

namespace tvx::test {
namespace {

std::string nest(int depth, const std::string& open, const std::string& inner,
                 const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// A fault deep inside thousands of blocks is thrown through all of them.
// Under ASan, unwinding from that deep left the stack poisoned, and later
// reads in the same process reported errors that were not there.
TEST(Regression, ReadingGoesOnCleanlyAfterAnErrorThrownFromDeepInside) {
  const std::string bad = "fn f() { " + nest(60000, "{", " # x ", "}") + " }";
  const std::string good = "fn f() { " + nest(60000, "{", " 1 ", "}") + " }";
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(survives(bad));
    EXPECT_TRUE(survives(good));
    EXPECT_TRUE(accepts("fn f(x: u8) -> u8 { match x { 0 => 1, _ => { x } } }"));
  }
}

// A statement fragment of `macro_rules!` reaches the macro as an invisible
// group; the compiler takes it as a whole statement, with or without `;`.
TEST(Regression, AStatementInAnInvisibleGroupNeedsNoSemicolon) {
  for (const char* item : {
           "fn f() { ⟦let _a = 1⟧ let b = 2; }",
           "fn f() { ⟦x = 1⟧ let b = 2; }",
           "fn f() { ⟦g()⟧ ⟦let _x = 2⟧ 1 }",
       })
    EXPECT_TRUE(accepts(item));
}

}  // namespace
}  // namespace tvx::test
