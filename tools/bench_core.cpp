// Times the core's expansion of `#[corresponds(ARG)]` on items read from
// files, without the compiler: the text is lexed once, then tvx_expand runs
// on the token buffer again and again.
//   tavrix-bench-core [--repeat R] ARG FILE...
// Prints one line per file: its path, its token count, and the median and
// the fastest expansion in nanoseconds.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "expand_text.h"

namespace {

struct Input {
  std::vector<tvx_token> toks;
  std::string text;
  size_t n_arg;
};

// The argument's tokens then the item's, over one text.
Input join(const tvx::text::Lexed& arg, const tvx::text::Lexed& item) {
  Input in{arg.toks, arg.text, arg.toks.size()};
  for (tvx_token t : item.toks) {
    t.text_off += uint32_t(arg.text.size());
    in.toks.push_back(t);
  }
  in.text += item.text;
  return in;
}

long long expand_once(const Input& in) {
  auto start = std::chrono::steady_clock::now();
  tvx_output out{};
  int status = tvx_expand(in.toks.data(), in.n_arg, in.toks.size() - in.n_arg,
                          in.text.data(), in.text.size(), &out);
  tvx_release(&out);
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - start);
  return status == TVX_OK ? ns.count() : -1;
}

bool read_file(const char* path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream buf;
  buf << f.rdbuf();
  text = buf.str();
  return true;
}

// Lexes and checks that the item expands; prints the reason when not.
bool load(const std::string& arg, const char* path, Input& in) {
  std::string src;
  if (!read_file(path, src)) {
    std::cerr << path << ": cannot read\n";
    return false;
  }
  tvx::text::Lexed a, item;
  std::string err = tvx::text::lex(arg, a);
  if (err.empty()) err = tvx::text::lex(src, item);
  if (!err.empty()) {
    std::cerr << path << ": cannot lex: " << err << "\n";
    return false;
  }
  tvx::text::Outcome o = tvx::text::expand_lexed(a, item);
  if (o.status != tvx::text::Outcome::Expanded) {
    std::cerr << path << ": not expanded: " << o.message << " at " << o.start << "\n";
    return false;
  }
  in = join(a, item);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 21;
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "--repeat") {
    repeat = std::max(1, std::atoi(argv[i + 1]));
    i += 2;
  }
  if (argc - i < 2) {
    std::cerr << "usage: tavrix-bench-core [--repeat R] ARG FILE...\n";
    return 2;
  }
  std::string arg = argv[i++];
  for (; i < argc; ++i) {
    Input in;
    if (!load(arg, argv[i], in)) return 1;
    std::vector<long long> times;
    for (int r = 0; r < repeat; ++r) times.push_back(expand_once(in));
    if (*std::min_element(times.begin(), times.end()) < 0) {
      std::cerr << argv[i] << ": the expansion failed\n";
      return 1;
    }
    std::sort(times.begin(), times.end());
    std::cout << argv[i] << " " << in.toks.size() - in.n_arg << " "
              << times[times.size() / 2] << " " << times[0] << "\n";
  }
  return 0;
}
