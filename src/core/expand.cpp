#include "expand.h"

#include "grammar.h"
#include "output.h"

namespace tvx {

namespace {

struct Function {
  uint32_t docs_at;  // the first token after the outer attributes
  uint32_t name;
};

uint32_t read_argument(const Context& cx, uint32_t n_arg) {
  Leftover left;
  Stream s(&cx, 0, n_arg, true, &left);
  uint32_t id = s.parse_ident();
  s.finish_top();
  return id;
}

Function read_function(const Context& cx, uint32_t begin, uint32_t end) {
  Leftover left;
  Stream s(&cx, begin, end, true, &left);
  read_outer_attrs(s);
  Function f{s.cur().next(), 0};
  read_visibility(s);
  f.name = read_fn_signature(s);
  read_block(s);
  s.finish_top();
  return f;
}

std::string_view unraw(std::string_view id) {
  return id.substr(0, 2) == "r#" ? id.substr(2) : id;
}

void emit_docs(std::string_view name, bool alias, Emitter& em) {
  const Span site = Span::call_site();
  em.punct('#', false, site);
  em.open(Delim::Bracket, site);
  em.ident("doc", site);
  em.punct('=', false, site);
  em.parsed("\"\"");
  em.close(Delim::Bracket);

  em.punct('#', false, site);
  em.open(Delim::Bracket, site);
  em.ident("doc", site);
  em.punct('=', false, site);
  em.string(doc_line(name), site);
  em.close(Delim::Bracket);

  if (!alias) return;
  em.punct('#', false, site);
  em.open(Delim::Bracket, site);
  em.ident("doc", site);
  em.open(Delim::Paren, site);
  em.ident("alias", site);
  em.punct('=', false, site);
  em.string(name, site);
  em.close(Delim::Paren);
  em.close(Delim::Bracket);
}

// Copies the item's token trees, with the documentation inserted before
// token `at`; only the groups that enclose `at` are rebuilt.
void emit_item(const Context& cx, uint32_t begin, uint32_t end, uint32_t at,
               std::string_view name, bool alias, Emitter& em) {
  uint32_t i = begin;
  while (i < end) {
    if (i == at) emit_docs(name, alias, em);
    const Token& t = cx.toks[i];
    if (t.kind == Kind::Open && at > i && at < t.partner) {
      em.open(t.delim, Span::whole(i));
      ++i;
    } else if (t.kind == Kind::Close) {
      em.close(t.delim);
      ++i;
    } else {
      em.copy(i);
      i = t.kind == Kind::Open ? t.partner + 1 : i + 1;
    }
  }
  if (at == end) emit_docs(name, alias, em);
}

}  // namespace

std::string doc_line(std::string_view name) {
  std::string_view base = kManualBase;
  std::string line;
  line.reserve(64 + base.size() + 2 * name.size());
  line.append("This corresponds to [`");
  line.append(name);
  line.append("`](");
  line.append(base);
  line.append("/docs/manmaster/man3/");
  line.append(name);
  line.append(".html).");
  return line;
}

void expand(const Context& cx, uint32_t n_arg, uint32_t n_tokens, Output& out) {
  // Room for a usual item's trees and documentation, grown at most once.
  out.toks.reserve(128);
  out.text.reserve(512);
  Emitter em(out);
  uint32_t id;
  Function f;
  try {
    id = read_argument(cx, n_arg);
    f = read_function(cx, n_arg, n_tokens);
  } catch (const ParseError& e) {
    render_error(e, em);
    return;
  }
  std::string_view name = cx.toks[id].text;
  // An alias equal to the item's own name is rejected by the compiler.
  bool alias = name != unraw(cx.toks[f.name].text);
  emit_item(cx, n_arg, n_tokens, f.docs_at, name, alias, em);
}

}  // namespace tvx
