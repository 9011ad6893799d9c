// The C interface between the Rust entry and the core.
#ifndef TAVRIX_ABI_H
#define TAVRIX_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Token kinds. The first five describe input tokens; output uses all eight.
enum {
  TVX_IDENT = 0,    // text: the identifier as displayed, `r#` included
  TVX_PUNCT = 1,    // text: one character; flag: 1 when joint
  TVX_LITERAL = 2,  // text: the literal as written
  TVX_OPEN = 3,     // flag: delimiter; starts a group
  TVX_CLOSE = 4,    // flag: delimiter; ends the innermost group
  TVX_COPY = 5,     // output only: the input token tree whose index is `span`
  TVX_STRING = 6,   // output only: a string literal whose value is text
  TVX_PARSED = 7,   // output only: the tokens the compiler parses from text
};

enum { TVX_NONE = 0, TVX_PAREN = 1, TVX_BRACE = 2, TVX_BRACKET = 3 };

// Span references in output tokens: an input token index times four plus a
// part, or TVX_CALL_SITE.
enum {
  TVX_SPAN_OWN = 0,    // a leaf's span; a group's opening delimiter
  TVX_SPAN_WHOLE = 1,  // a group's whole span
  TVX_SPAN_CLOSE = 2,  // a group's closing delimiter
};
#define TVX_CALL_SITE UINT32_MAX

typedef struct {
  uint8_t kind;
  uint8_t flag;
  uint16_t reserved;
  uint32_t span;  // unused on input
  uint32_t text_off;
  uint32_t text_len;
} tvx_token;

typedef struct {
  const tvx_token* tokens;
  size_t count;
  const char* text;  // on failure: the reason
  size_t text_len;
  void* owner;
} tvx_output;

enum { TVX_OK = 0, TVX_FAILED = 1 };

// Expands one use. `tokens` holds the argument's n_arg tokens followed by
// the item's n_item tokens; their texts point into `text`. Never throws.
// The output must be handed back to tvx_release, whatever the status.
int tvx_expand(const tvx_token* tokens, size_t n_arg, size_t n_item,
               const char* text, size_t text_len, tvx_output* out);
void tvx_release(tvx_output* out);

// An input buffer filled one token at a time, as tvx_expand's arguments.
// Appending never fails: a buffer that could not grow fails the expansion.
typedef struct tvx_input tvx_input;
tvx_input* tvx_input_new(void);  // NULL when out of memory
// Appends to the text of the token being made.
void tvx_input_text(tvx_input* in, const char* text, size_t len);
// Ends a token: its text is what was appended since the previous one.
void tvx_input_token(tvx_input* in, uint8_t kind, uint8_t flag);
// Appends a punctuation token of the character ch.
void tvx_input_punct(tvx_input* in, uint32_t ch, uint8_t joint);
// tvx_expand over the buffer, whose first n_arg tokens are the argument.
int tvx_expand_input(const tvx_input* in, size_t n_arg, tvx_output* out);
void tvx_input_free(tvx_input* in);

#ifdef __cplusplus
}
#endif

#endif
