#include "savegame/save_room.h"

#include <algorithm>
#include <variant>

#include "json/reader.h"  // MAX_DOCUMENT_BYTES
#include "savegame/save_doc.h"
#include "script/state.h"

namespace vt {

namespace {

std::size_t room_left(std::size_t held) { return WORLD_UNIT_MAX - std::min(held, WORLD_UNIT_MAX); }

// What the memories of `scripts` can grow by, `s` holding what they hold now (none: nothing).
std::size_t memory_growth(const MissionScripts& scripts, const ScriptState* s) {
  const auto held = [](const auto* lists, std::size_t i) { return lists && i < lists->size() ? (*lists)[i].size() : 0; };
  std::size_t bytes = room_left(s ? s->alive.size() : 0) * SEEN_BYTES_MAX +
                      room_left(s ? s->names.size() : 0) * LABEL_BYTES_MAX;
  for (std::size_t i = 0; i < scripts.triggers.size(); ++i) {
    const auto& kind = scripts.triggers[i].kind.t;
    if (std::holds_alternative<trig::ZoneEnter>(kind) || std::holds_alternative<trig::ZoneLeave>(kind))
      bytes += room_left(held(s ? &s->inside : nullptr, i)) * ZONE_MEMORY_BYTES_MAX;
    else if (std::holds_alternative<trig::LineCross>(kind))
      bytes += room_left(held(s ? &s->sides : nullptr, i)) * LINE_MEMORY_BYTES_MAX;
  }
  return bytes;
}

}  // namespace

std::size_t save_growth_bytes(const Game& game) {
  std::size_t bytes = room_left(game.ents.size()) * UNIT_SAVE_BYTES_MAX;
  if (game.script) bytes += memory_growth(game.script->scripts, &*game.script);
  return bytes;
}

std::size_t save_growth_bytes_max(const MissionScripts& scripts) {
  return WORLD_UNIT_MAX * UNIT_SAVE_BYTES_MAX + memory_growth(scripts, nullptr);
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
