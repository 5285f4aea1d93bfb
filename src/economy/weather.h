#pragma once
// Weather above ground: fair, rain, fog or storm, rolled every few minutes on maps
// with open sky. The shown weather fades out before the next one fades in; rain and
// storm put out bridge fires under the sky, and a storm throws lightning at units
// and trees standing outside.
//
// Every rule draw comes from the gameplay generator in a fixed order: a roll takes
// two draws when bad weather clears by the first, else three.
#include <cstddef>
#include <cstdint>

namespace vt {

struct Game;

inline constexpr std::uint8_t WEATHER_FAIR = 0, WEATHER_RAIN = 1, WEATHER_FOG = 2, WEATHER_STORM = 3;

// Rain or storm strong enough (level above 0.4) to keep fire off this open-sky tile.
bool rain_quenches(const Game& game, std::size_t tile);

// The weather step of the world tick; does nothing on a map without sky flags.
void weather_tick(Game& game);

}  // namespace vt
