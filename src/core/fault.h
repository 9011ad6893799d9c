// A test-only switch that makes the core fail internally on purpose. It
// exists only in builds that define TVX_TESTING; the library that the
// compiler loads has none of it.
#ifndef TAVRIX_FAULT_H
#define TAVRIX_FAULT_H

#ifdef TVX_TESTING

#ifdef __cplusplus
extern "C" {
#endif

enum {
  TVX_FAULT_NONE = 0,
  TVX_FAULT_BAD_ALLOC = 1,  // an allocation fails inside the core
  TVX_FAULT_THROW = 2,      // something that is no std::exception is thrown
  TVX_FAULT_NO_STACK = 3,   // the core's stack cannot be mapped
  TVX_FAULT_TOO_DEEP = 4,   // the stack limit is reached at the first check
};

// Makes every following tvx_expand fail in the given way, until it is
// called again with TVX_FAULT_NONE.
void tvx_test_inject(int fault);

#ifdef __cplusplus
}

namespace tvx {
int injected_fault();
}
#endif

// Builds of the library for end-to-end tests of the failure paths may set
// the initial fault with -DTVX_INITIAL_FAULT=N.
#ifndef TVX_INITIAL_FAULT
#define TVX_INITIAL_FAULT TVX_FAULT_NONE
#endif

#endif  // TVX_TESTING

#endif
