// Fuzzes the C entry with token buffers decoded from byte programs,
// including shapes that no source text can produce.
#include <cstddef>
#include <cstdint>

#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tvx::fuzz::check_or_abort(tvx::fuzz::decode(data, size));
  return 0;
}
