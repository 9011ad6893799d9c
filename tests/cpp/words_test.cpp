// The reserved words, compared exactly.
#include "words.h"

#include <gtest/gtest.h>

namespace tvx {
namespace {

TEST(Words, ReservedAreExactlyTheFiftyTwo) {
  const char* reserved[] = {
      "_",      "abstract", "as",     "async",  "await",   "become", "box",     "break",
      "const",  "continue", "crate",  "do",     "dyn",     "else",   "enum",    "extern",
      "false",  "final",    "fn",     "for",    "if",      "impl",   "in",      "let",
      "loop",   "macro",    "match",  "mod",    "move",    "mut",    "override", "priv",
      "pub",    "ref",      "return", "Self",   "self",    "static", "struct",  "super",
      "trait",  "true",     "try",    "type",   "typeof",  "unsafe", "unsized", "use",
      "virtual", "where",   "while",  "yield"};
  static_assert(sizeof(reserved) / sizeof(reserved[0]) == 52);
  for (const char* w : reserved) EXPECT_TRUE(is_reserved(w)) << w;
  for (const char* w : {"union", "auto", "default", "safe", "raw", "r#type", "__", "self_", "Type",
                        "SELF", "overrides", "f", "", "macro_rules", "yields"})
    EXPECT_FALSE(is_reserved(w)) << w;
}

}  // namespace
}  // namespace tvx
