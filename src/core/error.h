// Parse errors, and the internal failure of running out of stack.
#ifndef TAVRIX_ERROR_H
#define TAVRIX_ERROR_H

#include <string>

#include "token.h"

namespace tvx {

// A failed read: one message with its start and end span. Thrown by the
// readers, caught where a tentative reading is abandoned or at the top.
struct ParseError {
  std::string message;
  Span start;
  Span end;
};

// The input nests deeper than the core's stack allows.
struct TooDeep {};

}  // namespace tvx

#endif
