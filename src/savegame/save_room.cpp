#include "savegame/save_room.h"

#include <algorithm>
#include <variant>

#include "json/reader.h"  // MAX_DOCUMENT_BYTES
#include "savegame/save_doc.h"
#include "script/state.h"

namespace vt {

namespace {

std::size_t room_left(std::size_t held) { return WORLD_UNIT_MAX - std::min(held, WORLD_UNIT_MAX); }

std::size_t memory_growth(const ScriptState& s) {
  std::size_t bytes = room_left(s.alive.size()) * SEEN_BYTES_MAX + room_left(s.names.size()) * LABEL_BYTES_MAX;
  for (std::size_t i = 0; i < s.scripts.triggers.size(); ++i) {
    const auto& kind = s.scripts.triggers[i].kind.t;
    if (std::holds_alternative<trig::ZoneEnter>(kind) || std::holds_alternative<trig::ZoneLeave>(kind))
      bytes += room_left(i < s.inside.size() ? s.inside[i].size() : 0) * ZONE_MEMORY_BYTES_MAX;
    else if (std::holds_alternative<trig::LineCross>(kind))
      bytes += room_left(i < s.sides.size() ? s.sides[i].size() : 0) * LINE_MEMORY_BYTES_MAX;
  }
  return bytes;
}

}  // namespace

std::size_t save_growth_bytes(const Game& game) {
  std::size_t bytes = room_left(game.ents.size()) * UNIT_SAVE_BYTES_MAX;
  if (game.script) bytes += memory_growth(*game.script);
  return bytes;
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
