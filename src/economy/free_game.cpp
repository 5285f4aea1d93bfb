#include "economy/free_game.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "campaign/tool_unlock.h"
#include "economy/rival.h"
#include "game/messages.h"
#include "game/rng.h"
#include "game/start_layout.h"
#include "game/torches.h"
#include "map/fog.h"
#include "mapgen/dwarves.h"
#include "mapgen/hero_way.h"
#include "mapgen/mapgen.h"
#include "mapgen/surface.h"
#include "mapgen/wilds.h"

namespace vt {

namespace {

constexpr std::uint64_t SMALL_MAP_TILES = 16384;

const char* welcome_key(SkirmishVariant variant, std::size_t rivals) {
  if (variant == SkirmishVariant::Rivals) return "msg.welcome_rivals";
  return rivals > 0 ? "msg.welcome_both" : "msg.welcome_humans";
}

}  // namespace

float first_wave_time(TilePos gate, TilePos core) {
  const float d = static_cast<float>(std::abs(gate.x - core.x) + std::abs(gate.y - core.y));
  return 300.0f + std::min(300.0f, std::max(0.0f, 1.5f * (d - 45.0f)));
}

SkirmishVariant skirmish_variant(std::uint32_t seed) {
  std::uint32_t state = (seed & ~1u) ^ 0x9e3779b9u;
  for (int i = 0; i < 5; ++i) xorshift32(state);
  return rand_float(state) >= 0.5f ? SkirmishVariant::Rivals : SkirmishVariant::Gate;
}

std::vector<TilePos> skirmish_rival_spots(SkirmishVariant variant, bool small, std::int32_t w, std::int32_t h,
                                          TilePos gate) {
  std::vector<TilePos> spots;
  const std::int32_t x = w - 14;
  if (variant == SkirmishVariant::Rivals) {
    if (small) {
      spots.push_back({x, h / 2});
    } else {
      spots.push_back({x, h / 4});
      spots.push_back({x, 3 * h / 4});
    }
  } else if (!small) {
    spots.push_back({x, gate.y < h / 2 ? 3 * h / 4 : h / 4});
  }
  for (TilePos& p : spots) p.y = std::clamp(p.y, 8, h - 9);
  return spots;
}

Settings skirmish_settings(std::uint64_t width, std::uint64_t height) {
  Settings settings = default_settings();
  settings.map_w = width;
  settings.map_h = height;
  return settings;
}

Game new_skirmish(const Settings& settings, std::uint32_t seed) {
  return new_skirmish(settings, seed, SkirmishOpponents{skirmish_variant(seed), {}});
}

Game new_skirmish(const Settings& settings, std::uint32_t seed, const SkirmishOpponents& opponents) {
  const SkirmishVariant variant = opponents.variant;
  MapGenOptions options;
  options.hero_gate = variant == SkirmishVariant::Gate;
  Map map = generate_map(seed, static_cast<std::size_t>(settings.map_w), static_cast<std::size_t>(settings.map_h),
                         options);
  const auto w = static_cast<std::int32_t>(map.w), h = static_cast<std::int32_t>(map.h);
  Game game = new_game(std::move(map), seed);

  if (variant == SkirmishVariant::Rivals) {
    // No gate on this map: no waves, nothing at the gate to win or to regrow.
    game.gate_hp = 0.0f;
    game.gate_on = false;
  } else {
    game.wave_timer = first_wave_time(game.map.gate, game.map.core);
  }
  garrison_forts(game);

  const bool small = settings.map_w * settings.map_h <= SMALL_MAP_TILES;
  const std::vector<TilePos> spots = opponents.rivals.empty()
                                         ? skirmish_rival_spots(variant, small, w, h, game.map.gate)
                                         : opponents.rivals;

  post_message(game, "msg.welcome1");
  post_message(game, "msg.welcome2");
  post_message(game, welcome_key(variant, spots.size()), {std::to_string(spots.size())});

  generate_wilds(game, seed, true);
  unlock_tools(game, UNLOCK_FREE_GAME, 0);
  place_dwarf_colonies(game, seed);
  if (settings.surface) generate_surface(game, seed, 0.5f, static_cast<std::uint32_t>(h / 64 + 2));
  // The rivals come last, onto the finished map: each takes the clear ground nearest
  // its spot, with ore its Workers can get at and no foe guarding it. Laid out
  // earlier, the surface band would sweep the ore around a start away and leave the
  // master poor for good, and a den or a colony could come to lie beside it.
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const auto side = static_cast<std::uint8_t>(2 + i);
    const TilePos core = clear_start_near(game, side, {spots[i].x - 1, spots[i].y - 1}, FREE_GAME_START_ORE_GOLD);
    place_rival(game, side, core.x + 1, core.y + 1, settings.difficulty);
  }
  if (variant == SkirmishVariant::Gate) open_way_from_gate(game);
  refresh_torches(game);
  reset_fog(game);
  if (settings.events && !game.mission) game.happenings = Events{480.0f + 240.0f * rand_float(game.rng)};
  return game;
}

}  // namespace vt
