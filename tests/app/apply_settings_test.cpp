// The settings pushed into the language, the interface scale, the 3D view and the
// audio levels: what each value becomes, when chunk meshes are rebuilt, and the
// two moments the main routine does it (start-up and a frame that changed them).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/apply_settings.h"
#include "app/app_state.h"
#include "audio/state.h"
#include "i18n/i18n.h"
#include "render3d/render_cache.h"
#include "storage/settings.h"
#include "storage/store.h"
#include "storage/temp_data_dir.h"
#include "ui/ui_values.h"

namespace vt {
namespace {

class AppApplySettings : public ::testing::Test {
 protected:
  AppApplySettings() { store_forget_cached(); }  // values other tests stored in their folders
  ~AppApplySettings() override {
    store_forget_cached();
    choose_language("en");
    UI_FACTOR = 0;
    set_audio_levels(0.6f, 0.7f, false);
  }
  // Chunks that were built: a rebuild asked for sets their hash back to 0.
  void build_chunks() {
    cache.chunks.chunks.assign(4, MeshChunk{});
    for (MeshChunk& c : cache.chunks.chunks) c.hash = 5;
  }
  bool rebuilt() const {
    return std::ranges::all_of(cache.chunks.chunks, [](const MeshChunk& c) { return c.hash == 0; });
  }
  testing::TempDataDir dir;
  RenderCache cache;
};

TEST_F(AppApplySettings, EachValueReachesItsPlace) {
  Settings s;
  s.language = "pt";
  s.ui_factor = 3;
  s.outlines = false;
  s.max_lights = 7;
  s.music_volume = 0.6f;
  s.volume = 0.7f;
  s.muted = true;
  apply_settings(s, cache);
  EXPECT_EQ(current_language(), "pt");
  EXPECT_EQ(UI_FACTOR, 3);
  EXPECT_FALSE(cache.outlines);
  EXPECT_EQ(cache.max_lights, 7u);
  EXPECT_FLOAT_EQ(audio_state().sfx_volume, 0.7f);
  EXPECT_FLOAT_EQ(audio_state().music_volume, 0.6f);
  EXPECT_TRUE(audio_state().muted);

  for (const char* code : {"PT", "pt ", "xx"}) {
    s.language = code;
    apply_settings(s, cache);
    EXPECT_EQ(current_language(), "pt") << "no language has the code '" << code << "'";
  }

  struct Rows {
    std::uint32_t setting, used;
  };
  for (const Rows r : {Rows{270, 270}, Rows{360, 360}, Rows{480, 480}, Rows{300, 360}, Rows{0, 360}}) {
    s.pixel_rows = r.setting;
    apply_settings(s, cache);
    EXPECT_EQ(cache.pixel_rows, r.used) << r.setting;
  }
}

TEST_F(AppApplySettings, OnlyAChangedWallDetailRebuildsTheChunks) {
  struct Step {
    std::uint32_t wall_detail, subdivision;
    bool rebuilds;
  };
  Settings s;
  const Step steps[] = {
      {2, 3, false},  // the level the cache starts with
      {2, 3, false},  // the same settings again
      {0, 3, false},  // any other value is the middle level too
      {3, 4, true},
      {1, 2, true},
      {7, 3, true},
  };
  for (const Step& step : steps) {
    build_chunks();
    s.wall_detail = step.wall_detail;
    apply_settings(s, cache);
    EXPECT_EQ(cache.chunks.subdivision, step.subdivision) << step.wall_detail;
    EXPECT_EQ(rebuilt(), step.rebuilds) << step.wall_detail;
  }
}

TEST_F(AppApplySettings, AtStartUpAndAfterAFrameThatChangedThem) {
  AppState app;
  Settings stored;
  stored.language = "de";
  stored.volume = 0.3f;
  save_settings(stored);
  store_set("vt.lang", "fr");  // only read when no settings are stored
  app.hud.hidden = true;
  apply_stored_settings(app);
  EXPECT_EQ(app.settings.language, "de");
  EXPECT_EQ(current_language(), "de");
  EXPECT_FLOAT_EQ(audio_state().sfx_volume, 0.3f);
  EXPECT_FALSE(app.lang_pick);
  EXPECT_FALSE(app.hud.hidden);

  // A frame without a change stores nothing.
  app.settings.outlines = false;
  app.settings.hints = false;
  commit_changed_settings(app);
  EXPECT_TRUE(app.render_cache.outlines);
  EXPECT_TRUE(load_startup_settings().settings.outlines);

  app.settings_changed = true;
  app.game.hints_on = true;
  commit_changed_settings(app);
  EXPECT_FALSE(app.settings_changed);
  EXPECT_FALSE(app.render_cache.outlines);
  EXPECT_FALSE(load_startup_settings().settings.outlines) << "stored for the next start";
  EXPECT_FALSE(app.game.hints_on) << "the world keeps its copy of the hints setting";
}

TEST_F(AppApplySettings, AFirstStartOpensTheLanguagePicker) {
  AppState app;
  apply_stored_settings(app);
  EXPECT_TRUE(app.lang_pick);
  EXPECT_TRUE(app.hud.text_entry_mode) << "the HUD's presses go to the picker";
}

}  // namespace
}  // namespace vt
