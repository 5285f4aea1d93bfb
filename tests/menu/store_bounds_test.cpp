// The store rows of the table of bounds: every list, map and text the player's stores
// hold (the profile, the story campaign's progress, the co-op progress) has a row, the
// readers refuse one past each row, naming it, and take it at its bound, and the largest
// text each store can hold reads back.
//
// The members are walked in the text the stores' writers give (every member written, an
// empty list as [] and a map as {}), so a list, map or text added to a stored record is
// found without a line here; an object is either a map with its rows or one of the
// records listed below. The fixtures fill every list and map with one small entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "campaign/progress.h"
#include "json/value.h"
#include "map/map_fixture.h"
#include "menu/achievements.h"
#include "savegame/json_steps.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "savegame/store_bounds.h"

namespace vt {
namespace store_bounds_test {

using json_steps::Step;
using json_steps::step_into;
using json_steps::text_of;

Carry small_carry() {
  Carry c;
  c.creatures = {{CreatureKind::Ogre, 2, 1.5f}};
  c.gold = 10.0f;
  return c;
}

Profile small_profile() {
  Profile p;
  p.totals = {{"dug", 15.0}};
  p.unlocked = {{"legend", 3}};
  p.hall = {Fallen{.kind = CreatureKind::Mage, .name = 4, .level = 2, .when = 9}};
  return p;
}

Progress small_progress() { return Progress{{true}, {small_carry()}}; }

CoopProgressMap small_coop() {
  CampaignProgress run;
  run.done = {true};
  run.completed_choice = {"b1"};
  run.run_seed = 7;
  run.next = 1;
  run.carry = {{0, small_carry()}};
  return {{"Tale", run}};
}

// A store: its root's name, its fixture's text, and its reader's refusal (empty: read).
struct Store {
  std::string_view root;
  std::string text;
  std::function<std::string(const std::string&)> refusal;
};

template <class F>
std::function<std::string(const std::string&)> refusal_of(F read) {
  return [read](const std::string& text) {
    const auto r = read(text);
    return r ? std::string() : r.error();
  };
}

std::vector<Store> stores() {
  return {{"profile", save_profile(small_profile()), refusal_of(load_profile)},
          {"progress", progress_text(small_progress()), refusal_of(progress_from_text)},
          {"coop", coop_progress_text(small_coop()), refusal_of(coop_progress_from_text)}};
}

// The objects that are records (their keys fixed by their writers), by key path.
const std::set<std::string, std::less<>> RECORDS{
    "profile", "profile.hall", "progress", "progress.carry", "progress.carry.talents",
    "coop[]",  "coop[].carry[]", "coop[].carry[].talents"};
// Lists of a fixed shape, which the readers take exactly so many entries of: a carried
// creature [kind, level, xp], a side's carry [side, {carry}], the talents' levels.
const std::set<std::string, std::less<>> TUPLES{"progress.carry.creatures[]", "progress.carry.talents.lv",
                                                "coop[].carry[]", "coop[].carry[].creatures[]",
                                                "coop[].carry[].talents.lv"};
// Texts that name a creature kind: the readers take only the kinds' names.
const std::set<std::string, std::less<>> KIND_NAMES{"profile.hall.kind", "progress.carry.creatures[]",
                                                    "coop[].carry[].creatures[]"};

bool is_map(std::string_view row) { return store_bound(std::string(row) + "{}") != nullptr; }

// A list, map or text of a written store: where it stands and the row it takes.
struct Spot {
  std::vector<Step> at;
  std::string row;
  enum Kind { List, Map, Text } kind;
};

void walk(const json::Value& v, const std::string& row, std::vector<Step>& at, std::vector<Spot>& out) {
  if (v.is_null()) {
    ADD_FAILURE() << row << " is null: the fixture leaves it empty";
  } else if (v.as_string()) {
    if (!KIND_NAMES.contains(row)) out.push_back({at, row, Spot::Text});
  } else if (const auto* a = v.as_array()) {
    const bool tuple = TUPLES.contains(row);
    if (!tuple) out.push_back({at, row, Spot::List});
    EXPECT_FALSE(a->empty()) << row << " is empty: the fixture leaves it empty";
    for (std::size_t i = 0; i < a->size(); ++i) {
      at.emplace_back(i);
      walk((*a)[i], tuple || (*a)[i].as_object() ? row : row + "[]", at, out);
      at.pop_back();
    }
  } else if (const auto* o = v.as_object()) {
    const bool map = is_map(row);
    if (map) out.push_back({at, row, Spot::Map});
    else EXPECT_TRUE(RECORDS.contains(row)) << row << " is an object with no rows \"" << row << "\" and \"" << row
                                            << "{}\" (a map) and is no record listed here";
    EXPECT_TRUE(!map || !o->empty()) << row << " is empty: the fixture leaves it empty";
    for (const auto& [key, member] : *o) {
      at.emplace_back(key);
      if (map) out.push_back({at, row + "{}", Spot::Text});
      walk(member, map ? row + "[]" : row + "." + key, at, out);
      at.pop_back();
    }
  }
}

std::vector<Spot> places(const Store& store) {
  const auto tree = json::read<json::Value>(store.text, json::Input::Text);
  EXPECT_TRUE(tree) << store.text;
  std::vector<Spot> out;
  std::vector<Step> at;
  if (tree) walk(*tree, std::string(store.root), at, out);
  return out;
}

// The names a map's keys may be: the totals the game counts, the achievements' ids;
// any name elsewhere.
std::vector<std::string> game_names(std::string_view map_row) {
  std::vector<std::string> out;
  if (map_row == "profile.totals") {
    for (std::string_view s : STAT_NAMES) out.emplace_back(s);
    for (std::string_view s : PROFILE_OWN_TOTALS) out.emplace_back(s);
  } else if (map_row == "profile.unlocked") {
    for (const AchievementSeries& s : ACHIEVEMENTS)
      for (std::size_t k = 1; k <= s.tiers; ++k) out.push_back(std::string(s.family) + "." + std::to_string(k));
    for (const SingleAchievement& s : SINGLE_ACHIEVEMENTS) out.emplace_back(s.id);
  }
  return out;
}
std::string key_name(std::string_view map_row, std::size_t i) {
  const std::vector<std::string> names = game_names(map_row);
  return i < names.size() ? names[i] : "k" + std::to_string(i);
}

std::string json_quoted(std::string_view s) {
  json::Writer w;
  w.string_value(s);
  return w.take();
}

// A text of `n` units as a row counts them: a game name of that many bytes where the
// map's keys are names (one byte more than the longest is none), two-byte characters
// where the row counts characters, else bytes.
std::string text_of_length(const DocBound& row, std::size_t n) {
  const std::string map(row.list.substr(0, row.list.size() - 2));
  std::string longest;
  for (const std::string& name : game_names(map))
    if (name.size() > longest.size()) longest = name;
  if (!longest.empty() && row.list.ends_with("{}")) return n <= longest.size() ? longest.substr(0, n) : longest + "x";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += row.unit == DocUnit::Chars ? "\u00e9" : "x";
  return out;
}

// The store's text with the list, map or text at `place` holding `n` entries (copies of
// its first, under keys of their own) or units.
std::string with_length(const Store& store, const Spot& place, std::size_t n) {
  json::Value changed = *json::read<json::Value>(store.text, json::Input::Text);
  std::string filled;
  if (place.kind == Spot::Text && place.row.ends_with("{}")) {
    // A map's key: the entry under it renamed.
    std::vector<Step> map_at(place.at.begin(), place.at.end() - 1);
    json::Value::Object& map = *step_into(changed, map_at).as_object();
    const std::string old = std::get<std::string>(place.at.back());
    const json::Value entry = map.find(old)->second;
    map.erase(old);
    map[text_of_length(*store_bound(place.row), n)] = entry;
    return text_of(changed);
  }
  json::Value& at = step_into(changed, place.at);
  if (place.kind == Spot::List) {
    const std::string entry = text_of(at.as_array()->at(0));
    filled = "[";
    for (std::size_t i = 0; i < n; ++i) (filled += i ? "," : "") += entry;
    filled += "]";
  } else if (place.kind == Spot::Map) {
    const std::string entry = text_of(at.as_object()->begin()->second);
    filled = "{";
    for (std::size_t i = 0; i < n; ++i) (filled += i ? "," : "") += json_quoted(key_name(place.row, i)) + ":" + entry;
    filled += "}";
  } else {
    filled = json_quoted(text_of_length(*store_bound(place.row), n));
  }
  const std::string mark = "@@the place@@";
  at = json::Value(mark);
  std::string text = text_of(changed);
  text.replace(text.find(json_quoted(mark)), json_quoted(mark).size(), filled);
  return text;
}

TEST(StoreBounds, EveryListMapAndTextOfTheStoresHasARow) {
  std::set<std::string> rows;
  for (const Store& store : stores())
    for (const Spot& p : places(store)) {
      EXPECT_NE(store_bound(p.row), nullptr) << p.row << " is a list, map or text with no bound: no row \"" << p.row
                                             << "\" in STORE_BOUNDS";
      rows.insert(p.row);
    }
  // And every row bounds something a store holds.
  for (const DocBound& row : STORE_BOUNDS) EXPECT_TRUE(rows.contains(std::string(row.list))) << row.list;
}

TEST(StoreBounds, ReadersRefuseOnePastEveryRowAndTakeItsBound) {
  for (const Store& store : stores())
    for (const Spot& place : places(store)) {
      const DocBound* row = store_bound(place.row);
      ASSERT_NE(row, nullptr) << place.row;
      SCOPED_TRACE(place.row);
      EXPECT_EQ(store.refusal(with_length(store, place, row->max)), "");
      const std::string past = store.refusal(with_length(store, place, row->max + 1));
      EXPECT_NE(past.find(std::string(row->list) + ": " + std::to_string(row->max + 1)), std::string::npos) << past;
      EXPECT_NE(past.find("more than " + std::to_string(row->max)), std::string::npos) << past;
    }
}

// A profile holds only this game's totals and achievements: a name of the right length
// that names none is refused as well, and a readable profile reads as it was written.
TEST(StoreBounds, TheProfileHoldsOnlyTheGamesNames) {
  const struct {
    std::string_view text;
    std::string_view refusal;  // empty: read
  } cases[] = {
      {R"({"totals":{"dug":1,"minutes":2.5,"coop":1},"unlocked":{"heroes.4":1,"wyrm":2}})", ""},
      {R"({"totals":{"digs":1}})", "profile.totals{}: \"digs\", no total the game counts"},
      {R"({"unlocked":{"heroes.5":1}})", "profile.unlocked{}: \"heroes.5\", no achievement"},
      {R"({"unlocked":{"heroes.+3":1}})", "profile.unlocked{}: \"heroes.+3\", no achievement"},
      {R"({"unlocked":{"Legend":1}})", "profile.unlocked{}: \"Legend\", no achievement"},
  };
  for (const auto& c : cases) {
    const auto read = load_profile(c.text);
    if (c.refusal.empty()) {
      ASSERT_TRUE(read) << read.error();
      EXPECT_EQ(*load_profile(save_profile(*read)), *read);
    } else {
      ASSERT_FALSE(read) << c.text;
      EXPECT_NE(read.error().find(c.refusal), std::string::npos) << read.error();
    }
  }
}

// Every store at every row's bound with every entry at its longest text: within the
// largest text the table gives for it, which the store reads, and read back the same.
TEST(StoreBounds, TheLargestStoresReadBack) {
  constexpr float F32 = -1.17549435e-38f;
  constexpr double F64 = -2.2250738585072014e-308;
  constexpr std::uint32_t U32 = std::numeric_limits<std::uint32_t>::max();
  constexpr std::uint64_t U64 = std::numeric_limits<std::uint64_t>::max();
  Carry carry;
  carry.creatures.assign(CARRIED_CREATURES, CarriedCreature{CreatureKind::Chainbreaker, U32, F32});
  carry.gold = F32;
  carry.rune_free = carry.rune_final = U32;
  carry.talents.xp = F32;
  carry.talents.lv.fill(255);

  Profile profile;
  for (const std::string& name : game_names("profile.totals")) profile.totals[name] = F64;
  for (const std::string& id : game_names("profile.unlocked")) profile.unlocked[id] = U64;
  profile.hall.assign(PROFILE_HALL_MAX, Fallen{CreatureKind::Chainbreaker, U32, U32, U32, 255, F32, U64});
  const std::string profile_text = save_profile(profile);
  EXPECT_LE(profile_text.size(), PROFILE_BYTES_MAX);
  ASSERT_TRUE(load_profile(profile_text));
  EXPECT_EQ(save_profile(*load_profile(profile_text)), profile_text);

  Progress progress{std::vector<bool>(BUILTIN_MISSION_COUNT, false),
                    std::vector<std::optional<Carry>>(BUILTIN_MISSION_COUNT, carry)};
  const std::string progress_written = progress_text(progress);
  EXPECT_LE(progress_written.size(), PROGRESS_BYTES_MAX);
  ASSERT_TRUE(progress_from_text(progress_written));
  EXPECT_EQ(progress_text(*progress_from_text(progress_written)), progress_written);

  // Names and branch ids of control characters, each written as six bytes.
  CampaignProgress run;
  run.done.assign(CAMPAIGN_MISSION_MAX, false);
  run.completed_choice.assign(CAMPAIGN_MISSION_MAX, std::string(CAMPAIGN_KEY_BYTES_MAX, '\x01'));
  run.run_seed = U32;
  run.next = U64;
  for (std::uint8_t side = 0; side < CARRY_SIDES_MAX; ++side) run.carry.emplace_back(255, carry);
  CoopProgressMap coop;
  for (std::size_t i = 0; i < COOP_CAMPAIGNS_MAX; ++i) {
    std::string name(CAMPAIGN_NAME_CHARS_MAX, '\x01');
    name[0] = static_cast<char>(1 + i % 31);
    name[1] = static_cast<char>(1 + i / 31);
    coop[name] = run;
  }
  ASSERT_EQ(coop.size(), COOP_CAMPAIGNS_MAX);
  const std::string coop_text = coop_progress_text(coop);
  EXPECT_LE(coop_text.size(), COOP_PROGRESS_BYTES_MAX);
  EXPECT_LE(COOP_PROGRESS_BYTES_MAX, json::MAX_DOCUMENT_BYTES);
  const auto coop_read = coop_progress_from_text(coop_text);
  ASSERT_TRUE(coop_read) << coop_read.error();
  EXPECT_EQ(coop_progress_text(*coop_read), coop_text);
}

// A save keeps a co-op run and its sides' carries as the co-op progress does: the Load
// holds them to the same rows, naming the row, and takes them at their bounds.
TEST(StoreBounds, ASavesRunMeetsTheCoopRunsRows) {
  testing::MapSizeGuard guard(64, 64);
  const Game world = save_check_world(1, 64, 64);
  struct Case {
    std::string_view row;
    void (*fill)(SaveKind&, std::size_t);
  };
  const Case cases[] = {
      {"coop[].done", [](SaveKind& k, std::size_t n) { k.run.done.assign(n, true); }},
      {"coop[].completed_choice", [](SaveKind& k, std::size_t n) { k.run.completed_choice.assign(n, "b"); }},
      {"coop[].completed_choice[]",
       [](SaveKind& k, std::size_t n) { k.run.completed_choice = {std::string(n, 'b')}; }},
      {"coop[].carry", [](SaveKind& k, std::size_t n) { k.carry.assign(n, {0, small_carry()}); }},
      {"coop[].carry", [](SaveKind& k, std::size_t n) { k.run.carry.assign(n, {0, small_carry()}); }},
      {"coop[].carry[].creatures",
       [](SaveKind& k, std::size_t n) { k.carry = {{0, small_carry()}}, k.carry[0].second.creatures.resize(n); }},
  };
  for (const Case& c : cases) {
    const std::size_t max = store_bound(c.row)->max;
    SaveKind kind;
    kind.kind = GameKind::League;
    c.fill(kind, max);
    EXPECT_TRUE(read_checked_save(save_game_text(world, kind))) << c.row;
    c.fill(kind, max + 1);
    const auto past = read_checked_save(save_game_text(world, kind));
    ASSERT_FALSE(past) << c.row;
    EXPECT_NE(past.error().find(std::string(c.row) + ": " + std::to_string(max + 1)), std::string::npos) << past.error();
  }
}

}  // namespace store_bounds_test
}  // namespace vt
