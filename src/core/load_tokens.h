// Loading the flat buffer that the Rust entry hands over.
#ifndef TAVRIX_LOAD_TOKENS_H
#define TAVRIX_LOAD_TOKENS_H

#include <cstddef>
#include <vector>

#include "token.h"

namespace tvx {

// Converts the C buffer into tokens with linked group partners.
// Returns false when groups are not balanced within each input.
bool load_tokens(const tvx_token* in, size_t n_arg, size_t n_item,
                 const char* text, size_t text_len, std::vector<Token>& out);

}  // namespace tvx

#endif
