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
  Cursor(const Context* context, uint32_t at, uint32_t scope_end)
      : cx(context), toks(context->toks), pos(at), end(scope_end) {}

  const Context* cx;
  const Token* toks;  // cx->toks, kept at hand
  uint32_t pos;
  uint32_t end;  // index of the scope's closing token, or the input's end

  const Token& tok(uint32_t i) const { return toks[i]; }
  // The next token tree, leaving entered invisible groups that have ended.
  uint32_t next() const {
    uint32_t p = pos;
    if (p == end || tok(p).kind != Kind::Close) return p;
    return next_after_closes();
  }
  // The next token with invisible groups entered.
  uint32_t leaf() const {
    uint32_t p = pos;
    if (p == end) return p;
    const Token& t = tok(p);
    if (t.kind < Kind::Open || (t.kind == Kind::Open && t.delim != Delim::None)) return p;
    return leaf_after_groups();
  }
  bool eof() const { return next() == end; }
  // The next token tree that is not an empty invisible group.
  uint32_t next_nonempty() const {
    uint32_t p = next();
    if (p == end || tok(p).kind != Kind::Open || tok(p).delim != Delim::None) return p;
    return nonempty_from(p);
  }
  // next_nonempty() once an invisible group is at p.
  uint32_t nonempty_from(uint32_t p) const;

  // The characters of the joint punctuation that follows, up to n of
  // them, packed as pack_word packs a text; 0 when none follows.
  uint64_t puncts(size_t n) const;
  // True when the punctuation p begins the characters puncts() gave.
  static bool puncts_begin(uint64_t chars, Word p) {
    size_t n = p.text.size();
    uint64_t mask = n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1;
    return (chars & mask) == p.packed;
  }

  // leaf() once an invisible group is at p.
  uint32_t leaf_in_groups(uint32_t p) const;
  // next() when a closing delimiter is next.
  uint32_t next_after_closes() const;
  // leaf() when a closing or invisible opening delimiter is next.
  uint32_t leaf_after_groups() const;
  // is_punct() once s[0] has matched at p.
  bool is_punct_rest(uint32_t p, std::string_view s) const;

  // Predicates on the next token (invisible groups transparent).
  bool is_ident() const {  // an identifier that is not a reserved word
    uint32_t p = leaf();
    return p != end && tok(p).kind == Kind::Ident && !tok(p).reserved;
  }
  bool is_any_ident() const {  // any identifier, keywords included
    uint32_t p = leaf();
    return p != end && tok(p).kind == Kind::Ident;
  }
  bool is_kw(Word kw) const { return is_kw_at(leaf(), kw); }
  // is_kw() with the leaf p already found.
  bool is_kw_at(uint32_t p, Word kw) const {
    if (p == end || tok(p).kind != Kind::Ident) return false;
    return kw.packed != 0 ? tok(p).word == kw.packed : tok(p).text == kw.text;
  }
  // The packed text of the next identifier, keywords included; 0 when no
  // identifier is next. Compares with a Word of at most eight bytes.
  uint64_t ident_word() const {
    uint32_t p = leaf();
    return p != end && tok(p).kind == Kind::Ident ? tok(p).word : 0;
  }
  bool is_path_kw() const {  // `super`, `self`, `Self` or `crate`
    uint32_t p = leaf();
    if (p == end || tok(p).kind != Kind::Ident || !tok(p).reserved) return false;
    uint64_t w = tok(p).word;
    return w == Word("super").packed || w == Word("self").packed ||
           w == Word("Self").packed || w == Word("crate").packed;
  }
  bool is_path_word() const {  // an identifier or a path keyword
    uint32_t p = leaf();
    if (p == end || tok(p).kind != Kind::Ident) return false;
    if (!tok(p).reserved) return true;
    uint64_t w = tok(p).word;
    return w == Word("super").packed || w == Word("self").packed ||
           w == Word("Self").packed || w == Word("crate").packed;
  }
  bool is_punct(std::string_view s) const {  // s's characters, joint
    uint32_t p = leaf();
    if (p == end || tok(p).kind != Kind::Punct || tok(p).word != uint8_t(s[0])) return false;
    return s.size() == 1 || is_punct_rest(p, s);
  }
  bool is_lifetime() const;                 // `'` joint with an identifier
  bool is_literal() const;  // a literal token, `true` or `false`
  bool is_lit_token() const;  // a literal token proper
  bool is_str_lit() const;    // a string literal, raw or not
  bool is_group(Delim d) const {
    uint32_t p = d == Delim::None ? next() : leaf();
    return p != end && tok(p).kind == Kind::Open && tok(p).delim == d;
  }

  // The cursor after one token tree: a lifetime counts as one, a group
  // (invisible ones too) as one. At the end, returns itself.
  Cursor skip() const;
  // When the punctuation s follows (as is_punct tells), sets after to the
  // cursor past it and returns true; otherwise leaves after as it is.
  bool match_punct(std::string_view s, Cursor& after) const {
    uint32_t p = leaf();
    if (p == end || tok(p).kind != Kind::Punct || tok(p).word != uint8_t(s[0])) return false;
    if (s.size() > 1) return match_punct_rest(p, s, after);
    after = *this;
    after.pos = p + 1;
    return true;
  }
  // match_punct() once s[0] has matched at p.
  bool match_punct_rest(uint32_t p, std::string_view s, Cursor& after) const;
  // The cursor after the punctuation p, which must be there.
  Cursor after_punct(std::string_view p) const {
    Cursor c = *this;
    for (size_t i = 0; i < p.size(); ++i) c.pos = c.leaf() + 1;
    return c;
  }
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
  void guard() const {
    if (c_.cx->stack_limit != 0 &&
        reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < c_.cx->stack_limit)
      throw TooDeep{};
  }

  // Consume when present.
  bool eat_kw(Word kw) {
    uint32_t p = c_.leaf();
    if (!c_.is_kw_at(p, kw)) return false;
    c_.pos = p + 1;
    return true;
  }
  bool eat_punct(std::string_view p) { return c_.match_punct(p, c_); }

  // Consume or fail. Each returns the index of the (first) token read.
  uint32_t parse_kw(Word kw) {  // "expected `kw`"
    uint32_t p = c_.leaf();
    if (!c_.is_kw_at(p, kw)) fail_kw(kw.text);
    c_.pos = p + 1;
    return p;
  }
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
  bool kw(Word k) { return record(s_.cur().is_kw(k), k.text, true); }
  bool punct(std::string_view p);
  bool ident();
  bool lifetime();
  bool literal();
  bool str_literal();
  bool group(Delim d);
  // Records a name without checking; for kinds the caller tests itself.
  void note(std::string_view name, bool code) {
    if (count_ == kMax) return;
    names_[count_] = {name.data(), uint32_t(name.size()), code};
    ++count_;
  }
  [[noreturn]] void fail() const;

 private:
  bool record(bool matched, std::string_view name, bool code) {
    if (!matched) note(name, code);
    return matched;
  }

  // Left uninitialized: only the first count_ are ever read.
  struct Name {
    const char* text;
    uint32_t size;
    bool code;
  };
  static constexpr int kMax = 32;
  const Stream& s_;
  Name names_[kMax];
  int count_ = 0;
};

}  // namespace tvx

#endif
