// The C boundary: nothing thrown inside the core gets past it.
#include "abi.h"

#include <exception>
#include <new>
#include <string>

#include "expand.h"
#include "fault.h"
#include "load_tokens.h"
#include "stack.h"

#ifdef TVX_TESTING
#include <atomic>

namespace {
std::atomic<int> g_fault{TVX_INITIAL_FAULT};
}

extern "C" void tvx_test_inject(int fault) { g_fault = fault; }

namespace tvx {
int injected_fault() { return g_fault; }
}  // namespace tvx
#endif

namespace {

struct Owned {
  tvx::Output out;
};

struct Call {
  const tvx_token* tokens;
  size_t n_arg, n_item;
  const char* text;
  size_t text_len;
  tvx::Output* out;
  const char* failure = nullptr;
  bool too_deep = false;
};

const char* run(Call& c, uintptr_t limit) {
  std::vector<tvx::Token> toks;
  if (!tvx::load_tokens(c.tokens, c.n_arg, c.n_item, c.text, c.text_len, toks))
    return "malformed token buffer";
  tvx::Context cx{toks.data(), limit};
  tvx::expand(cx, uint32_t(c.n_arg), uint32_t(c.n_arg + c.n_item), *c.out);
#ifdef TVX_TESTING
  // Late, so that everything the expansion made must be released.
  if (tvx::injected_fault() == TVX_FAULT_BAD_ALLOC) throw std::bad_alloc();
  if (tvx::injected_fault() == TVX_FAULT_THROW) throw TVX_FAULT_THROW;
#endif
  return nullptr;
}

void body(void* arg, uintptr_t limit) {
  Call& c = *static_cast<Call*>(arg);
  try {
    c.failure = run(c, limit);
  } catch (const tvx::TooDeep&) {
    c.too_deep = true;
    c.failure = "the item is nested too deeply to be read";
  } catch (const std::bad_alloc&) {
    c.failure = "out of memory";
  } catch (...) {
    c.failure = "internal error";
  }
}

void fail(tvx_output* out, const char* why) {
  out->tokens = nullptr;
  out->count = 0;
  out->text = why;
  out->text_len = std::char_traits<char>::length(why);
}

}  // namespace

extern "C" int tvx_expand(const tvx_token* tokens, size_t n_arg, size_t n_item,
                          const char* text, size_t text_len, tvx_output* out) {
  out->owner = nullptr;
  Owned* owned = new (std::nothrow) Owned;
  if (!owned) {
    fail(out, "out of memory");
    return TVX_FAILED;
  }
  Call c{tokens, n_arg, n_item, text, text_len, &owned->out};
  uintptr_t native = tvx::native_stack_limit();
  if (native != 0) body(&c, native);
  if (native == 0 || c.too_deep) {
    // Deep nesting: read again, on a stack large enough for it.
    owned->out = tvx::Output{};
    c = Call{tokens, n_arg, n_item, text, text_len, &owned->out};
    if (!tvx::run_on_own_stack(body, &c)) c.failure = "cannot map a stack for the core";
  }
  if (c.failure) {
    delete owned;
    fail(out, c.failure);
    return TVX_FAILED;
  }
  out->owner = owned;
  out->tokens = owned->out.toks.data();
  out->count = owned->out.toks.size();
  out->text = owned->out.text.data();
  out->text_len = owned->out.text.size();
  return TVX_OK;
}

extern "C" void tvx_release(tvx_output* out) {
  delete static_cast<Owned*>(out->owner);
  out->owner = nullptr;
}
