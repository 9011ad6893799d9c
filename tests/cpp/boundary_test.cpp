// The C entry: internal failures and malformed buffers come back as a
// failure status with a reason, never as an exception or an abort, and
// leave nothing allocated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi.h"
#include "expand_text.h"
#include "fault.h"

namespace tvx::test {
namespace {

class Fault : public testing::Test {
 protected:
  void TearDown() override { tvx_test_inject(TVX_FAULT_NONE); }
};

TEST_F(Fault, EachInternalFailureIsAStatusWithItsReason) {
  const struct {
    int fault;
    const char* reason;
  } cases[] = {
      {TVX_FAULT_BAD_ALLOC, "out of memory"},
      {TVX_FAULT_THROW, "internal error"},
      {TVX_FAULT_NO_STACK, "cannot map a stack for the core"},
      {TVX_FAULT_TOO_DEEP, "the item is nested too deeply to be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    tvx_test_inject(c.fault);
    // Both a use that expands and one that is rejected fail alike.
    for (const char* item : {"#[inline] fn f(x: u8) -> u8 { x }", "fn f(x) {}"}) {
      text::Outcome o = text::expand("abc", item);
      EXPECT_EQ(o.status, text::Outcome::Failed) << item;
      EXPECT_EQ(o.message, c.reason) << item;
    }
    tvx_test_inject(TVX_FAULT_NONE);
    EXPECT_EQ(text::expand("abc", "fn f() {}").status, text::Outcome::Expanded);
  }
}

TEST_F(Fault, AFailedCallHandsBackNoTokensAndNothingToRelease) {
  tvx_test_inject(TVX_FAULT_BAD_ALLOC);
  text::Lexed arg, item;
  ASSERT_EQ(text::lex("abc", arg), "");
  ASSERT_EQ(text::lex("fn f() { g(1, 2) }", item), "");
  tvx_output out{};
  ASSERT_EQ(text::run_core(arg, item, out), TVX_FAILED);
  EXPECT_EQ(out.tokens, nullptr);
  EXPECT_EQ(out.count, 0u);
  EXPECT_EQ(out.owner, nullptr);
  EXPECT_EQ(std::string(out.text, out.text_len), "out of memory");
  tvx_release(&out);
  tvx_release(&out);  // releasing twice is harmless
}

// A buffer of the argument `f` and the item `fn g() {}`, spoiled by `spoil`.
struct Buffer {
  std::string text = "fgfn";
  std::vector<tvx_token> toks = {
      {TVX_IDENT, 0, 0, 0, 0, 1},    // f (the argument)
      {TVX_IDENT, 0, 0, 0, 2, 2},    // fn
      {TVX_IDENT, 0, 0, 0, 1, 1},    // g
      {TVX_OPEN, TVX_PAREN, 0, 0, 0, 0},
      {TVX_CLOSE, TVX_PAREN, 0, 0, 0, 0},
      {TVX_OPEN, TVX_BRACE, 0, 0, 0, 0},
      {TVX_CLOSE, TVX_BRACE, 0, 0, 0, 0},
  };
  size_t n_arg = 1;

  int expand(std::string* reason) {
    tvx_output out{};
    int status = tvx_expand(toks.data(), n_arg, toks.size() - n_arg, text.data(),
                            text.size(), &out);
    reason->assign(out.text, out.text_len);
    tvx_release(&out);
    return status;
  }
};

TEST(Boundary, RejectsMalformedBuffersWithoutReadingThem) {
  std::string reason;
  ASSERT_EQ(Buffer().expand(&reason), TVX_OK);

  const struct {
    const char* what;
    void (*spoil)(Buffer&);
  } cases[] = {
      {"an output-only kind", [](Buffer& b) { b.toks[2].kind = TVX_COPY; }},
      {"an unknown kind", [](Buffer& b) { b.toks[2].kind = 200; }},
      {"an unknown delimiter", [](Buffer& b) { b.toks[3].flag = b.toks[4].flag = 4; }},
      {"a text past the end", [](Buffer& b) { b.toks[1].text_off = 5; }},
      {"a text running past the end", [](Buffer& b) { b.toks[1].text_len = 3; }},
      {"a text whose end wraps around",
       [](Buffer& b) { b.toks[1].text_off = 2, b.toks[1].text_len = UINT32_MAX; }},
      {"an empty identifier", [](Buffer& b) { b.toks[2].text_len = 0; }},
      {"an empty punctuation", [](Buffer& b) { b.toks[2] = {TVX_PUNCT, 1, 0, 0, 0, 0}; }},
      {"an empty literal", [](Buffer& b) { b.toks[2] = {TVX_LITERAL, 0, 0, 0, 0, 0}; }},
      {"mismatched delimiters", [](Buffer& b) { b.toks[4].flag = TVX_BRACKET; }},
      {"a close without an open", [](Buffer& b) { b.toks[3] = b.toks[4]; }},
      {"an open without a close", [](Buffer& b) { b.toks[4] = b.toks[3]; }},
      {"a group across the two inputs",
       [](Buffer& b) {
         b.toks.insert(b.toks.begin(), {TVX_OPEN, TVX_NONE, 0, 0, 0, 0});
         b.toks.insert(b.toks.begin() + 3, {TVX_CLOSE, TVX_NONE, 0, 0, 0, 0});
         b.n_arg = 2;
       }},
  };
  for (const auto& c : cases) {
    Buffer b;
    c.spoil(b);
    EXPECT_EQ(b.expand(&reason), TVX_FAILED) << c.what;
    EXPECT_EQ(reason, "malformed token buffer") << c.what;
  }
}

TEST(Boundary, AcceptsAnEmptyBufferWithNoText) {
  tvx_output out{};
  ASSERT_EQ(tvx_expand(nullptr, 0, 0, nullptr, 0, &out), TVX_OK);
  ASSERT_EQ(out.count, 10u);  // the compile error for the missing argument
  tvx_release(&out);
}

// Every field of every output token, and the status.
std::string dump(int status, const tvx_output& out) {
  std::string s = std::to_string(status) + ":";
  for (size_t i = 0; i < out.count; ++i) {
    const tvx_token& t = out.tokens[i];
    s += " " + std::to_string(t.kind) + "/" + std::to_string(t.flag) + "/" +
         std::to_string(t.span) + "/" + std::string(out.text + t.text_off, t.text_len);
  }
  return s;
}

TEST(Boundary, ABufferFilledTokenByTokenExpandsAsTheWholeBuffer) {
  for (const char* item : {"#[inline] pub fn f<'a>(x: &'a u8) -> u8 { *x >>= 1; x + 0x1f }",
                           "fn f(x) {}"}) {
    SCOPED_TRACE(item);
    text::Lexed arg, fn;
    ASSERT_EQ(text::lex("r#abc", arg), "");
    ASSERT_EQ(text::lex(item, fn), "");
    tvx_input* in = tvx_input_new();
    ASSERT_NE(in, nullptr);
    for (const text::Lexed* part : {&arg, &fn})
      for (const tvx_token& t : part->toks) {
        const char* at = part->text.data() + t.text_off;
        if (t.kind == TVX_PUNCT) {
          tvx_input_punct(in, uint8_t(*at), t.flag);
        } else {
          tvx_input_text(in, at, t.text_len);
          tvx_input_token(in, t.kind, t.flag);
        }
      }
    tvx_output filled{};
    int status = tvx_expand_input(in, arg.toks.size(), &filled);
    std::string got = dump(status, filled);
    tvx_release(&filled);

    tvx_output whole{};
    status = text::run_core(arg, fn, whole);
    EXPECT_EQ(got, dump(status, whole));
    tvx_release(&whole);

    tvx_output bad{};
    EXPECT_EQ(tvx_expand_input(in, arg.toks.size() + fn.toks.size() + 1, &bad), TVX_FAILED);
    EXPECT_EQ(std::string(bad.text, bad.text_len), "malformed token buffer");
    tvx_release(&bad);
    tvx_input_free(in);
  }
}

}  // namespace
}  // namespace tvx::test
