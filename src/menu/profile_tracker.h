#pragma once
// The profile tracker: follows the running world once per frame and feeds the
// profile. It counts each world's counters from a baseline taken when the world is
// first seen (or replaced), so a loaded save's counters are never credited twice,
// copies new hall entries, adds played minutes, tests the single achievements and
// the end of a match, then the counter series. It also decides when the profile is
// stored and offered to the cloud.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/world.h"
#include "menu/achievements.h"
#include "menu/menu_state.h"

namespace vt {

struct ProfileTracker {
  std::array<float, STAT_COUNT> last{};  // counters as last seen
  std::size_t hall_copied = 0;           // world hall entries already in the profile
  float seen_time = 0.0f;                // world time at the last step; 0: take a new baseline
  float accumulated = 0.0f;              // seconds since the last full step
  bool end_handled = false;
  bool dirty = false;   // changed since stored
  bool urgent = false;  // store now and offer to the cloud
  float store_timer = 0.0f;
  float cloud_timer = 0.0f;
};

// What the tracker needs to know of the frame beyond the world.
struct TrackerFrame {
  std::uint64_t now = 0;  // seconds since 1970
  float dt = 0.0f;
  bool covered = false;    // a menu page, the help overlay or the language picker is shown
  bool test_play = false;  // a test play from the campaign editor
  bool coop = false;       // a co-op match: the league beside the computer partner
};

// No game runs behind this page: the main page's relatives, the campaign map and a
// briefing opened from it.
bool page_stops_tracker(const std::optional<Page>& page);

// The world record was replaced (a new game, a loaded save): the next step takes
// a new baseline instead of crediting the difference.
void profile_world_replaced(ProfileTracker& tracker);

// One tracker step (the caller skips it on pages where page_stops_tracker holds).
// Posts "msg.achievement" into the world's messages for every new id and returns
// the ids in the order they were earned.
std::vector<std::string> profile_tracker_step(Profile& profile, ProfileTracker& tracker, Game& game,
                                              const TrackerFrame& frame);

// The storing cadence, every frame: the profile text when it is due to be stored.
std::optional<std::string> profile_store_due(ProfileTracker& tracker, const Profile& profile, float dt);
// Whether the profile is to be handed to the cloud client now (clears urgent).
bool profile_cloud_due(ProfileTracker& tracker, bool signed_in, bool cloud_idle);

// A profile from the cloud taken in (its totals the game counts and its achievements of
// the game's; others are no profile's): the larger totals, the earlier unlock times,
// the union of the halls ordered by `when` and cut to the newest 200, then the
// series check (no messages). Marks the profile changed and urgent exactly when the
// merged profile holds something the incoming one lacks.
void merge_profile(Profile& profile, ProfileTracker& tracker, const Profile& incoming, std::uint64_t now);

}  // namespace vt
