/*
 * Pins down what the JSON reader accepts, the exact text and position of its errors, and its
 * limits on depth and size. Most tests go through check(), which skips over one document and
 * returns the error text; others pull strings, numbers or whole value trees out of the reader.
 * Calls report failure by returning false, and the reader keeps the error for error_text(). Since
 * messages are compared in full, a changed wording or column count shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "json/json.h"

namespace vt::json {
namespace {

// Reads any document and throws it away; the error text, or "ok".
std::string check(std::string_view doc, Input input = Input::Bytes) {
  // skip_value() stops after one value, so "[1] x" is only refused by finish().
  Reader r(doc, input);
  if (r.skip_value() && r.finish()) return "ok";
  return r.error_text();
}

struct SyntaxCase {
  const char* doc;
  const char* text;
};

TEST(JsonReader, SyntaxErrorsCarryMessageAndPosition) {
  const SyntaxCase cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   \n  ", "EOF while parsing a value at line 2 column 2"},
      {"[1,2", "EOF while parsing a list at line 1 column 4"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"[tru]", "expected ident at line 1 column 5"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"[x]", "expected value at line 1 column 2"},
      {"\"a\\x\"", "invalid escape at line 1 column 4"},
      {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-x", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{\"a\":1,2:3}", "key must be a string at line 1 column 8"},
      {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\uD8", "EOF while parsing a string at line 1 column 5"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1] x", "trailing characters at line 1 column 5"},
      {"{}\n\n  {", "trailing characters at line 3 column 3"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
      {"[\"ok\",\n \"\xc3\x28\"]", "invalid unicode code point at line 2 column 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.doc), c.text) << c.doc;
}

// Includes forms that are easy to refuse by mistake: a repeated key, an integer too long for 64
// bits, and 1e-400, which is too small for an f64 but not an error.
TEST(JsonReader, AcceptsEveryValueForm) {
  for (const char* doc : {"0", "-0", "1.5e-3", "123456789012345678901234567890", "1E+2", "true", "false",
                          "null", "\"\"", "[]", "{}", " [ 1 , { \"a\" : [ ] } ] ", "\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"",
                          "\"\\uD834\\uDD1E\"", "\"\xe2\x82\xac\"", "{\"a\":1,\"a\":2}", "1e-400"})
    EXPECT_EQ(check(doc), "ok") << doc;
}

// Skipping checks a number's form only: a record may keep an infinity as a number past
// the f64 range, and a document holding one must still be skipped over whole. The
// value tree, which would have to keep the number, refuses it.
TEST(JsonReader, SkippingPassesNumbersBeyondTheF64Range) {
  for (const char* doc : {"1e400", "[-1e309]", R"({"t":[1e999,-1e999],"u":2})"}) EXPECT_EQ(check(doc), "ok") << doc;
  // The column is that of the number's last digit: 5 for "1e400", and 7 for "[-1e309]" with its
  // bracket and sign.
  EXPECT_EQ(read<Value>("1e400").error(), "number out of range at line 1 column 5");
  EXPECT_EQ(read<Value>("[-1e309]").error(), "number out of range at line 1 column 7");
}

TEST(JsonReader, TextInputSkipsTheUtf8Check) {
  // 0xFF never occurs in UTF-8, yet Text input lets it pass, so whoever chooses Text must already
  // know that the bytes are valid.
  EXPECT_EQ(check("\"\xff\"", Input::Text), "ok");
  EXPECT_EQ(check("\"\xff\"", Input::Bytes), "invalid unicode code point at line 1 column 3");
}

TEST(JsonReader, StringsResolveEscapes) {
  // The two escapes D83D and DE00 form a surrogate pair and become one character of four UTF-8
  // bytes.
  Reader r("\"a\\n\\u00e9\\uD83D\\uDE00\\\"z\"");
  std::string s;
  ASSERT_TRUE(r.read_string(s)) << r.error_text();
  EXPECT_EQ(s, "a\n\xc3\xa9\xf0\x9f\x98\x80\"z");
}

// The inner text is needed for objects, where each key must have a value: depth 2 with "1" inside
// gives {"a":{"a":1}}.
std::string nested(int depth, const char* open, const char* close, const char* inner = "") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// The limit applies to containers open at the same time. Two arrays of depth 126 side by side in
// an outer one reach 127 twice and pass, which fails if closing does not lower the depth.
TEST(JsonReader, DepthLimitIs127OpenContainers) {
  EXPECT_EQ(check(nested(127, "[", "]")), "ok");
  EXPECT_EQ(check(nested(128, "[", "]")), "recursion limit exceeded at line 1 column 128");
  EXPECT_EQ(check(nested(127, "{\"a\":", "}", "1")), "ok");
  // Each opening piece is 5 bytes long, so 127 of them fill 635 and the refused 128th brace is
  // byte 636.
  EXPECT_EQ(check(nested(128, "{\"a\":", "}", "1")), "recursion limit exceeded at line 1 column 636");
  // Depth is given back when a container closes.
  EXPECT_EQ(check("[" + nested(126, "[", "]") + "," + nested(126, "[", "]") + "]"), "ok");
  // A huge nesting fails quickly without deep recursion.
  EXPECT_EQ(check(std::string(1'000'000, '[')), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonReader, DocumentsAboveTheSizeLimitAreRefusedBeforeParsing) {
  // The spaces and the final digit add up to exactly the limit, which is still allowed.
  std::string doc(MAX_DOCUMENT_BYTES - 1, ' ');
  doc += '0';
  EXPECT_EQ(check(doc), "ok");
  doc.insert(0, "[");  // one byte over, and no longer valid: refused before it is looked at
  const std::string refused = "document larger than 32 MiB at line 1 column 0";
  EXPECT_EQ(check(doc), refused);
  EXPECT_EQ(read<Value>(doc).error(), refused);
  Reader r(doc);
  Reader::Mark start = r.mark();
  // Going back to a mark must not clear the size refusal, or a retry would start parsing the
  // oversized document.
  r.retry_from(start);  // an untagged form trying its next shape
  EXPECT_FALSE(r.skip_value());
  EXPECT_EQ(r.error_text(), refused);
}

TEST(JsonReader, NumbersKeepIntegersExact) {
  // The first two are the largest unsigned and the smallest signed 64-bit values. The third is
  // 2^64, which fits neither type and becomes a float; -0 does too, because an integer cannot keep
  // its sign.
  Reader r("[18446744073709551615, -9223372036854775808, 18446744073709551616, -0, 2.5]");
  ASSERT_TRUE(r.begin_array("a sequence"));
  bool first = true;
  std::vector<Number> n;
  while (r.array_next(first)) ASSERT_TRUE(r.read_number(n.emplace_back(), "f64"));
  // The loop also ends when the reader fails, so this tells a complete array from a broken one.
  ASSERT_FALSE(r.failed());
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[0].kind, Number::Kind::Unsigned);
  EXPECT_EQ(n[0].u, UINT64_MAX);
  EXPECT_EQ(n[1].kind, Number::Kind::Signed);
  EXPECT_EQ(n[1].i, INT64_MIN);
  EXPECT_EQ(n[2].kind, Number::Kind::Float);
  EXPECT_EQ(n[2].f, 18446744073709551616.0);
  EXPECT_EQ(n[3].kind, Number::Kind::Float);
  // Comparing with 0.0 would not do, as -0.0 equals it.
  EXPECT_TRUE(std::signbit(n[3].f));
  EXPECT_EQ(n[4].f, 2.5);
}

// Floats are written without an exponent and always show a decimal point, so 100000 reads
// "100000.0" and cannot be taken for an integer.
TEST(JsonReader, ValueDescriptions) {
  EXPECT_EQ(describe_float(1.5), "1.5");
  EXPECT_EQ(describe_float(100000.0), "100000.0");
  EXPECT_EQ(describe_float(-0.0), "-0.0");
  EXPECT_EQ(describe_float(1e-7), "0.0000001");
  EXPECT_EQ(describe_float(1e20), "100000000000000000000.0");
  EXPECT_EQ(describe_string("a\"b\\c\n\x01"), "string \"a\\\"b\\\\c\\n\\u{1}\"");
}

}  // namespace
}  // namespace vt::json
