// Reserved words and the display names of token kinds.
#ifndef TAVRIX_WORDS_H
#define TAVRIX_WORDS_H

#include <string_view>

namespace tvx {

// True for the words that are never accepted where an identifier is.
bool is_reserved(std::string_view word);

}  // namespace tvx

#endif
