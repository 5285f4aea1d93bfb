// The Scripts tab of the mission page: the four special scripts with their block and
// problem counts, one card per trigger (name, kind, once and active, Blocks, a
// two-click delete and the settings row of its kind), "+ Trigger", and the wheel that
// scrolls it all. A script button opens that script in the block editor with a fresh
// history; the block clipboard and search carry over from script to script.
//
// Every row moves with `script_scroll`. Only rows lying wholly between the tabs and
// the bottom of the screen are drawn and take input, so a long trigger list neither
// covers the tabs nor runs off a small screen; the rows keep their places.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/num.h"
#include "base/utf8.h"
#include "editor/mission_names.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "editor/trigger_settings.h"
#include "i18n/i18n.h"
#include "savegame/doc_bounds.h"  // DOC_BOUNDS
#include "script/script_problems.h"
#include "ui/draw_log.h"

namespace vt {

namespace {

constexpr std::uint64_t TRIGGER_NAME_FIELD = 0x547269674e616d65ull;
constexpr std::uint64_t TRIGGER_KIND_LIST = 0x547269674b696e64ull;
// The delete mark is shared with the campaign page, which arms it with plain mission
// indices; a trigger's delete arms it with this plus the trigger's index.
constexpr std::uint64_t TRIGGER_DELETE_TAG = 10000;

// The script a button asked the block editor for.
struct ScriptTarget {
  ScriptSlot slot = ScriptSlot::Start;
  std::uint64_t trigger = 0;
};

float checkbox_width(std::string_view label, float s) { return 36 * s + 12 * s * static_cast<float>(utf8_length(label)); }

// The first row of a trigger card between the name field and the Blocks button. The
// kind list is 288s wide where there is room; on a narrow screen it gives up width so
// the two checkboxes, whose labels differ in length between languages, stay clear of
// each other and of the Blocks button.
struct CardColumns {
  float kind_w = 0, once_x = 0, active_x = 0;
};
CardColumns card_columns(float s, float w, std::string_view once, std::string_view active) {
  const float once_slot = std::max(120 * s, checkbox_width(once, s) + 12 * s);
  const float room = w - 342 * s - checkbox_width(active, s) - once_slot - 12 * s - 252 * s;
  const float kind_w = std::clamp(room, 144 * s, 288 * s);
  return {kind_w, 264 * s + kind_w, 264 * s + kind_w + once_slot};
}

// Each special script's problem count, kept with a copy of the four scripts it was
// counted from and the gathering of the names it was counted with: counting walks the
// scripts with the names, comparing them is a fraction of that.
struct SpecialProblems {
  std::array<BlockList, SPECIAL_SCRIPTS.size()> scripts;
  std::uint64_t names_gathered = 0;
  std::array<std::size_t, SPECIAL_SCRIPTS.size()> counts{};
};

const std::array<std::size_t, SPECIAL_SCRIPTS.size()>& special_problems(const MissionScripts& scripts,
                                                                          const MissionNames& gathered) {
  thread_local SpecialProblems kept;  // the editor runs on the main thread only
  const std::uint64_t names = kept_mission_names_gathered();
  bool same = kept.names_gathered == names;
  for (std::size_t k = 0; same && k < SPECIAL_SCRIPTS.size(); ++k) same = kept.scripts[k] == scripts.*SPECIAL_SCRIPTS[k].list;
  if (same) return kept.counts;
  kept.names_gathered = names;
  for (std::size_t k = 0; k < SPECIAL_SCRIPTS.size(); ++k) {
    const BlockList& list = scripts.*SPECIAL_SCRIPTS[k].list;
    kept.scripts[k] = list;
    kept.counts[k] = check_script(gathered.names, list).size();
  }
  return kept.counts;
}

// What every trigger card of one frame shares.
struct CardContext {
  std::vector<std::string> kind_labels;
  std::string once, active;
  CardColumns columns;
};

TriggerDoc added_trigger(const MissionDoc& m) {
  const std::vector<TriggerDoc>& triggers = m.scripts.triggers;
  std::size_t n = triggers.size() + 1;
  const auto taken = [&](const std::string& name) {
    return std::ranges::any_of(triggers, [&](const TriggerDoc& t) { return t.name == name; });
  };
  while (taken("trigger" + std::to_string(n))) ++n;
  TriggerDoc t;
  t.name = "trigger" + std::to_string(n);
  if (m.zones.empty()) {
    t.kind = *new_trigger("timer");
  } else {
    t.kind = *new_trigger("zone_enter");
    std::get<trig::ZoneEnter>(t.kind.t).zone = m.zones.front().name;
  }
  return t;
}

struct ScriptsTab {
  EditorState& state;
  const UiFont& font;
  std::uint64_t mission;
  float s, w, h;
  std::optional<ScriptTarget> target;
  // The names the mission's scripts may use, as of the frame's start, for every row.
  const MissionNames& gathered;
  const CheckContext& names = gathered.names;
  const std::array<std::size_t, SPECIAL_SCRIPTS.size()>& special_counts;

  MissionDoc& doc() { return state.doc.missions[mission]; }
  bool shown(float top, float height) const { return top >= 88 * s && top + height <= h; }

  void special_row(std::size_t k, float y) {
    const SpecialScript& row = SPECIAL_SCRIPTS[k];
    const MissionDoc& m = doc();
    const BlockList& list = m.scripts.*row.list;
    draw_row_label(font, tr(row.label_key), 24 * s, y, 396 * s, ED_TEXT);
    const std::size_t problems = special_counts[k];
    const std::string blocks = std::to_string(list.size());
    if (problems == 0)
      draw_text(font, tr_args("ed.blocks_count", {blocks}), 432 * s, y + 4 * s, s, ED_GREY);
    else
      draw_text(font, tr_args("ed.blocks_problems", {blocks, std::to_string(problems)}), 432 * s, y + 4 * s, s, ED_RED);
    if (widget_button(state.ui, font, {672 * s, y, 168 * s, 25.6f * s}, tr("ed.edit_blocks"), ED_OUTLINE))
      target = ScriptTarget{row.slot, 0};
  }

  // Trigger i's card with its first row at v; true when its delete was clicked while
  // armed for it.
  bool trigger_card(std::size_t i, float v, const CardContext& c) {
    UiState& ui = state.ui;
    MissionDoc& m = doc();
    TriggerDoc& t = m.scripts.triggers[i];
    const bool flagged = trigger_zone_missing(t, names) || !check_script(names, t.script).empty();
    ui_outline({18 * s, v - 4.8f * s, w - 36 * s, 73.6f * s}, 1.0f, flagged ? ED_RED : ED_IDLE_OUTLINE);

    const std::uint64_t seed = mission * 1000 + i;
    const float row_h = 25.6f * s;
    widget_text_field(ui, font, row_widget_id(seed, TRIGGER_NAME_FIELD), {24 * s, v, 216 * s, row_h}, t.name, 24);
    // Picking a kind, the same one included, starts it over from its first settings.
    if (const auto [chosen, k] = widget_dropdown(ui, font, row_widget_id(seed, TRIGGER_KIND_LIST),
                                                 {252 * s, v, c.columns.kind_w, row_h}, c.kind_labels[t.kind.t.index()],
                                                 c.kind_labels);
        chosen && k < TRIGGER_KIND_NAMES.size())
      if (std::optional<TriggerKind> kind = new_trigger(TRIGGER_KIND_NAMES[k])) t.kind = std::move(*kind);
    widget_checkbox(ui, font, c.columns.once_x, v, c.once, t.once);
    widget_checkbox(ui, font, c.columns.active_x, v, c.active, t.enabled);
    if (widget_button(ui, font, {w - 330 * s, v, 192 * s, row_h},
                      tr_args("ed.edit_trigger_blocks", {std::to_string(t.script.size())}), ED_OUTLINE))
      target = ScriptTarget{ScriptSlot::Trigger, i};

    const std::uint64_t tag = TRIGGER_DELETE_TAG + i;
    const bool armed = state.delete_armed && state.delete_tag == tag;
    bool remove = false;
    if (widget_button(ui, font, {w - 126 * s, v, 96 * s, row_h}, armed ? "?" : "x", ED_RED)) {
      remove = armed;
      state.delete_armed = true;
      state.delete_tag = tag;
    }
    trigger_settings_panel(ui, font, 24 * s, v + 35.2f * s, seed, t.kind, gathered.zone_names, gathered.vars);
    return remove;
  }

  // One notch moves 48s, wheel up toward the top, from 0 down to where the row below
  // "+ Trigger" (at ya) ends at the bottom. The wheel stays for whoever reads it next.
  void scroll(float ya) {
    const UiState& ui = state.ui;
    const UiPoint p = ui.pointer;
    if (ui.wheel == 0.0f || ui.popup_items || p.x < 12 * s || p.x > w - 12 * s || p.y < 88 * s || p.y > h - 16 * s)
      return;
    const float content = ya + 48 * s + state.script_scroll - 88 * s, visible = h - 104 * s;
    const float notch = ui.wheel > 0.0f ? 48 * s : -48 * s;
    state.script_scroll = std::min(std::max(0.0f, content - visible), std::max(0.0f, state.script_scroll - notch));
  }
};

}  // namespace

void mission_scripts_tab(EditorState& state, const UiFont& font, std::uint64_t n) {
  UiState& ui = state.ui;
  const MissionDoc& mission = state.doc.missions[n];
  const MissionNames& gathered = kept_mission_names(mission.zones, mission.scripts);
  ScriptsTab tab{state,    font, n, static_cast<float>(ui_scale()), static_cast<float>(ui.screen.w),
                 static_cast<float>(ui.screen.h), std::nullopt, gathered, gathered.names,
                 special_problems(mission.scripts, gathered)};
  const float s = tab.s;
  MissionDoc& m = tab.doc();

  const float y0 = 96 * s - state.script_scroll;
  if (tab.shown(y0, 16 * s)) draw_text(font, tr("ed.special_scripts"), 24 * s, y0, 2 * s, ED_HEADING);
  for (std::size_t k = 0; k < SPECIAL_SCRIPTS.size(); ++k)
    if (const float y = y0 + 28.8f * s + 32 * s * static_cast<float>(k); tab.shown(y, 25.6f * s))
      tab.special_row(k, y);

  const float yt = y0 + 172.8f * s;
  if (tab.shown(yt, 16 * s)) draw_text(font, tr("ed.triggers"), 24 * s, yt, 2 * s, ED_HEADING);
  if (tab.shown(yt + 25.6f * s, 8 * s)) draw_text(font, tr("ed.triggers_hint"), 24 * s, yt + 25.6f * s, s, ED_GREY);

  CardContext cards;
  for (const std::string_view name : TRIGGER_KIND_NAMES) cards.kind_labels.push_back(tr("ed.trig." + std::string(name)));
  cards.once = tr("ed.once");
  cards.active = tr("ed.enabled");
  cards.columns = card_columns(s, tab.w, cards.once, cards.active);

  // Card i's first row is at card_y(i). The cards shown are found from the scroll, not by
  // walking a list that may hold tens of thousands of triggers.
  const float v0 = yt + 51.2f * s, step = 83.2f * s;
  const auto card_y = [&](std::size_t i) { return v0 + step * static_cast<float>(i); };
  const std::size_t count = m.scripts.triggers.size();
  const std::size_t above = sat_cast<std::size_t>(std::floor((88 * s + 4.8f * s - v0) / step));
  std::optional<std::size_t> removed;
  for (std::size_t i = above > 0 ? above - 1 : 0; i < count && card_y(i) - 4.8f * s <= tab.h; ++i)
    if (tab.shown(card_y(i) - 4.8f * s, 73.6f * s) && tab.trigger_card(i, card_y(i), cards)) removed = i;
  if (removed) {
    m.scripts.triggers.erase(m.scripts.triggers.begin() + static_cast<std::ptrdiff_t>(*removed));
    state.delete_armed = false;
  }

  const float ya = card_y(count);
  // No more triggers than the table of bounds takes: the file would not open again.
  if (tab.shown(ya, 25.6f * s) &&
      widget_button(ui, font, {24 * s, ya, 240 * s, 25.6f * s}, tr("ed.add_trigger"), ED_OUTLINE) &&
      m.scripts.triggers.size() < doc_bound("scripts.triggers")->max)
    m.scripts.triggers.push_back(added_trigger(m));

  tab.scroll(ya);
  if (tab.target) {
    open_block_script(state.blocks);
    state.page = editor_page::Script{tab.target->slot, tab.target->trigger, n};
  }
}

}  // namespace vt
