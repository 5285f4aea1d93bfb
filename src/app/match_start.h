#pragma once
// Matches: worlds in which several masters play together, over the lobby relay or,
// in the co-op league, beside an AI partner on this machine. A launch record says
// what to build (a generated map, a built-in mission or a mission of a campaign
// document) and who plays it; the functions here build the world, hand the masters
// their sides and carried creatures, and install it as the running game.
//
// A refused launch leaves the running world and the flags as they were, with two
// exceptions: every start_match drops the campaign-document run of the match before,
// and a generated map that cannot take the listed sides has already replaced the
// running world (the map was cheap to lose; the callers show their own texts).
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "campaign/campaign_doc.h"
#include "campaign/progress.h"

namespace vt {

struct MatchLaunch {
  std::optional<std::uint64_t> mission;  // of `doc` or of the built-in campaign; none: a generated map
  std::vector<std::uint8_t> sides;       // played by masters; must contain side 0
  std::vector<std::uint8_t> remote_sides;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> teams;  // (side, team code), generated maps
  std::vector<std::pair<std::uint8_t, Carry>> carry;         // what each side brings along
  std::optional<CampaignDoc> doc;
  std::uint64_t map_w = 0, map_h = 0;  // generated maps
  std::uint32_t seed = 0;
  std::optional<std::uint8_t> local_side;  // none counts as side 0
  bool doc_mission = false;  // `mission` indexes doc's missions (else the built-in campaign)
  bool surface = false;      // generated maps: the surface band
  bool events = false;       // generated maps: random events
  std::uint8_t difficulty = 1;  // the world's mode
};

// A generated map needs this much room on both axes for the masters' starts.
inline constexpr std::uint64_t MATCH_MIN_SIDE = 72;

// Builds and installs the launch's world; false when it was refused.
bool start_match(AppState& app, MatchLaunch launch);

// Hands a freshly built mission world to the launch's masters (their sides, the
// difficulty, the first five carried creatures of each side around its core) and
// installs it. False, with `world` dropped and the running world untouched, when
// the world cannot take the listed sides.
bool apply_player_slots(AppState& app, Game world, const MatchLaunch& launch);

// The league: mission `index` of `doc` (none: the built-in campaign) with the local
// master as side 0 beside an AI partner as side 2, clock-driven on this machine.
// Without a given seed the next one of the demo seed is used, so two starts differ.
bool start_league_match(AppState& app, std::optional<CampaignDoc> doc, std::uint64_t index,
                        std::optional<std::uint32_t> seed, std::vector<std::pair<std::uint8_t, Carry>> carry);

// Back to ordinary local play: the lobby is left and the match flags are cleared.
void resume_match(AppState& app);

}  // namespace vt
