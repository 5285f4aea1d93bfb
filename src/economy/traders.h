#pragma once
// Travelling traders: the offer a visiting trader makes and the master's purchase.
#include <array>
#include <string_view>

namespace vt {
struct Game;

// What a visiting trader sells, by the offer index of the visit: the language
// key of the goods and the price in gold.
struct TraderOffer {
  std::string_view key;
  float price = 0.0f;
};
inline constexpr std::array<TraderOffer, 5> TRADER_OFFERS = {{
    {"trader.rune", 450.0f},
    {"trader.wyrm", 1200.0f},
    {"trader.chainbreaker", 900.0f},
    {"trader.wood", 250.0f},
    {"trader.mana", 200.0f},
}};

// The master's hand takes the visiting trader's offer (when the gold suffices).
void buy_from_trader(Game& game);
}  // namespace vt
