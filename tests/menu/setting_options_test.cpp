// Option stepping and value texts of the settings page.
#include <gtest/gtest.h>

#include <cstring>

#include "i18n/i18n.h"
#include "menu/setting_options.h"
#include "menu/settings_page.h"
#include "ui/ui_values.h"

namespace vt {
namespace {

// English is chosen before each test because some expectations are literal English texts, such as
// "300 rows" and "Auto (On)". The others go through tr() and hold in whichever language is
// current.
class MenuSettingOptions : public ::testing::Test {
 protected:
  MenuSettingOptions() { choose_language("en"); }
};

TEST_F(MenuSettingOptions, StepTable) {
  // One step: set puts the starting value in, dir is the direction and check tests the result.
  // Both are plain function pointers, so the lambdas in the table cannot capture anything. check
  // returns only a bool, so what has to tell a failing row apart.
  struct Case {
    const char* what;
    std::uint8_t option;
    std::int32_t dir;
    void (*set)(Settings&);
    bool (*check)(const Settings&);
  };
  // Volumes and speeds stop at their ends, while choices from a list wrap around. The volume moves
  // by 0.1 and lands on whole hundredths: 0.333 up gives 0.433, kept as 0.43. The results are
  // compared exactly, so a step without that rounding fails. A value outside its list still has to
  // step somewhere: game speed 1.5 goes to 2.0 either way, and 300 pixel rows go to 480 or 270. An
  // unknown language or track counts as the first entry, so forward gives the second and back
  // gives the last.
  const Case cases[] = {
      {"volume 1.0 up stays", 1, 1, [](Settings& s) { s.volume = 1.0f; }, [](const Settings& s) { return s.volume == 1.0f; }},
      {"volume 0.05 down", 1, -1, [](Settings& s) { s.volume = 0.05f; }, [](const Settings& s) { return s.volume == 0.0f; }},
      {"volume 0.333 up", 1, 1, [](Settings& s) { s.volume = 0.333f; }, [](const Settings& s) { return s.volume == 0.43f; }},
      {"music 0.6 down", 2, -1, [](Settings& s) { s.music_volume = 0.6f; }, [](const Settings& s) { return s.music_volume == 0.5f; }},
      {"speed 2.5 up stays", 4, 1, [](Settings& s) { s.rotate_speed = 2.5f; }, [](const Settings& s) { return s.rotate_speed == 2.5f; }},
      {"speed 2.5 down", 5, -1, [](Settings& s) { s.pan_speed = 2.5f; }, [](const Settings& s) { return s.pan_speed == 2.25f; }},
      {"speed 0.25 down stays", 6, -1, [](Settings& s) { s.zoom_speed = 0.25f; }, [](const Settings& s) { return s.zoom_speed == 0.25f; }},
      {"game speed 1.5 up", 20, 1, [](Settings& s) { s.game_speed = 1.5f; }, [](const Settings& s) { return s.game_speed == 2.0f; }},
      {"game speed 1.5 down", 20, -1, [](Settings& s) { s.game_speed = 1.5f; }, [](const Settings& s) { return s.game_speed == 2.0f; }},
      {"game speed 2.0", 20, -1, [](Settings& s) { s.game_speed = 2.0f; }, [](const Settings& s) { return s.game_speed == 1.0f; }},
      {"wall detail 0 up", 10, 1, [](Settings& s) { s.wall_detail = 0; }, [](const Settings& s) { return s.wall_detail == 2; }},
      {"wall detail 0 down", 10, -1, [](Settings& s) { s.wall_detail = 0; }, [](const Settings& s) { return s.wall_detail == 3; }},
      {"lights 24 up wraps", 11, 1, [](Settings& s) { s.max_lights = 24; }, [](const Settings& s) { return s.max_lights == 8; }},
      {"ui factor 4 up", 12, 1, [](Settings& s) { s.ui_factor = 4; }, [](const Settings& s) { return s.ui_factor == 0; }},
      {"ui factor 0 down", 12, -1, [](Settings& s) { s.ui_factor = 0; }, [](const Settings& s) { return s.ui_factor == 4; }},
      {"pixel rows 300 up", 13, 1, [](Settings& s) { s.pixel_rows = 300; }, [](const Settings& s) { return s.pixel_rows == 480; }},
      {"pixel rows 300 down", 13, -1, [](Settings& s) { s.pixel_rows = 300; }, [](const Settings& s) { return s.pixel_rows == 270; }},
      {"touch 2 up wraps", 23, 1, [](Settings& s) { s.touch_ui = 2; }, [](const Settings& s) { return s.touch_ui == 0; }},
      {"mute toggles either way", 3, -1, [](Settings& s) { s.muted = false; }, [](const Settings& s) { return s.muted; }},
      {"hints toggle", 21, 1, [](Settings& s) { s.hints = true; }, [](const Settings& s) { return !s.hints; }},
      {"track back from automatic", 25, -1, [](Settings& s) { s.music_track = ""; }, [](const Settings& s) { return s.music_track == "mood_temple"; }},
      {"unknown track forward", 25, 1, [](Settings& s) { s.music_track = "battle1"; }, [](const Settings& s) { return s.music_track == "title"; }},
      {"mood_temple forward wraps", 25, 1, [](Settings& s) { s.music_track = "mood_temple"; }, [](const Settings& s) { return s.music_track.empty(); }},
      {"unknown language forward", 0, 1, [](Settings& s) { s.language = "xx"; }, [](const Settings& s) { return s.language == language_list().at(1).code; }},
      {"unknown language back", 0, -1, [](Settings& s) { s.language = "xx"; }, [](const Settings& s) { return s.language == language_list().back().code; }},
  };
  for (const Case& c : cases) {
    // Fresh defaults for each row keep one step from leaking into the next, so rows can be added
    // or reordered freely.
    Settings s = default_settings();
    c.set(s);
    step_option(c.option, s, c.dir);
    EXPECT_TRUE(c.check(s)) << c.what;
  }
}

// One Settings object is changed all the way through; each text is read right after its own field
// is set.
TEST_F(MenuSettingOptions, ValueTexts) {
  Settings s = default_settings();
  s.volume = 0.333f;
  EXPECT_EQ(option_value_text(1, s), "33%");
  s.pan_speed = 1.25f;
  EXPECT_EQ(option_value_text(5, s), "125%");
  s.wall_detail = 0;
  EXPECT_EQ(option_value_text(10, s), tr("val.medium"));
  s.max_lights = 16;
  EXPECT_EQ(option_value_text(11, s), "16");
  // A larger factor draws a larger interface.
  s.ui_factor = 2;
  EXPECT_EQ(option_value_text(12, s), tr("val.small"));
  s.ui_factor = 4;
  EXPECT_EQ(option_value_text(12, s), tr("val.large"));
  // A factor with no size text of its own reads as automatic.
  s.ui_factor = 7;
  EXPECT_EQ(option_value_text(12, s), tr("val.auto_plain"));
  s.pixel_rows = 300;
  EXPECT_EQ(option_value_text(13, s), "300 rows");
  s.game_speed = 2.0f;
  EXPECT_EQ(option_value_text(20, s), "2x");
  s.touch_ui = 0;
  // TOUCH_MODE is a global, so its value is kept here and put back below. The checks between are
  // EXPECTs, which do not leave the test, so a failure still reaches the restore.
  const bool touch = TOUCH_MODE;
  TOUCH_MODE = true;
  EXPECT_EQ(option_value_text(23, s), "Auto (On)");
  TOUCH_MODE = false;
  EXPECT_EQ(option_value_text(23, s), "Auto (Off)");
  TOUCH_MODE = touch;
  // The text follows the detected mode, but the stored choice stays automatic.
  EXPECT_EQ(s.touch_ui, 0);
  s.muted = true;
  EXPECT_EQ(option_value_text(3, s), tr("val.on"));
  s.music_track = "";
  EXPECT_EQ(option_value_text(25, s), tr("val.track_auto"));
  s.music_track = "no such song";
  // An unknown track reads as automatic, matching how StepTable steps from one.
  EXPECT_EQ(option_value_text(25, s), tr("val.track_auto"));
  s.music_track = "title";
  EXPECT_FALSE(option_value_text(25, s).empty());
  EXPECT_EQ(option_value_text(0, s), "");
}

TEST_F(MenuSettingOptions, TrackList) {
  const std::vector<std::string_view> list = track_list();
  // ASSERT stops the test here on a wrong size, since the checks below index up to 27. The order
  // matters too: StepTable's wraps rely on which tracks come first and last.
  ASSERT_EQ(list.size(), 28u);
  EXPECT_EQ(list[0], "");
  EXPECT_EQ(list[1], "title");
  EXPECT_EQ(list[2], "title2");
  EXPECT_EQ(list[27], "mood_temple");
}

TEST_F(MenuSettingOptions, ModuleTitles) {
  // Builds a 60-byte module of zeros with the title at byte 17, cut to 20 bytes. "Vellorinthas -
  // Deep" has 19 characters and so fits whole.
  auto module = [](std::string_view title) {
    std::vector<std::uint8_t> bytes(60, 0);
    std::memcpy(bytes.data() + 17, title.data(), std::min<std::size_t>(title.size(), 20));
    return bytes;
  };
  // Nothing is left once the prefix is taken off, so the fallback name is shown; the empty module
  // at the end gets its fallback too.
  EXPECT_EQ(module_display_title(module("Vellorinthas - "), "build3"), "build3");
  EXPECT_EQ(module_display_title(module("Vellorinthas - Deep"), "x"), "Deep");
  EXPECT_EQ(module_display_title(module("  Deep Halls  "), "x"), "Deep Halls");
  // The title's single byte E9 is read as Latin-1 and comes out as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(module_display_title(module("Caf\xe9"), "x"), "Caf\xc3\xa9");
  EXPECT_EQ(module_display_title({}, "build1"), "build1");
}

TEST_F(MenuSettingOptions, RowsByTab) {
  Settings s = default_settings();
  s.volume = 0.5f;
  EXPECT_TRUE(step_settings_row(s, 0, 1, 1));  // tab 0 row 1: the volume
  EXPECT_EQ(s.volume, 0.6f);
  EXPECT_TRUE(step_settings_row(s, 3, 0, 1));  // tab 3 row 0: the game speed
  // No line here sets the game speed first, so this result depends on the default.
  EXPECT_EQ(s.game_speed, 2.0f);
  // A tab and row pair without an option must return false and change nothing; comparing with this
  // copy catches a change to a field the test does not name.
  const Settings before = s;
  EXPECT_FALSE(step_settings_row(s, 3, 4, 1));
  EXPECT_FALSE(step_settings_row(s, 5, 0, 1));
  EXPECT_EQ(s, before);
}

}  // namespace
}  // namespace vt
