/*
 * Turns a player's action into a queued command, a confirming popup and, later, the call that
 * carries it out. queue_command tests the game state and the side, stamps the action with the next
 * sequence number and shows its popup at once, before the command is applied. do_command hands the
 * command to the function for its type; clip_to_map has to come first for a command from another
 * machine, because do_command passes coordinates on as they are. A type that feedback_spot does
 * not name gets no popup, and one that do_command does not name does nothing.
 */
#include "game/commands.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "economy/bridges.h"
#include "economy/orders.h"
#include "economy/spells.h"
#include "economy/traps.h"
#include "game/build.h"
#include "game/hand.h"
#include "game/hand_spells.h"
#include "game/messages.h"
#include "game/sides.h"
#include "game/siege.h"
#include "game/world.h"

namespace vt {

namespace {

struct PopupSpot {
  float x, y;
  std::uint8_t code;
  float seconds;
  bool sticky;
};

// In 64 bits: the corners of a rectangle may each be near the 32-bit limit.
std::pair<float, float> rect_centre(const Rect& r) {
  // Both corner tiles belong to the rectangle, hence the 1: corners 3 and 5 give (3 + 5 + 1) / 2 =
  // 4.5, the middle of tile 4. The sum is the same whichever corner comes first.
  return {static_cast<float>(std::int64_t{r.x0} + r.x1 + 1) * 0.5f,
          static_cast<float>(std::int64_t{r.y0} + r.y1 + 1) * 0.5f};
}
std::pair<float, float> tile_centre(std::int32_t x, std::int32_t y) {
  return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
}
// Gives the middle of the tile the point lies in, not its corner. std::floor keeps this right off
// the map too: -0.3 gives -0.5, where cutting off the fraction would give 0.5.
std::pair<float, float> floored(float x, float y) { return {std::floor(x) + 0.5f, std::floor(y) + 0.5f}; }
std::pair<float, float> core_centre(const Game& game) { return tile_centre(game.map.core.x, game.map.core.y); }

// The floored position of a living unit that is not in a hand.
std::optional<std::pair<float, float>> unit_spot(const Game& game, std::uint32_t id) {
  // Pickup and Slap fall back to the core when this is empty. queue_command asks before the
  // command is applied, so a unit about to be picked up still has its own spot.
  const Ent* u = find_unit(game, id);
  if (!u || !u->alive || u->held) return std::nullopt;
  return floored(u->x, u->y);
}

std::optional<PopupSpot> feedback_spot(const Game& game, const Action& action) {
  auto spot = [](std::pair<float, float> p, std::uint8_t code, float seconds, bool sticky = false) {
    return std::optional<PopupSpot>(PopupSpot{p.first, p.second, code, seconds, sticky});
  };
  // Float points snap to the middle of their tile, so a click anywhere in it puts the popup in the
  // same place. The flag, attack and guard popups are the sticky ones and get the longest times.
  return std::visit(
      [&](const auto& a) -> std::optional<PopupSpot> {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, act::Dig>) return spot(rect_centre(a.r), 0, 4);
        else if constexpr (std::is_same_v<A, act::Room>) return spot(rect_centre(a.r), 1, 5);
        else if constexpr (std::is_same_v<A, act::Sell>) return spot(rect_centre(a.r), 2, 4);
        else if constexpr (std::is_same_v<A, act::Bridge> || std::is_same_v<A, act::Wall> ||
                           std::is_same_v<A, act::Drawbridge>)
          return spot(rect_centre(a.r), 3, 4);
        else if constexpr (std::is_same_v<A, act::Steel>) return spot(rect_centre(a.r), 4, 4);
        else if constexpr (std::is_same_v<A, act::Siege> || std::is_same_v<A, act::Tower>)
          return spot(tile_centre(a.x, a.y), 5, 6);
        else if constexpr (std::is_same_v<A, act::Trap>) return spot(tile_centre(a.x, a.y), 6, 6);
        else if constexpr (std::is_same_v<A, act::Cast>) return spot(floored(a.x, a.y), 7, 5);
        else if constexpr (std::is_same_v<A, act::Lightning>) return spot(floored(a.x, a.y), 8, 5);
        else if constexpr (std::is_same_v<A, act::Heal>) return spot(floored(a.x, a.y), 9, 5);
        else if constexpr (std::is_same_v<A, act::Summon>) return spot(floored(a.x, a.y), 10, 6);
        else if constexpr (std::is_same_v<A, act::Flag>) return spot(tile_centre(a.x, a.y), 11, 120, true);
        else if constexpr (std::is_same_v<A, act::Pickup>)
          return spot(unit_spot(game, a.ent).value_or(core_centre(game)), 12, 3.5f);
        else if constexpr (std::is_same_v<A, act::Drop>) return spot(floored(a.x, a.y), 13, 3.5f);
        else if constexpr (std::is_same_v<A, act::Slap>)
          return spot(unit_spot(game, a.ent).value_or(core_centre(game)), 14, 4);
        else if constexpr (std::is_same_v<A, act::Attack>) {
          // A target that is alive and in nobody's hand decides the spot; otherwise the clicked
          // point does. A target at 12.7, 8.2 puts the popup at 12.5, 8.5.
          std::optional<std::pair<float, float>> at;
          if (a.ent) at = unit_spot(game, *a.ent);
          return spot(at.value_or(floored(a.x, a.y)), 15, 20, true);
        } else if constexpr (std::is_same_v<A, act::Guard>) return spot(tile_centre(a.x, a.y), 16, 120, true);
        else if constexpr (std::is_same_v<A, act::CancelOrders>) return spot(core_centre(game), 17, 4);
        else if constexpr (std::is_same_v<A, act::Unmark>) return spot(floored(a.x, a.y), 17, 3);
        else return std::nullopt;  // SendGold, Talent
      },
      action);
}

// The bounds that clip_to_map holds places to. The corners of a rectangle are clamped one by one,
// so a rectangle wholly beyond the reach shrinks onto its edge and does not move onto the map.
struct Reach {
  std::int32_t x0, y0, x1, y1;  // inclusive tile coordinates
  void hold(std::int32_t& x, std::int32_t& y) const { x = std::clamp(x, x0, x1), y = std::clamp(y, y0, y1); }
  void hold(Rect& r) const { hold(r.x0, r.y0), hold(r.x1, r.y1); }
  bool hold(float& x, float& y) const {
    // Needed before the clamp: every comparison with NaN is false, so a clamp cannot bring NaN
    // into range. Infinity is refused as well.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    x = std::clamp(x, static_cast<float>(x0), static_cast<float>(x1));
    y = std::clamp(y, static_cast<float>(y0), static_cast<float>(y1));
    return true;
  }
};

}  // namespace

bool clip_to_map(Action& act) {
  const auto [w, h] = map_size();  // at most MAX_MAP_SIDE each
  // On a map 100 tiles wide x may run from -64 to 164. A rectangle from -2000000000 to 5 becomes
  // -64 to 5 and still covers tiles 0 to 5 of the map.
  const Reach reach{-COMMAND_REACH, -COMMAND_REACH, static_cast<std::int32_t>(w) + COMMAND_REACH,
                    static_cast<std::int32_t>(h) + COMMAND_REACH};
  return std::visit(
      [&](auto& a) -> bool {
        // Sorts the actions by their members: a rectangle, a point, or neither. Actions without a
        // place, such as Slap or SendGold, pass untouched, and only a float point can refuse.
        if constexpr (requires { a.r; }) reach.hold(a.r);
        else if constexpr (requires { a.x; }) {
          if constexpr (std::is_same_v<decltype(a.x), float>) return reach.hold(a.x, a.y);
          else reach.hold(a.x, a.y);
        }
        return true;
      },
      act);
}

void queue_command(Game& game, Action act) {
  if (game.state != STATE_PLAYING || game.paused || game.demo) return;
  std::uint8_t s = game.local_side;
  if (!side_exists(game, s) || side_is_out(game, s)) return;
  // Taken after the checks, so a refused action uses up no number.
  std::uint32_t seq = game.command_seq++;
  game.pending.push_back({act, seq, s});
  command_feedback(game, game.pending.back().act, s);
}

void command_feedback(Game& game, const Action& act, std::uint8_t side) {
  if (auto spot = feedback_spot(game, act)) add_popup(game, spot->x, spot->y, spot->code, side, spot->seconds, spot->sticky);
}

// Neither command.side nor command.seq is read here: the caller must have swapped the command's
// side in, or the action is done for the wrong master. Rectangles are passed on with their corners
// in whatever order they came.
void do_command(Game& game, const Command& command) {
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, act::Dig>) mark_dig(game, a.r);
        else if constexpr (std::is_same_v<A, act::Room>) {
          // A room kind beyond the list can only come from a broken or hostile peer.
          if (a.room < ROOM_TILE_KINDS.size()) build_room(game, a.room, a.r.x0, a.r.y0, a.r.x1, a.r.y1);
        } else if constexpr (std::is_same_v<A, act::Sell>) sell_rect(game, a.r);
        else if constexpr (std::is_same_v<A, act::Steel>) plate_steel(game, a.r);
        else if constexpr (std::is_same_v<A, act::Siege>) build_siege(game, a.which, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Wall>) plan_walls(game, a.r);
        else if constexpr (std::is_same_v<A, act::Bridge>) build_bridge(game, a.r.x0, a.r.y0, a.r.x1, a.r.y1, false);
        else if constexpr (std::is_same_v<A, act::Drawbridge>) {
          // A drag that is not a click on an own drawbridge builds one.
          if (!switch_drawbridge(game, a.r)) build_bridge(game, a.r.x0, a.r.y0, a.r.x1, a.r.y1, true);
        }
        else if constexpr (std::is_same_v<A, act::Tower>) build_tower(game, a.kind, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Flag>) toggle_flag(game, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Cast>) cast_spell(game, a.spell, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Lightning>) cast_lightning(game, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Heal>) cast_heal(game, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Summon>) cast_summon(game, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Pickup>) pick_up_unit(game, a.ent);
        else if constexpr (std::is_same_v<A, act::Drop>) drop_unit(game, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Slap>) slap_unit(game, a.ent);
        else if constexpr (std::is_same_v<A, act::SendGold>) send_gold(game, a.to, a.amount);
        else if constexpr (std::is_same_v<A, act::Talent>) learn_talent(game, a.branch);
        else if constexpr (std::is_same_v<A, act::Trap>) place_trap(game, a.kind, a.x, a.y);
        else if constexpr (std::is_same_v<A, act::Attack>) order_attack(game, a.x, a.y, a.ent);
        else if constexpr (std::is_same_v<A, act::Guard>) place_mark(game, a.x, a.y, false);
        else if constexpr (std::is_same_v<A, act::CancelOrders>) cancel_guard_orders(game);
        else if constexpr (std::is_same_v<A, act::Unmark>) remove_mark(game, a.x, a.y);
      },
      command.act);
}

}  // namespace vt
