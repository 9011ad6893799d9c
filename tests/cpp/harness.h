// Assertions over expansions of source text.
#ifndef TAVRIX_HARNESS_H
#define TAVRIX_HARNESS_H

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "expand_text.h"

namespace tvx::test {

// The byte range "B..E" of the nth occurrence of needle in text.
std::string at(std::string_view text, std::string_view needle, int nth = 0);

// The item expands (with the argument `abc`) into something; the output
// is not checked.
testing::AssertionResult accepts(std::string_view item);

// The item expands into exactly `expected` (source text, compared token
// by token after both are printed alike).
testing::AssertionResult expands_to(std::string_view arg, std::string_view item,
                                    std::string_view expected);

// The use is rejected with message at start..end ("B..E" in the item,
// "arg:B..E" in the argument, or "call_site"); end defaults to start.
testing::AssertionResult rejects(std::string_view arg, std::string_view item,
                                 std::string_view message, std::string_view start,
                                 std::string_view end = {});

// As rejects, with the argument `abc`.
testing::AssertionResult rejects_item(std::string_view item, std::string_view message,
                                      std::string_view start, std::string_view end = {});

// The core gives up with an internal failure (too deep) or reads the item
// either way without crashing; true unless the core fails otherwise.
testing::AssertionResult survives(std::string_view item);

}  // namespace tvx::test

#endif
