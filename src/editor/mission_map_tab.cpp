// The Map tab of the mission page. A Random map is generated at every run from the
// settings edited here; "Generate and paint" makes one such map (without the
// mission's scripts, which would otherwise run in the painter's world) and opens it
// in the map editor. The mission turns Fixed only when the map editor's "Done"
// stores the painted world.
#include <algorithm>
#include <array>
#include <string>

#include "base/utf8.h"
#include "campaign/doc_mission.h"
#include "editor/map.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "savegame/game_json.h"

namespace vt {

namespace {

std::int64_t sign_of(std::int32_t step) { return step < 0 ? -1 : 1; }

template <class T>
void step_within(T& value, std::int32_t step, std::int64_t lo, std::int64_t hi) {
  value = static_cast<T>(std::clamp(static_cast<std::int64_t>(value) + sign_of(step), lo, hi));
}

void step_side(std::uint64_t& side, std::int32_t step) {
  side = static_cast<std::uint64_t>(std::clamp(static_cast<std::int64_t>(side) + 8 * sign_of(step), std::int64_t{48},
                                               std::int64_t{256}));
}

// One generator row: its label, the shown value, and the rule of a step (never 0).
struct GenRow {
  std::string_view label_key;
  std::string (*shown)(const MissionDoc&);
  void (*apply)(MissionDoc&, std::int32_t step);
};

std::string number(std::uint64_t v) { return std::to_string(v); }

constexpr std::array<GenRow, 10> GEN_ROWS = {{
    {"ed.map_width", [](const MissionDoc& m) { return number(m.size.first); },
     [](MissionDoc& m, std::int32_t d) { step_side(m.size.first, d); }},
    {"ed.map_height", [](const MissionDoc& m) { return number(m.size.second); },
     [](MissionDoc& m, std::int32_t d) { step_side(m.size.second, d); }},
    // The full step, wrapping past the top; nothing below 0.
    {"ed.map_seed", [](const MissionDoc& m) { return number(m.seed); },
     [](MissionDoc& m, std::int32_t d) {
       const std::int64_t sum = static_cast<std::int64_t>(m.seed) + d;
       m.seed = sum <= 0 ? 0u : static_cast<std::uint32_t>(sum);
     }},
    {"ed.rivers", [](const MissionDoc& m) { return number(m.gen.rivers); },
     [](MissionDoc& m, std::int32_t d) { step_within(m.gen.rivers, d, 0, 3); }},
    {"ed.lava_rivers", [](const MissionDoc& m) { return number(m.gen.lava); },
     [](MissionDoc& m, std::int32_t d) { step_within(m.gen.lava, d, 0, 2); }},
    {"ed.forts", [](const MissionDoc& m) { return number(m.gen.forts); },
     [](MissionDoc& m, std::int32_t d) { step_within(m.gen.forts, d, 0, 3); }},
    {"ed.rivals", [](const MissionDoc& m) { return number(m.gen.rivals); },
     [](MissionDoc& m, std::int32_t d) { step_within(m.gen.rivals, d, 0, 2); }},
    {"ed.difficulty", [](const MissionDoc& m) { return tr("diff." + number(std::min<std::uint8_t>(m.gen.difficulty, 2))); },
     [](MissionDoc& m, std::int32_t d) { step_within(m.gen.difficulty, d, 0, 2); }},
    {"ed.portals", [](const MissionDoc& m) { return number(m.portals); },
     [](MissionDoc& m, std::int32_t d) { step_within(m.portals, d, 0, 6); }},
    {"ed.surface", [](const MissionDoc& m) { return tr(m.gen.surface ? "val.on" : "val.off"); },
     [](MissionDoc& m, std::int32_t) { m.gen.surface = !m.gen.surface; }},
}};

// The world "Generate and paint" opens: the mission's settings and zones without its
// scripts, on the run seed 7 x max(1, seed).
Game painting_world(const MissionDoc& mission, std::uint64_t index) {
  MissionDoc copy = clone_mission_doc(mission);
  copy.map = MapDoc{};
  copy.scripts.start.clear();
  copy.scripts.victory.clear();
  copy.scripts.defeat.clear();
  copy.scripts.tick.clear();
  copy.scripts.triggers.clear();
  return start_doc_mission(copy, index, 7u * std::max(1u, mission.seed), false);
}

// The zones' names joined, cut to 80 characters: joined only as far as shows.
std::string zone_names(const MissionDoc& mission) {
  constexpr std::size_t SHOWN = 80;
  std::string names;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < mission.zones.size() && chars <= SHOWN; ++i) {
    const std::string piece = (names.empty() ? "" : ", ") + mission.zones[i].name;
    names += piece;
    chars += utf8_length(piece);
  }
  return std::string(utf8_prefix(names, SHOWN));
}

}  // namespace

void mission_map_tab(EditorState& state, const UiFont& font, std::uint64_t n) {
  UiState& ui = state.ui;
  const float s = static_cast<float>(ui_scale());
  MissionDoc& m = state.doc.missions[n];
  const bool random = m.map.kind == MapDoc::Kind::Random;
  draw_text(font, tr(random ? "ed.map_is_random" : "ed.map_is_fixed"), 24 * s, 96 * s, 2 * s, ED_HEADING);
  draw_text(font, tr(random ? "ed.map_random_hint" : "ed.map_fixed_hint"), 24 * s, 121.6f * s, s, ED_GREY);

  float y = 153.6f * s;
  if (random)
    for (const GenRow& row : GEN_ROWS) {
      draw_row_label(font, tr(row.label_key), 24 * s, y, 268 * s, ED_TEXT);
      if (const std::int32_t step = widget_stepper(ui, font, {300 * s, y, 192 * s, 25.6f * s}, row.shown(m)); step != 0)
        row.apply(m, step);
      y += 32 * s;
    }
  const float yb = y + 16 * s;
  // Buttons grow with their label, so no language loses the end of it.
  const auto button_w = [s](const std::string& label) {
    return std::max(360 * s, static_cast<float>(utf8_length(label) + 2) * 12 * s);
  };
  if (random) {
    const std::string paint = tr("ed.paint_map");
    if (widget_button(ui, font, {24 * s, yb, button_w(paint), 28.8f * s}, paint, ED_GREEN)) {
      state.map = open_map_edit(painting_world(m, n));
      show_map_page(state, n);
    }
  } else {
    const std::string edit = tr("ed.edit_map"), make_random = tr("ed.make_random");
    const float edit_w = button_w(edit);
    if (widget_button(ui, font, {24 * s, yb, edit_w, 28.8f * s}, edit, ED_GREEN))
      if (std::optional<Game> game = game_from_json(m.map.game)) {
        state.map = open_map_edit(std::move(*game));
        show_map_page(state, n);
      }
    if (widget_button(ui, font, {36 * s + edit_w, yb, button_w(make_random), 28.8f * s}, make_random, ED_OUTLINE))
      m.map = MapDoc{};
  }
  draw_text(font, tr_args("ed.zones_list", {std::to_string(m.zones.size()), zone_names(m)}), 24 * s, yb + 48 * s, s,
            ED_GREY);
}

}  // namespace vt
