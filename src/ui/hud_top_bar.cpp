/*
 * Turns the state of the game into the groups of the top bar, packs them into lines and draws
 * them, with a separate bar for a boss below. Packing returns positions that belong to the groups
 * by index, so the two lists must keep the same order. Measuring and drawing have to count cells
 * alike: one per character, one per gap and METER_CELLS per meter. draw_top_bar sets
 * layout.top_bar_h, which draw_boss_bar reads as its own top edge, so the top bar is drawn first.
 */
#include "ui/hud_top_bar.h"

#include <algorithm>
#include <cmath>

#include "base/num.h"
#include "base/utf8.h"
#include "economy/research.h"
#include "game/rules.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "storage/settings.h"
#include "ui/draw_log.h"
#include "ui/hud_frame.h"
#include "ui/text.h"
#include "ui/tool_info.h"

namespace vt {

namespace {

constexpr std::size_t RESEARCH_NAME_CHARS = 18, UPGRADE_NAME_CHARS = 20;

struct WeatherLook {
  const char* key;
  Color colour;
};
// Indexed by game.weather.shown in top_bar_groups, so the order of the rows matters; row 0 is also
// the fallback.
constexpr WeatherLook WEATHER_LOOKS[4] = {
    {"weather.fair", {1.0f, 0.84f, 0.25f, 1.0f}},
    {"weather.rain", {0.55f, 0.7f, 1.0f, 1.0f}},
    {"weather.fog", {0.75f, 0.78f, 0.8f, 1.0f}},
    {"weather.storm", {0.75f, 0.6f, 1.0f, 1.0f}},
};

struct RivalLook {
  const char* key;
  Color colour;
};
// A side other than 2, 3 or 4 shares the label of side 4 but is drawn in red.
RivalLook rival_look(std::uint8_t side) {
  switch (side) {
    case 2: return {"hud.rival1", {0.3f, 0.95f, 0.4f, 1.0f}};
    case 3: return {"hud.rival2", {0.35f, 0.55f, 1.0f, 1.0f}};
    case 4: return {"net.side4", {1.0f, 0.85f, 0.25f, 1.0f}};
    default: return {"net.side4", {1.0f, 0.2f, 0.2f, 1.0f}};
  }
}

constexpr const char* BOSS_KEYS[4] = {"boss.aldric", "boss.seraphine", "boss.halvard", "boss.rothgar"};

std::string whole(float value) { return std::to_string(sat_cast<std::int32_t>(value)); }

// Built segment by segment: an initialiser list of variants trips a false
// uninitialised-use warning in GCC 12.
template <typename... Segments>
BarGroup group(Segments&&... segments) {
  BarGroup g;
  g.reserve(sizeof...(Segments));
  (g.emplace_back(std::forward<Segments>(segments)), ...);
  return g;
}

BarLabel label(const char* key, Color colour = HUD_PALE) { return {tr(key), colour}; }
BarLabel value(std::string text) { return {std::move(text), HUD_PALE}; }

BarGroup gold_group(const Game& game) {
  // The store holds 2000 plus 500 for each counted treasury, scaled by the room's level factor: 3
  // of them at a factor of 1 give 3 * 500 + 2000 = 3500.
  const float capacity =
      static_cast<float>(game.counts[ROOM_TREASURY]) * 500.0f * room_level_factor(game.room_level, ROOM_TREASURY) + 2000.0f;
  BarGroup g = group(label("hud.gold", HUD_GOLD), BarGap{}, value(whole(game.gold) + "/" + whole(capacity)));
  // Rounded up, so a bill of 0.2 still shows as -1; a bill of zero adds no segment.
  const std::int32_t wages = sat_cast<std::int32_t>(std::ceil(wage_bill(game)));
  if (wages > 0) {
    g.push_back(BarGap{});
    g.push_back(BarLabel{"-" + std::to_string(wages), HUD_RED});
  }
  return g;
}

BarGroup mana_group(const Game& game) {
  // The meter is full at 400 plus 150 for each spring: with 2 springs that is 700, so 350 mana
  // fills half of it.
  const float full = static_cast<float>(game.springs) * 150.0f + 400.0f;
  std::string shown = whole(game.mana);
  // Padded on the right to three characters, so that the groups after this one do not shift when
  // mana drops from 100 to 99.
  if (shown.size() < 3) shown.resize(3, ' ');
  return group(label("hud.mana", HUD_MANA), BarGap{}, BarMeter{HUD_MANA, game.mana / full}, BarGap{}, value(shown));
}

BarGroup meter_group(const char* key, Color colour, float fraction) {
  return group(label(key, colour), BarGap{}, BarMeter{colour, fraction});
}

// In a mission its heart flag alone decides; gate_on counts only without one.
bool gate_shown(const Game& game) { return game.mission ? game.mission->heart : game.gate_on; }

bool wave_shown(const Game& game) {
  if (!game.mission) return game.gate_on;
  const MissionState& m = *game.mission;
  // A limit of 0 means no limit. game.wave counts from 0 while the label shows wave + 1, so with a
  // limit of 5 the last label reads 5 and the group goes once game.wave is 5.
  return m.waves && (m.wave_limit == 0 || game.wave < m.wave_limit);
}

// Shows the first tool in RESEARCH_ORDER that can be researched and is not yet known; failing
// that, the room upgrade from research_target; failing both, no group. The meter divides the same
// game.research by the cost of whichever was chosen.
std::optional<BarGroup> research_group(const Game& game) {
  if (game.counts[ROOM_LIBRARY] == 0) return std::nullopt;
  std::string name;
  float cost = 0.0f;
  const auto open = std::ranges::find_if(RESEARCH_ORDER, [&](const ResearchRow& row) {
    const std::uint64_t t = row.tool;
    // The size checks must stand first, as they keep an id beyond either list from being read;
    // such a tool is passed over.
    return t < game.known.size() && t < game.researchable.size() && !game.known[t] && game.researchable[t];
  });
  if (open != RESEARCH_ORDER.end()) {
    name = utf8_prefix(tool_info(TOOL_LIST[open->tool]).name, RESEARCH_NAME_CHARS);
    cost = open->cost;
  } else if (const auto [upgrade, row] = research_target(game); upgrade && row < ROOM_UPGRADES.size()) {
    const RoomUpgradeRow& up = ROOM_UPGRADES[row];
    // Rows 0 to 7 are shown as level II and rows from 8 on as level III, so this depends on the
    // order of ROOM_UPGRADES.
    const std::string text = tr(room_name_key(up.room)) + " " + (row < 8 ? "II" : "III");
    name = utf8_prefix(text, UPGRADE_NAME_CHARS);
    cost = up.cost;
  } else {
    return std::nullopt;
  }
  return group(label("hud.research", HUD_BLUE), BarGap{}, value(name), BarGap{},
               BarMeter{HUD_BLUE, game.research / cost});
}

bool under_sky(const Game& game) {
  return std::ranges::any_of(game.map.sky, [](std::uint8_t b) { return b != 0; });
}

}  // namespace

std::string minutes_seconds(float seconds) {
  const std::int32_t t = sat_cast<std::int32_t>(std::max(seconds, 0.0f));
  const std::int32_t sec = t % 60;
  // Seconds below ten get a leading zero: 125 is 2 minutes and 5 seconds, shown as 2:05.
  return std::to_string(t / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}

// Counts living workers of the current side that are neither heroes nor chained. The Summon price
// in the tooltip uses this count too, so a change here changes that price.
std::size_t count_imps(const Game& game) {
  return static_cast<std::size_t>(std::ranges::count_if(game.ents, [&](const Ent& u) {
    return u.alive && !u.hero && u.kind == CreatureKind::Worker && u.side == game.side && !u.chained;
  }));
}

std::int32_t group_width(const BarGroup& group) {
  std::int32_t w = 0;
  for (const BarSegment& seg : group) {
    if (const auto* l = std::get_if<BarLabel>(&seg)) w += static_cast<std::int32_t>(utf8_length(l->text));
    else if (std::holds_alternative<BarGap>(seg)) w += 1;
    else w += METER_CELLS;
  }
  return w;
}

std::vector<BarGroup> top_bar_groups(const Game& game, const Settings& settings) {
  const std::size_t creatures = static_cast<std::size_t>(
      std::ranges::count_if(game.ents, [](const Ent& u) { return u.alive && is_own_creature(u); }));
  // Only the number of beds stops at 100; the creature count beside it is not capped and may be
  // higher.
  const std::uint64_t beds = std::min<std::uint64_t>(game.counts[ROOM_LAIR] + game.counts[ROOM_AERIE], 100);

  std::vector<BarGroup> groups;
  groups.push_back(gold_group(game));
  groups.push_back(group(label("hud.wood", HUD_WOOD), BarGap{}, value(whole(std::floor(game.wood)))));
  groups.push_back(mana_group(game));
  groups.push_back(meter_group("hud.core", HUD_RED, game.core_hp / 2000.0f));
  groups.push_back(group(label("hud.creatures"), BarGap{}, value(std::to_string(creatures) + "/" + std::to_string(beds))));
  groups.push_back(group(label("hud.workers"), BarGap{}, value(std::to_string(count_imps(game)))));

  // Index 3 lies right after gold, wood and mana, so the gate lands before the core. Rivals go in
  // at the same index afterwards and push earlier ones right: with living rivals A and then B the
  // order is mana, B, A, gate, core. Moving one of the first three groups means changing this
  // index.
  if (gate_shown(game)) groups.insert(groups.begin() + 3, meter_group("hud.gate", HUD_BLUE, game.gate_hp / 3000.0f));
  for (const Rival& rival : game.rivals) {
    if (!rival.alive) continue;
    const RivalLook look = rival_look(rival.side);
    groups.insert(groups.begin() + 3, meter_group(look.key, look.colour, rival.hp / 2000.0f));
  }

  if (under_sky(game)) {
    // Weather at a level of 0.05 or less is shown as fair, and so is a kind past the end of the
    // table.
    const std::uint8_t k = game.weather.level > 0.05f ? game.weather.shown : 0;
    const WeatherLook& look = WEATHER_LOOKS[k < 4 ? k : 0];
    groups.push_back(group(label(look.key, look.colour)));
  }
  if (wave_shown(game))
    groups.push_back(group(BarLabel{tr_args("hud.wave", {std::to_string(game.wave + 1)}),
                                    game.wave_timer < 30.0f ? HUD_RED : HUD_PALE},
                           BarGap{}, value(minutes_seconds(game.wave_timer))));
  // Put at the very front, which has to come after the insertions at index 3, or those would land
  // one group too early.
  if (game.mission && game.mission->time_limit > 0.0f) {
    const float left = game.mission->time_limit - game.time;
    groups.insert(groups.begin(),
                  group(label("hud.time_left", left < 120.0f ? HUD_RED : HUD_GOLD), BarGap{}, value(minutes_seconds(left))));
  }

  if (auto research = research_group(game)) groups.push_back(std::move(*research));
  groups.push_back(group(label("hud.payday", game.payday <= 20.0f ? HUD_RED : HUD_GOLD), BarGap{},
                         value(minutes_seconds(game.payday))));
  groups.push_back(group(label("hud.army"), BarGap{}, value(whole(army_strength(game)))));
  if (!game.hand.empty())
    groups.push_back(group(label("hud.hand", HUD_TITLE), BarGap{}, value(std::to_string(game.hand.size()) + "/8")));
  const std::string sound = settings.muted ? tr("hud.off")
                                           : std::to_string(sat_cast<std::int32_t>(std::round(settings.volume * 100.0f))) + "%";
  groups.push_back(group(BarLabel{"♪", HUD_DIM}, BarGap{}, BarLabel{sound, HUD_DIM}));
  return groups;
}

namespace {

// Places the groups from column `first` on, at most `end` columns wide, `gap` cells
// apart, on at most `lines` lines; the list ends at the first group that does not fit.
std::vector<PlacedGroup> pack_lines(const std::vector<BarGroup>& groups, std::int32_t first, std::int32_t end,
                                    std::int32_t gap, std::int32_t lines) {
  std::vector<PlacedGroup> placed;
  std::int32_t line = 0, column = first;
  for (const BarGroup& group : groups) {
    const std::int32_t w = group_width(group);
    // Only a line that already holds something is left, so a group too wide for an empty line does
    // not skip lines; the next check ends the list there.
    if (column > first && column + w > end) {
      ++line;
      column = first;
    }
    if (line >= lines || column + w > end) break;
    placed.push_back({line, column});
    column += w + gap;
  }
  return placed;
}

}  // namespace

std::vector<PlacedGroup> pack_top_bar(const std::vector<BarGroup>& groups, std::int32_t cols) {
  return pack_lines(groups, 2, cols - 1, 2, 3);
}

// Columns here are half cells: 4 is the HUD column 2, and 2 * cols - 2 is the same right edge as
// cols - 1 in pack_top_bar.
std::optional<std::vector<PlacedGroup>> pack_top_bar_small(const std::vector<BarGroup>& groups, std::int32_t cols) {
  std::vector<PlacedGroup> placed = pack_lines(groups, 4, 2 * cols - 2, 2, 2);
  if (placed.size() < groups.size()) return std::nullopt;
  return placed;
}

void draw_top_bar(HudFrame& frame, HudLayout& layout, const Game& game, const HudAssets& assets,
                  const Settings& settings) {
  const std::vector<BarGroup> groups = top_bar_groups(game, settings);
  // One line of the HUD's text when everything fits on it; else the small text,
  // which holds twice the characters on a line and two lines in the height of one,
  // so that the bar never grows over the panels below it and no group is left on a
  // line of its own; only a window too narrow for that packs the HUD's text into up
  // to three lines.
  std::vector<PlacedGroup> placed = pack_top_bar(groups, frame.cols);
  float cell_w = frame.cell_w, line_h = frame.cell_h, scale = 2.0f * frame.s, text_y = frame.cell_h;
  bool small_text = false;
  const bool one_line = placed.size() == groups.size() &&
                        std::ranges::all_of(placed, [](const PlacedGroup& p) { return p.line == 0; });
  if (!one_line) {
    // When the small text does not fit either, the HUD placement stays, and groups past its end
    // are not drawn.
    if (auto small = pack_top_bar_small(groups, frame.cols)) {
      placed = std::move(*small);
      small_text = true;
      cell_w = frame.cell_w / 2.0f;
      line_h = frame.cell_h / 2.0f;
      scale = frame.s;
      // A single small line stands in the middle of the text row.
      const bool two = std::ranges::any_of(placed, [](const PlacedGroup& p) { return p.line > 0; });
      text_y = frame.cell_h + (two ? 0.0f : 4.0f * frame.s);
    }
  }
  std::int32_t rows = 3;
  if (!small_text)
    for (const PlacedGroup& p : placed) rows = std::max(rows, p.line + 3);
  draw_frame(assets.font, 0.0f, 0.0f, frame.cols, rows, 2.0f * frame.s, false, HUD_PANEL_BORDER, HUD_PANEL_FILL);
  layout.top_bar_h = frame.cell_h * static_cast<float>(rows);
  layout.panel_rects.push_back({0.0f, 0.0f, frame.screen.w, layout.top_bar_h});

  // Runs over the placements and not the groups, since the list of placements may be shorter.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const float y = std::floor(text_y + line_h * static_cast<float>(placed[i].line));
    std::int32_t c = placed[i].column;
    for (const BarSegment& seg : groups[i]) {
      if (const auto* l = std::get_if<BarLabel>(&seg)) {
        draw_text(assets.font, l->text, cell_w * static_cast<float>(c), y, scale, l->colour);
        c += static_cast<std::int32_t>(utf8_length(l->text));
      } else if (const auto* m = std::get_if<BarMeter>(&seg)) {
        draw_bar(assets.font, cell_w * static_cast<float>(c), y, METER_CELLS, m->fraction, m->colour, scale);
        c += METER_CELLS;
      } else {
        c += 1;
      }
    }
  }
}

void draw_boss_bar(const HudFrame& frame, const HudLayout& layout, const Game& game, const HudAssets& assets) {
  // Of several living bosses that are not captive, the one with the most hp is shown; on a tie the
  // later one in game.ents wins.
  const Ent* boss = nullptr;
  for (const Ent& u : game.ents)
    if (u.alive && u.boss != 0 && u.captive == 0 && (!boss || u.hp >= boss->hp)) boss = &u;
  if (!boss) return;
  std::uint32_t b = std::max<std::uint32_t>(boss->boss, 1);
  // Numbers above 4 go round the four names again: 5 gives 1, 6 gives 2 and 8 gives 4.
  if (b > 4) b = (b - 1) % 4 + 1;
  const std::string name = tr(BOSS_KEYS[b - 1]);
  const auto n = static_cast<std::int32_t>(utf8_length(name));
  // A name of 10 characters gives a box of 36 cells, with the meter from cell 14 and 36 - 10 - 6 =
  // 20 cells long. In a narrow window the box shrinks and the meter with it, but never below 6
  // cells.
  const std::int32_t w = std::min(frame.cols - 4, n + 26);
  const float x = frame.cell_w * static_cast<float>((frame.cols - w) / 2);
  const float y = layout.top_bar_h;
  const float scale = 2.0f * frame.s;
  draw_frame(assets.font, x, y, w, 3, scale, false, HUD_RED, HUD_PANEL_FILL);
  draw_text(assets.font, name, x + 24.0f * frame.s, y + frame.cell_h, scale, HUD_GOLD);
  draw_bar(assets.font, x + frame.cell_w * static_cast<float>(n + 4), y + frame.cell_h, std::max(w - n - 6, 6),
           boss->hp / boss->max_hp, HUD_RED, scale);
}

}  // namespace vt
