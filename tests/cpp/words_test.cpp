// The reserved words, compared exactly, and the packing words compare by.
#include "words.h"

#include <gtest/gtest.h>

#include <string_view>

#include "token.h"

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

// Keywords compare as packed texts: a packing is either 0 or one text's.
TEST(Words, PackedTextsAreEqualOnlyForEqualTexts) {
  using namespace std::string_view_literals;
  const std::string_view texts[] = {"a",       "as",       "as\0"sv,  "\0as"sv, "\0"sv,
                                    "abcdefg", "abcdefgh", "abcdefg\0"sv, "\xff",  "\xff\x01",
                                    "\x01\xff", "\x80",     "continue", "r#as"};
  for (std::string_view a : texts) {
    bool packs = a.size() <= 8 && a.find('\0') == std::string_view::npos;
    EXPECT_EQ(pack_word(a) != 0, packs) << a;
    if (pack_word(a) == 0) continue;
    for (std::string_view b : texts)
      EXPECT_EQ(pack_word(a) == pack_word(b), a == b) << a << " " << b;
  }
  EXPECT_EQ(pack_word("abcdefghi"), 0u);
  EXPECT_TRUE(is_reserved_packed(pack_word("continue")));
  EXPECT_FALSE(is_reserved_packed(pack_word("as\0"sv)));
}

}  // namespace
}  // namespace tvx
