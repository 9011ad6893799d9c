// Reserved words.
#ifndef TAVRIX_WORDS_H
#define TAVRIX_WORDS_H

#include <cstdint>
#include <string_view>

namespace tvx {

// True for the words that are never accepted where an identifier is.
bool is_reserved(std::string_view word);
// The same for a word packed with pack_word (token.h).
bool is_reserved_packed(uint64_t packed);

}  // namespace tvx

#endif
