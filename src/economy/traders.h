#pragma once
// Travelling traders: now and then a trader comes through one of the local master's
// portals with a single offer and waits a minute; the master buys by picking him up
// with the hand. Only clock-driven local play sees traders (never a network match
// or the title-screen battle).
#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

struct Game;

struct TraderOffer {
  std::string_view key;  // language key of the goods
  float price;           // gold
};

// Indexed by the offer index of a visit: rune forge plans, a level-3 Wyrm, a
// level-4 Chainbreaker, 30 wood, mana filled to its cap.
inline constexpr std::array<TraderOffer, 5> TRADER_OFFERS = {{
    {"trader.rune", 450.0f},
    {"trader.wyrm", 1200.0f},
    {"trader.chainbreaker", 900.0f},
    {"trader.wood", 250.0f},
    {"trader.mana", 200.0f},
}};

// The visit rule of the world tick. It runs with the local side swapped in, so the
// player at this machine is the one the trader visits.
void traders_tick(Game& game);
// The master's hand takes the visiting trader's offer (when the gold suffices).
void buy_from_trader(Game& game);
// The trader goes; with `announce` the player is told he left.
void trader_leave(Game& game, bool announce);

}  // namespace vt
