#include "grammar.h"

namespace tvx {

namespace {

constexpr size_t kBad = std::string_view::npos;

bool is_dec(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) {
  return is_dec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hex_value(char c) {
  if (is_dec(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}
char at(std::string_view t, size_t i) { return i < t.size() ? t[i] : '\0'; }

// The length of the UTF-8 sequence at t[i], storing its scalar value in
// *cp; 0 when it is malformed, overlong, a surrogate or beyond U+10FFFF.
size_t utf8_at(std::string_view t, size_t i, uint32_t* cp) {
  unsigned char b = static_cast<unsigned char>(t[i]);
  size_t len;
  uint32_t v;
  if (b < 0x80) {
    *cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    len = 2, v = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, v = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, v = b & 0x07;
  } else {
    return 0;
  }
  if (i + len > t.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(t[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    v = (v << 6) | (c & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return len;
}

bool is_ident_start(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool is_ident_char(char c) { return is_ident_start(c) || is_dec(c); }

// What follows a literal's body: nothing, or an identifier other than `_`.
bool valid_suffix(std::string_view s) {
  if (s.empty()) return true;
  if (s == "_" || !is_ident_start(s[0])) return false;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp;
    size_t n = utf8_at(s, i, &cp);
    if (n == 0 || (n == 1 && !is_ident_char(s[i]))) return false;
    i += n;
  }
  return true;
}

// A printable ASCII character other than a backslash: one unit of any body.
bool is_plain(char c) { return c >= ' ' && c <= '~' && c != '\\'; }

// The kinds of quoted literal, by what their bodies may hold.
enum class Body { Str, ByteStr, CStr, Char, Byte };

bool ascii_only(Body b) { return b == Body::ByteStr || b == Body::Byte; }
bool is_string(Body b) { return b == Body::Str || b == Body::ByteStr || b == Body::CStr; }

// `\u{...}` after its `u`, at t[i] == '{': up to six hex digits with `_`
// after the first, naming a scalar value. Returns the end or kBad.
size_t unicode_escape(std::string_view t, size_t i, uint32_t* value) {
  if (at(t, i) != '{' || !is_hex(at(t, i + 1))) return kBad;
  uint32_t v = 0;
  int digits = 0;
  for (++i; at(t, i) != '}'; ++i) {
    char c = at(t, i);
    if (c == '_') continue;
    if (!is_hex(c) || ++digits > 6) return kBad;
    v = v * 16 + uint32_t(hex_value(c));
  }
  if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return kBad;
  *value = v;
  return i + 1;
}

// One escape whose backslash is at t[i]; returns its end or kBad.
size_t escape(std::string_view t, size_t i, Body body, uint32_t* value) {
  char c = at(t, i + 1);
  switch (c) {
    case 'n': *value = '\n'; return i + 2;
    case 'r': *value = '\r'; return i + 2;
    case 't': *value = '\t'; return i + 2;
    case '\\': *value = '\\'; return i + 2;
    case '0': *value = 0; return i + 2;
    case '\'': *value = '\''; return i + 2;
    case '"': *value = '"'; return i + 2;
    case 'x': {
      char hi = at(t, i + 2), lo = at(t, i + 3);
      if (!is_hex(hi) || !is_hex(lo)) return kBad;
      *value = uint32_t(hex_value(hi) * 16 + hex_value(lo));
      bool bytes = ascii_only(body) || body == Body::CStr;
      if (!bytes && *value > 0x7F) return kBad;
      return i + 4;
    }
    case 'u':
      if (ascii_only(body)) return kBad;
      return unicode_escape(t, i + 2, value);
    default:
      return kBad;
  }
}

// One unit of a quoted body at t[i] (a character or an escape, not the
// closing quote); returns its end or kBad.
size_t body_unit(std::string_view t, size_t i, Body body) {
  char c = t[i];
  uint32_t v;
  if (c == '\\') {
    size_t e = escape(t, i, body, &v);
    if (e == kBad || (body == Body::CStr && v == 0)) return kBad;
    return e;
  }
  if (c == '\r' && at(t, i + 1) != '\n') return kBad;  // a bare CR
  if (!is_string(body) && (c == '\n' || c == '\r' || c == '\t')) return kBad;
  if (body == Body::CStr && c == '\0') return kBad;
  size_t n = utf8_at(t, i, &v);
  if (n == 0 || (ascii_only(body) && v >= 0x80)) return kBad;
  return i + n;
}

// A string body after its opening quote at t[i - 1]; returns the end of
// the closing quote or kBad.
size_t string_end(std::string_view t, size_t i, Body body) {
  while (i < t.size()) {
    char c = t[i];
    if (c == '"') return i + 1;
    if (is_plain(c)) {
      ++i;
      continue;
    }
    if (c == '\\' && at(t, i + 1) == '\n') {
      // A line continuation skips the line break and the indentation.
      i += 2;
      while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
        ++i;
      continue;
    }
    i = body_unit(t, i, body);
    if (i == kBad) return kBad;
  }
  return kBad;
}

// A character or byte body after its opening quote at t[i - 1].
size_t char_end(std::string_view t, size_t i, Body body) {
  if (i >= t.size() || t[i] == '\'') return kBad;
  i = body_unit(t, i, body);
  if (i == kBad || at(t, i) != '\'') return kBad;
  return i + 1;
}

// True when `hashes` `#`s follow at t[i].
bool closes_raw(std::string_view t, size_t i, size_t hashes) {
  if (t.size() - i < hashes) return false;
  for (size_t k = 0; k < hashes; ++k)
    if (t[i + k] != '#') return false;
  return true;
}

// A raw body whose `#`s (or opening quote) start at t[i].
size_t raw_end(std::string_view t, size_t i, Body body) {
  size_t hashes = 0;
  while (at(t, i) == '#') ++i, ++hashes;
  if (hashes > 255 || at(t, i) != '"') return kBad;
  for (++i; i < t.size();) {
    char c = t[i];
    if (c == '"' && closes_raw(t, i + 1, hashes)) return i + 1 + hashes;
    if (is_plain(c)) {
      ++i;
      continue;
    }
    if (c == '\r' && at(t, i + 1) != '\n') return kBad;
    if (body == Body::CStr && c == '\0') return kBad;
    uint32_t v;
    size_t n = utf8_at(t, i, &v);
    if (n == 0 || (ascii_only(body) && v >= 0x80)) return kBad;
    i += n;
  }
  return kBad;
}

// Decimal (or hex) digits and `_` from t[i]; *any is set when a digit
// was seen.
size_t digits_end(std::string_view t, size_t i, bool hex, bool* any) {
  *any = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == '_') continue;
    if (hex ? !is_hex(c) : !is_dec(c)) break;
    *any = true;
  }
  return i;
}

// `e`, an optional sign and at least one digit, from t[i].
size_t exponent_end(std::string_view t, size_t i) {
  ++i;
  if (at(t, i) == '+' || at(t, i) == '-') ++i;
  bool any;
  i = digits_end(t, i, false, &any);
  return any ? i : kBad;
}

// An integer or float whose first digit is t[i]; sets *kind.
size_t number_end(std::string_view t, size_t i, LitKind* kind) {
  *kind = LitKind::Int;
  bool any;
  char p = at(t, i + 1);
  if (t[i] == '0' && (p == 'x' || p == 'o' || p == 'b')) {
    int base = p == 'x' ? 16 : p == 'o' ? 8 : 2;
    // Binary and octal digits are read as decimal ones, so that `0b2`
    // is refused rather than read as `0b` with a suffix.
    size_t from = i + 2;
    i = digits_end(t, from, base == 16, &any);
    if (!any) return kBad;
    for (size_t k = from; k < i; ++k)
      if (t[k] != '_' && hex_value(t[k]) >= base) return kBad;
    char c = at(t, i);
    // Floats exist only in decimal.
    if (c == '.' && at(t, i + 1) != '.' && !is_ident_start(at(t, i + 1))) return kBad;
    if (base != 16 && (c == 'e' || c == 'E')) return kBad;
    return i;
  }
  i = digits_end(t, i, false, &any);
  char c = at(t, i);
  if (c == '.' && at(t, i + 1) != '.' && !is_ident_start(at(t, i + 1))) {
    *kind = LitKind::Float;
    ++i;
    if (!is_dec(at(t, i))) return i;
    i = digits_end(t, i, false, &any);
    c = at(t, i);
  }
  if (c == 'e' || c == 'E') {
    *kind = LitKind::Float;
    return exponent_end(t, i);
  }
  return i;
}

}  // namespace

LitKind classify_lit(std::string_view t) {
  if (t == "true" || t == "false") return LitKind::Bool;
  if (t == "(/*ERROR*/)") return LitKind::Opaque;
  LitKind kind = LitKind::Invalid;
  size_t end = kBad;
  char c0 = at(t, 0), c1 = at(t, 1);
  if (c0 == '"') {
    kind = LitKind::Str, end = string_end(t, 1, Body::Str);
  } else if (c0 == '\'') {
    kind = LitKind::Char, end = char_end(t, 1, Body::Char);
  } else if (c0 == 'r') {
    kind = LitKind::Str, end = raw_end(t, 1, Body::Str);
  } else if (c0 == 'b' && c1 == '"') {
    kind = LitKind::ByteStr, end = string_end(t, 2, Body::ByteStr);
  } else if (c0 == 'b' && c1 == '\'') {
    kind = LitKind::Byte, end = char_end(t, 2, Body::Byte);
  } else if (c0 == 'b' && c1 == 'r') {
    kind = LitKind::ByteStr, end = raw_end(t, 2, Body::ByteStr);
  } else if (c0 == 'c' && c1 == '"') {
    kind = LitKind::CStr, end = string_end(t, 2, Body::CStr);
  } else if (c0 == 'c' && c1 == 'r') {
    kind = LitKind::CStr, end = raw_end(t, 2, Body::CStr);
  } else if (is_dec(c0)) {
    end = number_end(t, 0, &kind);
  } else if (c0 == '-' && is_dec(c1)) {
    // A negative number, as a macro can make one literal of it.
    end = number_end(t, 1, &kind);
  }
  if (end == kBad || !valid_suffix(t.substr(end))) return LitKind::Invalid;
  return kind;
}

void read_lit(Stream& s) {
  if (s.cur().is_kw("true") || s.cur().is_kw("false")) {
    s.parse_any_ident();
    return;
  }
  uint32_t p = s.parse_literal();
  std::string_view text = s.tok(p).text;
  if (classify_lit(text) == LitKind::Invalid)
    s.fail_quoting(p, "unrecognized literal: ");
}

namespace {
bool is_dec_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

const char* tuple_index_fault(std::string_view t) {
  unsigned base = 10;
  size_t i = 0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'o' || t[1] == 'b')) {
    base = t[1] == 'x' ? 16 : t[1] == 'o' ? 8 : 2;
    i = 2;
  }
  uint64_t value = 0;
  bool any = false, big = false;
  for (; i < t.size(); ++i) {
    char ch = t[i];
    unsigned d;
    if (ch == '_') continue;
    if (is_dec_digit(ch)) {
      d = unsigned(ch - '0');
    } else if (base == 16 && ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
      d = unsigned((ch | 0x20) - 'a' + 10);
    } else {
      break;
    }
    if (d >= base) return "expected integer literal";
    any = true;
    value = value * base + d;
    if (value > UINT32_MAX) {
      big = true;
      value = UINT32_MAX;
    }
  }
  if (!any) return "expected integer literal";
  std::string_view suffix = t.substr(i);
  if (!suffix.empty()) {
    bool float_like = suffix == "f32" || suffix == "f64" || suffix[0] == '.' ||
                      ((suffix[0] == 'e' || suffix[0] == 'E') && base == 10 &&
                       suffix.size() > 1 &&
                       (is_dec_digit(suffix[1]) || suffix[1] == '+' || suffix[1] == '-'));
    return float_like ? "expected integer literal" : "expected unsuffixed integer";
  }
  return big ? "number too large to fit in target type" : nullptr;
}

}  // namespace tvx
