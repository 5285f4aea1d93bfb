/*
 * Tests the text forms of script statements and places. Tables of input and expected output fix
 * which spellings are read, the one form that is written, and the exact wording and column of each
 * error. Other tests cover the nesting limit, the compact, pretty and tree writers, and a long
 * random run that must come back equal from both text layouts.
 */
#include "script/blocks/block.h"

#include <gtest/gtest.h>

#include <set>

#include "block_generator.h"
#include "script_json_support.h"

namespace vt {
namespace {

using testing::reread;

// Returns the rewritten list, or the error text if reading fails, so one expected column in the
// tables serves accepted and refused input alike.
std::string reread_list(std::string_view doc) {
  auto r = read_blocks(doc);
  if (!r) return r.error();
  std::string out;
  write_blocks(out, *r);
  return out;
}

TEST(BlocksBlock, ReadsEveryFormAndWritesTheObjectForm) {
  struct Case {
    std::string_view in, out;
  };
  // A statement may be an object with its tag in any position, or an array with the tag first and
  // the fields in order. Unknown object fields are skipped. A left-out `els` or `name` is filled
  // in, also at the end of an array, and numbers are written with a fraction: 2 becomes 2.0.
  // Lengths in errors leave out the tag, so `["Kill","den"]` has length 1. Columns count from 1:
  // in `[{"b":"win"}]` column 11 is the closing quote of the bad name.
  const Case cases[] = {
      {"[]", "[]"},
      {" [ ] ", "[]"},
      {R"([{"b":"Spawn","side":1,"kind":"Knight","count":["Num",2],"level":{"v":"Num","n":1},"place":{"p":"Core"}}])",
       R"([{"b":"Spawn","side":1,"kind":"Knight","count":{"v":"Num","n":2.0},"level":{"v":"Num","n":1.0},)"
       R"("place":{"p":"Core"},"name":""}])"},
      {R"([{"then":[],"cond":["Bool",true],"b":"If"}])", R"([{"b":"If","cond":{"v":"Bool","b":true},"then":[],"els":[]}])"},
      {R"([{"b":"Wave","count":["Num",1],"text":"skipped"}])", R"([{"b":"Wave","count":{"v":"Num","n":1.0}}])"},
      {R"([{"b":"Win","x":[1,{"y":2}]},["Lose"]])", R"([{"b":"Win"},{"b":"Lose"}])"},
      {R"([["Kill","den",-1]])", R"([{"b":"Kill","zone":"den","side":-1}])"},
      {R"([["If",["Bool",false],[["Message","hi"]]]])",
       R"([{"b":"If","cond":{"v":"Bool","b":false},"then":[{"b":"Message","text":"hi"}],"els":[]}])"},
      {R"([["Spawn",0,"Bat",["Num",1],["Num",1],["Zone","den"]]])",
       R"([{"b":"Spawn","side":0,"kind":"Bat","count":{"v":"Num","n":1.0},"level":{"v":"Num","n":1.0},)"
       R"("place":{"p":"Zone","zone":"den"},"name":""}])"},
      {R"([{"b":"Trigger","name":"t","on":false},{"b":"Repeat","times":["Num",3],"body":[["Wait",["Num",2]]]}])",
       R"([{"b":"Trigger","name":"t","on":false},{"b":"Repeat","times":{"v":"Num","n":3.0},)"
       R"("body":[{"b":"Wait","secs":{"v":"Num","n":2.0}}]}])"},
      // Errors.
      {R"([{"b":"win"}])",
       "unknown variant `win`, expected one of `Message`, `Objective`, `Hint`, `Spawn`, `Wave`, `Gold`, `Mana`, "
       "`SetVar`, `AddVar`, `If`, `Repeat`, `Until`, `DoUntil`, `Wait`, `Win`, `Lose`, `Reveal`, `Camera`, "
       "`Terrain`, `Kill`, `Trigger`, `Weather`, `TalentXp` at line 1 column 11"},
      {R"([{"b":14}])", "invalid type: integer `14`, expected variant identifier at line 1 column 8"},
      {R"([["Win",1]])", "invalid length 1, expected 0 elements in sequence at line 1 column 10"},
      {R"([["Kill","den"]])", "invalid length 1, expected struct variant Block::Kill with 2 elements at line 1 column 15"},
      {R"([["Spawn",0,"Bat",["Num",1],["Num",1]]])",
       "invalid length 4, expected struct variant Block::Spawn with 6 elements at line 1 column 38"},
      {R"([["If",["Bool",false]]])", "invalid length 1, expected struct variant Block::If with 3 elements at line 1 column 22"},
      {R"([["Message","a","b"]])", "invalid length 2, expected 1 element in sequence at line 1 column 20"},
      {R"([{"b":"Message"}])", "missing field `text` at line 1 column 16"},
      {R"([{"text":"x"}])", "missing field `b` at line 1 column 13"},
      {"[[]]", "missing field `b` at line 1 column 3"},
      {R"([{"b":"Hint","b":"Hint","text":""}])", "duplicate field `b` at line 1 column 16"},
      {R"([{"b":"Hint","text":"","text":""}])", "duplicate field `text` at line 1 column 29"},
      {R"([{"b":"Kill","zone":"","side":2.0}])", "invalid type: floating point `2.0`, expected i32 at line 1 column 33"},
      {R"([{"b":"Kill","zone":"","side":-2147483649}])",
       "invalid value: integer `-2147483649`, expected i32 at line 1 column 41"},
      {R"([{"b":"Trigger","name":"t","on":1}])", "invalid type: integer `1`, expected a boolean at line 1 column 33"},
      {R"([{"b":"Trigger","name":"t","on":"yes"}])",
       "invalid type: string \"yes\", expected a boolean at line 1 column 37"},
      {R"([{"b":"Spawn","side":0,"kind":"","count":["Num",1],"level":["Num",1],"place":{"p":"Zone"}}])",
       "missing field `zone` at line 1 column 89"},
      {"[5]", "invalid type: integer `5`, expected internally tagged enum Block at line 1 column 2"},
      {R"({"b":"Win"})", "invalid type: map, expected a sequence at line 1 column 0"},
      {R"([{"b":"Repeat","times":["Num",1],"body":[{"b":"If","cond":["Gold"],"then":[{"b":"Wave"}]}]}])",
       "missing field `count` at line 1 column 87"},
      {"[] x", "trailing characters at line 1 column 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(reread_list(c.in), c.out) << c.in;
}

TEST(BlocksBlock, NestedListsStopAtTheReadersDepthLimit) {
  // Each If is two containers (its list and its object); 63 of them and the innermost
  // `then` make 127, one more array inside is the 128th.
  auto ifs = [](int n, std::string_view leaf) {
    std::string s;
    // The `cond` object closes before `then` opens, so it adds nothing to the depth of the lists
    // inside.
    for (int i = 0; i < n; ++i) s += R"([{"b":"If","cond":{"v":"Gold"},"then":)";
    s += leaf;
    for (int i = 0; i < n; ++i) s += "}]";
    return s;
  };
  EXPECT_TRUE(read_blocks(ifs(63, "[]")).has_value());
  // Alone, `[[]]` fails with a missing `b`; here the depth error must come first, as the inner
  // array is opened.
  EXPECT_NE(reread_list(ifs(63, "[[]]")).find("recursion limit exceeded"), std::string::npos);
  // 64 Ifs are 128 containers by themselves, so the limit is met before the innermost list is
  // reached.
  EXPECT_NE(reread_list(ifs(64, "[]")).find("recursion limit exceeded"), std::string::npos);
}

TEST(BlocksBlock, ThreeWriterFlavours) {
  // One statement with an inner list and one with a zone place, so that each writer has to handle
  // nesting as well as a place with a text.
  const BlockList list = {
      {blk::If{{val::Bool{true}}, {{blk::Message{"hi"}}}, {}}},
      {blk::Spawn{2, "Ogre", {val::Num{3}}, {val::Num{1}}, {PlaceKind::Zone, "den"}, "boss"}},
  };
  std::string compact;
  write_blocks(compact, list);
  EXPECT_EQ(compact,
            R"([{"b":"If","cond":{"v":"Bool","b":true},"then":[{"b":"Message","text":"hi"}],"els":[]},)"
            R"({"b":"Spawn","side":2,"kind":"Ogre","count":{"v":"Num","n":3.0},"level":{"v":"Num","n":1.0},)"
            R"("place":{"p":"Zone","zone":"den"},"name":"boss"}])");

  json::Writer pretty(true);
  pretty.begin_object();
  write_blocks_pretty(pretty, "start", {{blk::If{{val::Gold{}}, {{blk::Win{}}}, {}}}});
  // An empty list stays `[]` on its line, also in the pretty layout.
  write_blocks_pretty(pretty, "tick", {});
  pretty.end_object();
  EXPECT_EQ(pretty.text(),
            "{\n  \"start\": [\n    {\n      \"b\": \"If\",\n      \"cond\": {\n        \"v\": \"Gold\"\n      },\n"
            "      \"then\": [\n        {\n          \"b\": \"Win\"\n        }\n      ],\n      \"els\": []\n"
            "    }\n  ],\n  \"tick\": []\n}");

  // The tree form puts keys in alphabetical order, so `els` comes before `then` here, while the
  // direct writers keep the order of the fields.
  json::Value::Object tree;
  block_to_value(tree, "start", list);
  block_to_value(tree, "tick", {});
  EXPECT_EQ(json::write(json::Value(tree)),
            R"({"start":[{"b":"If","cond":{"b":true,"v":"Bool"},"els":[],"then":[{"b":"Message","text":"hi"}]},)"
            R"({"b":"Spawn","count":{"n":3.0,"v":"Num"},"kind":"Ogre","level":{"n":1.0,"v":"Num"},"name":"boss",)"
            R"("place":{"p":"Zone","zone":"den"},"side":2}],"tick":[]})");
}

TEST(BlocksBlock, PlaceForms) {
  struct Case {
    std::string_view in, out;
  };
  // The tag `p` may be a name, a number or an object with one key, and the content `zone` may come
  // before it. Places without a zone accept null as content and drop it. The array form needs both
  // items even then: `["Core",null]` is read, `["Core"]` is refused.
  const Case cases[] = {
      {R"({"zone":"den","p":"Zone"})", R"({"p":"Zone","zone":"den"})"},
      {R"({"p":"Event","zone":null})", R"({"p":"Event"})"},
      {R"({"p":2})", R"({"p":"Core"})"},
      {R"({"p":{"Event":null}})", R"({"p":"Event"})"},
      {R"(["Zone","den"])", R"({"p":"Zone","zone":"den"})"},
      {R"(["Core",null])", R"({"p":"Core"})"},
      {R"({"p":"Zone"})", "missing field `zone` at line 1 column 12"},
      {R"({"p":"Event","zone":"den"})", "invalid type: string \"den\", expected unit at line 1 column 25"},
      {R"(["Core"])", "invalid length 1, expected adjacently tagged enum Place at line 1 column 8"},
  };
  for (const Case& c : cases) EXPECT_EQ(reread<Place>(c.in), c.out) << c.in;
  EXPECT_EQ(place_text({PlaceKind::Zone, "den"}), "Zone(\"den\")");
  // The quote, the backslash and the newline must each come out escaped, so the text stays on one
  // line.
  EXPECT_EQ(place_text({PlaceKind::Zone, "a\"b\\\n"}), "Zone(\"a\\\"b\\\\\\n\")");
  EXPECT_EQ(place_text({PlaceKind::Event, ""}), "Event");
  EXPECT_EQ(place_text({PlaceKind::Core, ""}), "Core");
}

// Walks a list and notes the statement and value kinds it holds.
void note_kinds(const BlockList& list, std::set<std::size_t>& blocks, std::set<std::size_t>& vals);
void note_val(const Val& v, std::set<std::size_t>& vals) {
  // The variant's index stands for the kind, so the size of the set is the number of different
  // kinds seen.
  vals.insert(v.v.index());
  std::visit(
      [&](const auto& x) {
        if constexpr (requires { x.a; }) note_val(*x.a, vals);
        // In `val::Bool` the member `b` is a plain flag, not an inner value, and can't be followed
        // like the others.
        if constexpr (requires { x.b; } && !std::is_same_v<std::decay_t<decltype(x)>, val::Bool>) note_val(*x.b, vals);
      },
      v.v);
}
void note_kinds(const BlockList& list, std::set<std::size_t>& blocks, std::set<std::size_t>& vals) {
  for (const Block& b : list) {
    blocks.insert(b.b.index());
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          // `If` is the one statement handled by name, as it has two lists; the loops share a
          // member called `body`, and a new statement with such a member is followed without a
          // change here.
          if constexpr (std::is_same_v<T, blk::If>) {
            note_kinds(x.then, blocks, vals);
            note_kinds(x.els, blocks, vals);
          } else if constexpr (requires { x.body; }) {
            note_kinds(x.body, blocks, vals);
          }
          // Of a statement's values only `count` and `cond` are followed, not for example the
          // level of a Spawn. Every value kind therefore has to turn up under these two for the
          // final count to hold.
          if constexpr (requires { x.count; }) note_val(x.count, vals);
          if constexpr (requires { x.cond; }) note_val(x.cond, vals);
        },
        b.b);
  }
}

TEST(BlocksBlock, RandomListsSurviveBothTextLayoutsAndCopiesStayApart) {
  // The seed is fixed, so a failing list comes up again in the next run.
  testing::BlockGenerator gen(20261213);
  std::set<std::size_t> blocks, vals;
  for (int i = 0; i < 300; ++i) {
    // Up to six statements at depth 3, so statements can lie four deep: 3, 2, 1, 0. That is far
    // below the reader's nesting limit.
    const BlockList list = gen.list(3, 6);
    note_kinds(list, blocks, vals);

    std::string compact;
    write_blocks(compact, list);
    auto back = read_blocks(compact, json::Input::Bytes);
    // Stops at the first failure, since the lines after it use the value that was read, and prints
    // the text that caused it.
    ASSERT_TRUE(back) << back.error() << "\n" << compact;
    ASSERT_EQ(*back, list) << compact;

    json::Writer pretty(true);
    json::write_json(pretty, list);
    auto from_pretty = read_blocks(pretty.text());
    ASSERT_TRUE(from_pretty) << from_pretty.error();
    ASSERT_EQ(*from_pretty, list);

    // The edit below needs a first statement, which an empty list doesn't have.
    if (list.empty()) continue;
    BlockList copy;
    for (const Block& b : list) copy.push_back(clone_block(b));
    BlockList edited = std::move(back.value());
    edited.front().b = blk::Win{};
    for (Block& b : edited)
      if (auto* r = std::get_if<blk::Repeat>(&b.b)) r->body.clear(), r->times = {val::Num{-1}};
    ASSERT_EQ(copy, list);
  }
  // The run only proves something for kinds it has met. If a new kind is added but not generated,
  // these counts fall short and the test fails.
  EXPECT_EQ(blocks.size(), BLOCK_KIND_COUNT);
  EXPECT_EQ(vals.size(), VAL_KIND_COUNT);
}

}  // namespace
}  // namespace vt
