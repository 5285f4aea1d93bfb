#include "storage/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "storage/store.h"
#include "storage/temp_data_dir.h"

namespace vt {
namespace {

constexpr const char* DEFAULT_TEXT =
    R"({"language":"en","volume":0.7,"music_volume":0.6,"muted":false,"voice":true,"music_track":"",)"
    R"("rotate_speed":1.0,"pan_speed":1.25,"zoom_speed":1.0,"edge_scroll":true,"invert_mouse":false,)"
    R"("outlines":true,"wall_detail":2,"max_lights":24,"ui_factor":0,"render_scale":1,"pixel_rows":360,)"
    R"("touch_ui":0,"debug_fps":false,"debug_frame_time":false,"debug_ping":false,"debug_trigger_zones":false,)"
    R"("debug_command_markers":false,"debug_path_lines":false,"game_speed":1.0,"hints":true,"difficulty":1,)"
    R"("map_w":64,"match_size":128,"map_h":64,"surface":false,"events":true,"keys":{}})";

TEST(SettingsRecord, DefaultsAreWrittenCompactInOrder) {
  EXPECT_EQ(write_settings(default_settings()), DEFAULT_TEXT);
}

TEST(SettingsRecord, RoundTripKeepsEveryField) {
  Settings s = default_settings();
  s.language = "ru";
  s.volume = 0.3f;
  s.muted = true;
  s.music_track = "Deep \"Halls\"\n";
  s.ui_factor = 7;      // out of the offered range: kept as it is
  s.pixel_rows = 500;
  s.map_w = 224;
  s.map_h = 72;  // off the new-game page's steps, inside the sides a map can have
  s.match_size = 100;
  s.keys = {{"pause", "P"}, {"cam_back", "S"}, {"\xC3\xA9", "E"}};
  std::string text = write_settings(s);
  EXPECT_NE(text.find("\"keys\":{\"cam_back\":\"S\",\"pause\":\"P\",\"\xC3\xA9\":\"E\"}"), std::string::npos)
      << "keys sorted byte-wise: " << text;
  auto back = read_settings(text);
  ASSERT_TRUE(back.has_value()) << back.error();
  EXPECT_EQ(*back, s);
  EXPECT_EQ(clone_settings(s), s);
}

// What the reader accepts must survive a save: writing it and reading that again gives
// the same record, and writing that gives the same text.
void expect_survives_a_save(const Settings& read, const std::string& source) {
  std::string text = write_settings(read);
  auto again = read_settings(text);
  ASSERT_TRUE(again.has_value()) << source << " wrote " << text << ": " << again.error();
  EXPECT_EQ(*again, read) << source << " wrote " << text;
  EXPECT_EQ(write_settings(*again), text) << source;
}

TEST(SettingsRecord, AcceptedTexts) {
  struct Case {
    const char* text;
    void (*change)(Settings&);
  };
  const Case cases[] = {
      {"{}", [](Settings&) {}},
      {"[]", [](Settings&) {}},
      {"  {\"volume\":0.3}  \n", [](Settings& s) { s.volume = 0.3f; }},
      {R"({"later":[1,{"x":null}],"hints":false,"other":{"a":[]}})", [](Settings& s) { s.hints = false; }},
      {R"(["de",0.5])", [](Settings& s) { s.language = "de"; s.volume = 0.5f; }},
      {R"({"volume":1e-1,"game_speed":2})", [](Settings& s) { s.volume = 0.1f; s.game_speed = 2.0f; }},
      {R"({"wall_detail":255,"pixel_rows":65535})", [](Settings& s) { s.wall_detail = 255; s.pixel_rows = 65535; }},
      {R"({"keys":{"pause":"P","pause":"Space"}})", [](Settings& s) { s.keys["pause"] = "Space"; }},
      // Reals beyond what their consumers use come into range, keeping every other field.
      {R"({"volume":1e39,"keys":{"pause":"P"},"hints":false})",
       [](Settings& s) { s.volume = 1.0f; s.keys["pause"] = "P"; s.hints = false; }},
      {R"({"volume":-5,"music_volume":-1e39})", [](Settings& s) { s.volume = 0.0f; s.music_volume = 0.0f; }},
      {R"({"music_volume":1.0000001,"volume":-0.0000001})",
       [](Settings& s) { s.music_volume = 1.0f; s.volume = 0.0f; }},
      {R"({"rotate_speed":1e300,"pan_speed":-0.5,"zoom_speed":3.4028235e38})",
       [](Settings& s) { s.rotate_speed = 10.0f; s.pan_speed = 0.0f; s.zoom_speed = 10.0f; }},
      {R"({"game_speed":1e400,"volume":-1e-400,"language":"de"})",
       [](Settings& s) { s.game_speed = 10.0f; s.volume = -0.0f; s.language = "de"; }},
      {R"({"volume":123456789012345678901234567890})", [](Settings& s) { s.volume = 1.0f; }},
      {R"(["ru",1e39,-1e39])", [](Settings& s) { s.language = "ru"; s.volume = 1.0f; s.music_volume = 0.0f; }},
      // Map sides beyond what a map can have come to the nearer end: a new game builds
      // its map from them.
      {R"({"map_w":18446744073709551615,"map_h":0,"match_size":65536})",
       [](Settings& s) { s.map_w = 256; s.map_h = 64; s.match_size = 256; }},
      {R"({"map_w":63,"map_h":257,"match_size":79})", [](Settings& s) { s.map_w = 64; s.map_h = 256; s.match_size = 80; }},
      // Inside the ranges, values off the settings page's steps stay as they are.
      {R"({"rotate_speed":2.75,"pan_speed":0.1,"game_speed":0.5,"zoom_speed":10,"volume":0})",
       [](Settings& s) { s.rotate_speed = 2.75f; s.pan_speed = 0.1f; s.game_speed = 0.5f; s.zoom_speed = 10.0f;
                         s.volume = 0.0f; }},
  };
  for (const Case& c : cases) {
    Settings expected = default_settings();
    c.change(expected);
    auto read = read_settings(c.text);
    ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error();
    EXPECT_EQ(*read, expected) << c.text;
    expect_survives_a_save(*read, c.text);
  }
}

TEST(SettingsRecord, RejectedTexts) {
  const char* cases[] = {
      R"({"volume":"0.3"})",  R"({"wall_detail":-1})",   R"({"wall_detail":300})", R"({"map_w":64.0})",
      R"({"map_w":1e2})",     R"({"hints":null})",       R"({"volume":null})",     R"({"language":null})",
      R"({"volume":0.3,"volume":0.4})",                  R"({"keys":{"pause":1}})", R"({"keys":[]})",
      R"({"muted":0})",       R"({"language":5})",       R"({"pixel_rows":65536})",
      R"({} x)",              R"({"volume":0.3)",        "",                       "null",
      "\"en\"",               R"({"later":[1,})",
  };
  for (const char* text : cases) EXPECT_FALSE(read_settings(text).has_value()) << text;

  // Thirty-four elements are one too many for the array form.
  std::string long_array = "[\"en\"";
  for (int i = 1; i < 34; ++i) long_array += ",0";
  long_array += "]";
  EXPECT_FALSE(read_settings(long_array).has_value());

  auto dup = read_settings(R"({"volume":0.3,"volume":0.4})");
  ASSERT_FALSE(dup.has_value());
  EXPECT_NE(dup.error().find("duplicate field `volume`"), std::string::npos) << dup.error();
}

TEST(SettingsRecord, NonFiniteRealsAreWrittenAsNull) {
  Settings s = default_settings();
  s.volume = std::numeric_limits<float>::infinity();
  s.pan_speed = std::nanf("");
  std::string text = write_settings(s);
  EXPECT_NE(text.find(R"("volume":null)"), std::string::npos);
  EXPECT_NE(text.find(R"("pan_speed":null)"), std::string::npos);
  EXPECT_FALSE(read_settings(text).has_value());
}

// Random records, most of them well-typed with hostile values, some of them broken: the
// reader never crashes, and every record it accepts survives a save. The ASan build runs
// this too.
TEST(SettingsRecord, FuzzedRecordsSurviveASave) {
  std::mt19937 rng(52);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  auto number = [&] {
    static constexpr const char* SIGNS[] = {"", "-"};
    static constexpr const char* FRACTIONS[] = {"", ".5", ".0000001", ".99999999999999999999"};
    std::string n = SIGNS[pick(2)];
    n += std::to_string(rng() % (pick(2) ? 3u : 1000000000u));
    n += FRACTIONS[pick(4)];
    if (pick(2)) n += (pick(2) ? "e" : "E-") + std::to_string(pick(500));
    return n;
  };
  auto text = [&] {
    static constexpr const char* PIECES[] = {"a",  "\\u00e9", "\\n", "\\\\", "\\\"", "\xE2\x82\xAC",
                                             "\\ud83d\\ude00", " "};
    std::string t = "\"";
    for (std::size_t i = pick(6); i > 0; --i) t += PIECES[pick(std::size(PIECES))];
    return t + "\"";
  };
  static constexpr const char* TEXT_KEYS[] = {"language", "music_track"};
  static constexpr const char* REAL_KEYS[] = {"volume", "music_volume", "rotate_speed", "pan_speed", "zoom_speed",
                                              "game_speed"};
  static constexpr const char* INT_KEYS[] = {"wall_detail", "max_lights", "pixel_rows", "map_w", "match_size"};
  static constexpr const char* BOOL_KEYS[] = {"muted", "hints", "debug_fps"};
  auto member = [&]() -> std::string {
    switch (pick(6)) {
      case 0: return std::string("\"") + TEXT_KEYS[pick(2)] + "\":" + text();
      case 1: return std::string("\"") + INT_KEYS[pick(std::size(INT_KEYS))] + "\":" + std::to_string(rng() % 70000);
      case 2: return std::string("\"") + BOOL_KEYS[pick(std::size(BOOL_KEYS))] + "\":" + (pick(2) ? "true" : "false");
      case 3: return "\"keys\":{" + text() + ":" + text() + "," + text() + ":" + text() + "}";
      default: return std::string("\"") + REAL_KEYS[pick(std::size(REAL_KEYS))] + "\":" + number();
    }
  };
  int accepted = 0;
  for (int iter = 0; iter < 4000; ++iter) {
    std::string doc = "{";
    for (std::size_t i = 1 + pick(8); i > 0; --i) doc += member() + (i > 1 ? "," : "");
    doc += "}";
    if (pick(8) == 0) doc[pick(doc.size())] = "{}[],:\"0-e"[pick(11)];  // sometimes broken
    auto read = read_settings(doc);
    if (!read) continue;
    ++accepted;
    expect_survives_a_save(*read, doc);
    if (HasFailure()) break;
  }
  EXPECT_GT(accepted, 1000);  // the generator mostly makes records the reader takes
}

TEST(SettingsStartup, StoredRecordThenLanguageKeyThenPicker) {
  // The store caches what it has read for the whole run, so the steps build on each
  // other in one test: first nothing stored, then a language key, then settings.
  testing::TempDataDir dir;
  StartupSettings start = load_startup_settings();
  EXPECT_TRUE(start.needs_language_pick);
  EXPECT_EQ(start.settings, default_settings());

  ASSERT_TRUE(write_atomic(dir.file("store/vt.lang"), "ru ").has_value());
  start = load_startup_settings();
  EXPECT_FALSE(start.needs_language_pick);
  Settings expected = default_settings();
  expected.language = "ru ";  // the whole text, not trimmed
  EXPECT_EQ(start.settings, expected);

  store_set(STORE_KEY_SETTINGS, R"({"volume":"0.3","language":"de"})");
  start = load_startup_settings();
  EXPECT_EQ(start.settings, expected);  // a rejected record falls back as a whole

  Settings saved = default_settings();
  saved.volume = 0.3f;
  save_settings(saved);
  start = load_startup_settings();
  EXPECT_FALSE(start.needs_language_pick);
  EXPECT_EQ(start.settings, saved);
  EXPECT_EQ(store_get(STORE_KEY_LANG), "ru ");  // read, never written

  // A hostile value keeps every other setting through a save and a restart.
  store_set(STORE_KEY_SETTINGS, R"({"language":"de","volume":1e39,"pan_speed":-3,"keys":{"pause":"P"}})");
  start = load_startup_settings();
  expected = default_settings();
  expected.language = "de";
  expected.volume = 1.0f;
  expected.pan_speed = 0.0f;
  expected.keys["pause"] = "P";
  EXPECT_EQ(start.settings, expected);
  save_settings(start.settings);
  EXPECT_EQ(load_startup_settings().settings, expected);
}

}  // namespace
}  // namespace vt
