#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "map/map_fixture.h"
#include "savegame/save_doc.h"
#include "savegame_fixture.h"

namespace vt {
namespace {

std::string outcome(std::string_view bytes) {
  auto loaded = read_save(bytes);
  return loaded ? "" : loaded.error();
}

TEST(SavegameSaveDoc, DamagedSavesAreRefusedWithTheirKeyAndLeaveTheMapSize) {
  testing::MapSizeGuard guard(33, 17);
  struct Case {
    const char* file;
    const char* key;  // "" loads
  };
  const Case cases[] = {
      {"save_good.vtsave", ""},
      {"save_rival_side_5.vtsave", "save.err_invalid"},
      {"save_rival_focus_4.vtsave", "save.err_invalid"},
      {"save_trap_stage_4.vtsave", "save.err_invalid"},
      {"save_trap_past_end.vtsave", "save.err_invalid"},
      {"save_tower_level_4.vtsave", "save.err_invalid"},
      {"save_torch_dir_4.vtsave", "save.err_invalid"},
      {"save_weather_kind_4.vtsave", "save.err_invalid"},
      {"save_weather_shown_4.vtsave", "save.err_invalid"},
      {"save_trader_offer_5.vtsave", "save.err_invalid"},
      {"save_state_3.vtsave", "save.err_invalid"},
      {"save_flag_past_end.vtsave", "save.err_invalid"},
      {"save_snare_past_end.vtsave", "save.err_invalid"},
      {"save_grave_past_end.vtsave", "save.err_invalid"},
      {"save_bridge_past_end.vtsave", "save.err_invalid"},
      {"save_regrow_past_end.vtsave", "save.err_invalid"},
      {"save_master_twice.vtsave", "save.err_invalid"},
      {"save_master_current.vtsave", "save.err_invalid"},
      {"save_master_flag_past_end.vtsave", "save.err_invalid"},
      {"save_width_100000.vtsave", "save.err_invalid"},
      {"save_camera_no_zoom.vtsave", "save.err_invalid"},
      {"save_format_other.vtsave", "save.err_invalid"},
      {"save_no_game.vtsave", "save.err_invalid"},
      {"save_not_utf8.vtsave", "save.err_invalid"},
      {"save_truncated.vtsave", "save.err_invalid"},
      {"save_trailing_text.vtsave", "save.err_invalid"},
      {"save_version_3_broken_world.vtsave", "save.err_version"},
      {"save_version_9_no_game.vtsave", "save.err_version"},
  };
  for (const Case& c : cases) {
    set_map_size(33, 17);
    const std::string text = testing::fixture_text(c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    EXPECT_EQ(outcome(text), c.key) << c.file;
    EXPECT_EQ(map_size().w, *c.key ? 33u : 2u) << c.file;
  }
}

TEST(SavegameSaveDoc, VersionsAndForms) {
  testing::MapSizeGuard guard(64, 64);
  const Game world = testing::rich_world();
  const std::string text = save_game_text(world);
  ASSERT_EQ(text.rfind(R"({"format":"vellorinthas-save","version":2,"game":{"map":)", 0), 0u);
  const std::string game = text.substr(text.find("\"game\":") + 7, text.size() - text.find("\"game\":") - 8);
  for (int version : {0, 1, 2, 3}) {
    const std::string doc = R"({"format":"vellorinthas-save","version":)" + std::to_string(version) + ",\"game\":" + game + "}";
    EXPECT_EQ(outcome(doc), version < 3 ? "" : "save.err_version") << version;
  }
  const std::string as_array = R"(["vellorinthas-save",2,)" + game + ",null]";
  auto loaded = read_save(" \n" + as_array + "\t");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(save_game_text(loaded->game), text);
  EXPECT_EQ(outcome(R"(["vellorinthas-save",2,)" + game + "]"), "save.err_invalid");  // camera must be there
  EXPECT_EQ(outcome("{}"), "save.err_invalid");
  EXPECT_EQ(outcome(R"({"name":"a campaign","missions":[]})"), "save.err_invalid");
}

// The kind of game comes last and back whole; a save without one has none, and a
// document kind that lost its document is refused rather than read as a story mission.
TEST(SavegameSaveDoc, TheKindOfGameIsKeptLast) {
  testing::MapSizeGuard guard(64, 64);
  const Game world = testing::rich_world();
  SaveKind kind;
  kind.kind = GameKind::Document;
  kind.doc.emplace().name = "Below";
  kind.doc->missions.emplace_back().key = "m01";
  kind.run.done = {true, false};
  kind.run.run_seed = 77;
  kind.run.next = 1;
  kind.mission = 0;
  const std::string text = save_game_text(world, kind);
  const std::string plain = save_game_text(world);
  ASSERT_EQ(text.rfind(plain.substr(0, plain.size() - 1) + R"(,"kind":{"is":"Document","doc":{)", 0), 0u);
  const auto loaded = read_save(text);
  ASSERT_TRUE(loaded) << loaded.error();
  ASSERT_TRUE(loaded->kind);
  EXPECT_EQ(save_game_text(loaded->game, *loaded->kind), text);
  EXPECT_FALSE(read_save(plain)->kind);

  const std::string game = plain.substr(plain.find("\"game\":") + 7, plain.size() - plain.find("\"game\":") - 8);
  const auto as_array = read_save(R"(["vellorinthas-save",2,)" + game + R"(,null,{"is":"League","seed":9}])");
  ASSERT_TRUE(as_array && as_array->kind);
  EXPECT_EQ(as_array->kind->kind, GameKind::League);
  EXPECT_EQ(as_array->kind->seed, 9u);
  for (const char* bad : {R"({"is":"Document","mission":0})", R"({"is":"TestPlay"})", R"({"is":"Match"})", "[]"})
    EXPECT_EQ(outcome(plain.substr(0, plain.size() - 1) + ",\"kind\":" + bad + "}"), "save.err_invalid") << bad;
}

TEST(SavegameSaveDoc, CameraIsHeldInsideTheControlsAndTheMap) {
  testing::MapSizeGuard guard(64, 64);
  const Game world = testing::rich_world();
  const std::string text = save_game_text(world);
  auto with_camera = [&](std::string cam) {
    return text.substr(0, text.size() - 1) + ",\"camera\":" + cam + "}";
  };
  const float core_x = static_cast<float>(world.map.core.x) + 1.5f, core_y = static_cast<float>(world.map.core.y) + 1.5f;
  struct Case {
    std::string camera;
    SaveCam want;
  };
  const Case cases[] = {
      {"null", {core_x, core_y, 0.785f, 0.6155f, 18.0f}},
      {R"({"tx":10,"tz":20,"yaw":1.5,"pitch":1.0,"zoom":30})", {10.0f, 20.0f, 1.5f, 1.0f, 30.0f}},
      {R"([-5,900,7,0.1,1000])", {0.0f, 64.0f, 7.0f, 0.35f, 45.0f}},
      {R"({"tx":3,"tz":4,"yaw":0,"pitch":9,"zoom":1})", {3.0f, 4.0f, 0.0f, 1.45f, 6.0f}},
      {R"({"tx":1e39,"tz":4,"yaw":0,"pitch":1,"zoom":20})", {core_x, core_y, 0.785f, 0.6155f, 18.0f}},
      {R"({"tx":1,"tz":4,"yaw":null,"pitch":1,"zoom":20})", {core_x, core_y, 0.785f, 0.6155f, 18.0f}},
  };
  for (const Case& c : cases) {
    auto loaded = read_save(with_camera(c.camera));
    ASSERT_TRUE(loaded) << c.camera;
    const SaveCam& got = loaded->camera;
    EXPECT_EQ(std::tuple(got.tx, got.tz, got.yaw, got.pitch, got.zoom),
              std::tuple(c.want.tx, c.want.tz, c.want.yaw, c.want.pitch, c.want.zoom))
        << c.camera;
  }
  auto plain = read_save(text);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->camera.tx, core_x);
}

TEST(SavegameSaveDoc, SideFourUnitsBecomeWildOnlyWhenNoSideFourExists) {
  testing::MapSizeGuard guard(64, 64);
  struct Case {
    bool rival4, master4, hero;
    std::uint8_t want;
  };
  const Case cases[] = {
      {false, false, false, 6},
      {false, false, true, 4},
      {true, false, false, 4},
      {false, true, false, 4},
  };
  for (const Case& c : cases) {
    Game g = testing::rich_world();
    g.rivals.resize(1);
    g.masters.resize(1);  // side 2
    if (c.rival4) g.rivals[0].side = 4;
    if (c.master4) g.masters[0].side = 4;
    g.ents[0].side = 4;
    g.ents[0].hero = c.hero;
    auto loaded = read_save(save_game_text(g));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->game.ents[0].side, c.want) << c.rival4 << c.master4 << c.hero;
  }
}

TEST(SavegameSaveDoc, ExportNameIsTheUtcMinute) {
  EXPECT_EQ(save_file_name_at(1797063240), "vellorinthas_2026-12-12_0814.vtsave");
  EXPECT_EQ(save_file_name_at(1797063240 + 59), save_file_name_at(1797063240));
  EXPECT_EQ(save_file_name_at(0), "vellorinthas_1970-01-01_0000.vtsave");
}

}  // namespace
}  // namespace vt
