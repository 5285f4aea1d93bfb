/*
 * Draws the settings of one trigger as a row of widgets, writes this frame's input straight into
 * the trigger, and supplies the first settings for a kind picked by name. The panel visits the
 * active alternative of the variant, and each alternative has its own layout. SettingsRow holds
 * the running x position: pickers that others may follow move it past themselves, so the order of
 * calls is the order on screen. A dropdown's choice is stored only when one was made this frame,
 * with its index checked against the list.
 */
#include "editor/trigger_settings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/num.h"
#include "editor/kind_label.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "script/words.h"

namespace vt {

namespace {

// Per-widget constants of the identity rule; the two comparison dropdowns share one.
constexpr std::uint64_t ZONE_PICKER = 0x5a6f6e6550696b31ull;
constexpr std::uint64_t SIDE_PICKER = 0x5369646550696b32ull;
constexpr std::uint64_t KIND_PICKER = 0x4b696e6450696b33ull;
// Sharing is possible because a row shows one trigger kind, and no kind has two comparisons.
constexpr std::uint64_t COMPARISON_PICKER = 0x436d705f50696b34ull;
constexpr std::uint64_t TOWER_OWNER_PICKER = 0x546f776572506b35ull;
constexpr std::uint64_t SOURCE_PICKER = 0x536f757263506b36ull;
constexpr std::uint64_t VARIABLE_PICKER = 0x5661725f50696b37ull;
constexpr std::uint64_t ROOM_PICKER = 0x526f6f6d50696b38ull;
constexpr std::uint64_t SPELL_PICKER = 0x5370656c50696b39ull;
constexpr std::uint64_t UNIT_NAME_FIELD = 0x556e69744e616d65ull;

// The position is the stored side plus one: -1 is any, 0 the dungeon, 1 the knights. Reordering
// the keys would change what a choice stores.
constexpr std::array<std::string_view, 3> TOWER_OWNER_KEYS = {"ed.side.any", "ed.towers_dungeon", "ed.towers_knights"};

// Joins the lambdas into one object whose call operators std::visit chooses between by type. An
// alternative without a matching lambda fails to compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

// Only the shown text loses its decimals; the setting keeps its full value.
std::string whole_number(double v) { return std::to_string(sat_cast<std::int64_t>(v)); }

// One row being laid out left to right.
struct SettingsRow {
  UiState& ui;
  const UiFont& font;
  float x, y, s;
  std::uint64_t seed;

  ScreenRect at(float w) const { return {x, y, w, 25.6f * s}; }
  std::pair<bool, std::uint64_t> dropdown(std::uint64_t constant, float w, const std::string& shown,
                                          const std::vector<std::string>& items) {
    return widget_dropdown(ui, font, row_widget_id(seed, constant), at(w), shown, items);
  }
  // Leaves x where it is, so the caller must offset whatever follows the text.
  void label(const std::string& text, float scale) { draw_text(font, text, x, y + 4 * s, scale, ED_GREY); }

  void zone(std::string& zone, const std::vector<std::string>& zones) {
    // An empty zone shows the prompt, while a name missing from `zones` is still shown as stored
    // until another is picked.
    if (const auto [chosen, i] = dropdown(ZONE_PICKER, 216 * s, zone.empty() ? tr("ed.pick_zone") : zone, zones);
        chosen && i < zones.size())
      zone = zones[i];
    // The picker's 216 plus a gap of 12, in units of the UI scale; the other pickers that move x
    // leave the same gap.
    x += 228 * s;
  }
  void side(std::int32_t& side) {
    std::vector<std::string> items;
    // Stays as the shown text when no entry of SCRIPT_SIDES carries the stored number.
    std::string shown = tr("ed.side.any");
    for (const ScriptSideWord& w : SCRIPT_SIDES) {
      items.push_back(tr(w.label_key));
      if (w.number == side) shown = items.back();
    }
    if (const auto [chosen, i] = dropdown(SIDE_PICKER, 192 * s, shown, items); chosen && i < SCRIPT_SIDES.size())
      side = SCRIPT_SIDES[i].number;
    x += 204 * s;
  }
  void kind(std::string& kind) {
    std::vector<std::string> items{tr("ed.any_kind")};
    for (const ScriptKindName& k : SCRIPT_KIND_NAMES) items.push_back(unit_kind_label(k.name));
    // Entry 0 means any kind and is stored as an empty string, which shifts the names by one:
    // entry 3 stores SCRIPT_KIND_NAMES[2].
    if (const auto [chosen, i] = dropdown(KIND_PICKER, 216 * s, unit_kind_label(kind), items); chosen)
      kind = i == 0 || i > SCRIPT_KIND_NAMES.size() ? std::string() : std::string(SCRIPT_KIND_NAMES[i - 1].name);
    x += 228 * s;
  }
  void comparison(std::string& op) {
    // The operators are shown exactly as they are stored, so the picked text is the new value.
    const std::vector<std::string> items(COMPARE_MENU.begin(), COMPARE_MENU.end());
    if (const auto [chosen, i] = dropdown(COMPARISON_PICKER, 72 * s, op, items); chosen && i < items.size()) op = items[i];
    x += 84 * s;
  }
  // An empty choice at entry 0 ("any ..."), then the words as they are stored.
  template <std::size_t N>
  void word(std::uint64_t constant, std::string& value, std::string_view any_key, const std::array<std::string_view, N>& words) {
    std::vector<std::string> items{tr(any_key)};
    items.insert(items.end(), words.begin(), words.end());
    // Entry i stands for words[i - 1]. x is not moved, since this picker is the last thing in its
    // row.
    if (const auto [chosen, i] = dropdown(constant, 240 * s, value.empty() ? tr(any_key) : value, items); chosen)
      value = i == 0 || i > N ? std::string() : std::string(words[i - 1]);
  }
};

}  // namespace

std::optional<TriggerKind> new_trigger(std::string_view name) {
  using namespace trig;
  // The position found here also indexes the settings below, so both lists must keep the same
  // order: "timer" is at 6, and entry 6 is the 60-second Timer.
  const auto named = std::ranges::find(TRIGGER_KIND_NAMES, name);
  // Must come before the indexing, because the end position would lie past the last entry.
  if (named == TRIGGER_KIND_NAMES.end()) return std::nullopt;
  // Made afresh on every call, so a new kind shares nothing with one picked before.
  const std::array<TriggerKind, TRIGGER_KIND_COUNT> first_settings = {{
      {ZoneEnter{"", 0, ""}},
      {ZoneLeave{"", 0, ""}},
      {LineCross{"", -1, ""}},
      {ZoneClaimed{""}},
      {ZoneDug{""}},
      {ZoneCount{"", 1, "", ">=", 2.0}},
      {Timer{60.0, false}},
      {UnitDies{1, "", ""}},
      {TowerFalls{1}},
      {Value{"gold", "", ">=", 5000.0}},
      {RoomBuilt{""}},
      {SpellCast{""}},
      {Slap{}},
      {Research{}},
  }};
  return first_settings[static_cast<std::size_t>(named - TRIGGER_KIND_NAMES.begin())];
}

void trigger_settings_panel(UiState& ui, const UiFont& font, float x, float y, std::uint64_t seed, TriggerKind& kind,
                            const std::vector<std::string>& zones, const std::vector<std::string>& vars) {
  const float s = static_cast<float>(ui_scale());
  SettingsRow row{ui, font, x, y, s, seed};
  // Moves x by 228 + 204 + 228 = 660 units of s, which is where the comparison of a ZoneCount
  // begins.
  const auto zone_side_kind = [&](std::string& zone, std::int32_t& side, std::string& unit) {
    row.zone(zone, zones);
    row.side(side);
    row.kind(unit);
  };
  std::visit(
      Overloaded{
          [&](trig::ZoneEnter& t) { zone_side_kind(t.zone, t.side, t.kind); },
          [&](trig::ZoneLeave& t) { zone_side_kind(t.zone, t.side, t.kind); },
          [&](trig::LineCross& t) { zone_side_kind(t.zone, t.side, t.kind); },
          [&](trig::ZoneClaimed& t) { row.zone(t.zone, zones); },
          [&](trig::ZoneDug& t) { row.zone(t.zone, zones); },
          [&](trig::ZoneCount& t) {
            zone_side_kind(t.zone, t.side, t.kind);
            row.comparison(t.op);
            // The count stops at zero: from 2 a step of -1 gives 1, and from 0 it gives max(-1, 0)
            // = 0.
            if (const std::int32_t d = widget_stepper(ui, font, row.at(120 * s), whole_number(t.n)); d != 0)
              t.n = std::max(t.n + d, 0.0);
          },
          [&](trig::Timer& t) {
            // The Timer places its parts from the panel's x. The stepper starts at 120 and is 168
            // wide, so it ends at 288 and the checkbox follows at 300.
            draw_row_label(font, tr(t.every ? "ed.every" : "ed.after"), x, y, 108 * s, ED_GREY);
            row.x = x + 120 * s;
            // Each step is five seconds, held between 1 second and 36000. Going down from 5 gives
            // 0, which is raised to 1, and the next step up then gives 6.
            if (const std::int32_t d = widget_stepper(ui, font, row.at(168 * s), whole_number(t.secs) + " s"); d != 0)
              t.secs = std::min(std::max(t.secs + 5.0 * d, 1.0), 36000.0);
            // The label on the left is drawn before this box, so a change made here shows there
            // from the next frame.
            widget_checkbox(ui, font, x + 300 * s, y, tr("ed.repeat"), t.every);
          },
          [&](trig::UnitDies& t) {
            row.side(t.side);
            row.kind(t.kind);
            row.label(tr("ed.unit_name"), 2 * s);
            // Starts 96 units past the label's x to leave room for its text.
            widget_text_field(ui, font, row_widget_id(seed, UNIT_NAME_FIELD), {row.x + 96 * s, y, 168 * s, 25.6f * s},
                              t.name, 20);
          },
          [&](trig::TowerFalls& t) {
            std::vector<std::string> items;
            for (const std::string_view key : TOWER_OWNER_KEYS) items.push_back(tr(key));
            // Widened to 64 bits before adding one, so the largest stored side cannot overflow.
            // The clamp keeps the index inside the three items: a side of 5 becomes 6, then 2, and
            // shows as the knights.
            const std::size_t shown = static_cast<std::size_t>(std::clamp<std::int64_t>(std::int64_t{t.side} + 1, 0, 2));
            if (const auto [chosen, i] = row.dropdown(TOWER_OWNER_PICKER, 264 * s, items[shown], items);
                chosen && i < items.size())
              t.side = static_cast<std::int32_t>(i) - 1;
          },
          [&](trig::Value& t) {
            std::vector<std::string> sources;
            for (const ValueWord& w : VALUE_WORDS) sources.push_back(tr(w.label_key));
            // The shown label is looked up from the stored word, so "gold" uses the key
            // "ed.value.gold"; the list takes its labels from VALUE_WORDS.
            if (const auto [chosen, i] = row.dropdown(SOURCE_PICKER, 192 * s, tr("ed.value." + t.what), sources);
                chosen && i < VALUE_WORDS.size())
              t.what = VALUE_WORDS[i].word;
            row.x += 204 * s;
            // Tested after the source picker, so choosing "var" brings up the variable picker in
            // the same frame. Another source hides it and moves the comparison left, but t.var
            // keeps its name.
            if (t.what == "var") {
              if (const auto [chosen, i] =
                      row.dropdown(VARIABLE_PICKER, 192 * s, t.var.empty() ? tr("ed.pick_var") : t.var, vars);
                  chosen && i < vars.size())
                t.var = vars[i];
              row.x += 204 * s;
            }
            row.comparison(t.op);
            // Gold moves by hundreds, other sources by one: 5000 steps to 5100. The result stops
            // at zero, so 50 gold stepped down gives 0 and not -50.
            const double step = t.what == "gold" ? 100.0 : 1.0;
            if (const std::int32_t d = widget_stepper(ui, font, row.at(168 * s), whole_number(t.n)); d != 0)
              t.n = std::max(t.n + d * step, 0.0);
          },
          [&](trig::RoomBuilt& t) { row.word(ROOM_PICKER, t.room, "ed.any_room", ROOM_WORDS); },
          [&](trig::SpellCast& t) { row.word(SPELL_PICKER, t.spell, "ed.any_spell", SPELL_WORDS); },
          [&](trig::Slap&) { row.label(tr("ed.no_settings"), s); },
          [&](trig::Research&) { row.label(tr("ed.no_settings"), s); },
      },
      kind.t);
}

}  // namespace vt
