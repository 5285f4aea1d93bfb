/*
 * Turns the running world's counters, fallen creatures and match results into lasting profile
 * progress. Each step compares the world with the values remembered in the tracker, adds the
 * differences to the profile, and then tests achievements against the updated totals. The dirty
 * and urgent flags link the steps to the two cadence functions: the first yields text to store,
 * the second says when to offer the profile to the cloud. Merging an incoming profile sets the
 * same flags, so its result leaves by the same path.
 */
#include "menu/profile_tracker.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "campaign/builtin_campaign.h"
#include "game/stats.h"
#include "game/units.h"

namespace vt {

namespace {

constexpr float FULL_STEP_SECONDS = 5.0f;
constexpr float STORE_SECONDS = 10.0f;
constexpr float CLOUD_SECONDS = 30.0f;
constexpr float SPEEDRUN_SECONDS = 900.0f;

// A world with fewer counters than the tracker follows reads as 0 for the rest.
float counter(const Game& game, std::size_t i) { return i < game.stats.c.size() ? game.stats.c[i] : 0.0f; }

// A match already over when first seen is marked handled, so loading a won game does not credit
// the win again.
void take_baseline(ProfileTracker& t, const Game& game) {
  for (std::size_t i = 0; i < t.last.size(); ++i) t.last[i] = counter(game, i);
  t.hall_copied = game.hall.size();
  t.end_handled = game.state != STATE_PLAYING;
}

// Erases from the front, so the hall must run from oldest to newest: with a limit of 200, 203
// entries lose their first three.
void keep_newest_hall(std::vector<Fallen>& hall) {
  if (hall.size() > PROFILE_HALL_MAX) hall.erase(hall.begin(), hall.end() - PROFILE_HALL_MAX);
}

bool any_own_living(const Game& game, auto&& test) {
  return std::ranges::any_of(game.ents, [&](const Ent& u) { return u.alive && is_own_creature(u) && test(u); });
}

}  // namespace

bool page_stops_tracker(const std::optional<Page>& page) {
  if (!page) return false;
  switch (page->kind) {
    case PageKind::Main: case PageKind::NewGame: case PageKind::CampaignMap: case PageKind::CampaignManager:
    case PageKind::Login: case PageKind::Account:
      return true;
    case PageKind::Settings: case PageKind::KeyCapture: case PageKind::Lobby: case PageKind::Bestiary:
    case PageKind::Achievements:
      return page->opener == 1;
    case PageKind::Briefing:
      return page->opener == 0;
    default:
      return false;
  }
}

// Zero is the mark for "no baseline yet"; the next step that gets past its early returns sees it
// and calls take_baseline.
void profile_world_replaced(ProfileTracker& tracker) { tracker.seen_time = 0.0f; }

std::vector<std::string> profile_tracker_step(Profile& profile, ProfileTracker& t, Game& game, const TrackerFrame& frame) {
  // Leaves before dt is added, so time spent under a menu never counts as played minutes. A
  // finished match goes on even when covered, so its result is still credited.
  if (frame.covered && game.state == STATE_PLAYING) return {};
  if (game.demo || frame.test_play) {
    t.seen_time = 0.0f;
    return {};
  }
  // Time going back means another world: an older save or a new game.
  if (t.seen_time == 0.0f || t.seen_time > game.time + 0.5f) take_baseline(t, game);
  // The floor of 0.01 keeps a world at time 0 from looking like the "no baseline" mark, which
  // would renew the baseline every frame and lose the differences.
  t.seen_time = std::max(game.time, 0.01f);
  t.accumulated += frame.dt;
  // The end of a match does not wait for the five seconds to fill up; end_handled lets it through
  // only once.
  const bool just_ended = game.state != STATE_PLAYING && !t.end_handled;
  if (!just_ended && t.accumulated < FULL_STEP_SECONDS) return {};
  const float secs = std::exchange(t.accumulated, 0.0f);

  if (game.hall.size() > t.hall_copied) {
    for (std::size_t i = t.hall_copied; i < game.hall.size(); ++i) {
      Fallen entry = game.hall[i];
      // The entry gets the wall-clock time of this step; merge_profile later sorts by it and uses
      // it to recognise duplicates.
      entry.when = frame.now;
      profile.hall.push_back(entry);
    }
    keep_newest_hall(profile.hall);
    t.hall_copied = game.hall.size();
    t.dirty = t.urgent = true;
  }
  for (std::size_t i = 0; i < t.last.size(); ++i) {
    const float cur = counter(game, i);
    // Only rises are credited: from 12 to 15 adds 3 and moves the mark to 15. If a counter falls,
    // the mark stays, and nothing is added until the counter passes it again.
    if (cur - t.last[i] > 0.0f) {
      profile.totals[std::string(STAT_NAMES[i])] += static_cast<double>(cur - t.last[i]);
      t.last[i] = cur;
      t.dirty = true;
    }
  }
  if (game.state == STATE_PLAYING) {
    profile.totals["minutes"] += static_cast<double>(secs) / 60.0;
    t.dirty = true;
  }

  std::vector<std::string> earned;
  const auto unlock = [&](std::string_view id, bool condition) {
    if (condition && unlock_achievement(profile, id, frame.now)) earned.emplace_back(id);
  };
  unlock("legend", any_own_living(game, [](const Ent& u) { return u.level >= 10; }));
  unlock("wyrm", any_own_living(game, [](const Ent& u) { return u.kind == CreatureKind::Wyrm; }));
  unlock("fullhand", game.hand.size() >= 8);
  if (just_ended) {
    t.end_handled = true;
    if (game.state == STATE_WON) {
      // Each win goes to one total only, and co-op takes precedence over a mission.
      profile.totals[frame.coop ? "coop" : game.mission ? "missions" : "wins"] += 1.0;
      // With fewer than three counters the win counts as flawless; testing the size first means
      // the loss counter is not read from so short a list.
      unlock("flawless", game.stats.c.size() < 3 || game.stats.c[STAT_LOST] == 0.0f);
      unlock("speedrun", game.time < SPEEDRUN_SECONDS);
      unlock("campaign", !frame.coop && game.mission && game.mission->index == BUILTIN_MISSION_COUNT - 1);
      unlock("surface", !game.map.sky.empty());
    } else {
      unlock("defeat", true);
    }
    t.dirty = true;
  }
  // Runs after all totals of this step are in, so a series completed by this very win is earned
  // now and not a step later.
  std::ranges::move(check_achievements(profile, frame.now), std::back_inserter(earned));

  for (const std::string& id : earned) game.messages.push_back(Message{"msg.achievement", {achievement_text(id).first}});
  if (!earned.empty()) t.dirty = t.urgent = true;
  return earned;
}

// Both timers run on every call, so a change after a quiet spell of over ten seconds is stored at
// once. dirty is cleared as the text is handed out, so the caller must store what it gets.
std::optional<std::string> profile_store_due(ProfileTracker& t, const Profile& profile, float dt) {
  t.store_timer += dt;
  t.cloud_timer += dt;
  if (!t.dirty || !(t.store_timer > STORE_SECONDS || t.urgent)) return std::nullopt;
  t.store_timer = 0.0f;
  t.dirty = false;
  return save_profile(profile);
}

// urgent stays set until every condition holds, so an unlock made while signed out, or within 30
// seconds of the last offer, is still offered later.
bool profile_cloud_due(ProfileTracker& t, bool signed_in, bool cloud_idle) {
  if (!t.urgent || !signed_in || !(t.cloud_timer > CLOUD_SECONDS) || !cloud_idle) return false;
  t.urgent = false;
  t.cloud_timer = 0.0f;
  return true;
}

void merge_profile(Profile& profile, ProfileTracker& tracker, const Profile& incoming, std::uint64_t now) {
  // Only the totals and achievements of this game come in, so the stored profile keeps
  // within its bounds whatever the incoming one holds.
  for (const auto& [name, value] : incoming.totals) {
    if (!is_profile_total(name)) continue;
    double& mine = profile.totals[name];  // a missing total counts as 0
    // A NaN from outside is ignored, while a NaN of our own gives way to any number; a plain
    // comparison would keep it for good.
    if (!std::isnan(value) && (std::isnan(mine) || value > mine)) mine = value;
  }
  for (const auto& [id, when] : incoming.unlocked) {
    if (!is_achievement_id(id)) continue;
    const auto [at, added] = profile.unlocked.try_emplace(id, when);
    if (!added) at->second = std::min(at->second, when);
  }
  for (const Fallen& f : incoming.hall) {
    // The same creature counts as known when time, name and kind all agree, which keeps repeated
    // merges from doubling the hall.
    const bool known = std::ranges::any_of(
        profile.hall, [&](const Fallen& h) { return h.when == f.when && h.name == f.name && h.kind == f.kind; });
    if (!known) profile.hall.push_back(f);
  }
  // Must come before the cut, which drops from the front. Entries with equal times keep their
  // order, our own ahead of the incoming ones.
  std::ranges::stable_sort(profile.hall, {}, &Fallen::when);
  keep_newest_hall(profile.hall);
  check_achievements(profile, now);
  tracker.dirty = true;
  // Assigned, not only raised: when the incoming profile already equals the merged one, a waiting
  // offer is dropped as needless.
  tracker.urgent = !(profile == incoming);
}

}  // namespace vt
