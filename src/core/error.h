// Parse errors, and the internal failure of running out of stack.
#ifndef TAVRIX_ERROR_H
#define TAVRIX_ERROR_H

#include <cstddef>
#include <string_view>

#include "token.h"

namespace tvx {

// A message's own copy of its text, held without <string> so that the
// readers, which only throw and catch errors, need not include it.
class ErrorText {
 public:
  explicit ErrorText(std::string_view text)
      : data_(new char[text.size()]), size_(text.copy(data_, text.size())) {}
  ErrorText(const ErrorText& o) : ErrorText(o.view()) {}
  ErrorText& operator=(const ErrorText&) = delete;
  ~ErrorText() { delete[] data_; }

  std::string_view view() const { return {data_, size_}; }

 private:
  char* data_;
  size_t size_;
};

// A failed read: one message with its start and end span. Thrown by the
// readers, caught where a tentative reading is abandoned or at the top.
struct ParseError {
  ParseError(std::string_view text, Span from, Span to)
      : message(text), start(from), end(to) {}

  ErrorText message;
  Span start;
  Span end;
};

// The input nests deeper than the core's stack allows.
struct TooDeep {};

}  // namespace tvx

#endif
