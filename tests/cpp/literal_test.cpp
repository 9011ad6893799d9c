// Classifying literal tokens by their text, escapes decoded, and the error
// for a literal that does not decode.
#include "grammar.h"
#include "harness.h"

namespace tvx::test {
namespace {

struct Case {
  const char* text;
  LitKind kind;
};

const char* name(LitKind k) {
  switch (k) {
    case LitKind::Str: return "Str";
    case LitKind::ByteStr: return "ByteStr";
    case LitKind::CStr: return "CStr";
    case LitKind::Char: return "Char";
    case LitKind::Byte: return "Byte";
    case LitKind::Int: return "Int";
    case LitKind::Float: return "Float";
    case LitKind::Bool: return "Bool";
    case LitKind::Opaque: return "Opaque";
    case LitKind::Invalid: return "Invalid";
  }
  return "?";
}

template <size_t N>
void check(const Case (&cases)[N]) {
  for (const Case& c : cases)
    EXPECT_STREQ(name(classify_lit(c.text)), name(c.kind)) << "for " << c.text;
}

TEST(Literal, Strings) {
  const Case cases[] = {
      {R"("")", LitKind::Str},
      {R"("abc")", LitKind::Str},
      {R"("a\nb\r\t\\\0\'\"")", LitKind::Str},
      {R"("\x41\x7F")", LitKind::Str},
      {R"("\u{1F600}\u{0}\u{10FFFF}\u{1_F6_00}")", LitKind::Str},
      {"\"line\\\n    continued\"", LitKind::Str},
      {"\"tab\tand\nnewline\"", LitKind::Str},
      {"\"größe 😀\"", LitKind::Str},
      {R"("x"suffix)", LitKind::Str},
      {R"("x"_s)", LitKind::Str},
      {R"(r"a\q")", LitKind::Str},
      {R"(r#"a "quoted" b"#)", LitKind::Str},
      {R"(r##"a"# b"##)", LitKind::Str},
      {R"(r"")", LitKind::Str},
      {R"(r"x"s)", LitKind::Str},
      // Faults the lexer would catch, and escapes that do not decode.
      {R"("\q")", LitKind::Invalid},
      {R"("\x80")", LitKind::Invalid},
      {R"("\x4")", LitKind::Invalid},
      {R"("\xG1")", LitKind::Invalid},
      {R"("\u{D800}")", LitKind::Invalid},
      {R"("\u{DFFF}")", LitKind::Invalid},
      {R"("\u{110000}")", LitKind::Invalid},
      {R"("\u{1234567}")", LitKind::Invalid},
      {R"("\u{}")", LitKind::Invalid},
      {R"("\u{_1}")", LitKind::Invalid},
      {R"("\u{41")", LitKind::Invalid},
      {R"("\u41")", LitKind::Invalid},
      {"\"bare\rCR\"", LitKind::Invalid},
      {"\"\xFF\"", LitKind::Invalid},
      {"\"\xC0\x80\"", LitKind::Invalid},
      {"\"\xED\xA0\x80\"", LitKind::Invalid},
      {R"("abc)", LitKind::Invalid},
      {R"("a"b"c")", LitKind::Invalid},
      {R"("a"_)", LitKind::Invalid},
      {R"("a"1)", LitKind::Invalid},
      {R"(r"abc)", LitKind::Invalid},
      {R"(r#"a"##)", LitKind::Invalid},
      {R"(r#"a")", LitKind::Invalid},
      {R"(r#a"#)", LitKind::Invalid},
      {"r\"\r\"", LitKind::Invalid},
  };
  check(cases);
}

TEST(Literal, ByteAndCStrings) {
  const Case cases[] = {
      {R"(b"")", LitKind::ByteStr},
      {R"(b"abc\x00\xFF\n\0\'\"")", LitKind::ByteStr},
      {"b\"a\\\n  b\"", LitKind::ByteStr},
      {R"(br"a\q")", LitKind::ByteStr},
      {R"(br#"a"b"#)", LitKind::ByteStr},
      {R"(b"x"sfx)", LitKind::ByteStr},
      {R"(c"")", LitKind::CStr},
      {R"(c"abc\xFF\x01\u{1F600}\n")", LitKind::CStr},
      {R"(c"größe")", LitKind::CStr},
      {R"(cr"a\0")", LitKind::CStr},
      {R"(cr#"a"b"#)", LitKind::CStr},
      {R"(b"\u{41}")", LitKind::Invalid},
      {"b\"größe\"", LitKind::Invalid},
      {"br\"é\"", LitKind::Invalid},
      {R"(b"\q")", LitKind::Invalid},
      {R"(b"\x4")", LitKind::Invalid},
      {R"(c"\0")", LitKind::Invalid},
      {R"(c"\x00")", LitKind::Invalid},
      {R"(c"\u{0}")", LitKind::Invalid},
      {R"(c"\u{D800}")", LitKind::Invalid},
      {R"(cr"a\q")", LitKind::CStr},
      {R"(b"abc)", LitKind::Invalid},
      {R"(br"abc)", LitKind::Invalid},
  };
  check(cases);
  // A NUL character in the text itself.
  EXPECT_EQ(classify_lit(std::string_view("c\"a\0b\"", 6)), LitKind::Invalid);
  EXPECT_EQ(classify_lit(std::string_view("cr\"a\0b\"", 7)), LitKind::Invalid);
  EXPECT_EQ(classify_lit(std::string_view("\"a\0b\"", 5)), LitKind::Str);
}

TEST(Literal, CharsAndBytes) {
  const Case cases[] = {
      {"'a'", LitKind::Char},
      {"'\"'", LitKind::Char},
      {R"('\'')", LitKind::Char},
      {R"('\n')", LitKind::Char},
      {R"('\0')", LitKind::Char},
      {R"('\x41')", LitKind::Char},
      {R"('\u{1F600}')", LitKind::Char},
      {"'é'", LitKind::Char},
      {"'😀'", LitKind::Char},
      {"'a'sfx", LitKind::Char},
      {"b'a'", LitKind::Byte},
      {R"(b'\xFF')", LitKind::Byte},
      {R"(b'\'')", LitKind::Byte},
      {R"(b'\0')", LitKind::Byte},
      {"b'\"'", LitKind::Byte},
      {"''", LitKind::Invalid},
      {"'''", LitKind::Invalid},
      {"'ab'", LitKind::Invalid},
      {"'a", LitKind::Invalid},
      {"'\t'", LitKind::Invalid},
      {"'\n'", LitKind::Invalid},
      {R"('\q')", LitKind::Invalid},
      {R"('\x80')", LitKind::Invalid},
      {R"('\u{D800}')", LitKind::Invalid},
      {R"('\u{110000}')", LitKind::Invalid},
      {"'\\\n'", LitKind::Invalid},
      {"'\xE9'", LitKind::Invalid},
      {"b'é'", LitKind::Invalid},
      {R"(b'\u{41}')", LitKind::Invalid},
      {"b''", LitKind::Invalid},
      {"b'ab'", LitKind::Invalid},
      {"'a'_", LitKind::Invalid},
  };
  check(cases);
}

TEST(Literal, Numbers) {
  const Case cases[] = {
      {"0", LitKind::Int},
      {"007", LitKind::Int},
      {"1_000_000", LitKind::Int},
      {"1_", LitKind::Int},
      {"1u8", LitKind::Int},
      {"1usize", LitKind::Int},
      {"1f32", LitKind::Int},
      {"1anything", LitKind::Int},
      {"0xFFi64", LitKind::Int},
      {"0x_dead_BEEF", LitKind::Int},
      {"0x1f32", LitKind::Int},
      {"0o17u16", LitKind::Int},
      {"0b1010_0101", LitKind::Int},
      {"0b1u8", LitKind::Int},
      {"-1", LitKind::Int},
      {"-0x10i8", LitKind::Int},
      {"1.0", LitKind::Float},
      {"2.", LitKind::Float},
      {"1e10", LitKind::Float},
      {"1E10", LitKind::Float},
      {"1e+10", LitKind::Float},
      {"1.5E-3f32", LitKind::Float},
      {"1.0f64", LitKind::Float},
      {"1_000.000_1", LitKind::Float},
      {"1e_5", LitKind::Float},
      {"1e10e5", LitKind::Float},
      {"-1.5", LitKind::Float},
      {"0x", LitKind::Invalid},
      {"0x_", LitKind::Invalid},
      {"0b", LitKind::Invalid},
      {"0bu8", LitKind::Invalid},
      {"0b102", LitKind::Invalid},
      {"0o8", LitKind::Invalid},
      {"0b1e5", LitKind::Invalid},
      {"0x1.5", LitKind::Invalid},
      {"0b1.0", LitKind::Invalid},
      {"1e", LitKind::Invalid},
      {"1e+", LitKind::Invalid},
      {"1e_", LitKind::Invalid},
      {"1else", LitKind::Invalid},
      {"1.5e", LitKind::Invalid},
      {"1.e5", LitKind::Invalid},
      {"2.f32", LitKind::Invalid},
      {"1._5", LitKind::Invalid},
      {"1.5.", LitKind::Invalid},
      {"1..2", LitKind::Invalid},
      {"1 2", LitKind::Invalid},
      {"1u8_", LitKind::Int},
      {"_1", LitKind::Invalid},
      {"-", LitKind::Invalid},
      {"-x", LitKind::Invalid},
      {"--1", LitKind::Invalid},
      {"-'a'", LitKind::Invalid},
  };
  check(cases);
}

TEST(Literal, OtherForms) {
  const Case cases[] = {
      {"true", LitKind::Bool},
      {"false", LitKind::Bool},
      {"(/*ERROR*/)", LitKind::Opaque},
      {"", LitKind::Invalid},
      {"True", LitKind::Invalid},
      {"abc", LitKind::Invalid},
      {"(/*ERROR*/", LitKind::Invalid},
      {"1é", LitKind::Int},
      {"1\xFF", LitKind::Invalid},
  };
  check(cases);
}

// A literal that does not decode is a compile error at it, wherever the
// grammar reads one.
TEST(Literal, UnrecognizedIsAnErrorAtTheLiteral) {
  const char* item = "fn f(\"\\q\": u8) {}";
  EXPECT_TRUE(rejects_item(item, "unrecognized literal: `\"\\q\"`", at(item, "\"\\q\"")));
  const char* abi = "extern \"\\u{D800}\" fn f() {}";
  EXPECT_TRUE(
      rejects_item(abi, "unrecognized literal: `\"\\u{D800}\"`", at(abi, "\"\\u{D800}\"")));
  const char* range = "fn f(0..=0b2: u8) {}";
  EXPECT_TRUE(rejects_item(range, "unrecognized literal: `0b2`", at(range, "0b2")));
}

}  // namespace
}  // namespace tvx::test
