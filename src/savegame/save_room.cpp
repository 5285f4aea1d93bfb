#include "savegame/save_room.h"

#include <algorithm>
#include <variant>

#include "json/reader.h"  // MAX_DOCUMENT_BYTES
#include "json/writer.h"
#include "map/codec.h"
#include "savegame/bounds.h"
#include "savegame/ents_json.h"
#include "savegame/save_doc.h"
#include "script/script_problems.h"
#include "script/state.h"

namespace vt {

namespace {

// A unit's record at its longest, its path full.
constexpr std::size_t UNIT_LONGEST_BYTES = UNIT_SAVE_BYTES_MAX + UNIT_PATH_MAX * PATH_TILE_BYTES;

// A variable the scripts set: its name quoted, a colon and a double at its longest.
constexpr std::size_t VAR_VALUE_BYTES = 32;

// What the units write now, against all of them and the units not yet made at their
// longest.
std::size_t units_growth(const Game& game) {
  json::Writer w(false, 1 << 16);
  write_ents(w, game.ents);
  const std::size_t longest = std::max(game.ents.size(), WORLD_UNIT_MAX) * UNIT_LONGEST_BYTES;
  return longest > w.text().size() ? longest - w.text().size() : 0;
}

// The tiles and the two flag lists of a map at their longest packed form.
constexpr std::size_t map_longest(std::size_t tiles) { return tiles * TILE_PACKED_BYTES_MAX + 64 + 2 * (tiles / 6 + 16); }

// The map at its longest against what its tiles take now.
std::size_t map_growth(const Game& game) {
  const std::size_t longest = map_longest(game.map.t.size()), now = pack_tiles(game.map.t).size();
  return longest > now ? longest - now : 0;
}

// The lists play adds to, each at its bound on a map of `tiles` tiles and its longest
// entries: counted whole, whatever they hold now, since what they hold may be replaced
// by longer entries.
std::size_t grown_lists(std::size_t tiles) {
  std::size_t bytes = 0;
  for (const SaveBound& row : SAVE_BOUNDS)
    if (row.grows) bytes += (row.per_tile ? std::min(row.max, tiles) : row.max) * row.entry_bytes;
  // A roller's units struck, and the lists of the parked sides.
  bytes += save_bound("rollers")->max * save_bound("rollers.hit")->max * save_bound("rollers.hit")->entry_bytes;
  for (std::string_view list : {"masters.hand", "masters.incoming", "masters.guard_marks", "masters.attack_marks"}) {
    const SaveBound& row = *save_bound(list);
    bytes += SIDES_MAX * row.max * row.entry_bytes;
  }
  return bytes;
}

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
  std::size_t bytes = units_growth(game) + map_growth(game) + grown_lists(game.map.t.size());
  if (game.script) bytes += script_growth_bytes(game.script->scripts);
  return bytes;
}

std::size_t save_growth_bytes_max(const MissionScripts& scripts) {
  return WORLD_UNIT_MAX * UNIT_LONGEST_BYTES + map_longest(MAX_MAP_TILES) + grown_lists(MAX_MAP_TILES) +
         script_growth_bytes(scripts);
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
