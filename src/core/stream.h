// The cursor over the token buffer, and the stream that the readers consume.
//
// Invisible groups are transparent wherever an identifier, a keyword, a
// punctuation, a lifetime, a literal or a delimited group is looked for:
// the first token inside them is seen as if they were not there.
#ifndef TAVRIX_STREAM_H
#define TAVRIX_STREAM_H

#include <cstdint>
#include <string_view>

#include "error.h"
#include "token.h"

namespace tvx {

struct Context {
  const Token* toks;
  uintptr_t stack_limit;  // 0: unchecked
};

// A read-only position within one scope (a group's content or an input).
struct Cursor {
  const Context* cx;
  uint32_t pos;
  uint32_t end;  // index of the scope's closing token, or the input's end

  const Token& tok(uint32_t i) const { return cx->toks[i]; }
  // The next token tree, leaving entered invisible groups that have ended.
  uint32_t next() const {
    uint32_t p = pos;
    while (p != end && tok(p).kind == Kind::Close) ++p;
    return p;
  }
  // The next token with invisible groups entered. Only the plain case is
  // inline: every predicate expands it.
  uint32_t leaf() const {
    if (pos != end && tok(pos).kind != Kind::Close &&
        (tok(pos).kind != Kind::Open || tok(pos).delim != Delim::None))
      return pos;
    return leaf_past_groups();
  }
  bool eof() const { return next() == end; }
  // The next token tree that is not an empty invisible group.
  uint32_t next_nonempty() const;

  // leaf() at the end, or where a group closes or an invisible one opens.
  uint32_t leaf_past_groups() const;
  // leaf() once an invisible group is at p.
  uint32_t leaf_in_groups(uint32_t p) const;
  // is_punct() once s[0] has matched at p.
  bool is_punct_rest(uint32_t p, std::string_view s) const;

  // Predicates on the next token (invisible groups transparent).
  bool is_ident() const;      // an identifier that is not a reserved word
  bool is_any_ident() const {  // any identifier, keywords included
    uint32_t p = leaf();
    return p != end && tok(p).kind == Kind::Ident;
  }
  bool is_kw(std::string_view kw) const {
    uint32_t p = leaf();
    return p != end && tok(p).kind == Kind::Ident && tok(p).text == kw;
  }
  bool is_punct(std::string_view s) const {  // s's characters, joint
    uint32_t p = leaf();
    if (p == end || tok(p).kind != Kind::Punct || tok(p).text[0] != s[0]) return false;
    return s.size() == 1 || is_punct_rest(p, s);
  }
  bool is_lifetime() const;                 // `'` joint with an identifier
  bool is_literal() const;  // a literal token, `true` or `false`
  bool is_lit_token() const;  // a literal token proper
  bool is_str_lit() const;    // a string literal, raw or not
  bool is_group(Delim d) const;

  // The cursor after one token tree: a lifetime counts as one, a group
  // (invisible ones too) as one. At the end, returns itself.
  Cursor skip() const;
  // The cursor after the punctuation p, which must be there.
  Cursor after_punct(std::string_view p) const;
};

struct Leftover {
  bool set = false;
  uint32_t tok = 0;
  Delim delim = Delim::None;
};

class Stream {
 public:
  Stream(const Context* cx, uint32_t begin, uint32_t end, bool top,
         Leftover* left)
      : c_{cx, begin, end}, top_(top), left_(left) {}

  const Cursor& cur() const { return c_; }
  const Token& tok(uint32_t i) const { return c_.tok(i); }
  bool is_empty() const { return c_.eof(); }
  // The span at which an error at the end of this scope stands.
  Span scope_span() const;

  // Raises TooDeep when the stack runs short; call on every recursion.
  void guard() const;

  // Consume when present.
  bool eat_kw(std::string_view kw);
  bool eat_punct(std::string_view p);

  // Consume or fail. Each returns the index of the (first) token read.
  uint32_t parse_kw(std::string_view kw);        // "expected `kw`"
  uint32_t parse_punct(std::string_view p);      // punctuation error
  uint32_t parse_ident();                        // the identifier errors
  uint32_t parse_any_ident();  // keywords accepted; "expected identifier"
  uint32_t parse_lifetime();   // "expected lifetime"; index of the `'`
  uint32_t parse_literal();    // any literal token; "expected literal"
  // One token tree taken whole; fails with "unexpected end of input" at
  // the end. Returns its index.
  uint32_t parse_tt();

  // Reads a delimited group's content with body(inner), or fails with
  // "expected parentheses" and the like. Tokens that body leaves in the
  // group are remembered as a leftover. Returns the group's open index.
  template <class F>
  uint32_t group(Delim d, F&& body) {
    guard();
    uint32_t open = enter(d);
    Stream inner(c_.cx, open + 1, tok(open).partner, false, left_);
    body(inner);
    leave(inner);
    return open;
  }

  // A tentative reading: a copy of this stream with its own leftover slot.
  Stream fork(Leftover* slot) const {
    Stream f = *this;
    f.left_ = slot;
    return f;
  }
  // Takes over the position (and the first leftover) of a fork.
  void commit(const Stream& fork, const Leftover& slot);
  // Moves this stream's position to c, which must lie ahead in its scope.
  void advance_to(const Cursor& c) { c_.pos = c.pos; }

  // Errors at the reading position.
  ParseError error(std::string_view message) const;  // position error
  [[noreturn]] void fail(std::string_view message) const;
  [[noreturn]] void fail_punct(std::string_view p) const;
  [[noreturn]] void fail_ident() const;
  [[noreturn]] void fail_kw(std::string_view kw) const;
  [[noreturn]] void fail_group(Delim d) const;  // "expected parentheses" etc.
  // An error at one token (its opening delimiter for a group).
  [[noreturn]] void fail_at(uint32_t tok, std::string_view message) const;
  // The same, the message ending with the token's text in backticks.
  [[noreturn]] void fail_quoting(uint32_t tok, std::string_view prefix) const;
  // An error from the first to the last token of a construct.
  [[noreturn]] void fail_range(uint32_t first, uint32_t last,
                               std::string_view message) const;

  // Leftover checks of a whole read, once `body` has read the input.
  void finish_top();

 private:
  uint32_t enter(Delim d);
  void leave(const Stream& inner);

  Cursor c_;
  bool top_;
  Leftover* left_;
};

// The span of a token tree as a whole (a group from open to close).
inline Span whole_span(const Token& t, uint32_t i) {
  return t.kind == Kind::Open ? Span::whole(i) : Span::own(i);
}

// Tries body on a fork; keeps what it read on success. Errors of an
// abandoned reading are dropped, TooDeep passes through.
template <class F>
bool attempt(Stream& s, F&& body) {
  Leftover slot;
  Stream f = s.fork(&slot);
  try {
    body(f);
  } catch (const ParseError&) {
    return false;
  }
  s.commit(f, slot);
  return true;
}

// Display names used by the alternatives messages.
const char* delim_name(Delim d);

// Collects the kinds of token checked at one position; when none matches,
// fail() builds "expected A", "expected A or B" or "expected one of: ...".
class Lookahead {
 public:
  explicit Lookahead(const Stream& s) : s_(s) {}
  bool kw(std::string_view kw);
  bool punct(std::string_view p);
  bool ident();
  bool lifetime();
  bool literal();
  bool str_literal();
  bool group(Delim d);
  // Records a name without checking; for kinds the caller tests itself.
  void note(std::string_view name, bool code);
  [[noreturn]] void fail() const;

 private:
  bool record(bool matched, std::string_view name, bool code);

  static constexpr int kMax = 32;
  const Stream& s_;
  std::string_view names_[kMax];
  bool code_[kMax];
  int count_ = 0;
};

}  // namespace tvx

#endif
