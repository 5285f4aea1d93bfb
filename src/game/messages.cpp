/*
 * Fills the capped lists in game that carry messages, sounds, effects and popups to the player.
 * When full, the message and popup lists drop their oldest entry, while sounds and effects refuse
 * the new one. Messages, hints and sounds pass a test for the local side; effects and popups do
 * not. line_clear stands apart and only reads the map.
 */
#include "game/messages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/check.h"
#include "base/num.h"
#include "game/sides.h"
#include "game/particles.h"
#include "game/world.h"

namespace vt {

namespace {

bool local(const Game& game) { return game.side == game.local_side; }

}  // namespace

void post_message(Game& game, const std::string& key, std::vector<std::string> args) {
  if (!local(game)) return;
  if (game.messages.size() >= MAX_MESSAGES) game.messages.erase(game.messages.begin());
  game.messages.push_back({key, std::move(args)});
}

std::string number_arg(float amount) { return std::to_string(sat_cast<std::int64_t>(amount)); }

// In a network match, news of another side goes out under the other key, with that side's name key
// as the last argument. Otherwise the side is swapped in for the post, so the local-side test is
// made against it and stays silent for a side that is not local. A side that does not exist causes
// no swap, and the current side gets the message.
void post_to_side(Game& game, const std::string& own_key, const std::string& other_key,
                  std::vector<std::string> args, std::uint8_t side, std::uint8_t sound) {
  bool exists = side_exists(game, side);
  if (exists && game.lockstep != LOCKSTEP_LOCAL && side != game.local_side) {
    args.push_back("@net.side" + std::to_string(side));
    post_local_message(game, other_key, std::move(args), sound);
    return;
  }
  std::uint8_t previous = game.side;
  if (exists) swap_in_side(game, side);
  post_message(game, own_key, std::move(args));
  play_sound(game, sound);
  swap_in_side(game, previous);
}

bool hint_due(const Game& game, std::size_t slot) {
  VT_CHECK(slot < HINT_SLOTS);
  return local(game) && game.hints_on && game.time - game.hint_times[slot] > 30.0f;
}

void post_hint(Game& game, std::size_t slot, const std::string& key) {
  if (!hint_due(game, slot)) return;
  // The slot is stamped only once the hint is due: one shown at time 100 can return just after
  // 130.
  game.hint_times[slot] = game.time;
  post_message(game, key);
}

void play_sound(Game& game, std::uint8_t id) {
  // A leading 0 marks a sound without a place; sound_at writes 1 and the point.
  if (local(game) && game.sounds.size() < MAX_SOUNDS) game.sounds.push_back({0, 0.0f, 0.0f, id});
}

void sound_at(Game& game, std::uint8_t id, float x, float y) {
  if (local(game) && game.sounds.size() < MAX_SOUNDS) game.sounds.push_back({1, x, y, id});
}

void add_effect(Game& game, std::uint8_t kind, float from_x, float from_y, float to_x, float to_y, float life,
                std::uint32_t color) {
  float h0 = 0.45f;
  if (kind != 0) {
    // Particles are spawned before the cap is tested, so a full effect list still lets them
    // appear.
    spawn_effect_particles(game, kind, from_x, from_y, color);
    h0 = 0.4f;
  }
  if (game.effects.size() >= MAX_EFFECTS) return;
  game.effects.push_back({from_x, from_y, to_x, to_y, 0.0f, life, color, h0, 0.45f, 1.0f, kind, 0});
}

void add_bolt(Game& game, float from_x, float from_y, float to_x, float to_y) {
  // A bolt can be dropped silently, so a caller that edits the new entry must first see that the
  // list grew.
  if (game.effects.size() >= MAX_EFFECTS) return;
  game.effects.push_back({from_x, from_y, to_x, to_y, 0.0f, 0.3f, 0xff3080ffu, 0.6f, 0.5f, 1.0f, 0, 0});
}

void add_popup(Game& game, float x, float y, std::uint8_t code, std::uint8_t side, float seconds, bool sticky) {
  if (!std::isfinite(x) || !std::isfinite(y) || !(seconds > 0.0f) || !game.popups_on) return;
  // Time is rounded up to whole ticks of 0.02 s: 0.05 s gives 2.5, so 3 ticks.
  float ticks = std::ceil(seconds / 0.02f);
  std::uint64_t until = game.tick + (ticks > 0.0f ? sat_cast<std::uint64_t>(ticks) : 0);
  for (Popup& p : game.popups) {
    // A like popup less than 0.75 away on both axes is prolonged where it stands, never shortened,
    // instead of stacking a second one.
    if (p.code == code && p.side == side && p.sticky == sticky && std::fabs(p.x - x) < 0.75f &&
        std::fabs(p.y - y) < 0.75f) {
      p.until = std::max(p.until, until);
      return;
    }
  }
  if (game.popups.size() >= MAX_POPUPS) game.popups.erase(game.popups.begin());
  game.popups.push_back({until, x, y, code, side, sticky});
}

bool line_clear(const Game& game, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  std::int64_t n = sat_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy) * 4.0f);
  // No line within the map needs more samples than this; a longer one (an infinite
  // or far-off end) is cut to it, so the loop always ends. Points off the map, and
  // points that are no number at all, never block.
  const auto [w, h] = map_size();
  n = std::min(n, static_cast<std::int64_t>(4 * (w + h)));
  if (n < 1) return true;
  float steps = static_cast<float>(n + 1);
  for (std::int64_t i = 1; i <= n; ++i) {
    float f = static_cast<float>(i) / steps;
    float px = x0 + dx * f, py = y0 + dy * f;
    if (std::isnan(px) || std::isnan(py)) continue;
    std::int32_t tx = sat_cast<std::int32_t>(px);
    std::int32_t ty = sat_cast<std::int32_t>(py);
    const Tile* tile = tile_at(game.map.t, tx, ty);
    if (tile && (kind_in(SOLID_KINDS, tile->k) || tile->k == TileKind::Core)) return false;
  }
  return true;
}

}  // namespace vt
