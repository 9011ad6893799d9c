#include "words.h"

#include <initializer_list>

namespace tvx {

namespace {

bool any_of(std::string_view w, std::initializer_list<std::string_view> words) {
  for (std::string_view k : words)
    if (w == k) return true;
  return false;
}

}  // namespace

// Dispatches on the first character: identifiers are checked once per
// token, so this is on the hot path.
bool is_reserved(std::string_view w) {
  if (w.empty() || w.size() > 8) return false;
  switch (w[0]) {
    case 'S': return w == "Self";
    case '_': return w.size() == 1;
    case 'a': return any_of(w, {"abstract", "as", "async", "await"});
    case 'b': return any_of(w, {"become", "box", "break"});
    case 'c': return any_of(w, {"const", "continue", "crate"});
    case 'd': return any_of(w, {"do", "dyn"});
    case 'e': return any_of(w, {"else", "enum", "extern"});
    case 'f': return any_of(w, {"false", "final", "fn", "for"});
    case 'i': return any_of(w, {"if", "impl", "in"});
    case 'l': return any_of(w, {"let", "loop"});
    case 'm': return any_of(w, {"macro", "match", "mod", "move", "mut"});
    case 'o': return w == "override";
    case 'p': return any_of(w, {"priv", "pub"});
    case 'r': return any_of(w, {"ref", "return"});
    case 's': return any_of(w, {"self", "static", "struct", "super"});
    case 't': return any_of(w, {"trait", "true", "try", "type", "typeof"});
    case 'u': return any_of(w, {"unsafe", "unsized", "use"});
    case 'v': return w == "virtual";
    case 'w': return any_of(w, {"where", "while"});
    case 'y': return w == "yield";
    default: return false;
  }
}

}  // namespace tvx
