#include "savegame/save_room.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <variant>

#include "json/reader.h"  // MAX_DOCUMENT_BYTES
#include "json/writer.h"
#include "map/codec.h"
#include "savegame/bounds.h"
#include "savegame/game_json.h"
#include "savegame/save_doc.h"
#include "script/script_problems.h"
#include "script/state.h"

namespace vt {

namespace {

// A unit's record at its longest, its path full.
constexpr std::size_t UNIT_LONGEST_BYTES = UNIT_SAVE_BYTES_MAX + UNIT_PATH_MAX * PATH_TILE_BYTES;

// A variable the scripts set: its name quoted, a colon and a double at its longest.
constexpr std::size_t VAR_VALUE_BYTES = 32;

// What each member of a world's record writes now, by its key path ("bridgework.wear"),
// its objects descended: what play has filled of a list is already in the save, and is
// no longer growth to come.
struct Member {
  std::size_t bytes = 0;
  bool scalar = false;  // a number or a flag
  bool object = false;  // a record, its members measured too
  bool null_or_text = false;
};
using Written = std::map<std::string, Member, std::less<>>;

bool measure_members(json::Reader& r, const std::string& prefix, Written& out) {
  if (!r.begin_object("an object")) return false;
  bool first = true;
  std::string_view key;
  while (r.object_next(first, key)) {
    const std::string path = prefix + std::string(key);
    if (!r.object_colon()) return false;
    const int first_byte = r.peek();
    const std::size_t from = r.position();
    if (first_byte == '{' ? !measure_members(r, path + ".", out) : !r.skip_value()) return false;
    const bool scalar = first_byte == '-' || first_byte == 't' || first_byte == 'f' || (first_byte >= '0' && first_byte <= '9');
    out[path] = Member{r.position() - from, scalar, first_byte == '{', first_byte == 'n' || first_byte == '"'};
  }
  return !r.failed();
}

Written written_members(const Game& game) {
  json::Writer w(false, 1 << 16);
  write_game(w, game);
  Written out;
  json::Reader r(w.text(), json::Input::Bytes);
  measure_members(r, "", out);
  return out;
}

// What a member writes beyond the two bytes of its brackets or quotes is its entries,
// the part its bound prices. An absent text's "null" counts as two bytes of it, so that
// a text cleared again takes no more room than it had.
constexpr std::size_t EMPTY_MEMBER_BYTES = 2;

// The entries a member of `now` writes (none without a world: every list from empty).
std::size_t entry_bytes_now(const Written* now, std::string_view path) {
  if (!now) return 0;
  const auto it = now->find(path);
  if (it == now->end()) return 0;
  return it->second.bytes > EMPTY_MEMBER_BYTES ? it->second.bytes - EMPTY_MEMBER_BYTES : 0;
}

// Up to `longest` bytes of entries, beside the `written` a member holds now.
std::size_t growth_to(std::size_t longest, std::size_t written) { return longest > written ? longest - written : 0; }

// A number or a flag at its longest text: a double's "-2.2250738585072014e-308".
constexpr std::size_t SCALAR_TEXT_MAX = 24;

// A number or flag priced on its own: not in the scripts' variables, which the scripts'
// memories price, nor one of the members play sets later (LATER_MEMBERS) or in one, which
// are priced whole.
bool own_scalar(std::string_view path, const Member& member) {
  if (!member.scalar || path.starts_with("script.vars.")) return false;
  return std::ranges::none_of(LATER_MEMBERS, [&](const LaterMember& m) {
    return path == m.path || (path.starts_with(m.path) && path.size() > m.path.size() && path[m.path.size()] == '.');
  });
}

// The numbers and flags of the record's own members, each up to its longest text: the
// time, the gold and the counters lengthen in play. Those in lists are priced with their
// lists.
std::size_t scalars_growth(const Written& now) {
  std::size_t bytes = 0;
  for (const auto& [path, member] : now)
    if (own_scalar(path, member)) bytes += growth_to(SCALAR_TEXT_MAX, member.bytes);
  return bytes;
}

// Of a creature kind's name, quoted.
std::size_t kind_name_bytes_max() {
  std::size_t n = 0;
  for (int k = 0; k < CREATURE_KIND_COUNT; ++k)
    n = std::max(n, creature_kind_name(static_cast<CreatureKind>(k)).size());
  return n + 2;
}

// The members each member written as null, or left out, until play sets it, at their
// longest (a member left out counted with its key and comma, and only where its record is
// written), each counted as growth like the numbers, so that a save holding none of them
// still has their room.
std::size_t later_longest(const LaterMember& m) {
  return m.path == "altar_last" ? kind_name_bytes_max() : m.longest;
}

// Without a world (`now` none), every one of them from none.
std::size_t later_growth(const Written* now) {
  std::size_t bytes = 0;
  for (const LaterMember& m : LATER_MEMBERS) {
    const std::size_t dot = m.path.rfind('.');
    const std::size_t key = m.left_out ? m.path.size() - (dot == std::string_view::npos ? 0 : dot + 1) + 4 : 0;
    if (now && m.left_out && dot != std::string_view::npos) {
      const auto record = now->find(m.path.substr(0, dot));
      if (record == now->end() || !record->second.object) continue;
    }
    const auto it = now ? now->find(m.path) : Written::const_iterator{};
    const std::size_t held = !now || it == now->end() ? 0 : it->second.bytes + key;
    bytes += growth_to(later_longest(m) + key, held);
  }
  return bytes;
}

// Every number and flag of the record at its longest text, as a world holding every
// optional record writes them: what any world's own numbers can take.
std::size_t scalars_longest() {
  static const std::size_t bytes = [] {
    Game every;
    every.mission.emplace();
    every.script.emplace();
    every.happenings.emplace();
    every.trading.here.emplace();
    std::size_t n = 0;
    for (const auto& [path, member] : written_members(every))
      if (own_scalar(path, member)) n += SCALAR_TEXT_MAX;
    return n;
  }();
  return bytes;
}

// What the units write now, against all of them and the units not yet made at their
// longest.
std::size_t units_growth(const Game& game, const Written& now) {
  const std::size_t longest = std::max(game.ents.size(), WORLD_UNIT_MAX) * UNIT_LONGEST_BYTES;
  return growth_to(longest, entry_bytes_now(&now, "ents"));
}

// The tiles and the two flag lists of a map at their longest packed form.
constexpr std::size_t map_longest(std::size_t tiles) { return tiles * TILE_PACKED_BYTES_MAX + 64 + 2 * (tiles / 6 + 16); }

// The map at its longest against what its tiles and its two flag lists take now.
std::size_t map_growth(const Game& game, const Written& now) {
  const std::size_t held =
      pack_tiles(game.map.t).size() + entry_bytes_now(&now, "map.explored") + entry_bytes_now(&now, "map.sky");
  return growth_to(map_longest(game.map.t.size()), held);
}

// The lists kept in each entry of a growing list, priced with it: a roller's units
// struck, and the lists of the parked sides.
constexpr std::pair<std::string_view, std::string_view> NESTED_LISTS[] = {
    {"rollers", "rollers.hit"},
    {"masters", "masters.hand"},
    {"masters", "masters.incoming"},
    {"masters", "masters.guard_marks"},
    {"masters", "masters.attack_marks"},
};

// A list at its bound on a map of `tiles` tiles, each entry at its longest with the
// lists it keeps at theirs.
std::size_t list_longest(const SaveBound& row, std::size_t tiles) {
  const std::size_t entries = row.per_tile ? std::min(row.max, tiles) : row.max;
  std::size_t entry = row.entry_bytes;
  for (const auto& [list, inner] : NESTED_LISTS)
    if (list == row.list) entry += save_bound(inner)->max * save_bound(inner)->entry_bytes;
  return entries * entry;
}

// The lists play adds to, each up to its bound, beside what it writes now (`now`; none
// for every list empty). Measured in bytes, not entries: an entry held may still be
// replaced by a longer one, which the bound's bytes cover.
std::size_t grown_lists(std::size_t tiles, const Written* now) {
  std::size_t bytes = 0;
  for (const SaveBound& row : SAVE_BOUNDS)
    if (row.grows) bytes += growth_to(list_longest(row, tiles), entry_bytes_now(now, row.list));
  return bytes;
}

// The scripts' memories and threads, which script_growth_bytes prices whole.
constexpr std::string_view SCRIPT_MEMORIES[] = {"script.vars", "script.inside", "script.sides", "script.last",
                                                "script.alive", "script.names", "script.threads"};

// The frames a thread of `scripts` can hold: one per nested list, and each nested list
// opens two levels of the scripts' own nesting (its statement and itself).
std::size_t thread_frames(const MissionScripts& scripts) {
  const std::size_t depth = mission_scripts_save_size({}, scripts).depth;
  return std::min(depth / 2 + 1, SCRIPT_FRAME_MAX);
}

}  // namespace

std::size_t script_growth_bytes(const MissionScripts& scripts) {
  // The units seen at the last run, the spawn labels, and per trigger the units it
  // follows and the time it last fired.
  std::size_t bytes = WORLD_UNIT_MAX * (SEEN_BYTES_MAX + LABEL_BYTES_MAX);
  for (const TriggerDoc& t : scripts.triggers) {
    bytes += save_bound("script.last")->entry_bytes;
    if (std::holds_alternative<trig::ZoneEnter>(t.kind.t) || std::holds_alternative<trig::ZoneLeave>(t.kind.t))
      bytes += WORLD_UNIT_MAX * ZONE_MEMORY_BYTES_MAX;
    else if (std::holds_alternative<trig::LineCross>(t.kind.t))
      bytes += WORLD_UNIT_MAX * LINE_MEMORY_BYTES_MAX;
  }
  // Every thread at the scripts' deepest: frame k holds a path of 2k entries.
  const std::size_t frames = thread_frames(scripts);
  bytes += SCRIPT_THREAD_MAX *
           (THREAD_BYTES_MAX + frames * FRAME_BYTES_MAX + frames * (frames - 1) * FRAME_PATH_ENTRY_BYTES);
  for (const std::string& name : assigned_vars(scripts)) bytes += name.size() + VAR_VALUE_BYTES;
  return bytes;
}

std::size_t save_growth_bytes(const Game& game) {
  const Written now = written_members(game);
  std::size_t bytes =
      units_growth(game, now) + map_growth(game, now) + grown_lists(game.map.t.size(), &now) + scalars_growth(now) +
      later_growth(&now);
  if (game.script) {
    std::size_t held = 0;
    for (std::string_view memory : SCRIPT_MEMORIES) held += entry_bytes_now(&now, memory);
    bytes += growth_to(script_growth_bytes(game.script->scripts), held);
  }
  return bytes;
}

std::size_t save_growth_bytes_max(const MissionScripts& scripts) {
  return WORLD_UNIT_MAX * UNIT_LONGEST_BYTES + map_longest(MAX_MAP_TILES) + grown_lists(MAX_MAP_TILES, nullptr) +
         scalars_longest() + later_growth(nullptr) + script_growth_bytes(scripts);
}

std::vector<std::string> unpriced_members(const Game& game) {
  const Written now = written_members(game);
  std::vector<std::string> out;
  for (const auto& [path, member] : now) {
    if (!member.null_or_text) continue;
    const auto priced = [&](std::string_view p) { return path == p || path.starts_with(std::string(p) + "."); };
    if (std::ranges::any_of(SAVE_BOUNDS, [&](const SaveBound& row) { return priced(row.list); })) continue;
    if (std::ranges::any_of(LATER_MEMBERS, [&](const LaterMember& m) { return path == m.path; })) continue;
    if (std::ranges::any_of(SCRIPT_MEMORIES, priced)) continue;
    out.push_back(path);
  }
  return out;
}

std::size_t largest_world_save_bytes(const MissionScripts& scripts) {
  return START_WORLD_BYTES_MAX + scripts.triggers.size() * TRIGGER_START_BYTES_MAX + save_growth_bytes_max(scripts);
}

std::optional<std::string> save_room_refusal(const Game& game, const std::optional<SaveKind>& kind) {
  const std::size_t now = kind ? save_game_text(game, *kind).size() : save_game_text(game).size();
  const std::size_t growth = save_growth_bytes(game);
  if (now + growth <= json::MAX_DOCUMENT_BYTES) return std::nullopt;
  return "its game could write saves larger than a save may be: " + std::to_string(now >> 10) + " KiB now and " +
         std::to_string(growth >> 10) + " KiB more in play, more than " +
         std::to_string(json::MAX_DOCUMENT_BYTES >> 10) + " KiB";
}

}  // namespace vt
