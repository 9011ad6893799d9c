// Writes seed programs for the buffer target.
//   encode FILE...   each FILE (first line the argument, the rest the
//                    item) becomes FILE's program on standard output,
//                    one per line as hex, in order
//   encode --shapes DIR   writes the built-in hostile shapes to DIR
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "program.h"

namespace {

using namespace tvx::fuzz;

std::string hex(const std::string& bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string h;
  for (unsigned char c : bytes) {
    h += kDigits[c >> 4];
    h += kDigits[c & 15];
  }
  return h;
}

std::string op(uint8_t o) { return std::string(1, char(o)); }
std::string word(int k) { return op(kOpIdent | k); }  // kWords index
std::string punct(char c, bool joint) {
  static const std::string kPuncts = "+-*/%^!&|=<>@.,;:#$?~'";
  return op(uint8_t(kOpPunct | int(kPuncts.find(c)) << 1 | joint));
}
std::string open(uint8_t d) { return op(kOpOpen | d); }
std::string close() { return op(kOpClose); }
// The last `tokens` tokens again 1 + 2e^2 times.
std::string repeat(int tokens, int e) {
  return op(kOpRepeatMany) + op(kOpRepeatMany) + char(tokens - 1) + char(e);
}
std::string raw(uint8_t o, const std::string& s) {
  return op(o) + char(s.size() & 0xFF) + char(s.size() >> 8) + s;
}

// `fn f() {` ... `}` around body.
std::string function(const std::string& body) {
  return word(1) + word(54) + open(TVX_PAREN) + close() + open(TVX_BRACE) + body + close();
}

int shapes(const std::string& dir) {
  std::string nonascii;
  for (int k = 0; k < 1000; ++k) nonascii += "\xC3\xB6";  // ö
  const std::pair<const char*, std::string> kShapes[] = {
      // Invisible groups: nested, empty, around the argument and the item.
      {"invisible-nested-empty", open(0) + open(0) + close() + close() + word(0) + open(0) +
                                     close() + op(kOpSplit) + open(0) + open(0) + close() +
                                     close() + function(open(0) + open(0) + close() + close())},
      {"invisible-deep-around-fn", op(kOpSplit) + open(0) + repeat(1, 100) + function("") +
                                       op(kOpCloseAll)},
      {"invisible-deep-empty-in-body", op(kOpSplit) + function(open(0) + repeat(1, 120))},
      {"parens-deep", op(kOpSplit) + function(open(TVX_PAREN) + repeat(1, 224))},
      {"brackets-deep", op(kOpSplit) + function(open(TVX_BRACKET) + repeat(1, 224))},
      {"blocks-deep", op(kOpSplit) + function(open(TVX_BRACE) + repeat(1, 224))},
      {"unary-deep", op(kOpSplit) + function(punct('-', false) + repeat(1, 224) + word(35))},
      {"refs-deep", op(kOpSplit) + word(1) + word(54) + open(TVX_PAREN) + word(35) +
                        punct(':', false) + punct('&', false) + repeat(1, 224) + word(37) +
                        close() + open(TVX_BRACE) + close()},
      {"long-stream", op(kOpSplit) + function(word(35) + punct(';', false) + repeat(2, 250))},
      {"long-sum", op(kOpSplit) + function(word(35) + punct('+', false) + repeat(2, 250) +
                                           word(35))},
      {"lone-joint-puncts", op(kOpSplit) + function(punct(':', true) + punct('.', true) +
                                                    punct('=', true) + punct('\'', true))},
      {"joint-at-end", punct(':', true) + op(kOpSplit) + word(1) + word(54) + punct('<', true)},
      {"many-attributes", op(kOpSplit) + punct('#', false) + open(TVX_BRACKET) + word(63) +
                              close() + repeat(4, 70) + function("")},
      {"long-nonascii-name", raw(kOpRawIdent, nonascii) + op(kOpSplit) + function("")},
      {"malformed-literals", op(kOpSplit) + function(op(kOpLiteral | 10) + punct(';', false) +
                                                     op(kOpLiteral | 27) + punct(';', false) +
                                                     op(kOpLiteral | 40) + punct(';', false) +
                                                     raw(kOpRawLiteral, "\xFF\xFE"))},
      {"raw-unbalanced", op(kRawMode) + op(kOpSplit) + function("") + open(TVX_PAREN)},
      {"raw-bad-text", op(kRawMode) + op(kOpSplit) + word(1) + op(kOpSetText) +
                           std::string("\xFF\xFF\xFF\x7F\x01\x00\x00\x00", 8)},
  };
  for (const auto& [name, program] : kShapes) {
    std::ofstream f(dir + "/" + name, std::ios::binary);
    f << program;
    if (!f) {
      std::cerr << "cannot write " << dir << "/" << name << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--shapes") return shapes(argv[2]);
  for (int k = 1; k < argc; ++k) {
    std::ifstream in(argv[k], std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string src = buf.str();
    size_t eol = src.find('\n');
    std::string arg = src.substr(0, eol);
    std::string item = eol == std::string::npos ? "" : src.substr(eol + 1);
    tvx::text::Lexed a, i;
    if (!tvx::text::lex(arg, a).empty() || !tvx::text::lex(item, i).empty()) {
      std::cout << "\n";
      continue;
    }
    std::cout << hex(encode(a, i)) << "\n";
  }
  return 0;
}
