// The dropdowns of block rows: unit kind, side, zone and other names, weather, the
// place of a spawn, the ground of a Terrain block and the two-way switches. Each is
// placed at the row cursor 1.5L high and writes the block's field when an entry is
// chosen; a field holding a word outside its list still shows it.
#include <algorithm>

#include "editor/blocks_ui_parts.h"
#include "editor/kind_label.h"
#include "i18n/i18n.h"
#include "script/words.h"

namespace vt {

namespace {

// Runs at compile time for the assertion below. pick_terrain writes menu words straight into the
// block, so one word missing from TERRAIN_WORDS stops the build.
constexpr bool terrain_menu_in_language() {
  for (const std::string_view w : TERRAIN_MENU)
    if (std::ranges::none_of(TERRAIN_WORDS, [w](const TerrainWord& t) { return t.word == w; })) return false;
  return true;
}
static_assert(terrain_menu_in_language(), "the Terrain menu offers only words the scripts know");

}  // namespace

// Shows translated labels but stores the script's own word, found by the entry's position. The
// entries must therefore stay in the order of SCRIPT_KIND_NAMES, moved down by one when "any kind"
// leads the list.
void pick_unit_kind(UiState& ui, const UiFont& font, std::string& kind, bool any, const BlockPath& path,
                    std::uint64_t slot, RowCursor& cursor) {
  std::vector<std::string> entries;
  if (any) entries.push_back(tr("ed.any_kind"));
  for (const ScriptKindName& k : SCRIPT_KIND_NAMES) entries.push_back(unit_kind_label(k.name));
  const auto [chosen, i] =
      row_dropdown(ui, font, block_widget_id(path, slot), cursor, 204.0f * block_s(), unit_kind_label(kind), entries);
  if (!chosen || i >= entries.size()) return;
  // "Any kind" is stored as the empty string. With it in the list, entry 3 is
  // SCRIPT_KIND_NAMES[2]; without it, entry 3 is SCRIPT_KIND_NAMES[3].
  if (any && i == 0) kind.clear();
  else kind = SCRIPT_KIND_NAMES[i - (any ? 1 : 0)].name;
}

void pick_side(UiState& ui, const UiFont& font, std::int32_t& side, bool any, const BlockPath& path, std::uint64_t slot,
               RowCursor& cursor) {
  // SCRIPT_SIDES starts with "any side"; without it the list starts at the player.
  const std::size_t first = any ? 0 : 1;
  std::vector<std::string> entries;
  for (std::size_t k = first; k < SCRIPT_SIDES.size(); ++k) entries.push_back(tr(SCRIPT_SIDES[k].label_key));
  // This text stays for a negative side and for a number that no row has, even when `any` is false
  // and the list does not offer it.
  std::string shown = tr("ed.side.any");
  for (const ScriptSideWord& w : SCRIPT_SIDES)
    if (w.number == side && w.number >= 0) shown = tr(w.label_key);
  const auto [chosen, i] =
      row_dropdown(ui, font, block_widget_id(path, slot), cursor, 192.0f * block_s(), shown, entries);
  // Adding `first` turns the menu position back into a table row: without "any side", entry 0 is
  // SCRIPT_SIDES[1].
  if (chosen && i < entries.size()) side = SCRIPT_SIDES[first + i].number;
}

// The field holds the name itself, not a position in `names`. A name that is no longer in the list
// therefore stays shown and stored until another entry is chosen.
void pick_name(UiState& ui, const UiFont& font, std::string& name, const std::vector<std::string>& names,
               std::string_view empty_key, float w, const BlockPath& path, std::uint64_t slot, RowCursor& cursor) {
  const auto [chosen, i] =
      row_dropdown(ui, font, block_widget_id(path, slot), cursor, w, name.empty() ? tr(empty_key) : name, names);
  if (chosen && i < names.size()) name = names[i];
}

void pick_zone(UiState& ui, const UiFont& font, std::string& zone, const std::vector<std::string>& zones,
               const BlockPath& path, std::uint64_t slot, RowCursor& cursor) {
  pick_name(ui, font, zone, zones, "ed.pick_zone", 168.0f * block_s(), path, slot, cursor);
}

void pick_weather(UiState& ui, const UiFont& font, std::string& kind, const BlockPath& path, std::uint64_t slot,
                  RowCursor& cursor) {
  // The menu is built from WEATHER_WORDS in its own order, so the chosen position picks the word
  // to store; the translated text is only for display.
  const auto [chosen, i] = row_dropdown(ui, font, block_widget_id(path, slot), cursor, 144.0f * block_s(),
                                        keyed_text("weather.", kind), keyed_texts("weather.", WEATHER_WORDS));
  if (chosen && i < WEATHER_WORDS.size()) kind = WEATHER_WORDS[i];
}

void pick_terrain(UiState& ui, const UiFont& font, std::string& kind, const BlockPath& path, std::uint64_t slot,
                  RowCursor& cursor) {
  // Entries come from TERRAIN_MENU rather than the language's whole word list, and the index below
  // must use the same table. A ground outside the menu is still shown by its own text.
  const auto [chosen, i] = row_dropdown(ui, font, block_widget_id(path, slot), cursor, 228.0f * block_s(),
                                        keyed_text("ed.terrain.", kind), keyed_texts("ed.terrain.", TERRAIN_MENU));
  if (chosen && i < TERRAIN_MENU.size()) kind = TERRAIN_MENU[i];
}

void pick_place(UiState& ui, const UiFont& font, Place& place, const std::vector<std::string>& zones,
                const BlockPath& path, std::uint64_t slot, RowCursor& cursor) {
  // Positions 0 and 1 are fixed for the core and the event place, and the zones follow in the
  // order given; the choice below depends on this layout.
  std::vector<std::string> entries{tr("blk.place_core"), tr("blk.place_event")};
  for (const std::string& zone : zones) entries.push_back(tr_args("blk.place_zone", {zone}));
  // The zone text is made from the stored name, not looked up in `zones`, so a zone missing from
  // the list still shows. Any kind other than Zone and Event shows as the core.
  const std::string shown = place.kind == PlaceKind::Zone ? tr_args("blk.place_zone", {place.zone})
                            : place.kind == PlaceKind::Event ? entries[1]
                                                             : entries[0];
  const auto [chosen, i] =
      row_dropdown(ui, font, block_widget_id(path, slot), cursor, 288.0f * block_s(), shown, entries);
  if (!chosen || i >= entries.size()) return;
  // Core and event places drop the old zone name. Zone entries start at 2, so entry 3 is zones[1].
  if (i == 0) place = Place{PlaceKind::Core, ""};
  else if (i == 1) place = Place{PlaceKind::Event, ""};
  else place = Place{PlaceKind::Zone, zones[i - 2]};
}

// Entry 0 means true and entry 1 false. Choosing sets the flag rather than flipping it, so picking
// the entry already shown changes nothing.
void pick_flag(UiState& ui, const UiFont& font, bool& flag, std::string_view yes_key, std::string_view no_key, float w,
               const BlockPath& path, std::uint64_t slot, RowCursor& cursor) {
  const std::vector<std::string> entries{tr(yes_key), tr(no_key)};
  const auto [chosen, i] =
      row_dropdown(ui, font, block_widget_id(path, slot), cursor, w, entries[flag ? 0 : 1], entries);
  if (chosen && i < entries.size()) flag = i == 0;
}

}  // namespace vt
