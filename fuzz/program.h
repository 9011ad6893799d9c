// The byte programs of the buffer fuzz target. Each byte is an operation
// that appends tokens, so a mutated program still mostly describes a
// balanced buffer, and a few bytes can describe very deep or very long
// inputs. A program that begins with kRawMode is taken as written: its
// groups may be unbalanced and its texts may lie outside the text.
#ifndef TAVRIX_FUZZ_PROGRAM_H
#define TAVRIX_FUZZ_PROGRAM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text_lexer.h"

namespace tvx::fuzz {

// Operations (the byte's top bits select one, its low bits an operand):
//   0x00-0x3F  an identifier from the word table
//   0x40-0x7F  a punctuation from the table, (op >> 1) & 31; joint when op & 1
//   0x80-0xBF  a literal from the literal table
//   0xC0-0xC3  opens a group (delimiter op & 3)
//   0xC4-0xC7  closes a group (in raw mode with delimiter op & 3)
//   0xC8       ends the argument; without it the argument is `abc`
//   0xC9/0xCA  an identifier / literal with the text that follows: a
//              two-byte length (little-endian), then the bytes
//   0xCB/0xCC  a punctuation of the next byte, alone / joint
//   0xCD       repeats: next bytes k and e; the last k % 16 + 1 tokens
//              are appended again e % 32 times
//   0xD0 0xD0  repeats: next bytes k and e; the last k + 1 tokens are
//              appended again 1 + 2e^2 times (up to 130,051); the byte
//              is doubled so that random programs are seldom huge
//   0xCE       closes every open group
//   0xCF       raw mode only: the next 8 bytes set the last token's
//              text offset and length
//   others     ignored
constexpr uint8_t kRawMode = 0xFE;
enum : uint8_t {
  kOpIdent = 0x00,
  kOpPunct = 0x40,
  kOpLiteral = 0x80,
  kOpOpen = 0xC0,
  kOpClose = 0xC4,
  kOpSplit = 0xC8,
  kOpRawIdent = 0xC9,
  kOpRawLiteral = 0xCA,
  kOpRawPunct = 0xCB,
  kOpRawJointPunct = 0xCC,
  kOpRepeat = 0xCD,
  kOpCloseAll = 0xCE,
  kOpSetText = 0xCF,
  kOpRepeatMany = 0xD0,
};

// No program makes more tokens than this.
constexpr size_t kMaxTokens = 2'000'000;

struct Buffer {
  std::vector<tvx_token> toks;  // the argument's tokens, then the item's
  std::string text;
  size_t n_arg = 0;
  bool raw = false;
};

Buffer decode(const uint8_t* data, size_t size);

// A program that decodes to exactly these tokens.
std::string encode(const text::Lexed& arg, const text::Lexed& item);

}  // namespace tvx::fuzz

#endif
