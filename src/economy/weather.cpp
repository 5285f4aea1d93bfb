#include "economy/weather.h"

#include <algorithm>
#include <array>
#include <string>
#include <optional>
#include <utility>
#include <vector>

#include "economy/names.h"
#include "game/death.h"
#include "game/messages.h"
#include "game/particles.h"
#include "game/rng.h"
#include "game/sides.h"
#include "game/step.h"
#include "game/world.h"

namespace vt {

namespace {

constexpr std::array<const char*, 4> WEATHER_MESSAGES = {"msg.weather_clear", "msg.weather_rain", "msg.weather_fog",
                                                         "msg.weather_storm"};

constexpr float LEVEL_STEP = 0.001f;  // 20 s from nothing to full strength
constexpr float QUENCH_LEVEL = 0.4f;
constexpr float LIGHTNING_LEVEL = 0.6f;
constexpr float UNIT_STRIKE_CHANCE = 0.35f;
constexpr float BOLT_DAMAGE = 40.0f;
constexpr std::uint32_t BOLT_COLOUR = 0xffffeeaau;

bool wet(std::uint8_t shown) { return shown == WEATHER_RAIN || shown == WEATHER_STORM; }

std::uint8_t roll_kind(Game& game) {
  const float d1 = rand_float(game.rng);
  if (game.weather.kind != WEATHER_FAIR && d1 < 0.5f) return WEATHER_FAIR;
  const float d2 = rand_float(game.rng);
  if (d2 < 0.6f) return WEATHER_FAIR;
  if (d2 < 0.8f) return WEATHER_RAIN;
  if (d2 < 0.92f) return WEATHER_FOG;
  return WEATHER_STORM;
}

void roll(Game& game) {
  Weather& w = game.weather;
  w.kind = roll_kind(game);
  const float d3 = rand_float(game.rng);
  w.left = w.kind == WEATHER_FAIR ? 180.0f + 240.0f * d3 : 90.0f + 150.0f * d3;
  const bool both_fair = w.kind == WEATHER_FAIR && w.shown == WEATHER_FAIR;
  if ((w.kind != w.shown || w.level < 0.99f) && !both_fair)
    post_local_message(game, WEATHER_MESSAGES[w.kind], {}, NO_SOUND);
}

// False when fair weather has faded out: nothing else happens this tick.
bool fade(Weather& w) {
  if (w.kind != w.shown) {
    w.level -= LEVEL_STEP;
    if (w.level <= 0.0f) {
      w.level = 0.0f;
      w.shown = w.kind;
    }
    return true;
  }
  if (w.shown == WEATHER_FAIR) {
    w.level = std::max(w.level - LEVEL_STEP, 0.0f);
    return false;
  }
  w.level = std::min(w.level + LEVEL_STEP, 1.0f);
  return true;
}

void strike_unit(Game& game, std::size_t i) {
  Ent& u = game.ents[i];
  u.hp -= BOLT_DAMAGE;
  u.flash = 0.3f;
  u.bane = BANE_LIGHTNING;
  if (!u.hero && u.side == game.local_side)
    post_local_message(game, "msg.lightning_unit", {kind_name_arg(u.kind)}, NO_SOUND);
  if (game.ents[i].hp <= 0.0f) kill_unit(game, i);
}

// Where the bolt falls, when it falls at all; a tree it hits turns to bare floor.
std::optional<std::pair<float, float>> aim_bolt(Game& game) {
  std::vector<std::size_t> outside;
  for (std::size_t i = 0; i < game.ents.size(); ++i) {
    const Ent& u = game.ents[i];
    if (u.alive && !u.held && u.captive == 0 && open_to_sky(game.map, pos_to_tile(u.x, u.y))) outside.push_back(i);
  }
  if (rand_float(game.rng) < UNIT_STRIKE_CHANCE && !outside.empty()) {
    const std::size_t i = outside[rand_index(game.rng, static_cast<std::uint32_t>(outside.size()))];
    const float x = game.ents[i].x, y = game.ents[i].y;
    strike_unit(game, i);
    return std::pair{x, y};
  }
  std::vector<std::size_t> sky, trees;
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    if (!open_to_sky(game.map, i)) continue;
    sky.push_back(i);
    if (game.map.t[i].k == TileKind::Tree) trees.push_back(i);
  }
  const std::uint32_t pick = rand_index(game.rng, std::max<std::uint32_t>(static_cast<std::uint32_t>(trees.size()), 1));
  std::size_t hit = 0;
  if (!trees.empty()) {
    hit = trees[pick];
    Tile& t = game.map.t[hit];
    t.k = TileKind::Floor;
    t.o = Side::None;
    t.m = false;
    t.h = 0.0f;
  } else {
    if (sky.empty()) return std::nullopt;
    hit = sky[rand_index(game.rng, static_cast<std::uint32_t>(sky.size()))];
  }
  const auto [tx, ty] = tile_xy(hit);
  const float x = static_cast<float>(tx) + 0.5f, y = static_cast<float>(ty) + 0.5f;
  if (!trees.empty()) {
    spawn_particles(game, 1, x, y, 0.5f, 8, 1.6f, 1.4f, 0.8f, 0xff3c6e96u, 0.06f);
    add_effect(game, 3, x, y, x, y, 0.8f, 0xff304050u);
  }
  return std::pair{x, y};
}

void lightning(Game& game) {
  Weather& w = game.weather;
  w.strike_t -= TICK;
  if (w.strike_t > 0.0f) return;
  w.strike_t = 6.0f + 14.0f * rand_float(game.rng);
  const auto at = aim_bolt(game);
  if (!at) return;
  const auto [x, y] = *at;
  w.flash = game.time;
  spawn_effect_particles(game, 1, x, y, BOLT_COLOUR);
  add_effect(game, 1, x, y, x, y, 0.5f, BOLT_COLOUR);
  sound_at(game, 11, x, y);
  play_sound(game, 42);
}

}  // namespace

bool rain_quenches(const Game& game, std::size_t tile) {
  return wet(game.weather.shown) && game.weather.level > QUENCH_LEVEL && open_to_sky(game.map, tile);
}

void weather_tick(Game& game) {
  if (game.map.sky.empty()) return;
  Weather& w = game.weather;
  w.left -= TICK;
  if (w.left <= 0.0f) roll(game);
  if (!fade(w)) return;
  if (wet(w.shown) && w.level > QUENCH_LEVEL)
    std::erase_if(game.bridgework.burning, [&](const auto& e) { return open_to_sky(game.map, e.first); });
  if (w.shown == WEATHER_STORM && w.level > LIGHTNING_LEVEL) lightning(game);
}

}  // namespace vt
