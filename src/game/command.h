#pragma once
// Player commands: everything a master does to the world is one of these actions,
// queued with its side and applied by the step driver. The rival masters use the
// same actions.
#include <cstdint>
#include <optional>
#include <variant>

#include "game/records.h"

namespace vt {

enum class SpellKind : std::uint8_t { Eye, CaveIn, Haste, Stoneskin, GoldRain, Invisible, Plague, Quake, Freeze };

// Two opposite corners in tile coordinates, in either order.
struct Rect {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

namespace act {
struct Dig { Rect r; };
struct Room { std::uint8_t room = 0; Rect r; };
struct Sell { Rect r; };
struct Bridge { Rect r; };
struct Steel { Rect r; };
struct Siege { std::uint8_t which = 0; std::int32_t x = 0, y = 0; };  // 0 Ram, else Catapult
struct Wall { Rect r; };
struct Drawbridge { Rect r; };
struct Tower { TowerKind kind = TowerKind::Arrow; std::int32_t x = 0, y = 0; };
struct Trap { TrapKind kind = TrapKind::Spikes; std::int32_t x = 0, y = 0; };
struct Cast { SpellKind spell = SpellKind::Eye; float x = 0, y = 0; };
struct Lightning { float x = 0, y = 0; };
struct Heal { float x = 0, y = 0; };
struct Summon { float x = 0, y = 0; };
struct Flag { std::int32_t x = 0, y = 0; };
struct Pickup { std::uint32_t ent = 0; };
struct Drop { float x = 0, y = 0; };
struct Slap { std::uint32_t ent = 0; };
struct Attack { std::optional<std::uint32_t> ent; float x = 0, y = 0; };
struct Guard { std::int32_t x = 0, y = 0; };
struct CancelOrders {};
struct Unmark { float x = 0, y = 0; };
struct SendGold { std::uint8_t to = 0; std::uint32_t amount = 0; };
struct Talent { std::uint8_t branch = 0; };
}  // namespace act

// The 24 actions, in their fixed value order.
using Action = std::variant<act::Dig, act::Room, act::Sell, act::Bridge, act::Steel, act::Siege, act::Wall,
                            act::Drawbridge, act::Tower, act::Trap, act::Cast, act::Lightning, act::Heal,
                            act::Summon, act::Flag, act::Pickup, act::Drop, act::Slap, act::Attack, act::Guard,
                            act::CancelOrders, act::Unmark, act::SendGold, act::Talent>;

struct Command {
  Action act;
  std::uint32_t seq = 0;
  std::uint8_t side = 0;
};

}  // namespace vt
