// The documented function that an accepted use comes back as.
#include "expand.h"
#include "harness.h"

namespace tvx::test {
namespace {

constexpr const char* kDocs =
    "#[doc = \"\"] "
    "#[doc = \"This corresponds to [`abc`](https://www.tavrix.org/docs/manmaster/man3/abc.html).\"] "
    "#[doc(alias = \"abc\")] ";

TEST(Expansion, AddsTheThreeAttributesBeforeTheFunction) {
  EXPECT_TRUE(expands_to("abc", "fn f() {}", std::string(kDocs) + "fn f() {}"));
}

TEST(Expansion, DocumentationLineHasItsFiveSegments) {
  EXPECT_EQ(doc_line("r#type"),
            "This corresponds to [`r#type`](https://www.tavrix.org/docs/manmaster/man3/r#type.html).");
}

TEST(Expansion, OuterAttributesComeFirstAndInnerOnesStayInTheBody) {
  EXPECT_TRUE(expands_to("abc", "/// Own.\n#[inline] pub fn f() { #![allow(unused)] 1 }",
                         "#[doc = \" Own.\"] #[inline] " + std::string(kDocs) +
                             "pub fn f() { #![allow(unused)] 1 }"));
}

TEST(Expansion, KeepsNameNonAsciiAndRaw) {
  EXPECT_TRUE(expands_to("r#type", "fn f() {}",
                         "#[doc = \"\"] #[doc = \"This corresponds to [`r#type`](https://www.tavrix.org/"
                         "docs/manmaster/man3/r#type.html).\"] #[doc(alias = \"r#type\")] fn f() {}"));
  EXPECT_TRUE(expands_to("größe", "fn f() {}",
                         "#[doc = \"\"] #[doc = \"This corresponds to [`größe`](https://www.tavrix.org/"
                         "docs/manmaster/man3/größe.html).\"] #[doc(alias = \"größe\")] fn f() {}"));
}

TEST(Expansion, LeavesOutAnAliasEqualToTheFunctionsName) {
  const char* two_lines =
      "#[doc = \"\"] #[doc = \"This corresponds to [`strlen`](https://www.tavrix.org/"
      "docs/manmaster/man3/strlen.html).\"] ";
  EXPECT_TRUE(expands_to("strlen", "pub fn strlen() {}", std::string(two_lines) + "pub fn strlen() {}"));
  EXPECT_TRUE(expands_to("strlen", "fn r#strlen() {}", std::string(two_lines) + "fn r#strlen() {}"));
  EXPECT_TRUE(expands_to("r#strlen", "fn strlen() {}",
                         "#[doc = \"\"] #[doc = \"This corresponds to [`r#strlen`](https://www.tavrix.org/"
                         "docs/manmaster/man3/r#strlen.html).\"] #[doc(alias = \"r#strlen\")] fn strlen() {}"));
}

TEST(Expansion, InvisibleGroupsComeBackAsGroups) {
  EXPECT_TRUE(expands_to("abc", "⟦pub⟧ fn f() -> ⟦u8⟧ { ⟦1 + 2⟧ * 2 }",
                         std::string(kDocs) + "⟦pub⟧ fn f() -> ⟦u8⟧ { ⟦1 + 2⟧ * 2 }"));
  // Attributes inside the group that holds the whole item.
  EXPECT_TRUE(expands_to("abc", "⟦#[inline] fn f() {}⟧",
                         "⟦#[inline] " + std::string(kDocs) + "fn f() {}⟧"));
}

}  // namespace
}  // namespace tvx::test
