// Times the core's expansion of `#[corresponds(ARG)]` without the compiler:
// the text is lexed once, then tvx_expand runs on the token buffers again
// and again.
//   tavrix-bench-core [--repeat R] ARG FILE...
//     Each file is one item. Prints one line per file: its path, its token
//     count, and the median and the fastest expansion in nanoseconds.
//   tavrix-bench-core --uses [--repeat R] FILE...
//     Every `#[corresponds(NAME)]` function of the files, expanded once per
//     round. Prints the uses, their tokens, and the median and the fastest
//     round's nanoseconds per expansion. With R = 0 it only loads the uses,
//     so that counting instructions of R rounds and of none gives theirs.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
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

// ---- Every use in a file ----

struct File {
  tvx::text::Lexed lexed;
  std::vector<uint32_t> partner;  // of groups' delimiters
  uint8_t kind(uint32_t i) const { return lexed.toks[i].kind; }
  std::string_view text(uint32_t i) const {
    const tvx_token& t = lexed.toks[i];
    return std::string_view(lexed.text.data() + t.text_off, t.text_len);
  }
  bool is_punct(uint32_t i, char c) const { return kind(i) == TVX_PUNCT && text(i)[0] == c; }
  bool is_open(uint32_t i, uint8_t d) const {
    return kind(i) == TVX_OPEN && lexed.toks[i].flag == d;
  }
  uint32_t after(uint32_t i) const { return kind(i) == TVX_OPEN ? partner[i] + 1 : i + 1; }
};

// One use over the file's text: the argument's tokens, then the outer
// attributes before the attribute and the tokens after it up to the body's
// closing brace (the first brace group outside angle brackets).
bool use_at(const File& f, uint32_t hash, uint32_t end, Input& in) {
  const auto& toks = f.lexed.toks;
  uint32_t group = hash + 1, args = group + 2;
  if (f.text(group + 1) != "corresponds" || !f.is_open(args, TVX_PAREN)) return false;
  uint32_t first = hash;
  while (first >= 2 && f.kind(first - 1) == TVX_CLOSE && f.is_open(f.partner[first - 1], TVX_BRACKET) &&
         f.partner[first - 1] >= 1 && f.is_punct(f.partner[first - 1] - 1, '#'))
    first = f.partner[first - 1] - 1;
  uint32_t body = f.partner[group] + 1;
  int angle = 0;
  while (body < end && !(angle == 0 && f.is_open(body, TVX_BRACE))) {
    if (f.is_punct(body, '<')) ++angle;
    if (f.is_punct(body, '>') && !f.is_punct(body - 1, '-')) --angle;
    body = f.after(body);
  }
  if (body == end) return false;
  in.toks.assign(toks.begin() + args + 1, toks.begin() + f.partner[args]);
  in.n_arg = in.toks.size();
  in.toks.insert(in.toks.end(), toks.begin() + first, toks.begin() + hash);
  in.toks.insert(in.toks.end(), toks.begin() + f.partner[group] + 1,
                 toks.begin() + f.partner[body] + 1);
  in.text = f.lexed.text;
  return true;
}

bool expands(const Input& in) {
  tvx_output out{};
  int status = tvx_expand(in.toks.data(), in.n_arg, in.toks.size() - in.n_arg,
                          in.text.data(), in.text.size(), &out);
  bool copied = false;
  for (size_t k = 0; status == TVX_OK && k < out.count; ++k)
    copied |= out.tokens[k].kind == TVX_COPY;
  tvx_release(&out);
  return copied;
}

bool load_uses(const char* path, std::vector<Input>& uses) {
  std::string src;
  if (!read_file(path, src)) {
    std::cerr << path << ": cannot read\n";
    return false;
  }
  File f;
  std::string err = tvx::text::lex(src, f.lexed);
  if (!err.empty()) {
    std::cerr << path << ": cannot lex: " << err << "\n";
    return false;
  }
  uint32_t n = uint32_t(f.lexed.toks.size());
  f.partner.resize(n);
  std::vector<uint32_t> open;
  for (uint32_t i = 0; i < n; ++i) {
    if (f.kind(i) == TVX_OPEN) open.push_back(i);
    if (f.kind(i) != TVX_CLOSE) continue;
    f.partner[i] = open.back();
    f.partner[open.back()] = i;
    open.pop_back();
  }
  for (uint32_t i = 0; i + 3 < n; ++i) {
    if (!f.is_punct(i, '#') || !f.is_open(i + 1, TVX_BRACKET)) continue;
    Input in;
    if (!use_at(f, i, n, in)) continue;
    if (!expands(in)) {
      std::cerr << path << ": a use at byte " << f.lexed.toks[i].text_off
                << " does not expand\n";
      return false;
    }
    uses.push_back(std::move(in));
  }
  return true;
}

int bench_uses(int repeat, int argc, char** argv, int i) {
  std::vector<Input> uses;
  for (; i < argc; ++i)
    if (!load_uses(argv[i], uses)) return 1;
  if (uses.empty()) {
    std::cerr << "no `#[corresponds(...)]` function found\n";
    return 1;
  }
  size_t tokens = 0;
  for (const Input& in : uses) tokens += in.toks.size() - in.n_arg;
  // On a thread of its own, as the compiler runs macros: the main thread's
  // stack bounds are costly to learn.
  std::vector<long long> rounds;
  bool failed = false;
  std::thread([&] {
    for (int r = 0; r < repeat && !failed; ++r) {
      long long total = 0;
      for (const Input& in : uses) {
        long long ns = expand_once(in);
        failed |= ns < 0;
        total += ns;
      }
      rounds.push_back(total);
    }
  }).join();
  if (failed) {
    std::cerr << "an expansion failed\n";
    return 1;
  }
  std::cout << uses.size() << " uses, " << tokens << " tokens";
  if (!rounds.empty()) {
    std::sort(rounds.begin(), rounds.end());
    long long n = static_cast<long long>(uses.size());
    std::cout << ", ns per expansion: median " << rounds[rounds.size() / 2] / n
              << ", fastest " << rounds[0] / n;
  }
  std::cout << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = 21;
  int i = 1;
  bool uses = i < argc && std::string(argv[i]) == "--uses";
  if (uses) ++i;
  if (i + 1 < argc && std::string(argv[i]) == "--repeat") {
    repeat = std::max(uses ? 0 : 1, std::atoi(argv[i + 1]));
    i += 2;
  }
  if (uses) {
    if (i == argc) {
      std::cerr << "usage: tavrix-bench-core --uses [--repeat R] FILE...\n";
      return 2;
    }
    return bench_uses(repeat, argc, argv, i);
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
