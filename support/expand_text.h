// Expands `#[corresponds(ARG)]` on an item given as source text, and
// describes the outcome as text: for tests, the driver and the fuzzers.
#ifndef TAVRIX_EXPAND_TEXT_H
#define TAVRIX_EXPAND_TEXT_H

#include <string>
#include <string_view>

#include "text_lexer.h"

namespace tvx::text {

struct Outcome {
  enum Status { Expanded, Rejected, Failed, BadText } status;
  std::string output;   // Expanded: the output tokens, printed
  std::string message;  // Rejected: the error; Failed/BadText: the reason
  std::string start;    // Rejected: "B..E" (byte range in the item),
  std::string end;      // "arg:B..E" in the argument, or "call_site"
};

// Runs the core on arg's tokens followed by item's; out must be handed to
// tvx_release afterwards.
int run_core(const Lexed& arg, const Lexed& item, tvx_output& out);

// Expands tokens already lexed: arg's tokens then item's.
Outcome expand_lexed(const Lexed& arg, const Lexed& item);
Outcome expand(std::string_view arg, std::string_view item);

// Prints the token trees of a lexed text the way Outcome::output does.
std::string print(const Lexed& lexed);

}  // namespace tvx::text

#endif
