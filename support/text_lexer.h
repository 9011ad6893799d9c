// Lexes Rust source text into the core's token buffer, for tests, the
// driver and the fuzz targets. `⟦` and `⟧` delimit an invisible group.
#ifndef TAVRIX_TEXT_LEXER_H
#define TAVRIX_TEXT_LEXER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abi.h"

namespace tvx::text {

struct Range {
  uint32_t begin;
  uint32_t end;
};

struct Lexed {
  std::vector<tvx_token> toks;  // input kinds only; texts point into `text`
  std::string text;
  std::vector<Range> own;    // a leaf's range; a group's opening delimiter
  std::vector<Range> whole;  // a group from open to close; else as own
  std::vector<Range> close;  // a group's closing delimiter; else as own
};

// Appends the tokens of src to out. Returns an empty string, or what is
// wrong with the text.
std::string lex(std::string_view src, Lexed& out);

}  // namespace tvx::text

#endif
