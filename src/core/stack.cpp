#include "stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstddef>

#include "fault.h"

// Test builds tell valgrind about the stack, so that it sees the switch for
// what it is; the client requests do nothing outside valgrind.
#if defined(TVX_TESTING) && __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define TVX_VALGRIND 1
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TVX_ASAN 1
#endif

#ifdef TVX_ASAN
extern "C" void __sanitizer_start_switch_fiber(void** fake_stack_save,
                                               const void* bottom, size_t size);
extern "C" void __sanitizer_finish_switch_fiber(void* fake_stack_save,
                                                const void** bottom_old,
                                                size_t* size_old);
#endif

namespace tvx {

namespace {

// Pages are committed only when touched, so a large reservation is cheap.
constexpr size_t kStackSize = size_t(512) << 20;
constexpr size_t kGuard = size_t(64) << 10;
constexpr size_t kRedZone = size_t(1) << 20;
#ifdef TVX_ASAN
// ASan leaves the frames that an exception unwinds poisoned when more than
// 64 MiB of the stack is in use, so sanitized builds give up sooner.
constexpr size_t kAsanDepth = size_t(56) << 20;
#endif

struct Trampoline {
  void (*body)(void*, uintptr_t);
  void* arg;
  uintptr_t limit;
#ifdef TVX_ASAN
  const void* caller_bottom = nullptr;
  size_t caller_size = 0;
#endif
};

void enter(unsigned hi, unsigned lo) {
  auto* t = reinterpret_cast<Trampoline*>((uintptr_t(hi) << 32) | uintptr_t(lo));
#ifdef TVX_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &t->caller_bottom, &t->caller_size);
#endif
  t->body(t->arg, t->limit);
#ifdef TVX_ASAN
  __sanitizer_start_switch_fiber(nullptr, t->caller_bottom, t->caller_size);
#endif
}

// Most items are shallow: they are read on the caller's stack, using at
// most kNativeBudget of it and leaving kNativeReserve to the compiler.
constexpr size_t kNativeBudget = size_t(256) << 10;
constexpr size_t kNativeReserve = size_t(1) << 20;

}  // namespace

uintptr_t native_stack_limit() {
#ifdef TVX_TESTING
  int fault = injected_fault();
  if (fault == TVX_FAULT_NO_STACK || fault == TVX_FAULT_TOO_DEEP) return 0;
#endif
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  int got = pthread_attr_getstack(&attr, &low, &size);
  pthread_attr_destroy(&attr);
  if (got != 0) return 0;
  uintptr_t sp = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t bottom = reinterpret_cast<uintptr_t>(low);
  // Off the thread's stack (the caller may have grown a segment of its own)
  // nothing is known about what remains.
  if (sp < bottom || sp > bottom + size) return 0;
  if (sp - bottom < kNativeReserve + kNativeBudget) return 0;
  return sp - kNativeBudget;
}

bool run_on_own_stack(void (*body)(void*, uintptr_t), void* arg) {
#ifdef TVX_TESTING
  if (injected_fault() == TVX_FAULT_NO_STACK) return false;
#endif
  void* base = mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (base == MAP_FAILED) return false;
  char* bottom = static_cast<char*>(base);
  if (mprotect(base, kGuard, PROT_NONE) != 0) {
    munmap(base, kStackSize);
    return false;
  }
  Trampoline t{body, arg, uintptr_t(bottom + kGuard + kRedZone)};
#ifdef TVX_ASAN
  t.limit = uintptr_t(bottom + kStackSize - kAsanDepth);
#endif
#ifdef TVX_TESTING
  if (injected_fault() == TVX_FAULT_TOO_DEEP) t.limit = uintptr_t(bottom + kStackSize);
#endif
  ucontext_t caller, callee;
  bool ok = getcontext(&callee) == 0;
  if (ok) {
    callee.uc_stack.ss_sp = bottom + kGuard;
    callee.uc_stack.ss_size = kStackSize - kGuard;
    callee.uc_link = &caller;
    uintptr_t p = reinterpret_cast<uintptr_t>(&t);
    makecontext(&callee, reinterpret_cast<void (*)()>(enter), 2,
                unsigned(p >> 32), unsigned(p & 0xffffffffu));
#ifdef TVX_ASAN
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, bottom + kGuard, kStackSize - kGuard);
#endif
#ifdef TVX_VALGRIND
    unsigned id = VALGRIND_STACK_REGISTER(bottom + kGuard, bottom + kStackSize);
#endif
    ok = swapcontext(&caller, &callee) == 0;
#ifdef TVX_VALGRIND
    VALGRIND_STACK_DEREGISTER(id);
#endif
#ifdef TVX_ASAN
    __sanitizer_finish_switch_fiber(fake, nullptr, nullptr);
#endif
  }
  munmap(base, kStackSize);
  return ok;
}

}  // namespace tvx
