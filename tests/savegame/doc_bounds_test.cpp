// The document rows of the table of bounds: every list and text a campaign document or a
// mission scripts file holds has a row, and the readers refuse one past each row, naming
// the list and its bound, while they take it at its bound.
//
// The members are walked in the text the document's writer gives (every writer writes
// every member, an empty list as [] and an empty text as ""), so a list or text added to
// any record of a document, or an alternative added to a statement, a value or a trigger
// kind, is found without a line here. The fixture holds every record, every optional
// member set and one of every alternative; a null in its text is a member it left empty.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/member_count.h"
#include "campaign/campaign_doc.h"
#include "campaign/coop_campaign.h"
#include "campaign/templates.h"
#include "i18n/i18n.h"
#include "json/value.h"
#include "json_steps.h"
#include "savegame/doc_bounds.h"
#include "script/scripts_file.h"

namespace vt {
namespace doc_bounds_test {

using json_steps::Step;
using json_steps::step_into;
using json_steps::text_of;

template <class V>
V every_alternative_of(std::size_t i) {
  V out;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((i == I ? (void)out.template emplace<I>() : (void)0), ...);
  }(std::make_index_sequence<std::variant_size_v<V>>{});
  return out;
}

Block win() { return Block{blk::Win{}}; }

// One of each statement, each list in it holding a statement, each value slot of a
// SetVar holding one of each value.
BlockList every_statement() {
  BlockList out{win()};
  for (std::size_t i = 0; i < BLOCK_KIND_COUNT; ++i) {
    Block b{every_alternative_of<decltype(Block::b)>(i)};
    std::visit(
        [](auto& s) {
          if constexpr (requires { s.then; }) s.then = {win()};
          if constexpr (requires { s.els; }) s.els = {win()};
          if constexpr (requires { s.body; }) s.body = {win()};
          if constexpr (requires { s.place; }) s.place = Place{PlaceKind::Zone, "den"};
        },
        b.b);
    out.push_back(std::move(b));
  }
  for (std::size_t i = 0; i < VAL_KIND_COUNT; ++i)
    out.push_back(Block{blk::SetVar{"v", Val{every_alternative_of<decltype(Val::v)>(i)}}});
  return out;
}

// A small first mission (its copies make a long list of missions cheaply), then one
// holding every record and every alternative, each list's first entry a small one.
CampaignDoc rich_doc() {
  CampaignDoc doc = default_campaign_doc();
  doc.author = "a";
  doc.language = "en";
  MissionDoc small;
  small.key = "m0";
  small.title = "t";
  small.next = "m1";
  small.script = ScriptDoc{};
  doc.missions.push_back(small);
  MissionDoc m;
  m.key = "m1";
  m.title = "t";
  m.story = "s";
  m.goals = {"KillAll"};
  m.next = "m0";
  m.branches = {BranchDoc{"b1", "KillAll", "t", "m0", 1}};
  m.zones = {ZoneDoc{"z", "tiles", ZonePoint{1, 1}, 2.0f, std::vector<ZoneTile>{{1, 2}}, ZonePoint{1, 1},
                     ZonePoint{2, 2}, 1.0f}};
  m.script = ScriptDoc{"runa", "text"};
  m.map = MapDoc{MapDoc::Kind::Fixed, "{}"};
  m.scripts.start = every_statement();
  m.scripts.victory = {win()};
  m.scripts.defeat = {win()};
  m.scripts.tick = {win()};
  m.scripts.triggers.push_back(TriggerDoc{"t0", TriggerKind{trig::Timer{}}, true, true, {win()}});
  for (std::size_t i = 0; i < TRIGGER_KIND_COUNT; ++i)
    m.scripts.triggers.push_back(TriggerDoc{"t" + std::to_string(i + 1),
                                            TriggerKind{every_alternative_of<decltype(TriggerKind::t)>(i)}, true, true,
                                            {win()}});
  doc.missions.push_back(std::move(m));
  return doc;
}

// A list or a text of the written document: where it stands and the row it takes.
struct Spot {
  std::vector<Step> at;
  std::string row;
  bool list = false;
  bool empty = false;  // a list with no entry
};

// Members that are no lists: pairs of numbers the readers take exactly two of, and the
// tags that name a record's alternative (the readers take only the names they know).
const std::set<std::string, std::less<>> PAIRS{"missions.size", "missions.pos", "zones.at",
                                               "zones.from",    "zones.to",     "zones.tiles[]"};
const std::set<std::string, std::less<>> TAGS{"b", "v", "t", "p"};
// The lists of statements: the special scripts, a trigger's, an If's branches, a loop's
// body. One row bounds them all.
const std::set<std::string, std::less<>> STATEMENT_LISTS{
    "scripts.start", "scripts.victory",   "scripts.defeat", "scripts.tick",
    "scripts.triggers.script", "statements.then", "statements.els", "statements.body"};
bool is_tag(const json::Value::Object& o, std::string_view key) {
  return TAGS.contains(key) && o.find(key)->second.as_string() != nullptr;
}

// The row of a member: its key path, a mission's zones and scripts from "zones" and
// "scripts", a statement's members from "statements", a value's from "values".
std::string row_of(const std::string& parent, std::string_view key, const json::Value::Object& in) {
  if (STATEMENT_LISTS.contains(std::string(parent) + "." + std::string(key))) return "statements";
  if (in.contains("b") && in.find("b")->second.as_string()) {
    if (STATEMENT_LISTS.contains("statements." + std::string(key))) return "statements";
    return "statements." + std::string(key);
  }
  if (in.contains("v") && in.find("v")->second.as_string()) return "values." + std::string(key);
  const std::string path = parent.empty() ? std::string(key) : parent + "." + std::string(key);
  if (path == "missions.zones") return "zones";
  if (path == "missions.scripts") return "scripts";
  return path;
}

void walk(const json::Value& v, const std::string& row, std::vector<Step>& at, std::vector<Spot>& out) {
  if (v.is_null()) {
    ADD_FAILURE() << row << " is null: the fixture leaves it empty";
  } else if (v.as_string()) {
    out.push_back({at, row, false, false});
  } else if (const auto* a = v.as_array()) {
    if (PAIRS.contains(row)) return;
    out.push_back({at, row, true, a->empty()});
    for (std::size_t i = 0; i < a->size(); ++i) {
      at.emplace_back(i);
      const json::Value& e = (*a)[i];
      walk(e, e.as_object() ? row : row + "[]", at, out);
      at.pop_back();
    }
  } else if (const auto* o = v.as_object()) {
    for (const auto& [key, member] : *o) {
      if (is_tag(*o, key) || (row == "missions.map" && key == "kind")) continue;
      at.emplace_back(key);
      walk(member, row_of(row, key, *o), at, out);
      at.pop_back();
    }
  }
}

json::Value tree(const std::string& text) {
  auto v = json::read<json::Value>(text, json::Input::Text);
  EXPECT_TRUE(v) << text.substr(0, 200);
  return v ? std::move(*v) : json::Value{};
}

std::vector<Spot> places(const json::Value& doc) {
  std::vector<Spot> out;
  std::vector<Step> at;
  walk(doc, "", at, out);
  return out;
}

// The document's text with the list or text at `place` holding `n` entries (copies of
// its first), characters (of two bytes, where the row counts characters) or bytes.
std::string with_length(const json::Value& doc, const Spot& place, std::size_t n) {
  json::Value changed = doc;
  json::Value& at = step_into(changed, place.at);
  std::string filled;
  if (place.list) {
    const std::string entry = text_of(at.as_array()->at(0));
    filled.reserve(n * (entry.size() + 1) + 2);
    filled = "[";
    for (std::size_t i = 0; i < n; ++i) (filled += i ? "," : "") += entry;
    filled += "]";
  } else {
    const bool chars = doc_bound(place.row)->unit == DocUnit::Chars;
    filled.reserve(2 * n + 2);
    filled = "\"";
    for (std::size_t i = 0; i < n; ++i) filled += chars ? "\u00e9" : "x";
    filled += "\"";
  }
  const std::string mark = "@@the place@@";
  at = json::Value(mark);
  std::string text = text_of(changed);
  text.replace(text.find("\"" + mark + "\""), mark.size() + 2, filled);
  return text;
}

// The fixture's mission 1 as a scripts file.
std::string scripts_file_text(const std::string& doc_text) {
  const json::Value doc = tree(doc_text);
  const json::Value& m = (*doc.find("missions")->as_array())[1];
  return text_of(json::Value(json::Value::Object{{"zones", *m.find("zones")}, {"scripts", *m.find("scripts")}}));
}

// The readers' reason names the list (its own name, the last of its key path) and
// its bound.
void expect_names(const std::string& error, const Spot& place, std::size_t max) {
  std::string name = place.row.substr(place.row.rfind('.') + 1);
  if (name.ends_with("[]")) name.resize(name.size() - 2);
  EXPECT_NE(error.find(name), std::string::npos) << place.row << ": " << error;
  EXPECT_NE(error.find("more than " + std::to_string(max)), std::string::npos) << place.row << ": " << error;
}

TEST(DocBounds, EveryListAndTextOfADocumentHasARow) {
  const json::Value doc = tree(write_campaign_compact(rich_doc()));
  std::set<std::string> rows;
  for (const Spot& p : places(doc)) {
    EXPECT_NE(doc_bound(p.row), nullptr) << p.row << " is a list or text with no bound: no row \"" << p.row
                                         << "\" in DOC_BOUNDS";
    rows.insert(p.row);
  }
  // And every row bounds something a document holds.
  for (const DocBound& row : DOC_BOUNDS) EXPECT_TRUE(rows.contains(std::string(row.list))) << row.list;
  // A scripts file holds a mission's zones and scripts, and nothing else.
  EXPECT_EQ(member_count<MissionScriptsFile>(), 2u);
}

// Each row at each place it stands (a row past a hundred thousand entries at its first
// place: the walk that measures it is the one the other places of its kind go through).
TEST(DocBounds, ReadersRefuseOnePastEveryRowAndTakeItsBound) {
  const json::Value doc = tree(write_campaign_compact(rich_doc()));
  std::set<std::string> tried;
  for (const Spot& place : places(doc)) {
    const DocBound* row = doc_bound(place.row);
    ASSERT_NE(row, nullptr) << place.row;
    // An empty list has nothing to copy; the rich mission holds the same list filled.
    if (place.empty) continue;
    const bool huge = row->max > 100000;
    if (huge && !tried.insert(place.row).second) continue;
    SCOPED_TRACE(place.row);
    const std::string at = with_length(doc, place, row->max);
    const auto read = read_campaign(at);
    EXPECT_TRUE(read) << read.error().substr(0, 300);
    const auto past = read_campaign(with_length(doc, place, row->max + 1));
    ASSERT_FALSE(past);
    expect_names(past.error(), place, row->max);
    // A scripts file: the same rows for a mission's zones and scripts.
    const bool scripts = place.row.starts_with("zones") || place.row.starts_with("scripts.") ||
                         place.row.starts_with("statements") || place.row.starts_with("values.");
    if (!scripts || huge || !tried.insert("file " + place.row).second) continue;
    EXPECT_TRUE(read_mission_scripts_file(scripts_file_text(at)));
    const auto file = read_mission_scripts_file(scripts_file_text(with_length(doc, place, row->max + 1)));
    ASSERT_FALSE(file);
    expect_names(file.error(), place, row->max);
  }
}

// The documents the game builds are within every row, in every language, so that every
// one of them can be saved to a file and opened again.
TEST(DocBounds, TheGamesOwnDocumentsAreWithinTheTable) {
  for (const std::string_view code : LANGUAGE_CODES) {
    choose_language(code);
    for (const CampaignDoc& doc : {demo_campaign(), tutorial_campaign(), coop_campaign()})
      EXPECT_EQ(doc_bounds_refusals(doc), std::vector<std::string>{}) << code << " " << doc.name;
  }
  choose_language("en");
}

}  // namespace doc_bounds_test
}  // namespace vt
