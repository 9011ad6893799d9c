// What every call of the C entry must give, whatever its input: the
// invariants that the fuzz targets check beyond "no crash".
#ifndef TAVRIX_FUZZ_CHECK_H
#define TAVRIX_FUZZ_CHECK_H

#include <string>
#include <string_view>

#include "program.h"

namespace tvx::fuzz {

// True when the buffer is one that the entry must read: texts within the
// text, known kinds and delimiters, groups balanced within each input.
bool is_sound(const Buffer& b);

// True when message is one of the texts that a rejected use may carry;
// *eoi tells whether it has the end-of-input prefix, *range whether it is
// a range error (start and end span may differ).
bool is_known_message(std::string_view message, bool* eoi, bool* range);

// Expands b and returns what is wrong with the outcome, or nothing.
std::string expand_and_check(const Buffer& b);

// Calls expand_and_check and aborts with its description on a fault.
void check_or_abort(const Buffer& b);

}  // namespace tvx::fuzz

#endif
