/*
 * Checks three ways of telling the variants of an enumeration apart in JSON: a tag among the
 * fields, a tag beside a separate content member, and no tag at all. `Expr` and `Place` have
 * readers that first settle the variant and then read what belongs to it, while the untagged
 * reader tries one form and rewinds when it does not fit. The same value may come as an object or
 * as an array, and the tag may be a name or an index. Expected errors are compared as whole
 * strings, position included.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "json/json.h"

namespace vt {
namespace {

// A small expression type in the shape of the script values: {"v":"Name", fields...}.
struct Expr {
  // Index into `EXPR_NAMES`; it decides which of the other members were read.
  std::size_t kind = 0;
  double n = 0.0;
  std::int32_t side = 0;
  // Holds the JSON field "kind" of Creatures, which is not the member `kind` above.
  std::string text;
  // Owns the operand of Not and is null for the other variants; the pointer is what lets the type
  // contain itself.
  std::unique_ptr<Expr> a;
};
// The order is part of the format, since {"v":1} selects Gold by its index, and it must match the
// cases in `read_json`.
constexpr std::string_view EXPR_NAMES[] = {"Num", "Gold", "Creatures", "Not"};
const json::InternalEnum EXPR{"v", "internally tagged enum Expr", EXPR_NAMES};

// Declared ahead because the two overloads call each other: the pointer version reads an `Expr`,
// and the Not variant reads a pointer.
bool read_json(json::Reader& r, Expr& e);

bool read_json(json::Reader& r, std::unique_ptr<Expr>& e) {
  // The node is created before its text is read, so after a failure the pointer owns a partly
  // filled node.
  e = std::make_unique<Expr>();
  return read_json(r, *e);
}

bool read_json(json::Reader& r, Expr& e) {
  json::InternalTag tag;
  // Has to come before `read_variant`, which needs the tag found here to know where the fields
  // stand, even when the tag follows them in the text.
  if (!json::begin_internal(r, EXPR, tag)) return false;
  e.kind = tag.index;
  switch (tag.index) {
    case 0: return json::read_variant(r, EXPR, tag, "variant Expr::Num", {json::required("n", e.n)});
    // With no fields, the object form skips extra keys such as "n", but the array form counts its
    // elements and refuses ["Gold",1].
    case 1: return json::read_variant(r, EXPR, tag, "variant Expr::Gold", {});
    case 2:
      return json::read_variant(r, EXPR, tag, "variant Expr::Creatures",
                                {json::required("side", e.side), json::required("kind", e.text)});
    default: return json::read_variant(r, EXPR, tag, "variant Expr::Not", {json::required("a", e.a)});
  }
}

std::string error_of(std::string_view doc) {
  auto r = json::read<Expr>(doc);
  return r ? "ok" : r.error();
}

TEST(JsonTagged, InternallyTaggedForms) {
  auto num = json::read<Expr>(R"({"n":2,"v":"Num"})");
  ASSERT_TRUE(num) << num.error();
  EXPECT_EQ(num->kind, 0u);
  EXPECT_EQ(num->n, 2.0);
  EXPECT_EQ(json::read<Expr>(R"({"v":"Gold","n":1})")->kind, 1u);
  EXPECT_EQ(json::read<Expr>(R"(["Gold"])")->kind, 1u);
  EXPECT_EQ(json::read<Expr>(R"({"v":1})")->kind, 1u);
  auto c = json::read<Expr>(R"(["Creatures",-1,"Kobold"])");
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->side, -1);
  EXPECT_EQ(c->text, "Kobold");
  // Mixes both forms: the outer objects and the inner array nest freely, and the inner Not has its
  // tag after its field.
  auto nested = json::read<Expr>(R"({"v":"Not","a":{"a":["Num",1.5],"v":"Not"}})");
  ASSERT_TRUE(nested) << nested.error();
  EXPECT_EQ(nested->a->a->n, 1.5);
}

TEST(JsonTagged, InternallyTaggedErrors) {
  // Lengths in the array form leave the tag out, so ["Creatures",-1] has length 1. The repeated
  // "v" is tested with the tag first and with a field before it, since these take different paths.
  const std::pair<const char*, const char*> cases[] = {
      {R"(["Gold",1])", "invalid length 1, expected 0 elements in sequence at line 1 column 10"},
      {R"(["Num",1,2])", "invalid length 2, expected 1 element in sequence at line 1 column 11"},
      {R"(["Creatures",-1])", "invalid length 1, expected struct variant Expr::Creatures with 2 elements at line 1 column 16"},
      {R"({"v":"Creatures","side":1})", "missing field `kind` at line 1 column 26"},
      {R"({"v":4})", "invalid value: integer `4`, expected variant index 0 <= i < 4 at line 1 column 6"},
      {R"({"v":-1})", "invalid type: integer `-1`, expected variant identifier at line 1 column 7"},
      {R"({"v":9.5})", "invalid type: floating point `9.5`, expected variant identifier at line 1 column 8"},
      {R"({"v":true})", "invalid type: boolean `true`, expected variant identifier at line 1 column 9"},
      {R"({"v":"num"})", "unknown variant `num`, expected one of `Num`, `Gold`, `Creatures`, `Not` at line 1 column 10"},
      {R"({"V":"Num","n":1})", "missing field `v` at line 1 column 17"},
      {"[]", "missing field `v` at line 1 column 2"},
      {"{}", "missing field `v` at line 1 column 2"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Expr at line 1 column 1"},
      {R"({"v":"Num","n":1,"n":2})", "duplicate field `n` at line 1 column 20"},
      {R"({"v":"Num","v":"Num","n":1})", "duplicate field `v` at line 1 column 14"},
      {R"({"n":1,"v":"Num","v":"Num"})", "duplicate field `v` at line 1 column 20"},
      {R"({"v":"Num","n":null})", "invalid type: null, expected f64 at line 1 column 19"},
  };
  for (const auto& [doc, text] : cases) EXPECT_EQ(error_of(doc), text) << doc;
}

TEST(JsonTagged, NestingIsBoundedByTheDepthLimit) {
  // Builds `depth` nested objects: a depth of 3 gives two Not around one Gold.
  auto chain = [](int depth) {
    std::string s;
    for (int i = 1; i < depth; ++i) s += R"({"v":"Not","a":)";
    s += R"({"v":"Gold"})";
    s += std::string(static_cast<std::size_t>(depth - 1), '}');
    return s;
  };
  EXPECT_EQ(error_of(chain(127)), "ok");
  // Only the wording is looked for, so this check does not depend on the column.
  EXPECT_NE(error_of(chain(128)).find("recursion limit exceeded"), std::string::npos);
  // The tag after the fields takes the slow path; still bounded and correct.
  EXPECT_EQ(error_of(R"({"a":{"a":{"v":"Gold"},"v":"Not"},"v":"Not"})"), "ok");
}

// A place in the shape of {"p":"Zone","zone":"den"}.
struct Place {
  std::size_t kind = 0;
  std::string zone;
};
constexpr std::string_view PLACE_NAMES[] = {"Zone", "Event", "Core"};
// "p" is the key of the tag and "zone" the key of the content, whichever variant is read.
const json::AdjacentEnum PLACE{"p", "zone", "adjacently tagged enum Place", PLACE_NAMES};

bool read_json(json::Reader& r, Place& p) {
  // The callback gets the variant and whether the content member was there, and `read_adjacent`
  // stores the index in `p.kind`. Zone cannot do without content; Event and Core accept either
  // none or null.
  return json::read_adjacent(r, PLACE, p.kind, [&](json::Reader& rd, std::size_t kind, bool present) {
    if (kind == 0) return present ? rd.read_string(p.zone) : rd.fail_here("missing field `zone`");
    return !present || rd.read_null("unit");
  });
}

TEST(JsonTagged, AdjacentlyTaggedForms) {
  auto zone = json::read<Place>(R"({"zone":"den","p":"Zone"})");
  ASSERT_TRUE(zone) << zone.error();
  EXPECT_EQ(zone->zone, "den");
  EXPECT_EQ(json::read<Place>(R"({"p":"Event","zone":null})")->kind, 1u);
  EXPECT_EQ(json::read<Place>(R"({"p":"Core"})")->kind, 2u);
  // Selects Core by its index and skips the unknown key "x".
  EXPECT_EQ(json::read<Place>(R"({"p":2,"x":[1]})")->kind, 2u);
  EXPECT_EQ(json::read<Place>(R"({"p":{"Event":null}})")->kind, 1u);
  EXPECT_EQ(json::read<Place>(R"(["Zone","den"])")->zone, "den");
  // The array form needs both elements, so Core must spell out its null here, while the object
  // form may omit it.
  EXPECT_EQ(json::read<Place>(R"(["Core",null])")->kind, 2u);
  const std::pair<const char*, const char*> cases[] = {
      {R"({"p":"Zone"})", "missing field `zone` at line 1 column 12"},
      {R"({"zone":"x"})", "missing field `p` at line 1 column 12"},
      {R"({"p":"Event","zone":3})", "invalid type: integer `3`, expected unit at line 1 column 21"},
      {R"({"p":"Core","p":"Core"})", "duplicate field `p` at line 1 column 15"},
      {R"(["Core"])", "invalid length 1, expected adjacently tagged enum Place at line 1 column 8"},
      {R"(["Core",null,1])", "trailing characters at line 1 column 14"},
      {"7", "invalid type: integer `7`, expected adjacently tagged enum Place at line 1 column 1"},
      {R"({"p":"Hall"})", "unknown variant `Hall`, expected one of `Zone`, `Event`, `Core` at line 1 column 11"},
  };
  for (const auto& [doc, text] : cases) {
    auto r = json::read<Place>(doc);
    EXPECT_EQ(r ? "ok" : r.error(), text) << doc;
  }
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// An untagged value: a packed string, or else a list of numbers; when neither fits, the
// error names the enumeration.
bool read_packed_or_list(json::Reader& r, std::vector<std::uint32_t>& out) {
  // Taken before anything is consumed, so that a failed attempt can return to the start of the
  // value.
  const json::Reader::Mark start = r.mark();
  if (r.peek_value() == '"') {
    std::string s;
    if (r.read_string(s)) {
      // One element for each byte of the string, so "abc" gives a list of 3.
      out.assign(s.size(), 1);
      return true;
    }
  } else if (json::read_json(r, out)) {
    return true;
  }
  // Drops the failed attempt. Skipping the whole value then separates two cases: text that is not
  // valid JSON keeps its syntax error, as with "[1,", and valid JSON of the wrong shape gets the
  // message naming the enumeration. The reader is then at the end of the value, hence column 6 for
  // "[1,-2]".
  r.retry_from(start);
  if (!r.skip_value()) return false;
  return r.fail_unplaced("data did not match any variant of untagged enum Packed");
}

TEST(JsonTagged, UntaggedFormsTriedInTurn) {
  auto read = [](std::string_view doc) {
    json::Reader r(doc);
    std::vector<std::uint32_t> v;
    // `finish` runs only after a successful read, so it cannot replace an earlier error.
    bool ok = read_packed_or_list(r, v) && r.finish();
    return ok ? std::to_string(v.size()) : r.error_text();
  };
  EXPECT_EQ(read(R"("abc")"), "3");
  EXPECT_EQ(read("[1,2]"), "2");
  EXPECT_EQ(read("[1,-2]"), "data did not match any variant of untagged enum Packed at line 1 column 6");
  EXPECT_EQ(read("{\"a\":1}"), "data did not match any variant of untagged enum Packed at line 1 column 7");
  // A syntax error is still the syntax error.
  EXPECT_EQ(read("[1,"), "EOF while parsing a list at line 1 column 3");
}

}  // namespace
}  // namespace vt
