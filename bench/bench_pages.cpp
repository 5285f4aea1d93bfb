// One frame of each page that draws a list held by a document, a save or the store,
// recorded into a draw log as the frame loop draws it (no graphics state): the
// editor's campaign page, its Goals and Scripts tabs and the block editor on a mission of
// many triggers, the creature overview's Fallen and living
// tabs, and the menus' campaign, saves and hall pages. Each runs at a plain size and
// at the sizes files reach; the goal is a frame within a millisecond of the plain one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/campaign_texts.h"
#include "editor/map_page.h"
#include "editor/mod.h"
#include "editor/pages.h"
#include "game/units.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "mapgen/mapgen.h"
#include "mapgen/sample_world.h"
#include "menu/achievements_page.h"
#include "menu/campaign_page.h"
#include "menu/saves_page.h"
#include "ui/draw_log.h"
#include "ui/hud_frame.h"
#include "ui/hud_overview.h"
#include "ui/text.h"
#include "ui/ui_values.h"

namespace {

using namespace vt;

BitmapFont full_glyphs() {
  BitmapFont glyphs;
  glyphs.unicode_present.assign(UNICODE_CELLS, 1);
  glyphs.cp437_present.fill(1);
  return glyphs;
}

// The wall-clock milliseconds of one call: the first frame, which makes what later
// frames keep.
template <typename F>
double milliseconds_of(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `n` missions as "+ Mission" lays them out (rows of five), each linked to the next
// one and, every third, branching to the card below it.
CampaignDoc linked_doc(std::int64_t n) {
  CampaignDoc doc;
  doc.name = "Long";
  doc.language = "en";
  add_mission(doc);
  const MissionDoc first = doc.missions.front();
  doc.missions.clear();
  doc.missions.reserve(static_cast<std::size_t>(n));
  // As add_mission makes them, without its search for a free key (quadratic here).
  for (std::int64_t i = 0; i < n; ++i) {
    MissionDoc& m = doc.missions.emplace_back(first);
    m.key = "m" + std::to_string(i + 1);
    m.title = "Mission " + std::to_string(i + 1);
    m.pos = {static_cast<float>(i % 5) * 220.0f + 40.0f, static_cast<float>(i / 5) * 140.0f + 40.0f};
  }
  for (std::size_t i = 0; i + 1 < doc.missions.size(); ++i) {
    MissionDoc& m = doc.missions[i];
    m.next = doc.missions[i + 1].key;
    m.goals = {"KillAll", "Loot(2000)"};
    if (i % 3 == 0 && i + 5 < doc.missions.size()) m.branches = {BranchDoc{"b1", "Heart", "", doc.missions[i + 5].key, 1}};
  }
  return doc;
}

// Frames of an editor page on a 1280 x 800 screen with the pointer over the graph.
template <typename Page>
void editor_frames(benchmark::State& state, EditorState& editor, Page page) {
  const BitmapFont glyphs = full_glyphs();
  const UiFont font{&glyphs, {}};
  UI_FACTOR = 1;
  DrawLog log = record_only_log();
  const ScopedDrawLog recording(log);
  Input in;
  const auto frame = [&] {
    ui_begin_frame(editor.ui, in, UiPoint{640.0f, 500.0f}, UiSize{1280, 800});
    log = record_only_log();
    page(editor, font);
    benchmark::DoNotOptimize(log.glyphs.data());
  };
  state.counters["first_frame_ms"] = milliseconds_of(frame);
  for (auto _ : state) frame();
  state.counters["glyphs"] = static_cast<double>(log.glyphs.size());
  state.counters["segments"] = static_cast<double>(log.segments.size());
  UI_FACTOR = 0;
}

// The campaign page of a document of `state.range(0)` missions, viewed at its start.
void BM_EditorCampaignPage(benchmark::State& state) {
  choose_language("en");
  EditorState editor = new_editor_state(linked_doc(state.range(0)), "en");
  editor_frames(state, editor, [](EditorState& e, const UiFont& font) { campaign_page(e, font); });
}
BENCHMARK(BM_EditorCampaignPage)->Arg(10)->Arg(4500)->Arg(45000)->Unit(benchmark::kMicrosecond);

// The same page panned to the middle of the document.
void BM_EditorCampaignPagePanned(benchmark::State& state) {
  choose_language("en");
  EditorState editor = new_editor_state(linked_doc(state.range(0)), "en");
  editor.graph_pan = {0.0f, -static_cast<float>(state.range(0) / 10) * 140.0f * 1.5f};
  editor_frames(state, editor, [](EditorState& e, const UiFont& font) { campaign_page(e, font); });
}
BENCHMARK(BM_EditorCampaignPagePanned)->Arg(4500)->Arg(45000)->Unit(benchmark::kMicrosecond);

// The Goals tab of the first mission (its Next and branch lists name every mission).
void BM_EditorGoalsTab(benchmark::State& state) {
  choose_language("en");
  EditorState editor = new_editor_state(linked_doc(state.range(0)), "en");
  editor.page = editor_page::Mission{0};
  editor.mission_tab = 1;
  editor_frames(state, editor, [](EditorState& e, const UiFont& font) { mission_page(e, font, 0); });
}
BENCHMARK(BM_EditorGoalsTab)->Arg(10)->Arg(4500)->Arg(45000)->Unit(benchmark::kMicrosecond);

// An editor on a mission of `n` triggers, each on a zone of its own.
EditorState editor_of_triggers(std::int64_t n) {
  EditorState editor = new_editor_state(linked_doc(1), "en");
  MissionDoc& m = editor.doc.missions[0];
  for (std::int64_t i = 0; i < n; ++i) {
    ZoneDoc zone;
    zone.name = "z" + std::to_string(i);
    m.zones.push_back(zone);
    TriggerDoc t;
    t.name = "t" + std::to_string(i);
    t.kind = TriggerKind{trig::ZoneEnter{zone.name, 0, ""}};
    t.script = {Block{blk::Reveal{zone.name}}};
    m.scripts.triggers.push_back(t);
  }
  return editor;
}

// The Scripts tab of a mission with `state.range(0)` triggers. A frame checks the
// names it keeps against the mission's zones, triggers and variable writes.
void BM_EditorScriptsTab(benchmark::State& state) {
  choose_language("en");
  EditorState editor = editor_of_triggers(state.range(0));
  editor.page = editor_page::Mission{0};
  editor.mission_tab = 3;
  editor_frames(state, editor, [](EditorState& e, const UiFont& font) { mission_page(e, font, 0); });
}
BENCHMARK(BM_EditorScriptsTab)->Arg(10)->Arg(4096)->Arg(32767)->Unit(benchmark::kMicrosecond);

// The block editor on the first trigger's script of the same mission: its pickers offer
// every zone, trigger and variable name.
void BM_EditorBlockScript(benchmark::State& state) {
  choose_language("en");
  EditorState editor = editor_of_triggers(state.range(0));
  editor.page = editor_page::Script{ScriptSlot::Trigger, 0, 0};
  editor_frames(state, editor, [](EditorState& e, const UiFont& font) {
    script_page(e, font, std::get<editor_page::Script>(e.page), 0.0);
  });
}
BENCHMARK(BM_EditorBlockScript)->Arg(10)->Arg(4096)->Arg(32767)->Unit(benchmark::kMicrosecond);

// The block editor on a start script of `state.range(0)` statements, at its top.
void BM_EditorLongScript(benchmark::State& state) {
  choose_language("en");
  EditorState editor = new_editor_state(linked_doc(1), "en");
  BlockList& start = editor.doc.missions[0].scripts.start;
  for (std::int64_t i = 0; i < state.range(0); ++i) start.push_back(Block{blk::Message{"Line " + std::to_string(i)}});
  editor.page = editor_page::Script{ScriptSlot::Start, 0, 0};
  editor_frames(state, editor, [](EditorState& e, const UiFont& font) {
    script_page(e, font, std::get<editor_page::Script>(e.page), 0.0);
  });
}
BENCHMARK(BM_EditorLongScript)->Arg(10)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The map page's zone marks of a mission of `state.range(0)` zones spread over a 256 x
// 256 map, every other one a circle and the rest lists of five tiles, seen from the
// page's camera over the map's middle.
void BM_EditorMapZones(benchmark::State& state) {
  MapEdit m = open_map_edit(generate_sample_world(SampleWorldOptions{.seed = 6, .width = 256, .height = 256}));
  m.camera.tx = m.camera.tz = m.camera.view_x = m.camera.view_z = 128.0f;
  MissionDoc mission;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    const auto x = static_cast<std::int32_t>((i * 37) % 256), y = static_cast<std::int32_t>((i * 91 / 7) % 256);
    ZoneDoc z;
    z.name = "z" + std::to_string(i);
    if (i % 2 == 0) {
      z.at = ZonePoint{static_cast<float>(x), static_cast<float>(y)};
      z.radius = 3.0f;
    } else {
      z.shape = "tiles";
      z.tiles = std::vector<ZoneTile>{};
      for (std::int32_t k = 0; k < 5; ++k) z.tiles->push_back({(x + k) % 256, y});
    }
    mission.zones.push_back(std::move(z));
  }
  std::size_t marks = 0;
  for (auto _ : state) {
    EditorOverlay overlay;
    zone_marks(m, mission, 0.0, {1280.0f, 800.0f}, overlay);
    marks = overlay.lines.size() + overlay.boxes.size();
    benchmark::DoNotOptimize(overlay.lines.data());
  }
  state.counters["marks"] = static_cast<double>(marks);
}
BENCHMARK(BM_EditorMapZones)->Arg(10)->Arg(32768)->Unit(benchmark::kMicrosecond);

// The creature overview on a 1280 x 800 screen, `draw` the tab shown.
void overview_frames(benchmark::State& state, const Game& game, bool fallen_tab) {
  const BitmapFont glyphs = full_glyphs();
  const HudAssets assets{UiFont{&glyphs, {}}, {}};
  HudLayout layout;
  layout.overview_open = true;
  layout.fallen_tab = fallen_tab;
  layout.list_scroll = 40;
  DrawLog log = record_only_log();
  const ScopedDrawLog recording(log);
  const HudFrame frame = make_hud_frame(HudScreen{1280.0f, 800.0f, 1, UiPoint{1100.0f, 300.0f}, false});
  for (auto _ : state) {
    log = record_only_log();
    layout.buttons.clear();
    layout.panel_rects.clear();
    draw_creature_overview_on(frame, layout, game, assets, 700.0f);
    benchmark::DoNotOptimize(log.glyphs.data());
  }
  state.counters["glyphs"] = static_cast<double>(log.glyphs.size());
}

// The Fallen tab of a hall of `state.range(0)` entries.
void BM_OverviewFallenTab(benchmark::State& state) {
  choose_language("en");
  Game game = new_game(generate_map(1, 64, 64, {}), 1);
  game.hall.resize(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < game.hall.size(); ++i) {
    Fallen& f = game.hall[i];
    f.kind = CreatureKind::Ogre;
    f.name = static_cast<std::uint32_t>(i * 2654435761u);
    f.level = static_cast<std::uint32_t>(3 + i % 20);
    f.kills = static_cast<std::uint32_t>(i % 4);
    f.time = static_cast<float>(i);
  }
  overview_frames(state, game, true);
}
BENCHMARK(BM_OverviewFallenTab)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The living tab with `state.range(0)` creatures of the local side, of five kinds (up
// to the world's unit cap).
void BM_OverviewLivingTab(benchmark::State& state) {
  choose_language("en");
  Game game = new_game(generate_map(1, 64, 64, {}), 1);
  constexpr CreatureKind KINDS[] = {CreatureKind::Ogre, CreatureKind::Kobold, CreatureKind::Spider, CreatureKind::Mage,
                                    CreatureKind::Bat};
  for (std::int64_t i = 0; i < state.range(0); ++i)
    spawn_unit(game, KINDS[i % 5], false, 30.5f, 30.5f, static_cast<std::uint32_t>(1 + i % 9));
  overview_frames(state, game, false);
  state.counters["units"] = static_cast<double>(game.ents.size());
}
BENCHMARK(BM_OverviewLivingTab)->Arg(10)->Arg(2048)->Unit(benchmark::kMicrosecond);

// Frames of a menu page on a 1280 x 800 screen.
template <typename Page>
void menu_frames(benchmark::State& state, MenuState& menu, Page page) {
  const BitmapFont glyphs = full_glyphs();
  const UiFont font{&glyphs, {}};
  const MenuScreen screen{1280.0f, 800.0f, 1.0f, UiPoint{640.0f, 300.0f}, 0.0};
  DrawLog log = record_only_log();
  const ScopedDrawLog recording(log);
  const auto frame = [&] {
    log = record_only_log();
    menu.click_rects.clear();
    page(menu, font, screen);
    benchmark::DoNotOptimize(log.glyphs.data());
  };
  state.counters["first_frame_ms"] = milliseconds_of(frame);
  for (auto _ : state) frame();
  state.counters["glyphs"] = static_cast<double>(log.glyphs.size());
}

// The campaign manager's page of a document of `state.range(0)` missions, scrolled in.
void BM_MenuCampaignPage(benchmark::State& state) {
  choose_language("en");
  MenuState menu;
  menu.campaign = linked_doc(state.range(0));
  menu.list_scroll = 40;
  menu_frames(state, menu, [](MenuState& m, const UiFont& font, const MenuScreen& screen) {
    draw_campaign_page(m, font, screen);
  });
}
BENCHMARK(BM_MenuCampaignPage)->Arg(10)->Arg(4500)->Arg(45000)->Unit(benchmark::kMicrosecond);

// The Load page with `state.range(0)` saves listed, scrolled in.
void BM_MenuSavesPage(benchmark::State& state) {
  choose_language("en");
  std::vector<CloudSave> saves(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < saves.size(); ++i) {
    saves[i].id = std::to_string(i);
    saves[i].name = "Save number " + std::to_string(i);
    saves[i].date = 1700000000 + static_cast<std::int64_t>(i) * 60;
    saves[i].map_w = saves[i].map_h = 128;
    saves[i].played = static_cast<double>(i);
  }
  MenuState menu;
  menu.list_scroll = 40;
  menu_frames(state, menu, [&](MenuState& m, const UiFont& font, const MenuScreen& screen) {
    draw_saves_page(m, font, screen, SavesView{saves, true, false}, 0);
  });
}
BENCHMARK(BM_MenuSavesPage)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The achievements page's hall of the fallen with `state.range(0)` entries, scrolled in.
void BM_MenuHallPage(benchmark::State& state) {
  choose_language("en");
  MenuState menu;
  menu.hall_tab = true;
  menu.list_scroll = 40;
  menu.profile_view.hall.resize(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < menu.profile_view.hall.size(); ++i) {
    Fallen& f = menu.profile_view.hall[i];
    f.kind = CreatureKind::Ogre;
    f.name = static_cast<std::uint32_t>(i * 2654435761u);
    f.level = 3;
    f.when = 1700000000 + i;
  }
  menu_frames(state, menu, [](MenuState& m, const UiFont& font, const MenuScreen& screen) {
    draw_achievements_page(m, font, screen, Texture{});
  });
}
BENCHMARK(BM_MenuHallPage)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

