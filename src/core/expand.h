// One expansion of `corresponds`, from the loaded tokens to the output.
#ifndef TAVRIX_EXPAND_H
#define TAVRIX_EXPAND_H

#include <string>
#include <vector>

#include "load_tokens.h"
#include "stream.h"

namespace tvx {

struct Output {
  std::vector<tvx_token> toks;
  std::string text;
};

// The scheme and host of the C library's online manual.
inline constexpr const char* kManualBase = "https://www.tavrix.org";

// Reads the argument (tokens [0, n_arg)) and the item (the rest), and
// writes either the documented function or the compile error. Throws only
// TooDeep and std::bad_alloc.
void expand(const Context& cx, uint32_t n_arg, uint32_t n_tokens, Output& out);

// The documentation line for NAME.
std::string doc_line(std::string_view name);

}  // namespace tvx

#endif
