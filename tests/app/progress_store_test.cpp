// The player's stores read past their bounds: the text is refused, kept aside with its
// bytes as they were, and never written over; and play writes no store past its bounds.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "app/profile_step.h"
#include "app/progress_store.h"
#include "platform/os.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

// A store: its key, a text its reader refuses for a bound, and the game's read (whether
// what it read is empty) and store of a small record.
struct StoreCase {
  std::string_view key;
  std::string past;
  bool (*read_empty)();
  void (*store)();
};

std::string repeated(std::string_view entry, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) (out += i ? "," : "") += entry;
  return out;
}

std::vector<StoreCase> cases() {
  return {
      {STORE_KEY_PROFILE,
       R"({"totals":{},"unlocked":{},"hall":[)" +
           repeated(R"({"kind":"Mage","name":1,"level":1,"kills":0,"bane":0,"time":0,"when":1})",
                    PROFILE_HALL_MAX + 1) +
           "]}",
       [] {
         AppState app;
         load_stored_profile(app);
         return app.profile == Profile{};
       },
       [] {
         AppState app;
         app.profile.totals["dug"] = 1.0;
         app.profile_tracker.dirty = app.profile_tracker.urgent = true;
         profile_frame(app, 0.1f);
       }},
      {STORE_KEY_CAMPAIGN, R"({"done":[)" + repeated("true", BUILTIN_MISSION_COUNT + 1) + R"(],"carry":[]})",
       [] { return load_campaign_progress().done.empty(); },
       [] { save_campaign_progress(Progress{{true}, {std::nullopt}}); }},
      {STORE_KEY_COOP_EDITOR_PROGRESS,
       R"({")" + std::string(CAMPAIGN_NAME_CHARS_MAX + 1, 'n') + R"(":{"done":[],"completed_choice":[]}})",
       [] { return load_coop_progress().empty(); },
       [] { save_coop_progress("Tale", CampaignProgress{}); }},
  };
}

std::string file_bytes(std::string_view key) {
  const auto bytes = os::read_file(store_dir() + "/" + std::string(key), 1 << 26);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

TEST(ProgressStore, AStorePastItsBoundsIsKeptAsideAndNeverWrittenOver) {
  for (const StoreCase& c : cases()) {
    testing::TempDataDir dir;
    store_forget_cached();
    SCOPED_TRACE(c.key);
    const std::string key(c.key), aside = key + ".unreadable";
    // Refused and kept aside whole; the game's own store then takes the key afresh.
    store_set(key, c.past);
    EXPECT_TRUE(c.read_empty());
    EXPECT_EQ(file_bytes(aside), c.past);
    c.store();
    EXPECT_FALSE(c.read_empty());
    EXPECT_EQ(file_bytes(aside), c.past);
    // A second one is kept beside the first, and so is a file that is no text at all.
    store_set(key, c.past + " ");
    EXPECT_TRUE(c.read_empty());
    EXPECT_EQ(file_bytes(aside), c.past);
    EXPECT_EQ(file_bytes(aside + ".2"), c.past + " ");
    ASSERT_TRUE(write_atomic(store_dir() + "/" + key, "{\"\xff\":1}"));
    store_forget_cached();
    EXPECT_TRUE(c.read_empty());
    EXPECT_EQ(file_bytes(aside + ".3"), "{\"\xff\":1}");
    // With every name aside taken it stays where it is, and nothing writes over it.
    for (int n = 4; n <= 9; ++n) store_set(aside + "." + std::to_string(n), "kept");
    store_set(key, c.past);
    EXPECT_TRUE(c.read_empty());
    c.store();
    store_forget_cached();
    EXPECT_EQ(file_bytes(key), c.past);
    EXPECT_EQ(file_bytes(aside), c.past);
  }
  store_forget_cached();
}

// The co-op progress keeps the runs it holds once it is full: a new campaign's run is
// not added, a stored one is still brought up to date.
TEST(ProgressStore, TheCoopProgressKeepsItsRunsWhenFull) {
  testing::TempDataDir dir;
  store_forget_cached();
  CoopProgressMap full;
  for (std::size_t i = 0; i < COOP_CAMPAIGNS_MAX; ++i) full["c" + std::to_string(i)] = CampaignProgress{};
  store_set(STORE_KEY_COOP_EDITOR_PROGRESS, coop_progress_text(full));
  CampaignProgress run;
  run.run_seed = 3;
  save_coop_progress("new", run);
  EXPECT_EQ(coop_progress_text(load_coop_progress()), coop_progress_text(full));
  run.run_seed = 5;
  save_coop_progress("c0", run);
  full["c0"].run_seed = 5;
  EXPECT_EQ(coop_progress_text(load_coop_progress()), coop_progress_text(full));
  store_forget_cached();
}

}  // namespace
}  // namespace vt
