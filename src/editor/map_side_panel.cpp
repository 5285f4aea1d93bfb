// The map page's side panel and tool strip: category, palette, owner, side, kind
// and level, the zones list with its shape and name, brush, rectangle, fill and
// mirror modes, undo and redo, the map facts and a usage hint. It keeps no state of
// its own: every choice goes straight into the MapEdit or the mission's zones.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "editor/kind_label.h"
#include "editor/map.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "script/words.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

// In zone_scroll this value is no position but a request to scroll to the selected zone; zones()
// replaces it with a real row.
constexpr std::uint64_t ALL_BITS = ~std::uint64_t{0};

// Widget identities of the panel's fixed controls and the zone rows' seed constant.
constexpr std::uint64_t ID_OWNER = 0x6d6170'01, ID_SIDE = 0x6d6170'02, ID_KIND = 0x6d6170'03,
                        ID_SHAPE = 0x6d6170'04, ID_ZONE_NAME = 0x6d6170'05, ID_MIRROR = 0x6d6170'06,
                        ZONE_ROW_CONSTANT = 0x7a6f6e65;

// Changes ASCII letters only and ignores the locale, which suits building translation keys from
// names in code.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Gives the translation keys of a category's palette. A row's position is what gets stored in
// m.item, so the order here must match how the placing tools read that number. Categories without
// a palette give an empty list.
std::vector<std::string> palette(MapToolCategory c) {
  std::vector<std::string> keys;
  const auto prefixed = [&](std::string_view prefix, auto names) {
    for (std::string_view n : names) keys.push_back(std::string(prefix) + std::string(n));
  };
  switch (c) {
    case MapToolCategory::Terrain:
      for (const TerrainEntry& e : TERRAIN_PALETTE) keys.push_back("ed.terrain." + std::string(e.name));
      break;
    // Floor comes first, so item 0 is floor and the room kinds start at item 1.
    case MapToolCategory::Rooms:
      keys.push_back("ed.terrain.floor");
      for (TileKind k : ROOM_TILE_KINDS) keys.push_back("room." + lower(tile_kind_name(k)));
      break;
    case MapToolCategory::Places: prefixed("ed.place.", PLACE_PALETTE); break;
    case MapToolCategory::Towers: prefixed("ed.tower.", TOWER_PALETTE); break;
    case MapToolCategory::Traps: prefixed("ed.trap.", TRAP_PALETTE); break;
    case MapToolCategory::Forts:
      // place_fort reads these by position: 0 and 1 build a fortress, the second with a shard, and
      // 2 to 4 place a rival.
      keys = {"ed.fort", "ed.fort_shard", "ed.side.mossgrim", "ed.side.nightwell", "ed.side.rival3"};
      break;
    default: break;
  }
  return keys;
}

// The position in this list is the stored owner. The "any" entry must stay last, because side_row
// drops it with pop_back.
const std::vector<std::string> SIDE_KEYS = {"ed.side.player",    "ed.side.heroes", "ed.side.mossgrim",
                                            "ed.side.nightwell", "ed.side.rival3", "ed.side.any"};

std::vector<std::string> translated(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& k : keys) out.push_back(tr(k));
  return out;
}

// Lives for one call of map_side_panel. The rows share y as a cursor: label and next move it down,
// so the order of the calls is the order on screen. One labelled row takes 1.2 L + 2.1 L = 3.3 L.
struct Panel {
  MapEdit& m;
  UiState& ui;
  const UiFont& font;
  float s, L, P, sw, sh;
  float y = 0.0f;

  void label(std::string_view key) {
    draw_text(font, tr(key), 12 * s, y, 2 * s, ED_GREY);
    y += 1.2f * L;
  }
  ScreenRect control() const { return {12 * s, y, P - 24 * s, 1.6f * L}; }
  void next() { y += 2.1f * L; }

  void owner_row() {
    label("ed.owner");
    const std::vector<std::string> entries = translated(SIDE_KEYS);
    // The cap guards only the caption's lookup; m.owner itself changes just when an entry is
    // picked.
    const auto [chosen, i] = widget_dropdown(ui, font, ID_OWNER, control(), entries[std::min<std::uint64_t>(m.owner, 5)], entries);
    if (chosen) m.owner = i;
    next();
  }
  void side_row() {
    label("ed.side");
    std::vector<std::string> entries = translated(SIDE_KEYS);
    entries.pop_back();
    // m.side is one higher than the row shown: row 0 is stored as 1 and row 4 as 5. A stored 0
    // also shows row 0, without being changed until the user picks.
    const std::uint64_t shown = std::min<std::uint64_t>(m.side > 0 ? m.side - 1 : 0, 4);
    const auto [chosen, i] = widget_dropdown(ui, font, ID_SIDE, control(), entries[shown], entries);
    if (chosen) m.side = i + 1;
    next();
  }
  void kind_row() {
    label("ed.unit_kind");
    std::vector<std::string> entries;
    for (const ScriptKindName& k : SCRIPT_KIND_NAMES) entries.push_back(unit_kind_label(k.name));
    // The row number is stored as unit_kind, the same index that kind_of in the placing tools
    // looks up, so the entries must keep the table's order.
    const auto [chosen, i] = widget_dropdown(ui, font, ID_KIND, control(), entries[std::min<std::uint64_t>(m.unit_kind, 29)], entries);
    if (chosen) m.unit_kind = i;
    next();
  }
  void level_row(std::uint32_t most) {
    label("ed.level");
    const std::uint32_t shown = std::min(m.level, most);
    const std::int32_t step = widget_stepper(ui, font, control(), std::to_string(shown));
    // Written on every call, not just on a click: a level of 8 set for units drops to 3 as soon as
    // the tower row is shown. The signed 64-bit sum lets a step down from 0 go to -1 and be
    // clamped to 1, where unsigned arithmetic would wrap.
    m.level = static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::int64_t{shown} + step, 1, most));
    next();
  }

  // Draws the shape and name for new zones, then the scrolling list. Scrolling is settled before
  // the rows are drawn, and a deletion is applied after them.
  void zones(MissionDoc& mission) {
    label("ed.zone_shape");
    std::vector<std::string> shapes;
    for (std::string_view z : ZONE_SHAPES) shapes.push_back(tr("ed.shape." + std::string(z)));
    if (const auto [chosen, i] = widget_dropdown(ui, font, ID_SHAPE, control(), shapes[std::min<std::uint64_t>(m.zone_shape, 3)], shapes);
        chosen)
      m.zone_shape = i;
    next();
    label("ed.zone_new_name");
    widget_text_field(ui, font, ID_ZONE_NAME, control(), m.zone_name, 20);
    draw_text(font, tr("ed.zones"), 12 * s, y + 2.3f * L, 2 * s, ED_HEADING);
    const float r0 = y + 2.3f * L + 1.4f * L;
    const float row_h = 1.7f * L;
    // At least one row counts as visible, even on a screen too low for it, which also keeps a
    // negative float out of the unsigned cast.
    const auto visible = static_cast<std::uint64_t>(std::max(1.0f, std::floor((sh - 48 * s - r0) / row_h)));
    const std::uint64_t count = mission.zones.size();
    if (ui.pointer.x < P && ui.pointer.y >= r0 && ui.pointer.y <= r0 + static_cast<float>(visible) * row_h &&
        ui.wheel != 0.0f) {
      if (ui.wheel > 0.0f) {
        // Scrolling up from the pending request starts at the end of the list. With 20 zones and 8
        // visible rows this gives 19, which the limit below turns into 12, the last full page.
        const std::uint64_t from = m.zone_scroll == ALL_BITS ? count : m.zone_scroll;
        m.zone_scroll = from > 0 ? from - 1 : 0;
      } else if (m.zone_scroll != ALL_BITS) {
        ++m.zone_scroll;
      }
      // Consumed here, so that code reading the wheel from ui afterwards does not act on the same
      // turn.
      ui.wheel = 0.0f;
    }
    // Puts the selected zone on the last visible row: with 8 rows and zone 12 selected the list
    // starts at 5 and shows 5 to 12. The test for the first page also keeps the unsigned
    // subtraction from wrapping.
    if (m.zone_scroll == ALL_BITS)
      m.zone_scroll = m.selected_zone + 1 < visible ? 0 : m.selected_zone - visible + 1;
    // Applied on every call, since the list may have become shorter or the window taller since the
    // last one.
    m.zone_scroll = std::min(m.zone_scroll, count > visible ? count - visible : 0);
    if (visible < count || m.zone_scroll > 0) {
      // Counted from 1 for the reader: a scroll of 5 with 8 rows and 20 zones reads "6-13 / 20".
      const std::string range = std::to_string(m.zone_scroll + 1) + "-" + std::to_string(std::min(count, m.zone_scroll + visible)) + " / " +
                                std::to_string(count);
      draw_text(font, range, P - 12 * s - static_cast<float>(utf8_length(range)) * 6 * s, r0 - 1.3f * L, s, ED_GREY);
    }
    // Only noted during the loop, because erasing there would shift the zones still to be drawn
    // and leave the reference to the current one pointing at another.
    std::optional<std::size_t> deleted;
    for (std::uint64_t i = m.zone_scroll, r = 0; i < count; ++i, ++r) {
      const float ry = r0 + static_cast<float>(r) * row_h;
      if (ry > sh - 48 * s) break;
      ZoneDoc& zone = mission.zones[i];
      const ScreenRect row{12 * s, ry, P - 66 * s, 1.5f * L};
      // The selected row becomes a text field that edits the zone's name in place; clicking any
      // other row selects it.
      if (i == m.selected_zone) {
        widget_text_field(ui, font, row_widget_id(i, ZONE_ROW_CONSTANT), row, zone.name, 20);
      } else if (widget_list_row(ui, font, row, zone.name + " (" + tr("ed.shape." + zone.shape) + ")", false, ED_TEXT)) {
        m.selected_zone = i;
      }
      if (widget_button(ui, font, {P - 48 * s, ry, 36 * s, 1.5f * L}, "x", ED_RED)) deleted = i;
    }
    if (deleted) {
      mission.zones.erase(mission.zones.begin() + static_cast<std::ptrdiff_t>(*deleted));
      // Keeps the index inside the shortened list. The empty case is split off because size() - 1
      // would wrap there.
      m.selected_zone = mission.zones.empty() ? 0 : std::min<std::uint64_t>(m.selected_zone, mission.zones.size() - 1);
    }
  }

  // Lays its controls from left to right with x as the cursor, so each one starts where the
  // previous, shown or not, left it.
  void strip() {
    const MapToolCategory c = m.category;
    float x = P + 12 * s;
    const float top = 0.6f * L;
    const auto checkbox = [&](std::string_view key, bool& value) {
      const std::string text = tr(key);
      const bool toggled = widget_checkbox(ui, font, x, top + 0.15f * L, text, value);
      x += 48 * s + 12 * s * static_cast<float>(utf8_length(text));
      // True only when a toggle leaves the box set. Clearing one mode therefore does not touch the
      // other in the pair below.
      return toggled && value;
    };
    if (c == MapToolCategory::Terrain || c == MapToolCategory::Rooms || c == MapToolCategory::Zones) {
      const std::string brush = tr("ed.brush");
      draw_text(font, brush, x, top + 0.3f * L, 2 * s, ED_GREY);
      const float sx = x + 12 * s + static_cast<float>(utf8_length(brush)) * 12 * s;
      const std::int32_t step = widget_stepper(ui, font, {sx, top, 108 * s, 1.7f * L}, std::to_string(m.brush));
      m.brush = static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::int64_t{m.brush} + step, 1, 5));
      x = sx + 120 * s;
    }
    if (c == MapToolCategory::Terrain || c == MapToolCategory::Rooms) {
      // Rectangle and fill exclude each other: setting one clears the other, while both may be
      // off.
      if (checkbox("ed.rect", m.rect)) m.fill = false;
      if (checkbox("ed.fill", m.fill)) m.rect = false;
    }
    if (c == MapToolCategory::Zones && m.zone_shape == 2) checkbox("ed.zone_erase", m.zone_erase);
    // Undo and Redo are as wide as their texts; on a narrow screen the mirror list
    // gives up width first so that both buttons stay on the screen.
    const std::string undo = tr("ed.undo"), redo = tr("ed.redo");
    const auto button_w = [&](const std::string& text) { return 24 * s + 12 * s * static_cast<float>(utf8_length(text)); };
    const float buttons = button_w(undo) + 6 * s + button_w(redo) + 6 * s;
    // Takes the width left after the buttons, held between 96 and 276 units of scale. At scale 1
    // with x 400 and 200 for the buttons, a screen of 1280 leaves 664 and gives 276, while one of
    // 700 leaves 84 and gives 96.
    const float mirror_w = std::clamp(sw - x - 12 * s - buttons - 4, 96 * s, 276 * s);
    std::vector<std::string> mirrors;
    for (int k = 0; k < 4; ++k) mirrors.push_back(tr("ed.mirror" + std::to_string(k)));
    // The mask keeps the index within the four captions whatever m.mirror holds.
    if (const auto [chosen, i] = widget_dropdown(ui, font, ID_MIRROR, {x, top, mirror_w, 1.7f * L}, mirrors[m.mirror & 3], mirrors);
        chosen)
      m.mirror = static_cast<std::uint8_t>(i);
    x += mirror_w + 12 * s;
    const auto button = [&](const std::string& text) {
      const float w = button_w(text);
      const bool hit = widget_button(ui, font, {x, top, w, 1.7f * L}, text, ED_OUTLINE);
      x += w + 6 * s;
      return hit;
    };
    // Undo and redo act at once, before the facts below are counted, so the readout already shows
    // the restored map.
    if (button(undo)) undo_map(m);
    if (button(redo)) redo_map(m);
    // The map facts show as far as the screen reaches.
    const auto alive = std::ranges::count_if(m.game.ents, [](const Ent& e) { return e.alive; });
    const std::string facts = tr_args("ed.map_info", {std::to_string(m.game.map.w), std::to_string(m.game.map.h),
                                                      std::to_string(alive), std::to_string(m.game.towers.size())});
    // Whole characters that still fit, at 6 units of scale each. It can be negative on a narrow
    // screen, hence the test before the cast to an unsigned size.
    const float room = std::floor((sw - x - 6 * s - 2) / (6 * s));
    if (room > 0) draw_text(font, utf8_prefix(facts, static_cast<std::size_t>(room)), x + 6 * s, top + 0.3f * L, s, ED_GREY);
  }
};

}  // namespace

// Draws the panel and the strip, applies the user's choices and returns whether "Done" was
// pressed. The press does not cut the call short: everything else is still drawn and handled.
bool map_side_panel(MapEdit& m, UiState& ui, const UiFont& font, MissionDoc& mission, float panel_width) {
  const float s = static_cast<float>(ui_scale());
  // Filled by position, so the order must match the members of Panel: s, L (16 units of scale), P,
  // then the screen's width and height. The cursor y keeps its default until the palette's height
  // is known.
  Panel p{m, ui, font, s, 16 * s, panel_width, static_cast<float>(ui.screen.w), static_cast<float>(ui.screen.h)};
  const float L = p.L, P = p.P;
  ui_fill({0, 0, P, p.sh}, ED_PANEL_FILL);
  ui_outline({0, 0, P, p.sh}, 2.0f, ED_OUTLINE);
  ui_fill({P, 0, p.sw - P, 48 * s}, ED_PANEL_FILL);
  ui_outline({P, 0, p.sw - P, 48 * s}, 2.0f, ED_OUTLINE);

  const bool done = widget_button(ui, font, {12 * s, 0.6f * L, P - 24 * s, 1.7f * L}, tr("ed.map_done"), ED_GREEN);

  const float col = (P - 27 * s) / 2;
  for (std::size_t j = 0; j < MAP_TOOL_CATEGORIES; ++j) {
    // Two columns, filled row by row: entry 5 lands in the right column of the third row.
    const ScreenRect r{12 * s + static_cast<float>(j % 2) * (col + 3 * s), 2.9f * L + static_cast<float>(j / 2) * 1.8f * L,
                       col, 1.6f * L};
    const auto cat = static_cast<MapToolCategory>(j);
    if (widget_list_row(ui, font, r, tr("ed.cat." + lower(MAP_TOOL_CATEGORY_NAMES[j])), m.category == cat, ED_TEXT)) {
      m.category = cat;
      // The item is an index into the category's own palette, so an old one could name a different
      // entry or lie past the end of the new list.
      m.item = 0;
    }
  }

  const float y0 = 12.3f * L;
  const std::vector<std::string> entries = palette(m.category);
  for (std::size_t k = 0; k < entries.size(); ++k)
    if (widget_list_row(ui, font, {12 * s, y0 + static_cast<float>(k) * 1.5f * L, P - 24 * s, 1.5f * L - 2},
                        tr(entries[k]), m.item == k, ED_TEXT))
      m.item = k;
  // The rows start below the palette, whatever its length: five entries put them at 12.3 + 7.5 +
  // 0.8 = 20.6 L.
  p.y = y0 + static_cast<float>(entries.size()) * 1.5f * L + 0.8f * L;

  // Read after the category buttons, so a click there shows the matching rows in the same call.
  const MapToolCategory c = m.category;
  if (c == MapToolCategory::Terrain || c == MapToolCategory::Rooms || c == MapToolCategory::Towers) p.owner_row();
  if (c == MapToolCategory::Units) p.side_row();
  // Among the places, a kind is asked for only from item 6 on; place_place uses unit_kind just for
  // names outside its own list of structures.
  if (c == MapToolCategory::Units || (c == MapToolCategory::Places && m.item >= 6)) p.kind_row();
  if (c == MapToolCategory::Places || c == MapToolCategory::Units) p.level_row(10);
  // The limit of 3 agrees with the cap in place_tower and place_fort, so the level shown is the
  // level built.
  if (c == MapToolCategory::Towers || c == MapToolCategory::Forts) p.level_row(3);
  if (c == MapToolCategory::Zones) p.zones(mission);

  p.strip();
  // The hint ends before the tile readout in the bottom right corner.
  const float hint_room = std::floor((p.sw - 120 * s - (P + 12 * s) - 6 * s) / (6 * s));
  if (hint_room > 0)
    draw_text(font, utf8_prefix(tr("ed.map_hint"), static_cast<std::size_t>(hint_room)), P + 12 * s, p.sh - 1.5f * L, s,
              ED_GREY);
  return done;
}

}  // namespace vt
