// Runs the core over real Rust sources. Every function with a body found in
// the given files is expanded with `#[corresponds(NAME)]`; an accepted one
// must come back as its own token trees, by reference, with the three
// documentation attributes after its outer attributes.
//
//   tavrix-corpus [--name NAME] [--rejects FILE] [--sites FILE] [--list]
//                 [LABEL=]PATH...
//   tavrix-corpus --print FILE
//
// A PATH is a .rs file or a directory searched recursively; its functions
// are counted under LABEL (default: the PATH's last component). --rejects
// writes one JSON object per rejected function, with its source text and
// the kind of block it stands in, for checking against rustc. --sites
// writes the file and byte offset (in the text as the compiler reads it,
// see normalize) of every accepted function's first token. --list prints
// every function found. --print prints a file's token trees on one line,
// doc comments as attributes, for comparing two texts token by token.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "abi.h"
#include "expand.h"
#include "expand_text.h"
#include "text_lexer.h"

namespace fs = std::filesystem;
using tvx::text::Lexed;
using tvx::text::Outcome;

namespace {

constexpr const char* kDefaultName = "tavrix_corpus_probe";

// ---------------------------------------------------------------------------
// Source files

// The source as the compiler lexes it: without a byte-order mark, with
// CRLF line ends made LF, and with a shebang line (`#!` not followed by
// `[`) blanked. Line numbers stay as in the file.
void normalize(std::string& src) {
  if (src.compare(0, 3, "\xEF\xBB\xBF") == 0) src.erase(0, 3);
  size_t w = 0;
  for (size_t r = 0; r < src.size(); ++r)
    if (!(src[r] == '\r' && r + 1 < src.size() && src[r + 1] == '\n')) src[w++] = src[r];
  src.resize(w);
  if (src.compare(0, 2, "#!") != 0) return;
  size_t k = 2;
  while (k < src.size() && (src[k] == ' ' || src[k] == '\t')) ++k;
  if (k < src.size() && src[k] == '[') return;
  std::fill(src.begin(), src.begin() + std::min(src.find('\n'), src.size()), ' ');
}

// Reads and lexes a file; returns what went wrong, or an empty string.
std::string load(const fs::path& path, std::string& src, Lexed& lexed) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read";
  std::stringstream buf;
  buf << in.rdbuf();
  src = buf.str();
  normalize(src);
  return tvx::text::lex(src, lexed);
}

std::vector<fs::path> rust_files(const fs::path& root) {
  std::vector<fs::path> out;
  if (fs::is_regular_file(root)) {
    out.push_back(root);
    return out;
  }
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".rs") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

struct Lines {
  std::vector<uint32_t> starts;
  explicit Lines(std::string_view s) {
    starts.push_back(0);
    for (uint32_t i = 0; i < s.size(); ++i)
      if (s[i] == '\n') starts.push_back(i + 1);
  }
  size_t line_of(uint32_t off) const {
    return size_t(std::upper_bound(starts.begin(), starts.end(), off) - starts.begin());
  }
};

// ---------------------------------------------------------------------------
// Finding functions

enum class Block { Free, Impl, Trait, Extern };

const char* block_name(Block b) {
  switch (b) {
    case Block::Impl: return "impl";
    case Block::Trait: return "trait";
    case Block::Extern: return "extern";
    case Block::Free: break;
  }
  return "free";
}

struct Function {
  uint32_t begin;    // first token: its first outer attribute, or its first word
  uint32_t docs_at;  // first token after the outer attributes
  uint32_t name;
  uint32_t end;      // one past the body's closing brace
  Block block;
};

struct Unsure {
  uint32_t at;  // the `fn` token
  std::string why;
};

// Token trees of one lexed file, with group partners linked.
class Trees {
 public:
  explicit Trees(const Lexed& l) : l_(l), partner_(l.toks.size()) {
    std::vector<uint32_t> open;
    for (uint32_t i = 0; i < l.toks.size(); ++i) {
      if (l.toks[i].kind == TVX_OPEN) open.push_back(i);
      if (l.toks[i].kind == TVX_CLOSE) {
        partner_[i] = open.back();
        partner_[open.back()] = i;
        open.pop_back();
      }
    }
  }

  uint32_t size() const { return uint32_t(l_.toks.size()); }
  std::string_view text(uint32_t i) const {
    const tvx_token& t = l_.toks[i];
    return std::string_view(l_.text.data() + t.text_off, t.text_len);
  }
  uint8_t kind(uint32_t i) const { return l_.toks[i].kind; }
  bool joint(uint32_t i) const { return kind(i) == TVX_PUNCT && l_.toks[i].flag; }
  bool is_open(uint32_t i, uint8_t delim) const {
    return kind(i) == TVX_OPEN && l_.toks[i].flag == delim;
  }
  bool is_word(uint32_t i, std::string_view w) const {
    return kind(i) == TVX_IDENT && text(i) == w;
  }
  bool is_punct(uint32_t i, char c) const {
    return kind(i) == TVX_PUNCT && text(i).size() == 1 && text(i)[0] == c;
  }
  bool is_string(uint32_t i) const {
    if (kind(i) != TVX_LITERAL) return false;
    std::string_view t = text(i);
    return t[0] == '"' || (t[0] == 'r' && t.size() > 1 && (t[1] == '"' || t[1] == '#'));
  }
  // One past the tree that starts at i.
  uint32_t after(uint32_t i) const { return kind(i) == TVX_OPEN ? partner_[i] + 1 : i + 1; }
  // The tree that ends just before i, within a level that starts at `first`.
  uint32_t before(uint32_t i, uint32_t first) const {
    if (i == first) return UINT32_MAX;
    uint32_t p = i - 1;
    return kind(p) == TVX_CLOSE ? partner_[p] : p;
  }
  uint32_t close_of(uint32_t open) const { return partner_[open]; }

 private:
  const Lexed& l_;
  std::vector<uint32_t> partner_;
};

bool is_fn_qualifier(const Trees& t, uint32_t i) {
  for (const char* w : {"const", "async", "unsafe", "safe", "default", "extern"})
    if (t.is_word(i, w)) return true;
  return false;
}

// Finds the functions in every level that holds items or statements: the
// file, and brace groups that are neither attributes nor macro input.
class Finder {
 public:
  Finder(const Trees& t, std::vector<Function>& fns, std::vector<Unsure>& unsure)
      : t_(t), fns_(fns), unsure_(unsure) {}

  void run() { level(0, t_.size(), Block::Free); }

 private:
  // A brace group between `<` or `,` and `>` or `,` is a const generic
  // argument, not the end of a statement.
  bool ends_statement(uint32_t tree, uint32_t first, uint32_t end) const {
    if (t_.is_punct(tree, ';')) return true;
    if (!t_.is_open(tree, TVX_BRACE)) return false;
    uint32_t p = t_.before(tree, first), n = t_.after(tree);
    bool argument = p != UINT32_MAX && (t_.is_punct(p, '<') || t_.is_punct(p, ',')) &&
                    n < end && (t_.is_punct(n, '>') || t_.is_punct(n, ','));
    return !argument;
  }

  bool is_attr_group(uint32_t tree, uint32_t first) const {
    if (!t_.is_open(tree, TVX_BRACKET)) return false;
    uint32_t p = t_.before(tree, first);
    if (p != UINT32_MAX && t_.is_punct(p, '!')) p = t_.before(p, first);
    return p != UINT32_MAX && t_.is_punct(p, '#');
  }

  bool is_inner_attr_group(uint32_t tree, uint32_t first) const {
    uint32_t p = t_.before(tree, first);
    return is_attr_group(tree, first) && t_.is_punct(p, '!');
  }

  // `m!(..)`, `m! {..}`, `macro_rules! m {..}`, `macro m(..) {..}`,
  // `macro m {..}`: token trees that are not items.
  bool is_macro_input(uint32_t tree, uint32_t first) const {
    uint32_t p = t_.before(tree, first);
    if (p == UINT32_MAX) return false;
    if (t_.is_punct(p, '!')) return true;
    if (t_.is_open(p, TVX_PAREN)) p = t_.before(p, first);
    if (p == UINT32_MAX || t_.kind(p) != TVX_IDENT) return false;
    uint32_t q = t_.before(p, first);
    return q != UINT32_MAX && (t_.is_punct(q, '!') || t_.is_word(q, "macro"));
  }

  // What kind of block the brace group at `open` is, from the words of
  // its header.
  Block block_of(uint32_t open, uint32_t first, uint32_t end) const {
    uint32_t start = open;
    for (uint32_t p = t_.before(open, first); p != UINT32_MAX; p = t_.before(p, first)) {
      if (ends_statement(p, first, end) || is_inner_attr_group(p, first)) break;
      start = p;
    }
    bool is_extern = false;
    for (uint32_t i = start; i < open; i = t_.after(i)) {
      if (t_.is_word(i, "impl")) return Block::Impl;
      if (t_.is_word(i, "trait")) return Block::Trait;
      if (t_.is_word(i, "extern")) is_extern = true;
      bool qualifier = t_.is_punct(i, '#') || is_attr_group(i, first) ||
                       t_.is_word(i, "pub") || t_.is_open(i, TVX_PAREN) ||
                       t_.is_word(i, "unsafe") || t_.is_word(i, "auto") ||
                       t_.is_word(i, "default") || t_.is_word(i, "extern") ||
                       (is_extern && t_.is_string(i));
      if (!qualifier) return Block::Free;
    }
    return is_extern ? Block::Extern : Block::Free;
  }

  void level(uint32_t first, uint32_t end, Block block) {
    for (uint32_t i = first; i < end; i = t_.after(i)) {
      if (t_.kind(i) == TVX_OPEN) {
        if (t_.is_open(i, TVX_BRACE) && !is_macro_input(i, first))
          level(i + 1, t_.close_of(i), block_of(i, first, end));
        else if (!is_attr_group(i, first) && !is_macro_input(i, first))
          nested(i + 1, t_.close_of(i));
      } else if (t_.is_word(i, "fn") && i + 1 < end && t_.kind(i + 1) == TVX_IDENT) {
        function(i, first, end, block);
      }
    }
  }

  // Inside parentheses and brackets only the brace groups hold statements
  // (closure bodies, block expressions).
  void nested(uint32_t first, uint32_t end) {
    for (uint32_t i = first; i < end; i = t_.after(i)) {
      if (t_.kind(i) != TVX_OPEN || is_attr_group(i, first) || is_macro_input(i, first))
        continue;
      if (t_.is_open(i, TVX_BRACE))
        level(i + 1, t_.close_of(i), Block::Free);
      else
        nested(i + 1, t_.close_of(i));
    }
  }

  void function(uint32_t fn, uint32_t first, uint32_t end, Block block) {
    // Back over the qualifiers, the visibility and the outer attributes.
    uint32_t start = fn;
    uint32_t p = t_.before(start, first);
    while (p != UINT32_MAX && (is_fn_qualifier(t_, p) || t_.is_string(p))) {
      if (t_.is_string(p) && !(t_.before(p, first) != UINT32_MAX &&
                               t_.is_word(t_.before(p, first), "extern")))
        return unsure(fn, "a literal before `fn`");
      start = p;
      p = t_.before(start, first);
    }
    if (p != UINT32_MAX && t_.is_open(p, TVX_PAREN)) {
      uint32_t q = t_.before(p, first);
      if (q != UINT32_MAX && t_.is_word(q, "pub")) {
        start = q;
        p = t_.before(q, first);
      }
    } else if (p != UINT32_MAX && (t_.is_word(p, "pub") || t_.is_word(p, "crate"))) {
      start = p;
      p = t_.before(p, first);
    }
    uint32_t docs_at = start;
    while (p != UINT32_MAX && is_attr_group(p, first) && !is_inner_attr_group(p, first)) {
      start = t_.before(p, first);
      p = t_.before(start, first);
    }
    if (p != UINT32_MAX && !ends_statement(p, first, end) && !is_inner_attr_group(p, first))
      return unsure(fn, "`" + std::string(t_.text(p)) + "` before the function");

    // Forward to the body: the first brace group outside angle brackets.
    int angle = 0;
    for (uint32_t i = fn + 2; i < end; i = t_.after(i)) {
      if (t_.is_punct(i, '<')) ++angle;
      if (t_.is_punct(i, '>') && !(t_.is_punct(i - 1, '-') && t_.joint(i - 1))) --angle;
      if (angle < 0) return unsure(fn, "unbalanced `>` in the signature");
      if (angle > 0) continue;
      if (t_.is_punct(i, ';')) return;  // no body
      if (t_.is_open(i, TVX_BRACE)) {
        fns_.push_back({start, docs_at, fn + 1, t_.close_of(i) + 1, block});
        return;
      }
    }
    unsure(fn, "no body or `;` after the signature");
  }

  void unsure(uint32_t fn, std::string why) { unsure_.push_back({fn, std::move(why)}); }

  const Trees& t_;
  std::vector<Function>& fns_;
  std::vector<Unsure>& unsure_;
};

// ---------------------------------------------------------------------------
// Checking one function

struct Want {
  uint8_t kind;
  uint8_t flag;
  std::string text;
};

// The documentation tokens the expansion must insert.
std::vector<Want> docs_tokens(std::string_view name, bool alias) {
  std::vector<Want> w = {
      {TVX_PUNCT, 0, "#"}, {TVX_OPEN, TVX_BRACKET, ""}, {TVX_IDENT, 0, "doc"},
      {TVX_PUNCT, 0, "="}, {TVX_PARSED, 0, "\"\""},    {TVX_CLOSE, TVX_BRACKET, ""},
      {TVX_PUNCT, 0, "#"}, {TVX_OPEN, TVX_BRACKET, ""}, {TVX_IDENT, 0, "doc"},
      {TVX_PUNCT, 0, "="}, {TVX_STRING, 0, tvx::doc_line(name)},
      {TVX_CLOSE, TVX_BRACKET, ""}};
  if (!alias) return w;
  std::vector<Want> a = {
      {TVX_PUNCT, 0, "#"},   {TVX_OPEN, TVX_BRACKET, ""},      {TVX_IDENT, 0, "doc"},
      {TVX_OPEN, TVX_PAREN, ""}, {TVX_IDENT, 0, "alias"},       {TVX_PUNCT, 0, "="},
      {TVX_STRING, 0, std::string(name)}, {TVX_CLOSE, TVX_PAREN, ""},
      {TVX_CLOSE, TVX_BRACKET, ""}};
  w.insert(w.end(), a.begin(), a.end());
  return w;
}

// The function's tokens as a lexed text of their own; ranges stay file
// offsets.
Lexed slice(const Lexed& file, uint32_t begin, uint32_t end) {
  Lexed out;
  uint32_t base = file.toks[begin].text_off;
  const tvx_token& last = file.toks[end - 1];
  out.text = file.text.substr(base, last.text_off + last.text_len - base);
  for (uint32_t i = begin; i < end; ++i) {
    tvx_token t = file.toks[i];
    t.text_off -= base;
    out.toks.push_back(t);
  }
  out.own.assign(file.own.begin() + begin, file.own.begin() + end);
  out.whole.assign(file.whole.begin() + begin, file.whole.begin() + end);
  out.close.assign(file.close.begin() + begin, file.close.begin() + end);
  return out;
}

enum class Verdict { Accepted, Changed, Failed };

struct Checked {
  Verdict verdict;
  size_t mismatch;  // Changed: the first output token not as expected
  size_t count;     // the number of output tokens
};

// Whether the output is the item's top-level trees, each copied, with
// `docs` inserted before item token `docs_at`; k ends at the first output
// token that is not as expected.
bool is_documented_copy(const tvx_output& o, const Lexed& item, uint32_t n_arg,
                        uint32_t docs_at, const std::vector<Want>& docs, size_t& k) {
  k = 0;
  auto copies = [&](uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to;) {
      if (k >= o.count || o.tokens[k].kind != TVX_COPY || o.tokens[k].span != n_arg + i)
        return false;
      ++k;
      if (item.toks[i].kind != TVX_OPEN) {
        ++i;
        continue;
      }
      for (int depth = 0;; ++i) {
        depth += item.toks[i].kind == TVX_OPEN ? 1 : item.toks[i].kind == TVX_CLOSE ? -1 : 0;
        if (depth == 0) break;
      }
      ++i;
    }
    return true;
  };
  if (!copies(0, docs_at)) return false;
  for (const Want& w : docs) {
    if (k >= o.count) return false;
    const tvx_token& t = o.tokens[k];
    std::string_view text(o.text + t.text_off, t.text_len);
    if (t.kind != w.kind || t.flag != w.flag || text != w.text) return false;
    if (t.kind != TVX_PARSED && t.kind != TVX_CLOSE && t.span != TVX_CALL_SITE) return false;
    ++k;
  }
  return copies(docs_at, uint32_t(item.toks.size())) && k == o.count;
}

Checked check(const Lexed& arg, const Lexed& item, uint32_t docs_at,
              const std::vector<Want>& docs) {
  tvx_output o;
  int status = tvx::text::run_core(arg, item, o);
  Checked c{Verdict::Failed, 0, o.count};
  if (status == TVX_OK)
    c.verdict = is_documented_copy(o, item, uint32_t(arg.toks.size()), docs_at, docs, c.mismatch)
                    ? Verdict::Accepted
                    : Verdict::Changed;
  tvx_release(&o);
  return c;
}

// ---------------------------------------------------------------------------
// Reporting

struct Totals {
  size_t files = 0, unlexable = 0, functions = 0, accepted = 0, rejected = 0,
         wrong = 0, failed = 0, unsure = 0;
  void add(const Totals& o) {
    files += o.files;
    unlexable += o.unlexable;
    functions += o.functions;
    accepted += o.accepted;
    rejected += o.rejected;
    wrong += o.wrong;
    failed += o.failed;
    unsure += o.unsure;
  }
};

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// One line of source text for a report.
std::string excerpt(std::string_view s, size_t max = 80) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
    if (out.size() >= max) return out + "...";
  }
  return out;
}

// "B..E" into its two offsets.
bool read_range(const std::string& r, uint32_t& b, uint32_t& e) {
  return std::sscanf(r.c_str(), "%u..%u", &b, &e) == 2;
}

class Runner {
 public:
  Runner(std::string name, std::ofstream* rejects, std::ofstream* sites, bool list)
      : name_(std::move(name)), rejects_(rejects), sites_(sites), list_(list) {
    std::string err = tvx::text::lex(name_, arg_);
    if (!err.empty()) throw std::runtime_error("bad NAME: " + err);
    docs_ = docs_tokens(name_, true);
    docs_no_alias_ = docs_tokens(name_, false);
  }

  Totals crate(const std::string& label, const fs::path& root) {
    Totals t;
    for (const fs::path& p : rust_files(root)) file(label, p, t);
    return t;
  }

 private:
  void file(const std::string& label, const fs::path& path, Totals& t) {
    ++t.files;
    std::string src;
    Lexed lexed;
    std::string err = load(path, src, lexed);
    if (!err.empty()) {
      ++t.unlexable;
      std::cout << "UNLEXABLE " << label << " " << path.string() << ": " << err << "\n";
      return;
    }
    Lines lines(src);
    Trees trees(lexed);
    std::vector<Function> fns;
    std::vector<Unsure> unsure;
    Finder(trees, fns, unsure).run();
    for (const Unsure& u : unsure) {
      ++t.unsure;
      std::cout << "UNSURE " << label << " " << path.string() << ":"
                << lines.line_of(lexed.own[u.at].begin) << ": " << u.why << "\n";
    }
    for (const Function& f : fns) {
      ++t.functions;
      if (list_)
        std::cout << "FN " << label << " " << path.string() << ":"
                  << lines.line_of(lexed.own[f.docs_at].begin) << ": " << trees.text(f.name)
                  << " (" << block_name(f.block) << ")\n";
      Lexed item = slice(lexed, f.begin, f.end);
      std::string_view fname = trees.text(f.name);
      if (fname.substr(0, 2) == "r#") fname.remove_prefix(2);
      const auto& docs = fname == name_ ? docs_no_alias_ : docs_;
      Checked c = check(arg_, item, f.docs_at - f.begin, docs);
      if (c.verdict == Verdict::Accepted) {
        ++t.accepted;
        if (sites_) *sites_ << path.string() << '\t' << item.own.front().begin << '\n';
        continue;
      }
      report(label, path, src, lines, trees, f, item, c, t);
    }
  }

  void report(const std::string& label, const fs::path& path, const std::string& src,
              const Lines& lines, const Trees& trees, const Function& f, const Lexed& item,
              const Checked& c, Totals& t) {
    Outcome o = tvx::text::expand_lexed(arg_, item);
    uint32_t fn_begin = item.own.front().begin, fn_end = item.own.back().end;
    size_t line = lines.line_of(item.own[f.docs_at - f.begin].begin);
    std::string kind, at;
    uint32_t b = 0, e = 0, e2 = 0;
    if (c.verdict == Verdict::Failed) {
      ++t.failed;
      kind = "FAILED";
    } else if (o.status == Outcome::Rejected) {
      ++t.rejected;
      kind = "REJECTED";
      if (read_range(o.start, b, e) && read_range(o.end, e, e2)) {
        line = lines.line_of(b);
        at = excerpt(std::string_view(src).substr(b, std::max(e2, b) - b));
      } else {
        at = o.start + " / " + o.end;
      }
    } else {
      ++t.wrong;
      kind = "WRONG-OUTPUT";
      o.message = "output token " + std::to_string(c.mismatch) + " of " +
                  std::to_string(c.count) + " is not the function's own or the documentation's";
      at = excerpt(o.output, 200);
    }
    std::string file_line = path.string() + ":" + std::to_string(line);
    std::cout << kind << " " << label << " " << file_line << ": fn " << trees.text(f.name)
              << ": " << o.message << " | at: " << at << "\n";
    if (!rejects_) return;
    *rejects_ << "{\"crate\": " << json_string(label) << ", \"kind\": " << json_string(kind)
              << ", \"where\": " << json_string(file_line)
              << ", \"fn\": " << json_string(trees.text(f.name))
              << ", \"block\": " << json_string(block_name(f.block))
              << ", \"message\": " << json_string(o.message)
              << ", \"at\": " << json_string(at) << ", \"source\": "
              << json_string(std::string_view(src).substr(fn_begin, fn_end - fn_begin))
              << "}\n";
  }

  std::string name_;
  std::ofstream* rejects_;
  std::ofstream* sites_;
  bool list_;
  Lexed arg_;
  std::vector<Want> docs_, docs_no_alias_;
};

void print_totals(const std::string& label, const Totals& t) {
  std::printf("%-34s %6zu %5zu %8zu %8zu %8zu %6zu %6zu %6zu\n", label.c_str(), t.files,
              t.unlexable, t.functions, t.accepted, t.rejected, t.wrong, t.failed, t.unsure);
}

}  // namespace

int print_tokens(const char* path) {
  std::string src;
  Lexed lexed;
  std::string err = load(path, src, lexed);
  if (!err.empty()) {
    std::cerr << path << ": " << err << "\n";
    return 2;
  }
  std::cout << tvx::text::print(lexed) << "\n";
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--print") return print_tokens(argv[2]);
  std::string name = kDefaultName;
  std::ofstream rejects, sites;
  bool list = false;
  std::vector<std::pair<std::string, fs::path>> crates;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--list") {
      list = true;
      continue;
    }
    if ((a == "--name" || a == "--rejects" || a == "--sites") && i + 1 < argc) {
      if (a == "--name") name = argv[++i];
      else (a == "--rejects" ? rejects : sites).open(argv[++i]);
      continue;
    }
    size_t eq = a.find('=');
    fs::path p = eq == std::string::npos ? fs::path(a) : fs::path(a.substr(eq + 1));
    std::string label = eq == std::string::npos ? p.filename().string() : a.substr(0, eq);
    if (label.empty()) label = p.parent_path().filename().string();
    if (!fs::exists(p)) {
      std::cerr << "no such file or directory: " << p << "\n";
      return 2;
    }
    crates.emplace_back(label, p);
  }
  if (crates.empty()) {
    std::cerr << "usage: tavrix-corpus [--name NAME] [--rejects FILE] [--sites FILE] [--list] "
                 "[LABEL=]PATH...\n";
    return 2;
  }
  Runner runner(name, rejects.is_open() ? &rejects : nullptr,
                sites.is_open() ? &sites : nullptr, list);
  std::vector<std::pair<std::string, Totals>> totals;
  Totals all;
  for (const auto& [label, path] : crates) {
    Totals t = runner.crate(label, path);
    all.add(t);
    totals.emplace_back(label, t);
  }
  std::printf("\n%-34s %6s %5s %8s %8s %8s %6s %6s %6s\n", "crate", "files", "unlex",
              "fns", "accepted", "rejected", "wrong", "failed", "unsure");
  for (const auto& [label, t] : totals) print_totals(label, t);
  print_totals("total", all);
  bool clean = all.unlexable == 0 && all.rejected == 0 && all.wrong == 0 &&
               all.failed == 0 && all.unsure == 0;
  return clean ? 0 : 1;
}
