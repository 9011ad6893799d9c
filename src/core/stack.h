// Running the core on a stack of its own, large enough for deep nesting.
#ifndef TAVRIX_STACK_H
#define TAVRIX_STACK_H

#include <cstdint>

namespace tvx {

// Calls body(arg, limit) on a freshly mapped stack; `limit` is the lowest
// frame address that the readers may reach before they give up. body must
// not throw. Returns false when no stack could be mapped.
bool run_on_own_stack(void (*body)(void* arg, uintptr_t limit), void* arg);

// The limit for a reading on the caller's own stack within a small budget,
// or 0 when too little of that stack is known to remain.
uintptr_t native_stack_limit();

}  // namespace tvx

#endif
