#pragma once
// The save round-trip check: a game that is saved and loaded in the middle of play
// must go on exactly as one that was never interrupted. Used by the developer tool
// `savecheck` and by the tests.
//
// Runs start from the same world. One plays unbroken; at each save time (then, when
// asked, on until the next hero wave has started) its world goes through
// save_game_text and the game's Load (read_checked_save), and the loaded world plays
// B seconds beside it. The two world texts are then compared value by value. With
// `ai_player` the rivals' think step plays the local side in every run alike, as
// simrun --ai-player plays it: the think step's own record outside the world goes on
// with the loaded world as it stood at the save.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/side_tally.h"
#include "game/world.h"
#include "json/value.h"
#include "script/scripts_file.h"

namespace vt {

// The world both runs start from: the free game of the seed and size, with a player
// whose workers dig out from the core, so the map changes.
Game save_check_world(std::uint32_t seed, std::uint32_t width, std::uint32_t height);

struct SaveCheck {
  std::uint32_t seed = 1;
  std::uint32_t width = 64, height = 64;
  std::uint32_t seconds_a = 60, seconds_b = 60;
  bool cut_after_wave = false;  // play on after A until a hero wave starts (at most 400 s more)
  std::optional<MissionScriptsFile> scripts;  // run on both worlds from the start
  // A mission's world to start from in place of the free game of seed and size.
  std::optional<Game> world;
  bool ai_player = false;
};

// The first whole second after every one-shot Timer of the world's scripts that is due
// within `horizon` seconds has fired: a cut there saves the timers at infinity. 0
// without such a timer.
std::uint32_t seconds_past_timers(const Game& world, double horizon);

struct SaveCheckResult {
  std::optional<std::string> difference;  // none when the runs are equal
  float cut_time = 0.0f;                  // game time of the save
  std::uint32_t wave = 0;                 // hero wave at the save
  std::size_t save_bytes = 0;
  // Script threads that waited part way through a zone-wide statement at the save.
  std::size_t cut_statements = 0;
  std::uint64_t cut_steps = 0;  // steps played before the save
  // The match had ended (won or lost) at this game time, before the step asked for the
  // save: the save was then made at the last step before the end, so that the loaded
  // world plays the end itself. It stands for every later save time asked for.
  std::optional<float> ended_at;
  std::uint8_t end_state = STATE_PLAYING;
  std::uint64_t asked_steps = 0;  // the steps before the save asked for
  // How the local side stood at the save: what it owned and built, and how many of its
  // creatures were at work in a Forge. A check that the think step plays the side
  // reads here that it did.
  SideTally local;
  std::size_t local_forging = 0;
};

// The error when the save cannot be read back at all.
std::expected<SaveCheckResult, std::string> run_save_check(const SaveCheck& check);

// Saves of one run after each of the given numbers of steps (ascending; `seconds_a`
// unused), each loaded and played `seconds_b` beside the unbroken run. A match that
// ends before a save time is saved once more just before its end, and the results stop
// there (`ended_at`).
std::expected<std::vector<SaveCheckResult>, std::string> run_save_checks(const SaveCheck& check,
                                                                         std::vector<std::uint64_t> cut_steps);

// A save file taken in as the game's Load takes it: read_save (its checks included),
// the clean-up the loaded world gets before play (the match flags of a save, the
// settings' hints and markers at their defaults), then `seconds` of play, the world
// written as the autosave writes it, and that text read back. The world's hash after
// the play (world_hash), or the first failure: the language key of a refused file
// with the reader's reason ("save.err_invalid: unit 0: position off the map"), the
// status text of a save whose contents the game refuses (refused_contents), or what
// went wrong after it loaded. The caller caps the file's size as the game's
// file intake does (MAX_PICKED_FILE_BYTES).
std::expected<std::uint64_t, std::string> check_save_bytes(std::string_view bytes, std::uint32_t seconds = 10);

// The first place where two JSON trees differ, as a key path with both values
// ("ents[12].hp: 41.5 / 40.0"), or none when they are equal.
std::optional<std::string> first_difference(const json::Value& a, const json::Value& b, const std::string& path = "");

}  // namespace vt
