#include "harness.h"

namespace tvx::test {

namespace {

std::string describe(const text::Outcome& o) {
  switch (o.status) {
    case text::Outcome::Expanded: return "expanded to: " + o.output;
    case text::Outcome::Rejected:
      return "rejected with \"" + o.message + "\" at " + o.start + " / " + o.end;
    case text::Outcome::Failed: return "failed: " + o.message;
    case text::Outcome::BadText: return "the test text does not lex: " + o.message;
  }
  return "?";
}

}  // namespace

std::string at(std::string_view text, std::string_view needle, int nth) {
  size_t p = text.find(needle);
  while (nth-- > 0 && p != std::string_view::npos) p = text.find(needle, p + 1);
  if (p == std::string_view::npos) return "(not found: " + std::string(needle) + ")";
  return std::to_string(p) + ".." + std::to_string(p + needle.size());
}

testing::AssertionResult accepts(std::string_view item) {
  text::Outcome o = text::expand("abc", item);
  if (o.status == text::Outcome::Expanded) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "for `" << item << "`: " << describe(o);
}

testing::AssertionResult expands_to(std::string_view arg, std::string_view item,
                                    std::string_view expected) {
  text::Lexed want;
  std::string err = text::lex(expected, want);
  if (!err.empty()) return testing::AssertionFailure() << "expected text: " << err;
  text::Outcome o = text::expand(arg, item);
  if (o.status == text::Outcome::Expanded && o.output == text::print(want))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "for `" << item << "`: " << describe(o)
                                     << "\n  wanted: " << text::print(want);
}

testing::AssertionResult rejects(std::string_view arg, std::string_view item,
                                 std::string_view message, std::string_view start,
                                 std::string_view end) {
  if (end.empty()) end = start;
  text::Outcome o = text::expand(arg, item);
  if (o.status == text::Outcome::Rejected && o.message == message && o.start == start &&
      o.end == end)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "for `" << arg << "` on `" << item << "`: "
                                     << describe(o) << "\n  wanted \"" << message
                                     << "\" at " << start << " / " << end;
}

testing::AssertionResult rejects_item(std::string_view item, std::string_view message,
                                      std::string_view start, std::string_view end) {
  return rejects("abc", item, message, start, end);
}

testing::AssertionResult survives(std::string_view item) {
  text::Outcome o = text::expand("abc", item);
  if (o.status == text::Outcome::BadText ||
      (o.status == text::Outcome::Failed && o.message.find("too deeply") == std::string::npos))
    return testing::AssertionFailure() << describe(o);
  return testing::AssertionSuccess();
}

}  // namespace tvx::test
