#include "script/objective_tiles.h"

#include <variant>

#include "map/map.h"
#include "script/names.h"
#include "script/state.h"
#include "script/zones.h"

namespace vt {

namespace {

bool sets_objective(const TriggerDoc& trigger) {
  return any_statement_in(trigger.script, [](const Block& b) { return std::holds_alternative<blk::Objective>(b.b); });
}

}  // namespace

std::vector<std::uint64_t> objective_tiles(const Game& game) {
  std::vector<std::uint64_t> out;
  if (!game.script || !game.objective) return out;
  const ScriptState& s = *game.script;
  const std::vector<TriggerDoc>& triggers = s.scripts.triggers;
  std::vector<bool> listed(game.map.t.size(), false);
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    if (i >= s.enabled.size() || !s.enabled[i] || (i < s.done.size() && s.done[i])) continue;
    const auto* dug = std::get_if<trig::ZoneDug>(&triggers[i].kind.t);
    const auto* claimed = std::get_if<trig::ZoneClaimed>(&triggers[i].kind.t);
    if ((!dug && !claimed) || !sets_objective(triggers[i])) continue;
    ScriptWork unpaid;  // drawing only: nothing of the world's budget
    const ZoneDoc* zone = script_zone(s, dug ? dug->zone : claimed->zone, unpaid);
    if (!zone) continue;
    for (const std::uint64_t t : zone_tiles(*zone)) {
      if (t >= game.map.t.size() || listed[t]) continue;
      const Tile& tile = game.map.t[t];
      if (!(dug ? kind_in(SOLID_KINDS, tile.k) : tile.o != Side::Player)) continue;
      listed[t] = true;
      out.push_back(t);
    }
  }
  return out;
}

}  // namespace vt
