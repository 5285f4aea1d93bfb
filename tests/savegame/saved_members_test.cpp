// Every member of the world record, and of every record it keeps past a tick, is
// either carried by the save or rebuilt after a load. A member that is neither is lost
// at every save: the loaded world then parts from the unbroken one at its next tick,
// as the current side's Forge work once did.
//
// Each record has a table of rows, one per member, in declaration order. A saved row
// names the key the save carries the member under: the member is set to another value
// play can reach, and the save text must change under that key and read back to the
// same text. A rebuilt row names where a loaded world gets the member back; changing it
// must leave the save text as it was. The rows of a table must be as many as the
// record has members (member_count) and name each one once, so a member added to a
// record without a key or a row here fails this test. A saved member that is a list or
// a text must have its row in the table of bounds (savegame/bounds.h) under its key path,
// so that a list added to a record is bounded where the readers and play look.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/member_count.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "game_fixture.h"
#include "json/value.h"
#include "map/map_fixture.h"
#include "savegame/bounds.h"
#include "savegame/game_json.h"
#include "savegame/save_check.h"

namespace vt {
namespace saved_members_test {

// Splits the type of a member pointer into the record and the member's own type:
// `decltype(&Ent::job)` is `Job Ent::*`, so Record is Ent and Type is Job. This general form has
// no body, so a template argument that is no member pointer does not compile.
template <class M>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
  using Record = R;
  using Type = T;
};
// Takes the member pointer itself as the argument, so a row names its member once and both types
// follow from it. For a member inherited from a base, the language gives the base as the record,
// and the row would then not fit a table of the derived record.
template <auto M>
using RecordOf = typename MemberOf<decltype(M)>::Record;
template <auto M>
using TypeOf = typename MemberOf<decltype(M)>::Type;

// `change` and `is_list` need to know whether a type is some optional, vector or map, whatever it
// holds; `std::is_same_v` can compare with one exact type only, hence these small traits.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
// The allocator is a parameter too, so a vector with an allocator of its own is still taken for a
// vector.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
// The length is part of an array's type, so a save cannot set it; that is why `change` asks for
// this trait and `is_list` does not.
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};
// Matches `std::map` alone. A member of another associative type ends at the `static_assert` in
// `change` until it gets a branch there or its row brings its own change.
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

// Another value of the same kind, as play changes it: a flag turned, a number moved
// on, a list one longer, an optional value set or cleared, an enumeration at its first
// or second variant. Records are changed by the row that holds them.
template <class T>
void change(T& v) {
  // This test must stay ahead of the integral one: bool counts as integral, and adding 1 to true
  // and casting back gives true again, so a set flag would not change.
  if constexpr (std::is_same_v<T, bool>) {
    v = !v;
  } else if constexpr (std::is_enum_v<T>) {
    // Variant 0 goes to 1 and each other variant to 0, so the result differs from the start: 3
    // becomes 0, 0 becomes 1. The enumeration needs a variant at both values that the save can
    // write and read.
    v = static_cast<T>(std::to_underlying(v) == 0 ? 1 : 0);
  } else if constexpr (std::is_floating_point_v<T>) {
    // The step of 1.5 has an exact binary form, so a small value such as 4.0 moves to exactly 5.5
    // and the round trip has no rounding of the step to hide.
    v = v + T(1.5);
  } else if constexpr (std::is_same_v<T, HitPoints>) {
    v = v + 1.5f;
  } else if constexpr (std::is_integral_v<T>) {
    // The sum is made as an int for narrow types and cast back, so an 8-bit unsigned 255 wraps to
    // 0, which is still another value. A row whose member cannot take the next number must bring
    // its own change.
    v = static_cast<T>(v + 1);
  } else if constexpr (std::is_same_v<T, std::string>) {
    v += "x";
  } else if constexpr (std::is_same_v<T, TilePos>) {
    // One coordinate is enough to show that the member is carried; the table of TilePos itself
    // moves x and y apart.
    v.x += 1;
  } else if constexpr (IsOptional<T>::value) {
    // Only the presence changes here, not what the value holds. A record inside an optional
    // therefore needs a table of its own, as TraderVisit and MissionState have.
    if (v) {
      v.reset();
    } else {
      // Puts in a default value, a zero for a number and an empty text for a string, so the save
      // must tell such a value from none at all.
      v.emplace();
    }
  } else if constexpr (IsVector<T>::value) {
    // With no entry to copy, a default one is put in, so the readers must accept a default entry
    // for a list that is empty in the base world.
    if (v.empty()) {
      v.emplace_back();
    } else {
      // The last entry is repeated, which gives the readers an entry like one the save already
      // held. Repeated entries must pass the read: `ents` ends up with two units of the same id.
      // The copy is made before the list grows, so it does not lean on storage that may move.
      v.push_back(typename T::value_type(v.back()));
    }
  } else if constexpr (IsArray<T>::value) {
    // An array cannot grow, so its first element is changed by the same rules. The element type
    // must itself have a branch here, and the row shows the member is carried through that one
    // element.
    change(v[0]);
  } else if constexpr (IsPair<T>::value) {
    change(v.first);
  } else if constexpr (IsMap<T>::value) {
    // `emplace` leaves a map alone when the key is already there, so no map in the base world may
    // hold "changed". `vars` starts with "found" and ends with both keys.
    v.emplace("changed", typename T::mapped_type{});
  } else {
    // The condition leans on T, so it is judged only when this branch is compiled for a type none
    // of the others took. A record as a direct member thus stops the build until its row passes
    // its own `set`, rather than slipping through unchanged.
    static_assert(!sizeof(T), "a record member: give its row a change of its own");
  }
}

// Members whose length a save sets: lists, texts and maps, present or optional.
template <class T>
constexpr bool is_list() {
  // An optional list counts as a list, since a save can still set its length. `if constexpr` keeps
  // `T::value_type` away from types that have none, such as float, and the line after it is valid
  // for each type, so it needs no else.
  if constexpr (IsOptional<T>::value) return is_list<typename T::value_type>();
  // A fixed array is left out on purpose of meaning: its length is not read from the save, so it
  // needs no bound.
  return IsVector<T>::value || IsMap<T>::value || std::is_same_v<T, std::string>;
}

// One member of record R with its type hidden, so that members of different types fit in one
// vector. The empty `key` is what marks a row as rebuilt; `rebuilt` is only shown in a failure.
// The three texts are views that own nothing, so they must outlive the row, as string literals do.
template <class R>
struct Row {
  std::string_view name;
  std::string_view key;      // the key the save carries it under; empty when rebuilt
  std::string_view rebuilt;  // where a loaded world gets it back
  // Gets the whole record and changes this one member in it.
  std::function<void(R&)> set;
  // Gives the place of the member inside a given record. Addresses are the one thing members of
  // unlike types can be compared by, and `check_rows` uses them to find two rows for the same
  // member.
  const void* (*address)(const R&);
  // True when a save sets the member's length, so that a saved row must also have a bound.
  bool list = false;
};

// The shared maker behind `saved` and `rebuilt`. It turns the compile-time member pointer into the
// two functions a Row keeps, and works out `list` from the member's type, so no table has to state
// it.
template <auto M>
Row<RecordOf<M>> row(std::string_view name, std::string_view key, std::string_view rebuilt,
                     std::function<void(TypeOf<M>&)> set) {
  using R = RecordOf<M>;
  // The change is captured by value, because the row outlives this call. M is a template argument
  // and needs no capture, which lets the address lambda turn into the plain function pointer the
  // Row holds. Its return type is spelled out, since it would otherwise be a pointer to the
  // member's own type.
  return Row<R>{name, key, rebuilt, [set](R& r) { set(r.*M); },
                [](const R& r) -> const void* { return &(r.*M); }, is_list<TypeOf<M>>()};
}

// The default `set` of a row. A default argument is compiled only when a call leaves it out, so a
// row for a record member that brings its own change never compiles `change` for that record and
// does not meet its `static_assert`.
template <auto M>
void change_member(TypeOf<M>& v) {
  change(v);
}

// A member the save carries under `key` (its own name unless given), changed by `set`
// (by `change` unless given).
template <auto M>
Row<RecordOf<M>> saved(std::string_view name, std::function<void(TypeOf<M>&)> set = change_member<M>,
                       std::string_view key = {}) {
  // An empty key falls back to the name, so a saved row does not end up with the empty key that
  // `check_rows` reads as rebuilt. `saved<&Game::gold>("gold")` looks for the change under "gold".
  return row<M>(name, key.empty() ? name : key, {}, std::move(set));
}
// A member a loaded world rebuilds, with the place that rebuilds it.
template <auto M>
Row<RecordOf<M>> rebuilt(std::string_view name, std::string_view where,
                         std::function<void(TypeOf<M>&)> set = change_member<M>) {
  // The empty key makes this a rebuilt row. The test then proves only that the save leaves the
  // member out; that the place named in `where` really gives it back is for whoever writes the row
  // to check in the code.
  return row<M>(name, {}, where, std::move(set));
}

// Parses a save text into a plain tree, so that two saves can be compared by key and the
// difference comes with a path instead of a character position.
json::Value tree(const std::string& text) {
  auto v = json::read<json::Value>(text, json::Input::Text);
  // A save of a whole world is long, so a failure shows its first 200 characters at most.
  EXPECT_TRUE(v) << text.substr(0, 200);
  // After a failed parse an empty value goes on to the comparison, so the test reports the failure
  // and carries on without reading a result that is not there.
  return v ? std::move(*v) : json::Value{};
}

// "ents[0].job: ..." -> "ents.job"; "masters.length: ..." -> "masters".
std::string key_path(const std::string& difference) {
  // The path ends at the first colon followed by a blank; what comes after it describes the two
  // values. With no such mark the whole text is kept.
  std::string path = difference.substr(0, difference.find(": "));
  // Cuts out each index in turn, since the tables name a list and not its entries.
  // "script.threads[0].frames[0].idx" loses the first "[0]", then the second, and ends as
  // "script.threads.frames.idx". Each opening bracket needs its closing one.
  for (std::size_t open; (open = path.find('[')) != std::string::npos;) path.erase(open, path.find(']', open) - open + 1);
  // A list that grew or shrank is reported under its length, and the row's key is the list.
  // ".length" has 7 characters, so "masters.length" is cut from 14 to "masters".
  if (path.ends_with(".length")) path.resize(path.size() - 7);
  return path;
}

// Checks the rows of record R, found in a world by `at`, whose keys sit under `path`
// in the save text (a record written as a positional array or a tagged value has its
// members at `path` itself).
template <class R>
void check_rows(std::string_view record, const Game& base, const std::function<R&(Game&)>& at, const std::string& path,
                const std::vector<Row<R>>& rows, bool positional = false) {
  // Puts the record's name on each failure raised below, including those from `tree` and those
  // whose own message names the member alone.
  SCOPED_TRACE(std::string(record));
  // Works together with the check for double rows below: as many rows as members, with no member
  // named twice, means that no member is left out. A mismatch is reported without stopping, so the
  // rows that are there still get their checks.
  EXPECT_EQ(rows.size(), member_count<R>())
      << record << ": a member of the record has neither a key in the save nor a row here";
  // `at` wants a world it may change and `base` is const, so a copy is used. All addresses must
  // come from this one copy, because the same member has another address in another world.
  Game probe = base;
  std::set<const void*> seen;
  // A row copied from its neighbour with only the text changed still points at the neighbour's
  // member; its address is then already in the set and the insert fails. The count alone would not
  // show this.
  for (const Row<R>& r : rows) EXPECT_TRUE(seen.insert(r.address(at(probe))).second) << r.name << " has two rows";

  // Asked before any save is written, as it needs only the rows and the table of bounds.
  for (const Row<R>& r : rows) {
    // A rebuilt list takes no length from the save, so no bound is asked for it.
    if (!r.list || r.key.empty()) continue;
    // The same path the rows are looked up by below, except that `positional` plays no part: a
    // list in a positional record is still bounded under its own key. For MasterState, "masters"
    // and "incoming" give "masters.incoming"; for Game the path is empty and "ents" stands alone.
    const std::string list = path.empty() ? std::string(r.key) : path + "." + std::string(r.key);
    EXPECT_NE(save_bound(list), nullptr) << record << "::" << r.name << " is a list with no bound: no row \"" << list
                                         << "\" in SAVE_BOUNDS";
  }

  // The unchanged save is kept in two forms: the text, against which a rebuilt row must match to
  // the last character, and the tree, in which a saved row's change is located by path.
  const std::string text = game_to_json(base);
  const json::Value before = tree(text);
  for (const Row<R>& r : rows) {
    // A fresh copy for each row keeps the changes apart. With one shared world, the first
    // difference found could belong to an earlier row.
    Game world = base;
    r.set(at(world));
    const std::string changed = game_to_json(world);
    // For a rebuilt member nothing may show, so the texts are compared whole. A failure here means
    // that a writer now carries the member, and the row should become a saved one.
    if (r.key.empty()) {
      EXPECT_EQ(changed, text) << record << "::" << r.name << " is rebuilt (" << r.rebuilt
                               << "), yet the save carries it";
      continue;
    }
    // Only the first difference counts. A `set` that also alters something written earlier in the
    // save would be reported there, and the row would fail for the wrong key, so a row's change
    // must keep to its own member.
    const std::optional<std::string> difference = first_difference(before, tree(changed));
    // The checks below read the difference, so a change that left no trace ends this row here.
    // Besides a member nobody writes, this catches a `set` that gives the value the base world
    // already has.
    if (!difference) {
      ADD_FAILURE() << record << "::" << r.name << " changed, and the save text did not";
      continue;
    }
    // The members of a positional record have no keys, so its own path is the closest the
    // difference can be placed: both rows of Job expect "ents.job". Otherwise the key is added, as
    // in "traps.hp", or stands alone for Game, as in "gold".
    const std::string want = positional ? path : path.empty() ? std::string(r.key) : path + "." + std::string(r.key);
    const std::string got = key_path(*difference);
    // A change deeper inside the member counts as well: the row for `map` moves the core, which
    // shows below "map.". The dot matters, since without it a row for "payday" would accept a
    // change under "payday_warned".
    EXPECT_TRUE(got == want || got.starts_with(want + ".")) << record << "::" << r.name << ": " << *difference;
    // The changed save is now read as a save is, through the game's own reader instead of the
    // generic tree.
    json::Reader reader(changed, json::Input::Bytes);
    Game back;
    // This stops the whole table at the first save that cannot be read, since the half-read world
    // has no text worth comparing. The tables after it in the same test still run.
    ASSERT_TRUE(read_game_bytes(reader, back) && reader.finish()) << r.name << ": " << reader.error_text();
    // Saves the loaded world again and compares it with the save it came from, not with the base.
    // A key that is written but ignored by the reader comes back at its default and shows here,
    // and so does a value the reader clamps: `route_allowance` must return as 12345.
    const std::optional<std::string> lost = first_difference(tree(changed), tree(game_to_json(back)));
    EXPECT_FALSE(lost) << record << "::" << r.name << " is written and not read back: " << *lost;
  }
}

// The fixture's world, with a script state whose every list holds an entry, a thread
// with a frame, a unit at a job with an argument and a trader's visit.
Game base_world() {
  // The tables reach into this world by fixed positions, so it must hold an entry for each of
  // them. The fixture gives most; the rest is laid in by hand below, with known values.
  Game g = testing::rich_world();
  // Started only for its script, which is moved out below. The mission's document must have at
  // least one start script and one zone, because the ScriptState rows clear the first list and
  // take the last entry off the second.
  Game mission = start_doc_mission(tutorial_campaign().missions.at(0), 0, 1, false);
  EXPECT_TRUE(mission.script);
  g.script = std::move(mission.script);
  // Refers into `g`, so `g.script` must not be replaced or cleared after this line while `s` is in
  // use.
  ScriptState& s = *g.script;
  // One known entry, so that the map row adds a second key to a map that is not empty.
  s.vars["found"] = 2.0;
  s.inside = {{3}};
  s.sides = {{{3, std::int8_t{-1}}}};
  s.last = {1.5};
  // The entry the table of Seen works on, in the order id, kind, side, x, y. Its x row moves 4.0
  // to 5.5.
  s.alive = {Seen{3, CreatureKind::Ogre, 2, 4.0f, 5.0f}};
  s.towers = {{90, true}};
  s.rooms = {1, 2};
  s.known = 3;
  // The entry the table of ScriptEvent changes, with a text so that both of its members hold
  // something.
  s.events = {ScriptEvent{ScriptEventKind::Spell, "Lightning"}};
  s.names = {{"guard", 3}};
  s.log = {{12.0f, "seen"}};
  s.started = true;
  s.next_second = 13.0f;
  // Starts clear, so the row for `error` sets it, and the save must show a default error as
  // different from none.
  s.error = std::nullopt;
  // In the order of the members: `lp`, then `idx` 2, `left` 3, `loop_kind` 1 and `tiles_done` 0.
  // The table of Frame finds this frame as the first of the first thread.
  Frame frame{{1, 0}, 2, 3, 1, 0};
  // The event has both its kind and its place, because the row for `ev` clears the kind and needs
  // one to clear. The source is trigger 2, which the row for `src` moves to 3.
  s.threads = {Thread{ScriptSource{SourceKind::Trigger, 2}, {frame}, 20.0f,
                      EventInfo{CreatureKind::Knight, std::pair{4.0f, 5.0f}}}};
  // A job with an argument gives both rows of the Job table something to change: one alters the
  // kind and keeps 130, the other keeps Dig and goes to 131.
  g.ents.at(0).job = Job::of(JobKind::Dig, 130);
  // Replaces whatever upgrades the fixture had, so entry 0 is known to the table of RoomUpgrade:
  // side 0, room 3, level 1.
  g.map.upgrades = {RoomUpgrade{0, 3, 1}};
  return g;
}

// Covers the world record itself. Members that are records are touched at one field here, enough
// to show that the world's writer carries them; their other fields are the matter of the second
// test.
TEST(SavegameMembers, EverySavedMemberIsWrittenAndReadBack) {
  // Made before the world and held until the test ends, so that building the world, saving it and
  // reading it back all happen under one map size.
  testing::MapSizeGuard guard(64, 64);
  // Const and shared by the tables of this test; `check_rows` works on copies, so no table can
  // disturb the next.
  const Game base = base_world();

  // The path is empty because the world's members are the top keys of the save. The record type is
  // written out, since the compiler can deduce it neither from a lambda nor from a list in braces.
  // Rows that set a fixed value, such as 0.25 for `fog_t`, hold only while the base world has
  // another one.
  check_rows<Game>("Game", base, [](Game& g) -> Game& { return g; }, "",
                   {
                       saved<&Game::map>("map", [](Map& m) { m.core.x += 1; }),
                       saved<&Game::ents>("ents"),
                       saved<&Game::next_id>("next_id"),
                       saved<&Game::rng>("rng"),
                       saved<&Game::gold>("gold"),
                       saved<&Game::mana>("mana"),
                       saved<&Game::core_hp>("core_hp"),
                       saved<&Game::time>("time"),
                       saved<&Game::wave>("wave"),
                       saved<&Game::wave_timer>("wave_timer"),
                       saved<&Game::warned>("warned"),
                       saved<&Game::portal_timer>("portal_timer"),
                       saved<&Game::payday>("payday"),
                       saved<&Game::state>("state"),
                       saved<&Game::paused>("paused"),
                       saved<&Game::hand>("hand"),
                       saved<&Game::gear_stock>("gear_stock"),
                       saved<&Game::gear_work>("gear_work"),
                       saved<&Game::room_level>("room_level"),
                       saved<&Game::gate_hp>("gate_hp"),
                       saved<&Game::gate_hit_t>("gate_hit_t"),
                       rebuilt<&Game::last_fight_t>("last_fight_t",
                                                    "the music's mood alone reads it (app/music_mood.cpp); a loaded "
                                                    "world's music starts calm, and the next blow sets it"),
                       saved<&Game::gate_stage>("gate_stage"),
                       saved<&Game::flag>("flag"),
                       saved<&Game::last_wave_value>("last_wave_value"),
                       saved<&Game::torches>("torches"),
                       saved<&Game::towers>("towers"),
                       saved<&Game::punch_ready>("punch_ready"),
                       saved<&Game::entry_history>("entry_history"),
                       saved<&Game::planned_entries>("planned_entries"),
                       saved<&Game::reserve>("reserve"),
                       saved<&Game::training_bill>("training_bill"),
                       saved<&Game::payday_warned>("payday_warned"),
                       saved<&Game::loot>("loot"),
                       saved<&Game::shards_taken>("shards_taken"),
                       saved<&Game::towers_razed>("towers_razed"),
                       saved<&Game::mission>("mission"),
                       saved<&Game::script>("script"),
                       saved<&Game::objective>("objective"),
                       saved<&Game::rivals>("rivals"),
                       saved<&Game::gate_on>("gate_on"),
                       saved<&Game::traps>("traps"),
                       saved<&Game::rollers>("rollers"),
                       saved<&Game::clouds>("clouds"),
                       saved<&Game::known>("known"),
                       saved<&Game::researchable>("researchable"),
                       saved<&Game::research>("research"),
                       saved<&Game::reveals>("reveals"),
                       saved<&Game::graves>("graves"),
                       saved<&Game::altar_last>("altar_last"),
                       saved<&Game::dwarf_caves>("dwarf_caves"),
                       saved<&Game::bridgework>("bridgework", [](BridgeWork& b) { b.watch_t += 1.0f; }),
                       saved<&Game::weather>("weather", [](Weather& w) { w.left += 1.0f; }),
                       saved<&Game::memorials>("memorials"),
                       saved<&Game::hall>("hall"),
                       saved<&Game::trading>("trading", [](Trading& t) { t.t += 1.0f; }),
                       saved<&Game::happenings>("happenings"),
                       saved<&Game::snares>("snares"),
                       saved<&Game::talents>("talents", [](Talents& t) { t.xp += 1.0f; }),
                       saved<&Game::guard_marks>("guard_marks"),
                       saved<&Game::attack_marks>("attack_marks"),
                       saved<&Game::marks_t>("marks_t"),
                       saved<&Game::stats>("stats", [](GameStats& s) { s.sample_t += 1.0f; }),
                       saved<&Game::wall_plans>("wall_plans"),
                       saved<&Game::wood>("wood"),
                       saved<&Game::woodwork>("woodwork", [](WoodWork& w) { w.growing.push_back(7); }),
                       saved<&Game::dwarf_t>("dwarf_t"),
                       saved<&Game::rune_free>("rune_free"),
                       saved<&Game::rune_final>("rune_final"),
                       saved<&Game::rune_next>("rune_next"),
                       saved<&Game::freed>("freed"),
                       saved<&Game::masters>("masters"),
                       rebuilt<&Game::effects>("effects", "presentation, emptied at the read (start_read_game); the "
                                                          "steps queue new ones"),
                       rebuilt<&Game::messages>("messages", "presentation, emptied at the read"),
                       rebuilt<&Game::sounds>("sounds", "presentation, emptied at the read"),
                       rebuilt<&Game::particles>("particles", "presentation, emptied at the read"),
                       rebuilt<&Game::debris>("debris", "presentation, emptied at the read"),
                       rebuilt<&Game::popups>("popups", "presentation, emptied at the read"),
                       rebuilt<&Game::pending>("pending", "the commands the frame loop has not stepped yet: a save is "
                                                          "made between steps, and a loaded world starts with none"),
                       rebuilt<&Game::incoming>("incoming",
                                                "the current side's gold of one step, laid on its Treasury tiles "
                                                "and emptied at the end of that step (place_treasury_gold)",
                                                [](std::vector<Income>& in) { in.push_back({5.0f, 1, std::nullopt}); }),
                       rebuilt<&Game::danger>("danger", "built at the start of every world tick (build_danger_mask)"),
                       rebuilt<&Game::hunted>("hunted", "built with the danger map (build_danger_mask)"),
                       rebuilt<&Game::tile_marks>("tile_marks",
                                                  "held by the unit update for its span only (TileMarkScope)",
                                                  [](TileMarks& m) { m.boxes[1].r = MarkBox{0, 0, 0, 0}; }),
                       rebuilt<&Game::think_sides>("think_sides",
                                                   "the tools' think step lists the side it plays at its next think "
                                                   "(AiPlayer::think); the game itself lists none"),
                       rebuilt<&Game::counts>("counts", "recounted from the map (ready_read_game, recount_rooms)"),
                       rebuilt<&Game::springs>("springs", "recounted from the map (ready_read_game, recount_rooms)"),
                       saved<&Game::forge_work>("forge_work"),
                       rebuilt<&Game::side>("side", "the local side is current between steps; the read makes side "
                                                    "0 current (start_read_game, ready_read_game)"),
                       rebuilt<&Game::team>("team", "taken with the current side (ready_read_game, load_side)"),
                       rebuilt<&Game::local_side>("local_side", "the match's seating: 0 after the read, an online "
                                                                "match seats its sides (app/match_start.cpp)"),
                       rebuilt<&Game::remote_sides>("remote_sides",
                                                    "the match's seating, from the save's kind "
                                                    "(app/save_files.cpp restore_kind, reseat_league_partner)"),
                       rebuilt<&Game::teams>("teams", "the match's seating (app/match_start.cpp)"),
                       rebuilt<&Game::out_sides>("out_sides", "from the fallen rivals (ready_read_game)"),
                       rebuilt<&Game::all_allied>("all_allied", "the match's seating, from the save's kind "
                                                                "(app/save_files.cpp restore_kind)"),
                       rebuilt<&Game::lockstep>("lockstep", "an online session's; a loaded world plays local"),
                       rebuilt<&Game::turn>("turn", "an online session's turn counter"),
                       rebuilt<&Game::check_turn>("check_turn", "an online session's checksum turn"),
                       rebuilt<&Game::accumulator>("accumulator", "the frame loop's clock between steps"),
                       saved<&Game::tick>("tick"),
                       saved<&Game::route_allowance>("route_allowance", [](std::int32_t& a) { a = 12345; }),
                       saved<&Game::route_turn>("route_turn", [](std::uint32_t& t) { t = 3; }),
                       rebuilt<&Game::route_turned_away>("route_turned_away",
                                                         "0 between steps: the step passes it on as the turn "
                                                         "(pass_route_turn)"),
                       rebuilt<&Game::command_seq>("command_seq", "numbers the commands of a session, from 0"),
                       rebuilt<&Game::fx_rng>("fx_rng", "draws of the effects alone (presentation); starts afresh"),
                       saved<&Game::fog_t>("fog_t", [](float& t) { t = 0.25f; }),
                       rebuilt<&Game::hint_times>("hint_times", "the settings' hints, all shown afresh"),
                       rebuilt<&Game::flag_unreachable_told>("flag_unreachable_told",
                                                             "what the feed told: a loaded world tells it once more"),
                       rebuilt<&Game::marks_unreachable_told>("marks_unreachable_told",
                                                              "what the feed told: a loaded world tells it once more"),
                       rebuilt<&Game::hints_on>("hints_on", "from the settings when the world is taken into use"),
                       rebuilt<&Game::popups_on>("popups_on", "from the settings when the world is taken into use"),
                       rebuilt<&Game::mode>("mode", "the match's seating (set_human_sides); no rule reads it"),
                       rebuilt<&Game::demo>("demo", "the title screen's battle alone has one; it is never saved",
                                            [](std::optional<DemoBattle>& d) { d.emplace(); }),
                   });
}

// The records the world keeps in its lists and fields, each found at an entry of the
// base world.
TEST(SavegameMembers, EveryMemberOfTheKeptRecordsIsWrittenAndReadBack) {
  // The size matters to the rows as well: those for `explored` and `sky` fill 64 times 64 flags,
  // 4096 in all, to match this map.
  testing::MapSizeGuard guard(64, 64);
  // The tables below find their records with `at`, which throws when the list is too short, so a
  // fixture that lost an entry fails the test instead of reading past the end. The records held by
  // an optional are read directly and must be present in this world.
  const Game base = base_world();

  // Changes the first unit; the index is cut from the path, so the keys read "ents.hp" and so on.
  // `job` is a record and brings its own change, which swaps Dig 130 for Attack 7 and so differs
  // in both parts.
  check_rows<Ent>("Ent", base, [](Game& g) -> Ent& { return g.ents.at(0); }, "ents",
                  {
                      saved<&Ent::id>("id"), saved<&Ent::kind>("kind"), saved<&Ent::hero>("hero"),
                      saved<&Ent::x>("x"), saved<&Ent::y>("y"), saved<&Ent::hp>("hp"), saved<&Ent::max_hp>("max_hp"),
                      saved<&Ent::level>("level"), saved<&Ent::xp>("xp"),
                      saved<&Ent::job>("job", [](Job& j) { j = Job::of(JobKind::Attack, 7); }),
                      saved<&Ent::path>("path"), saved<&Ent::timer>("timer"), saved<&Ent::cd>("cd"),
                      saved<&Ent::think>("think"), saved<&Ent::repath>("repath"), saved<&Ent::carry>("carry"),
                      saved<&Ent::carry_res>("carry_res"), saved<&Ent::hunger>("hunger"),
                      saved<&Ent::energy>("energy"), saved<&Ent::happy>("happy"), saved<&Ent::bed>("bed"),
                      saved<&Ent::alive>("alive"), saved<&Ent::held>("held"), saved<&Ent::anim>("anim"),
                      saved<&Ent::flash>("flash"), saved<&Ent::face>("face"), saved<&Ent::dir>("dir"),
                      saved<&Ent::moving>("moving"), saved<&Ent::working>("working"), saved<&Ent::slow>("slow"),
                      saved<&Ent::captive>("captive"), saved<&Ent::carrier>("carrier"),
                      saved<&Ent::torture_t>("torture_t"), saved<&Ent::skill_cd>("skill_cd"),
                      saved<&Ent::waypoint>("waypoint"), saved<&Ent::boost>("boost"), saved<&Ent::stun>("stun"),
                      saved<&Ent::haste>("haste"), saved<&Ent::shield>("shield"), saved<&Ent::invis>("invis"),
                      saved<&Ent::plague>("plague"), saved<&Ent::name>("name"), saved<&Ent::kills>("kills"),
                      saved<&Ent::bane>("bane"), saved<&Ent::ab_cd>("ab_cd"), saved<&Ent::mood_t>("mood_t"),
                      saved<&Ent::guard>("guard"), saved<&Ent::home>("home"), saved<&Ent::patrol>("patrol"),
                      saved<&Ent::patrol_k>("patrol_k"), saved<&Ent::settled>("settled"),
                      saved<&Ent::pay_due>("pay_due"), saved<&Ent::pay_t>("pay_t"), saved<&Ent::side>("side"),
                      saved<&Ent::target>("target"), saved<&Ent::chained>("chained"), saved<&Ent::boss>("boss"),
                      saved<&Ent::gear>("gear"),
                      rebuilt<&Ent::spawn_pos>("spawn_pos", "where the frame loop draws the unit, eased towards "
                                                            "x and y; no rule reads it"),
                  });
  // Positional, as a job is written as one tagged value: a change of either member is reported at
  // "ents.job" or below it.
  check_rows<Job>("Job", base, [](Game& g) -> Job& { return g.ents.at(0).job; }, "ents.job",
                  {saved<&Job::kind>("kind"), saved<&Job::arg>("arg")}, true);

  // Many names are shared with Game, but the rows are not the same: `incoming`, `counts` and
  // `springs` are rebuilt for the world's own fields and saved here for a master. When moving a
  // member between saved and rebuilt, look at both tables.
  check_rows<MasterState>(
      "MasterState", base, [](Game& g) -> MasterState& { return g.masters.at(0); }, "masters",
      {
          saved<&MasterState::side>("side"), saved<&MasterState::owner>("owner"), saved<&MasterState::core>("core"),
          saved<&MasterState::core_hp>("core_hp"), saved<&MasterState::gold>("gold"), saved<&MasterState::wood>("wood"),
          saved<&MasterState::mana>("mana"), saved<&MasterState::payday>("payday"),
          saved<&MasterState::payday_warned>("payday_warned"), saved<&MasterState::hand>("hand"),
          saved<&MasterState::flag>("flag"), saved<&MasterState::reserve>("reserve"),
          saved<&MasterState::incoming>("incoming"), saved<&MasterState::training_bill>("training_bill"),
          saved<&MasterState::counts>("counts"), saved<&MasterState::room_level>("room_level"),
          saved<&MasterState::gear_stock>("gear_stock"), saved<&MasterState::gear_work>("gear_work"),
          saved<&MasterState::guard_marks>("guard_marks"), saved<&MasterState::attack_marks>("attack_marks"),
          saved<&MasterState::springs>("springs"), saved<&MasterState::known>("known"),
          saved<&MasterState::researchable>("researchable"), saved<&MasterState::research>("research"),
          saved<&MasterState::forge_work>("forge_work"), saved<&MasterState::rune_free>("rune_free"),
          saved<&MasterState::rune_final>("rune_final"), saved<&MasterState::rune_next>("rune_next"),
          saved<&MasterState::portal_timer>("portal_timer"), saved<&MasterState::punch_ready>("punch_ready"),
          saved<&MasterState::talents>("talents", [](Talents& t) { t.lv[1] += 1; }),
      });
  // Uses the second entry, so the base world's first master must have at least two incomes
  // waiting. Entries have no keys of their own, and each row expects its change at
  // "masters.incoming".
  check_rows<Income>("Income", base, [](Game& g) -> Income& { return g.masters.at(0).incoming.at(1); },
                     "masters.incoming",
                     {saved<&Income::amount>("amount"), saved<&Income::source>("source"), saved<&Income::tile>("tile")},
                     true);
  // Checks the record at the world's own talents. The other places that hold one change a single
  // field of it: the Game row moves `xp` and the MasterState row moves `lv`.
  check_rows<Talents>("Talents", base, [](Game& g) -> Talents& { return g.talents; }, "talents",
                      {saved<&Talents::xp>("xp"), saved<&Talents::lv>("lv")});

  // Works on the second rival, so the fixture needs two. The path does not tell which one was
  // changed.
  check_rows<Rival>("Rival", base, [](Game& g) -> Rival& { return g.rivals.at(1); }, "rivals",
                    {
                        saved<&Rival::side>("side"), saved<&Rival::core>("core"), saved<&Rival::hp>("hp"),
                        saved<&Rival::alive>("alive"), saved<&Rival::radius>("radius"),
                        saved<&Rival::grow_t>("grow_t"), saved<&Rival::spawn_t>("spawn_t"),
                        saved<&Rival::attack_t>("attack_t"), saved<&Rival::difficulty>("difficulty"),
                        saved<&Rival::power>("power"), saved<&Rival::gift_t>("gift_t"),
                        saved<&Rival::think_t>("think_t"), saved<&Rival::attacking>("attacking"),
                        saved<&Rival::army0>("army0"), saved<&Rival::focus>("focus"),
                        saved<&Rival::defending>("defending"), saved<&Rival::grown_tiles>("grown_tiles"),
                        saved<&Rival::grown_rooms>("grown_rooms"), saved<&Rival::grown_t>("grown_t"),
                        saved<&Rival::attack_since>("attack_since"), saved<&Rival::ground_tiles>("ground_tiles"),
                        saved<&Rival::ground_t>("ground_t"),
                    });
  // `flash` is set to 0.5 rather than moved on, so the base tower must have another value for the
  // text to change.
  check_rows<Tower>("Tower", base, [](Game& g) -> Tower& { return g.towers.at(0); }, "towers",
                    {
                        saved<&Tower::id>("id"), saved<&Tower::kind>("kind"), saved<&Tower::tile>("tile"),
                        saved<&Tower::level>("level"), saved<&Tower::hp>("hp"), saved<&Tower::cd>("cd"),
                        saved<&Tower::aim>("aim"), saved<&Tower::flash>("flash", [](float& f) { f = 0.5f; }),
                        saved<&Tower::hero>("hero"), saved<&Tower::rune_final>("rune_final"),
                    });
  // Each row changes one member and leaves the others as they were. If the reader comes to demand
  // that two members agree, say `stage` and `crate_tile`, the save of a single change may be
  // refused; such a row then needs a `set` that moves both.
  check_rows<Trap>("Trap", base, [](Game& g) -> Trap& { return g.traps.at(0); }, "traps",
                   {
                       saved<&Trap::id>("id"), saved<&Trap::kind>("kind"), saved<&Trap::tile>("tile"),
                       saved<&Trap::stage>("stage"), saved<&Trap::crate_tile>("crate_tile"),
                       saved<&Trap::progress>("progress"), saved<&Trap::cd>("cd"), saved<&Trap::hp>("hp"),
                       saved<&Trap::locked>("locked"), saved<&Trap::carrier>("carrier"), saved<&Trap::fired>("fired"),
                       saved<&Trap::aim>("aim"), saved<&Trap::revealed>("revealed"), saved<&Trap::sprung>("sprung"),
                       saved<&Trap::side>("side"),
                   });
  // The position stands under two keys here, unlike a TilePos, so the record is not positional and
  // a change of `x` must show at "rollers.x".
  check_rows<Roller>("Roller", base, [](Game& g) -> Roller& { return g.rollers.at(0); }, "rollers",
                     {
                         saved<&Roller::x>("x"), saved<&Roller::y>("y"), saved<&Roller::dx>("dx"),
                         saved<&Roller::dy>("dy"), saved<&Roller::t>("t"), saved<&Roller::hit>("hit"),
                         saved<&Roller::side>("side"),
                     });
  // Keyed like the roller, with `x` and `y` apart.
  check_rows<Cloud>("Cloud", base, [](Game& g) -> Cloud& { return g.clouds.at(0); }, "clouds",
                    {saved<&Cloud::x>("x"), saved<&Cloud::y>("y"), saved<&Cloud::t>("t"), saved<&Cloud::side>("side")});
  check_rows<Grave>("Grave", base, [](Game& g) -> Grave& { return g.graves.at(0); }, "graves",
                    {saved<&Grave::tile>("tile"), saved<&Grave::t>("t"), saved<&Grave::tried>("tried")});
  check_rows<DwarfCave>("DwarfCave", base, [](Game& g) -> DwarfCave& { return g.dwarf_caves.at(0); }, "dwarf_caves",
                        {saved<&DwarfCave::at>("at"), saved<&DwarfCave::base>("base")});
  // The Game row moves `watch_t` alone, so the other three members are checked nowhere but here.
  check_rows<BridgeWork>("BridgeWork", base, [](Game& g) -> BridgeWork& { return g.bridgework; }, "bridgework",
                         {saved<&BridgeWork::burning>("burning"), saved<&BridgeWork::wear>("wear"),
                          saved<&BridgeWork::cooled>("cooled"), saved<&BridgeWork::watch_t>("watch_t")});
  // Completes the Game row, which changes `left` only.
  check_rows<Weather>("Weather", base, [](Game& g) -> Weather& { return g.weather; }, "weather",
                      {saved<&Weather::kind>("kind"), saved<&Weather::shown>("shown"), saved<&Weather::level>("level"),
                       saved<&Weather::left>("left"), saved<&Weather::strike_t>("strike_t"),
                       saved<&Weather::flash>("flash")});
  check_rows<Memorial>("Memorial", base, [](Game& g) -> Memorial& { return g.memorials.at(0); }, "memorials",
                       {saved<&Memorial::tile>("tile"), saved<&Memorial::kind>("kind"), saved<&Memorial::name>("name"),
                        saved<&Memorial::level>("level")});
  // The path is the key of the world's list, "hall", not the name of the record kept in it.
  check_rows<Fallen>("Fallen", base, [](Game& g) -> Fallen& { return g.hall.at(0); }, "hall",
                     {saved<&Fallen::kind>("kind"), saved<&Fallen::name>("name"), saved<&Fallen::level>("level"),
                      saved<&Fallen::kills>("kills"), saved<&Fallen::bane>("bane"), saved<&Fallen::time>("time"),
                      saved<&Fallen::when>("when")});
  // The base world has a visit, so the row for `here` clears it: this shows that the save can say
  // no trader is there. What a visit holds is checked by the next table.
  check_rows<Trading>("Trading", base, [](Game& g) -> Trading& { return g.trading; }, "trading",
                      {saved<&Trading::t>("t"), saved<&Trading::here>("here")});
  // Two keys deep and positional: the visit is written without names for its members, so each
  // change is expected at "trading.here".
  check_rows<TraderVisit>("TraderVisit", base, [](Game& g) -> TraderVisit& { return *g.trading.here; },
                          "trading.here",
                          {saved<&TraderVisit::unit>("unit"), saved<&TraderVisit::offer>("offer"),
                           saved<&TraderVisit::left>("left")},
                          true);
  // The world holds this record as an optional, present in the base world. The Game row clears it,
  // and this table changes what is inside.
  check_rows<Events>("Events", base, [](Game& g) -> Events& { return *g.happenings; }, "happenings",
                     {saved<&Events::t>("t")});
  // Both members get the default change, while the Game row adds 7 to `growing`.
  check_rows<WoodWork>("WoodWork", base, [](Game& g) -> WoodWork& { return g.woodwork; }, "woodwork",
                       {saved<&WoodWork::regrow>("regrow"), saved<&WoodWork::growing>("growing")});
  // Read through the world's optional mission, which the fixture must have set. The goals are
  // checked here as a list and in the next table as entries.
  check_rows<MissionState>("MissionState", base, [](Game& g) -> MissionState& { return *g.mission; }, "mission",
                           {
                               saved<&MissionState::index>("index"), saved<&MissionState::goals>("goals"),
                               saved<&MissionState::tools>("tools"), saved<&MissionState::waves>("waves"),
                               saved<&MissionState::wave_limit>("wave_limit"),
                               saved<&MissionState::gate_defenders>("gate_defenders"),
                               saved<&MissionState::heart>("heart"), saved<&MissionState::time_limit>("time_limit"),
                               saved<&MissionState::shards>("shards"), saved<&MissionState::heroes_due>("heroes_due"),
                           });
  // A goal is a tagged value, as a job is, so both rows expect "mission.goals". The second goal is
  // used, so the mission must have two.
  check_rows<Goal>("Goal", base, [](Game& g) -> Goal& { return g.mission->goals.at(1); }, "mission.goals",
                   {saved<&Goal::kind>("kind"), saved<&Goal::arg>("arg")}, true);
  check_rows<GameStats>("GameStats", base, [](Game& g) -> GameStats& { return g.stats; }, "stats",
                        {saved<&GameStats::c>("c"), saved<&GameStats::samples>("samples"),
                         saved<&GameStats::sample_t>("sample_t")});
  // Samples are written as bare arrays, so the four rows all expect "stats.samples". The round
  // trip is what shows that writer and reader agree on the order of the values.
  check_rows<StatSample>("StatSample", base, [](Game& g) -> StatSample& { return g.stats.samples.at(0); },
                         "stats.samples",
                         {saved<&StatSample::time>("time"), saved<&StatSample::gold>("gold"),
                          saved<&StatSample::creatures>("creatures"), saved<&StatSample::strength>("strength")},
                         true);
  check_rows<Torch>("Torch", base, [](Game& g) -> Torch& { return g.torches.at(0); }, "torches",
                    {saved<&Torch::wall>("wall"), saved<&Torch::dir>("dir"), saved<&Torch::stand>("stand")});
  // Positional like a sample: side and tile have no keys of their own.
  check_rows<WallPlan>("WallPlan", base, [](Game& g) -> WallPlan& { return g.wall_plans.at(0); }, "wall_plans",
                       {saved<&WallPlan::tile>("tile"), saved<&WallPlan::side>("side")}, true);
  // Elsewhere `change` moves only the x of a tile, so this table is where y is put to the test.
  // Any list of tiles would serve; the entry history is one the fixture fills.
  check_rows<TilePos>("TilePos", base, [](Game& g) -> TilePos& { return g.entry_history.at(0); }, "entry_history",
                      {saved<&TilePos::x>("x"), saved<&TilePos::y>("y")}, true);

  // The rows for `w` and `h` move the size by one and leave the list of tiles as it is. If the
  // reader comes to hold the list's length against the size, they need a `set` that changes both.
  // The rows that fill `explored` and `sky` need a base map with some flag still unset.
  check_rows<Map>("Map", base, [](Game& g) -> Map& { return g.map; }, "map",
                  {
                      saved<&Map::w>("w"), saved<&Map::h>("h"),
                      saved<&Map::t>("t", [](std::vector<Tile>& t) { t.at(5).g += 10; }),
                      saved<&Map::core>("core"), saved<&Map::portals>("portals"), saved<&Map::gate>("gate"),
                      saved<&Map::treasures>("treasures"),
                      saved<&Map::explored>("explored", [](TileFlags& f) { f.assign(64 * 64, 1); }),
                      saved<&Map::sky>("sky", [](TileFlags& f) { f.assign(64 * 64, 1); }),
                      saved<&Map::upgrades>("upgrades"),
                      rebuilt<&Map::portal>("portal", "an old save's single portal, read into `portals` "
                                                      "(apply_map_size); never written",
                                            [](std::optional<TilePos>& p) { p = TilePos{3, 4}; }),
                      rebuilt<&Map::visible>("visible", "the fog of war's sight, recomputed when the world is ready "
                                                        "(ready_read_game, refresh_visible) and on its clock"),
                  });
  // Entry 130 lies well inside the 4096 tiles of this map. A tile is positional, and its index is
  // cut away, so a change to any of its members is expected at "map.t".
  check_rows<Tile>("Tile", base, [](Game& g) -> Tile& { return g.map.t.at(130); }, "map.t",
                   {
                       saved<&Tile::k>("k"), saved<&Tile::o>("o"), saved<&Tile::h>("h"), saved<&Tile::g>("g"),
                       saved<&Tile::m>("m"), saved<&Tile::r>("r"), saved<&Tile::f>("f"), saved<&Tile::b>("b"),
                       saved<&Tile::v>("v"), saved<&Tile::rf>("rf"), saved<&Tile::rs>("rs"), saved<&Tile::mb>("mb"),
                   },
                   true);
  // Works on the upgrade put in by `base_world`. The row for `level`, for one, turns side 0, room
  // 3, level 1 into the same room at level 2.
  check_rows<RoomUpgrade>("RoomUpgrade", base, [](Game& g) -> RoomUpgrade& { return g.map.upgrades.at(0); },
                          "map.upgrades",
                          {saved<&RoomUpgrade::side>("side"), saved<&RoomUpgrade::room>("room"),
                           saved<&RoomUpgrade::level>("level")},
                          true);
}

// The mission scripts' running state: its scripts and zones are the mission's document,
// which play does not change, saved whole by the document's own writers.
TEST(SavegameMembers, EveryMemberOfTheScriptStateIsWrittenAndReadBack) {
  // As in the tests above, the size is fixed before the world is built and stays until the end.
  testing::MapSizeGuard guard(64, 64);
  const Game base = base_world();
  // The last rows empty `index` and `objective_tiles` before the save is written, and the text
  // must stay the same. So the writer may not take names or tiles from them: it has to work from
  // the saved members alone.
  check_rows<ScriptState>(
      "ScriptState", base, [](Game& g) -> ScriptState& { return *g.script; }, "script",
      {
          saved<&ScriptState::scripts>("scripts", [](MissionScripts& m) { m.start.clear(); }),
          saved<&ScriptState::zones>("zones", [](std::vector<ZoneDoc>& z) { z.pop_back(); }),
          saved<&ScriptState::vars>("vars"), saved<&ScriptState::enabled>("enabled"),
          saved<&ScriptState::done>("done"), saved<&ScriptState::inside>("inside"),
          saved<&ScriptState::sides>("sides"), saved<&ScriptState::last>("last"),
          saved<&ScriptState::alive>("alive"), saved<&ScriptState::towers>("towers"),
          saved<&ScriptState::rooms>("rooms"), saved<&ScriptState::known>("known"),
          saved<&ScriptState::events>("events"), saved<&ScriptState::names>("names"),
          saved<&ScriptState::log>("log"), saved<&ScriptState::started>("started"),
          saved<&ScriptState::next_second>("next_second"), saved<&ScriptState::rng>("rng"),
          saved<&ScriptState::error>("error"), saved<&ScriptState::threads>("threads"),
          saved<&ScriptState::measure_from>("measure_from"),
          rebuilt<&ScriptState::camera_to>("camera_to", "a camera move the frame loop takes at once (presentation)"),
          rebuilt<&ScriptState::index>("index", "the names resolved again at the read (index_script_names)",
                                       [](ScriptNames& n) { n = ScriptNames{}; }),
          rebuilt<&ScriptState::objective_tiles>("objective_tiles", "the screen's cache, filled when it asks",
                                                 [](ObjectiveCache& c) { c = ObjectiveCache{}; }),
      });
  // `src` and `ev` are records and bring their own changes: trigger 2 becomes 3, and the event
  // loses its kind. `frames` gets a second copy of its one frame, which shows as a change of
  // length under "script.threads.frames".
  check_rows<Thread>("Thread", base, [](Game& g) -> Thread& { return g.script->threads.at(0); }, "script.threads",
                     {saved<&Thread::src>("src", [](ScriptSource& s) { s.trigger += 1; }),
                      saved<&Thread::frames>("frames"), saved<&Thread::wake>("wake"),
                      saved<&Thread::ev>("ev", [](EventInfo& e) { e.kind.reset(); })});
  // The source is written without keys, so both rows expect "script.threads.src". The row for
  // `kind` leaves the trigger at 2, so the reader must take that number with another kind of
  // source.
  check_rows<ScriptSource>("ScriptSource", base,
                           [](Game& g) -> ScriptSource& { return g.script->threads.at(0).src; }, "script.threads.src",
                           {saved<&ScriptSource::kind>("kind"), saved<&ScriptSource::trigger>("trigger")}, true);
  // Two lists deep, and both indexes are cut: the row for `idx` moves 2 to 3 and expects
  // "script.threads.frames.idx".
  check_rows<Frame>("Frame", base, [](Game& g) -> Frame& { return g.script->threads.at(0).frames.at(0); },
                    "script.threads.frames",
                    {saved<&Frame::lp>("lp"), saved<&Frame::idx>("idx"), saved<&Frame::left>("left"),
                     saved<&Frame::loop_kind>("loop_kind"), saved<&Frame::tiles_done>("tiles_done")});
  // Both members are filled in the base world, so the row for `kind` clears it and the save must
  // tell an event without a kind from one that names a creature.
  check_rows<EventInfo>("EventInfo", base, [](Game& g) -> EventInfo& { return g.script->threads.at(0).ev; },
                        "script.threads.ev", {saved<&EventInfo::kind>("kind"), saved<&EventInfo::pos>("pos")});
  check_rows<Seen>("Seen", base, [](Game& g) -> Seen& { return g.script->alive.at(0); }, "script.alive",
                   {saved<&Seen::id>("id"), saved<&Seen::kind>("kind"), saved<&Seen::side>("side"),
                    saved<&Seen::x>("x"), saved<&Seen::y>("y")});
  // A tagged value once more: both rows expect "script.events", whichever part of the event has
  // changed.
  check_rows<ScriptEvent>("ScriptEvent", base, [](Game& g) -> ScriptEvent& { return g.script->events.at(0); },
                          "script.events",
                          {saved<&ScriptEvent::kind>("kind"), saved<&ScriptEvent::spell>("spell")}, true);
}

}  // namespace saved_members_test
}  // namespace vt
