/*
 * Keeps one Profile in step with play, the store and the account. It is read into app.profile,
 * changed by the tracker step after the world update, then written or uploaded whenever the
 * tracker state says so. A profile from the account is merged into that same object. Loading must
 * come before the first frame, because it resets app.profile and would drop what the tracker had
 * added.
 */
#include "app/profile_step.h"

#include <chrono>
#include <utility>

#include "app/progress_store.h"
#include "audio/state.h"
#include "platform/os.h"
#include "online/cloud_client.h"
#include "storage/store.h"

namespace vt {

namespace {

constexpr std::uint64_t SOUND_ACHIEVEMENT = 25;

// Seconds since 1970; a clock set before then counts as 0.
std::uint64_t unix_now() {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return s > 0 ? static_cast<std::uint64_t>(s) : 0;
}

}  // namespace

void load_stored_profile(AppState& app) {
  app.profile = Profile{};
  // None covers both an absent key and a file stored_text has itself set aside; the empty profile
  // stays in either case.
  const auto text = stored_text(PROFILE_STORE_KEY);
  if (!text) return;
  auto read = load_profile(*text);
  if (!read) return set_aside_stored(PROFILE_STORE_KEY, read.error());
  app.profile = std::move(*read);
}

void profile_frame(AppState& app, float dt) {
  if (!page_stops_tracker(app.menu.page)) {
    // The league beside the computer partner is this build's co-op match: its wins
    // count as "coop", not as missions.
    const TrackerFrame frame{.now = unix_now(), .dt = dt,
                             .covered = app.menu.page.has_value() || app.hud.hidden || app.lang_pick,
                             .test_play = app.test_play, .coop = app.league_match};
    // The step runs once, in the initialiser, and the size of its result counts the sounds: two
    // new achievements play two.
    for (std::size_t n = profile_tracker_step(app.profile, app.profile_tracker, app.game, frame).size(); n > 0; --n)
      play_sfx(SOUND_ACHIEVEMENT, 0.8f, 0.0f);
  }
  if (const auto text = profile_store_due(app.profile_tracker, app.profile, dt);
      text && within_bounds(PROFILE_STORE_KEY, profile_refusal(app.profile)))
    store_unless_held(PROFILE_STORE_KEY, *text);
  if (profile_cloud_due(app.profile_tracker, app.cloud.session.has_value(), !app.cloud.pending))
    cloud_start(app.cloud, CloudRequest::UploadProfile, "profile");
  if (app.menu.page && app.menu.page->kind == PageKind::Achievements) app.menu.profile_view = app.profile;
}

void take_fetched_profile(AppState& app) {
  if (!app.cloud.fetched_profile) return;
  // The exchange empties the field before the text is parsed, so a refused text is reported once
  // and not tried again next frame.
  const std::string text = *std::exchange(app.cloud.fetched_profile, std::nullopt);
  if (auto incoming = load_profile(text)) {
    merge_profile(app.profile, app.profile_tracker, *incoming, unix_now());
    return;
  }
  os::stderr_line("profile: the account's profile could not be read; the local one is kept");
}

}  // namespace vt
