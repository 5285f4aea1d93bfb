/*
 * Pins the JSON form of campaign documents: what the writers emit, what the reader fills in, skips
 * or refuses, and that reading back a written document gives the same values. full_doc builds one
 * rich document that the round-trip test sends through write, read and write again, indented and
 * compact; the size test reuses it as an ordinary document. Short literal texts probe defaults,
 * positional arrays and error messages down to the column. The UTF-8 test goes further and plays a
 * mission from a file, then passes the game through a save.
 */
#include "campaign/campaign_doc.h"

#include <gtest/gtest.h>

#include "../script/script_json_support.h"
#include "campaign/doc_mission.h"
#include "game/step.h"
#include "map/map_fixture.h"
#include "savegame/save_doc.h"

namespace vt {
namespace {

using testing::nested;

// The comparison is byte for byte, so the member order, with language after missions, the
// two-space indent and the missing final line break are all part of the format.
constexpr std::string_view kDefaultText =
    "{\n"
    "  \"format\": \"vellorinthas.campaign\",\n"
    "  \"version\": 2,\n"
    "  \"name\": \"Campaign\",\n"
    "  \"author\": \"\",\n"
    "  \"missions\": [],\n"
    "  \"language\": \"\"\n"
    "}";

// Scripts with several block kinds, a trigger and nested lists.
constexpr std::string_view kScripts = R"({
  "start": [
    ["Message", "The cave wakes"],
    ["Spawn", 1, "knight", ["Num", 2], ["Num", 1], {"p": "Core"}],
    ["If", ["Cmp", ">", ["Var", "waves"], ["Num", 2]], [["Reveal", "cave"]], [["Trigger", "Door", true]]]
  ],
  "victory": [["Wait", ["Var", "never_set"]]],
  "defeat": [["SetVar", "lost", ["Num", 1]]],
  "tick": [["Weather", "rain", ["Num", 30]]],
  "triggers": [
    {"name": "Door", "kind": ["ZoneEnter", "cave", 1, "Knight"], "script": [["AddVar", "waves", ["Num", 1]]]}
  ]
})";

// A document that sets every member away from its default.
CampaignDoc full_doc() {
  CampaignDoc d;
  d.format = "other.format";
  d.version = 7;
  // The texts mix Cyrillic, quotes, a backslash, a tab, a line break and a control character, so
  // that both UTF-8 and each kind of escape go through the round trip.
  d.name = "Кампания \"one\"";
  d.author = "A\\B\tC";
  d.language = "ru";
  MissionDoc m;
  m.key = "m01";
  m.title = "First";
  m.story = "line one\nline two \x01";
  m.size = {128, 64};
  // The largest uint32_t, which a reader going through a signed 32-bit number would lose.
  m.seed = 4294967295u;
  // 0.1 has no exact binary form, so the float must be written with enough digits to read back as
  // the same value.
  m.gold = 0.1f;
  m.portals = 3;
  m.treasures = 2;
  m.goals = {"KillAll", "Loot(2000)"};
  m.waves = true;
  m.wave_limit = 9;
  m.first_wave = 120.5f;
  m.time_limit = 900.0f;
  m.next = "m02";
  // One branch has a priority and the other has none; the empty one is written as null, which the
  // round-trip test looks for.
  m.branches = {{"b1", "Loot(500)", "Rich", "m02", 2u}, {"b2", "Heart", "", "m01", std::nullopt}};
  ZoneDoc circle;
  circle.name = "den";
  circle.at = ZonePoint{3.5f, -1.0f};
  circle.radius = 2.0f;
  ZoneDoc rect;
  rect.name = "cave";
  rect.shape = "rect";
  rect.from = ZonePoint{2.0f, 2.0f};
  rect.to = ZonePoint{6.0f, 6.0f};
  rect.width = 1.5f;
  ZoneDoc tiles;
  tiles.name = "gate";
  tiles.shape = "tiles";
  tiles.tiles = std::vector<ZoneTile>{{1, -2}, {0, 0}};
  ZoneDoc line;
  line.name = "road";
  line.shape = "line";
  line.from = ZonePoint{0.0f, 0.0f};
  line.to = ZonePoint{10.0f, 4.0f};
  m.zones = {circle, rect, tiles, line};
  m.script = ScriptDoc{"runa", "say \"hi\""};
  // The stored game is itself JSON but is kept as a plain string, so its quotes and backslashes
  // are escaped a second time when written.
  m.map = {MapDoc::Kind::Fixed, R"({"map":{"w":1},"text":"a \"quoted\" \\ word"})"};
  m.gen = {2, 1, 3, 1, 4, true};
  // Dereferenced without a check: kScripts must stay readable as MissionScripts, or the tests that
  // use this document break here.
  m.scripts = *json::read<MissionScripts>(kScripts, json::Input::Text);
  m.pos = {260.0f, 40.25f};
  d.missions.push_back(m);
  // Left at its defaults apart from the key, which brings the Random map kind into the same
  // document.
  MissionDoc second;
  second.key = "m02";
  d.missions.push_back(second);
  return d;
}

TEST(CampaignDoc, DefaultDocumentIsTheEightLines) {
  EXPECT_EQ(write_campaign(default_campaign_doc()), kDefaultText);
  const auto empty = read_campaign("{}");
  ASSERT_TRUE(empty);
  CampaignDoc expected = default_campaign_doc();
  // The default document is named "Campaign", but a file without a name reads as an empty name, so
  // the two defaults differ in this one member.
  expected.name.clear();
  EXPECT_EQ(*empty, expected);
}

TEST(CampaignDoc, EmptyObjectsReadAsTheDefaults) {
  const auto doc = read_campaign(R"({"format":"x","version":7,"missions":[{}, {"gen":{}}, ["k","t","s"]]})");
  ASSERT_TRUE(doc) << doc.error();
  // A foreign format name is not refused by itself, and neither is version 7. The saved game among
  // the error cases below is refused although it differs in format too.
  EXPECT_EQ(doc->format, "x");
  EXPECT_EQ(doc->version, 7u);
  ASSERT_EQ(doc->missions.size(), 3u);
  const MissionDoc& plain = doc->missions[0];
  EXPECT_EQ(plain, MissionDoc{});
  EXPECT_EQ(plain.size, (DocMapSize{96, 80}));
  EXPECT_EQ(plain.gold, 3000.0f);
  EXPECT_EQ(plain.gen, (GenDoc{1, 0, 1, 0, 1, false}));
  EXPECT_EQ(plain.map.kind, MapDoc::Kind::Random);
  // An absent gen gives 1, 0, 1, 0, 1, but an empty gen object gives 0, 0, 0, 0, 1: members
  // missing inside the object fall back to their own defaults, not to those of the mission.
  EXPECT_EQ(doc->missions[1].gen, (GenDoc{0, 0, 0, 0, 1, false}));
  // A struct may also be an array with its members in order. Three elements fill key, title and
  // story, and the rest take their defaults.
  EXPECT_EQ(doc->missions[2].key, "k");
  EXPECT_EQ(doc->missions[2].story, "s");
  EXPECT_EQ(doc->missions[2].portals, 1u);
  const auto script = json::read<ScriptDoc>("{}", json::Input::Text);
  EXPECT_EQ(script->language, kScriptDocLanguage);
}

TEST(CampaignDoc, WritesReadsAndWritesTheSameText) {
  const CampaignDoc d = full_doc();
  for (const bool pretty : {true, false}) {
    const std::string text = pretty ? write_campaign(d) : write_campaign_compact(d);
    const auto back = read_campaign(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, d);
    // Comparing the texts as well as the values catches output that would change from one save to
    // the next, such as an unstable member order.
    EXPECT_EQ(pretty ? write_campaign(*back) : write_campaign_compact(*back), text);
  }
  const std::string compact = write_campaign_compact(d);
  // Searches for the first line break or blank and expects it to be the first blank, so no raw
  // line break comes before it. Line breaks inside texts are written as escapes and do not count.
  EXPECT_EQ(compact.find_first_of("\n "), compact.find(' ')) << "only blanks inside texts";
  // Shows the double escaping: a quote in the game text becomes \", an already escaped quote
  // becomes \\\", and an escaped backslash becomes four backslashes.
  EXPECT_NE(compact.find(R"("game":"{\"map\":{\"w\":1},\"text\":\"a \\\"quoted\\\" \\\\ word\"}")"), std::string::npos);
  EXPECT_NE(compact.find(R"("story":"line one\nline two \u0001")"), std::string::npos);
  EXPECT_NE(compact.find(R"("priority":null)"), std::string::npos);
  EXPECT_NE(compact.find(R"("map":{"kind":"Random"})"), std::string::npos);
}

// Indents and line breaks can carry a document the reader took past its size limit;
// the file is then written compact and still opens with the same values.
TEST(CampaignDoc, ALargeDocumentIsWrittenSoThatItReadsBack) {
  // Zones of tiles as long as a zone may list, in several missions.
  CampaignDoc d;
  ZoneDoc zone;
  zone.name = "wide";
  zone.shape = "tiles";
  // Uses the longest tile list a zone may have, so the document grows large without breaking that
  // limit.
  zone.tiles.emplace(ZONE_TILES_MAX, ZoneTile{123, 45});
  for (int m = 0; m < 13; ++m) d.missions.emplace_back().zones.push_back(zone);
  const std::string compact = write_campaign_compact(d);
  // A precondition of the test: the compact form must fit the reader's limit, or no way of writing
  // could read back. If ZONE_TILES_MAX or the tile values change, the 13 missions may need
  // adjusting so that only the indented form is too long.
  ASSERT_LT(compact.size(), json::MAX_DOCUMENT_BYTES);
  const std::string text = write_campaign(d);
  EXPECT_EQ(text, compact);
  const auto back = read_campaign(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, d);
  // A line break at index 1, right after the opening brace, is the mark of the indented form.
  EXPECT_EQ(write_campaign(full_doc()).find('\n'), 1u) << "documents of a usual size stay indented";
}

TEST(CampaignDoc, PrettyLayoutPutsEveryNumberOnALine) {
  CampaignDoc d;
  d.missions.emplace_back();
  const std::string text = write_campaign(d);
  // Mission members sit three levels deep, at six spaces, and array elements one level deeper at
  // eight. Empty arrays stay on one line, and a whole float keeps its ".0".
  EXPECT_NE(text.find("      \"size\": [\n        96,\n        80\n      ],\n"), std::string::npos) << text;
  EXPECT_NE(text.find("      \"goals\": [],\n"), std::string::npos);
  EXPECT_NE(text.find("      \"gold\": 3000.0,\n"), std::string::npos);
  EXPECT_NE(text.find("      \"next\": null,\n"), std::string::npos);
  EXPECT_EQ(text.back(), '}');
}

TEST(CampaignDoc, ValueTreeWidensFloatsAndSortsKeys) {
  MissionDoc m;
  m.gold = 0.1f;
  m.branches = {{"b1", "Heart", "T", "m02", std::nullopt}};
  const json::Value::Array values = mission_doc_to_value({m});
  ASSERT_EQ(values.size(), 1u);
  const std::string text = json::write(values[0]);
  // The float is widened to double before it is written, so the digits show the exact neighbour of
  // 0.1 that a float holds.
  EXPECT_NE(text.find("\"gold\":0.10000000149011612"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"goal":"Heart","id":"b1","next":"m02","priority":null,"title":"T"})"), std::string::npos);
  // Index 1 follows the opening brace, so this is the first key of the object. The value tree
  // sorts its keys, unlike the campaign text, which starts with format.
  EXPECT_EQ(text.find("\"branches\""), 1u) << "alphabetical: branches comes first";
}

TEST(CampaignDoc, ReadingErrorsNameTheirPlace) {
  struct Case {
    std::string text, error;
  };
  // The document's object is the first level: 126 more pass, 127 more do not.
  const std::string deep_ok = "{\"x\":" + nested(126, "[", "[]", ']') + "}";
  EXPECT_TRUE(read_campaign(deep_ok)) << read_campaign(deep_ok).error();
  // The error column 132 is made up of the five characters before the first bracket plus 127
  // brackets: the reader stops at the bracket that exceeds the limit, not at the end of the text.
  const std::string deep = "{\"x\":" + nested(127, "[", "[]", ']') + "}";
  // Columns count from 1 and point at the last character read. In the seed case the 13 characters
  // up to the mission list are followed by ten more, so -1 ends at column 23. A missing field is
  // reported at the closing brace of its object, since only there is it known to be absent. The
  // case with [1] fails on type because an array fills the members in order and the first one,
  // format, is a string.
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"[1]", "invalid type: integer `1`, expected a string at line 1 column 2"},
      {"3", "invalid type: integer `3`, expected struct CampaignDoc at line 1 column 1"},
      {R"({"missions":[{"key":"a","key":"b"}]})", "duplicate field `key` at line 1 column 29"},
      {R"({"missions":[{"gold":null}]})", "invalid type: null, expected f32 at line 1 column 25"},
      {R"({"missions":[{"seed":-1}]})", "invalid value: integer `-1`, expected u32 at line 1 column 23"},
      {R"({"missions":[{"seed":1.5}]})", "invalid type: floating point `1.5`, expected u32 at line 1 column 24"},
      {R"({"missions":[{"map":{"kind":"Fixed"}}]})", "missing field `game` at line 1 column 36"},
      {R"({"missions":[{"map":{"game":"{}"}}]})", "missing field `kind` at line 1 column 33"},
      {R"({"missions":[{"map":{"kind":"random"}}]})", "unknown variant `random`, expected `Random` or `Fixed` at line 1 column 36"},
      {R"({"missions":[{"map":["Fixed"]}]})", "invalid length 0, expected struct variant MapDoc::Fixed with 1 element at line 1 column 29"},
      {R"({"missions":[{"goals":null}]})", "invalid type: null, expected a sequence at line 1 column 26"},
      {R"({"missions":[{"gen":null}]})", "invalid type: null, expected struct GenDoc at line 1 column 24"},
      {R"({"missions":[{"size":null}]})", "invalid type: null, expected a tuple of size 2 at line 1 column 25"},
      {deep, "recursion limit exceeded at line 1 column 132"},
      // A saved game is no campaign, though every key it lacks has a default.
      {R"({"format":"vellorinthas-save","version":2,"game":{}})",
       R"("format" is "vellorinthas-save", not "vellorinthas.campaign")"},
  };
  for (const Case& c : cases) {
    const auto r = read_campaign(c.text);
    ASSERT_FALSE(r) << c.text;
    // The reader puts the same prefix before syntax, type and format errors, so the table leaves
    // it out.
    EXPECT_EQ(r.error(), "invalid campaign file: " + c.error) << c.text;
  }
}

// The campaign reader takes what the save reader takes: a byte that is not UTF-8 is
// refused in a document's text, as in the document a save carries. A file from outside
// reads as the game reads every picked or dropped file, that byte as U+FFFD, and the
// mission it holds is saved and read back.
TEST(CampaignDoc, TextsAreUtf8AsTheSaveReaderTakesThem) {
  // The byte E9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence that does not follow
  // here. It stands in the title and in a script message, so that both the document and the
  // running game carry such a text.
  const std::string file =
      "{\"missions\":[{\"key\":\"m\",\"title\":\"Caf\xe9\",\"gen\":{\"rivals\":0,\"forts\":0},"
      "\"scripts\":{\"start\":[[\"Message\",\"Le caf\xe9 ouvre\"]]}}]}";
  const auto strict = read_campaign(file);
  ASSERT_FALSE(strict);
  EXPECT_NE(strict.error().find("invalid unicode code point"), std::string::npos) << strict.error();

  const auto doc = read_campaign_file(file);
  ASSERT_TRUE(doc) << doc.error();
  EXPECT_EQ(doc->missions.at(0).title, "Caf\xef\xbf\xbd");
  testing::MapSizeGuard guard(64, 64);
  Game game = start_doc_mission(doc->missions[0], 0, 3, false);
  // Runs the game long enough for the start script to post its message; the check below makes sure
  // that the save really contains one.
  step_game(game, {}, 20);
  ASSERT_FALSE(game.messages.empty());
  SaveKind kind;
  kind.kind = GameKind::Document;
  // The save carries the whole document beside the game, so reading it back tests the repaired
  // texts in both places.
  kind.doc = *doc;
  std::string reason;
  EXPECT_TRUE(read_save(save_game_text(game, kind), &reason)) << reason;
}

TEST(CampaignDoc, ReadingSkipsAndAcceptsWhatItMay) {
  // One text gathers what is allowed: null for an optional member, a whole number for a float, an
  // unknown member with nested content, a stray game on a Random map, and members out of order.
  const auto r = read_campaign(
      R"({"missions":[{"next":null,"gold":2500,"extra":{"a":[1,2]},"map":{"kind":"Random","game":"x"},"key":"z"}]})");
  ASSERT_TRUE(r) << r.error();
  const MissionDoc& m = r->missions[0];
  EXPECT_EQ(m.next, std::nullopt);
  EXPECT_EQ(m.gold, 2500.0f);
  EXPECT_EQ(m.map, MapDoc{});
  EXPECT_EQ(m.key, "z");
  // A mission given as an array has 21 members, and the final 1 is a 22nd element that must be
  // refused, not ignored.
  std::string array22 = R"({"missions":[["k","t","s",[96,80],0,3000,1,0,[],false,0,300,0,null,[],[],null,{"kind":"Random"},{},{},[0,0],1]]})";
  const auto too_long = read_campaign(array22);
  ASSERT_FALSE(too_long);
  EXPECT_NE(too_long.error().find("trailing characters"), std::string::npos) << too_long.error();
  // Removes the comma and the 1 but leaves the bracket, so the same text with exactly 21 elements
  // has to read. A new mission member means extending this array.
  array22.erase(array22.rfind(",1]"), 2);
  EXPECT_TRUE(read_campaign(array22)) << "all 21 members in order";
}

}  // namespace
}  // namespace vt
