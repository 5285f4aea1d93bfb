#pragma once
// Telling the player: messages, hints, sounds, effects and popups. Messages,
// hints and sounds are produced only while the current side is the local side:
// a rule running for another side stays silent on this machine.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct Game;

void post_message(Game& game, const std::string& key, std::vector<std::string> args = {});
// A text key as a message argument: the reader shows it translated.
inline std::string key_arg(std::string_view key) { return "@" + std::string(key); }
// An amount as a message argument: the whole number toward zero, saturating (NaN is 0).
std::string number_arg(float amount);
// Tells one side about something that concerns it (own key), or, in a network
// match, tells the local player about another side's event (other key).
void post_to_side(Game& game, const std::string& own_key, const std::string& other_key,
                  std::vector<std::string> args, std::uint8_t side, std::uint8_t sound);
// At most once per 30 s of game time per hint slot, and only with hints on.
void post_hint(Game& game, std::size_t slot, const std::string& key);
// Whether post_hint would show a hint of this slot now.
bool hint_due(const Game& game, std::size_t slot);

// The sound of an order the rules refuse.
inline constexpr std::uint8_t REFUSAL_SOUND = 28;

void play_sound(Game& game, std::uint8_t id);
void sound_at(Game& game, std::uint8_t id, float x, float y);

void add_effect(Game& game, std::uint8_t kind, float from_x, float from_y, float to_x, float to_y, float life,
                std::uint32_t color);
void add_bolt(Game& game, float from_x, float from_y, float to_x, float to_y);
void add_popup(Game& game, float x, float y, std::uint8_t code, std::uint8_t side, float seconds, bool sticky);

// True when the straight line between two points crosses no solid ground and no Core.
// Points off the map (or NaN) never block, so an infinite end gives a clear line.
bool line_clear(const Game& game, float x0, float y0, float x1, float y1);

}  // namespace vt
