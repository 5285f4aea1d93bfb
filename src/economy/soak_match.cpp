#include "economy/soak_match.h"

#include <algorithm>
#include <vector>

#include "economy/ai/think.h"
#include "economy/free_game.h"

namespace vt {

Game soak_match(std::uint32_t seed, std::uint32_t width, std::uint32_t height, std::uint32_t rivals, bool surface) {
  Settings settings = skirmish_settings(width, height);
  settings.surface = surface;
  if (rivals == 0) return new_skirmish(settings, seed);
  const auto w = static_cast<std::int32_t>(std::clamp<std::uint32_t>(width, 64, 256));
  const auto h = static_cast<std::int32_t>(std::clamp<std::uint32_t>(height, 64, 256));
  const std::vector<TilePos> spots = {{w - 14, h / 4}, {w - 14, 3 * h / 4}, {w / 2, h - 14}};
  SkirmishOpponents opponents{SkirmishVariant::Rivals, {}};
  opponents.rivals.assign(spots.begin(), spots.begin() + std::min<std::uint32_t>(rivals, 3));
  return new_skirmish(settings, seed, opponents);
}

AiPlayer::AiPlayer(const Game& game) {
  rival_.side = game.local_side;
  rival_.core = game.map.core;
  rival_.difficulty = default_settings().difficulty;
}

void AiPlayer::think(Game& game) {
  if (game.state != STATE_PLAYING || side_is_out(game, rival_.side) || game.side != rival_.side) return;
  // Left to the player's rules, its Workers claimed floor beside a beast one after
  // another, each killed there, and side 0 never reached a portal nor had a creature.
  // Only a side the think step plays is listed: the tools keep a player here that
  // plays from a command file, whose Workers are the player's.
  if (std::find(game.think_sides.begin(), game.think_sides.end(), rival_.side) == game.think_sides.end())
    game.think_sides.push_back(rival_.side);
  const float waited = rival_.think_t;
  rival_think(game, rival_);
  // The player's creatures come through a portal of the map, which it must claim
  // first; a rival starts beside its own.
  if (rival_.think_t > waited) tunnel_to_free_portal(game, rival_);
}

}  // namespace vt
