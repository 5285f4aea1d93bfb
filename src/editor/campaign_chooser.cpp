// The chooser over the campaign editor's page: open a file, load the demo or the
// league campaign, append a copy of a mission of the story campaign, or pick one of
// the online campaigns (lists that stay empty on this build).
#include <algorithm>
#include <cmath>
#include <string>

#include "campaign/builtin_campaign.h"
#include "campaign/builtin_mission_doc.h"
#include "campaign/campaign_texts.h"
#include "campaign/coop_campaign.h"
#include "campaign/templates.h"
#include "editor/map.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "platform/input.h"
#include "ui/draw_log.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

// A built document replaces the edited one; it always has a mission to show.
void load_built(EditorState& state, CampaignDoc doc) {
  if (doc.missions.empty()) add_mission(doc);
  state.doc = std::move(doc);
  // The campaign page shows the Published checkbox while an online id is set, so the id goes with
  // the document it belonged to.
  state.online_id.reset();
  // A mission page holds an index into the replaced mission list, so the editor returns to the
  // campaign page.
  state.page = editor_page::Campaign{};
  state.map.reset();
  state.chooser_open = false;
}

}  // namespace

// Draws the chooser and handles its clicks in one call. The demo, the league and the mission
// template change `state` here; opening a file or a listed campaign is only returned as an action
// for the caller, None when nothing was picked.
EditorAction campaign_chooser(EditorState& state, const Input& in, const UiFont& font) {
  const float s = static_cast<float>(ui_scale());
  const float sw = static_cast<float>(state.ui.screen.w), sh = static_cast<float>(state.ui.screen.h);
  EditorAction action = editor_action::None{};
  ui_fill({0, 0, sw, sh}, {0.0f, 0.0f, 0.0f, 0.5f});
  const float w = std::min(sw - 24 * s, 840 * s), h = std::min(sh - 32 * s, 544 * s);
  // The panel is centred, then its corner is rounded down to a grid of 12s by 16s: at s = 1 on a
  // 1280x720 screen, 220 and 88 become 216 and 80.
  const float x = std::floor((sw - w) / 2 / (12 * s)) * 12 * s, y = std::floor((sh - h) / 2 / (16 * s)) * 16 * s;
  ui_fill({x, y, w, h}, ED_PANEL_FILL);
  ui_outline({x, y, w, h}, 2.0f, ED_OUTLINE);
  draw_text(font, tr("ed.open"), x + 12 * s, y + 6.4f * s, 2 * s, ED_HEADING);
  // Two columns, 12s between them and 18s at either side: a panel 840 wide at s = 1 gives 396
  // each.
  const float bx = x + 18 * s, bw = (w - 48 * s) / 2;
  UiState& ui = state.ui;
  if (widget_button(ui, font, {bx, y + 32 * s, bw, 27.2f * s}, tr("ed.open_file"), ED_OUTLINE)) {
    state.chooser_open = false;
    action = editor_action::OpenFile{};
  }
  if (widget_button(ui, font, {bx + bw + 12 * s, y + 32 * s, bw, 27.2f * s}, tr("ed.open_demo"), ED_OUTLINE))
    load_built(state, demo_campaign());
  if (widget_button(ui, font, {bx, y + 67.2f * s, 2 * bw + 12 * s, 27.2f * s}, tr("net.coop_league"), ED_OUTLINE))
    load_built(state, coop_campaign());

  draw_text(font, tr("ed.template"), bx, y + 108.8f * s, 2 * s, ED_HEADING);
  std::vector<std::string> labels;
  const std::size_t count = builtin_missions().size();
  for (std::size_t i = 0; i < count; ++i) labels.push_back(builtin_mission_label(i));
  // An index past the end of the list shows an empty label.
  const std::string shown = state.template_index < labels.size() ? labels[state.template_index] : std::string{};
  constexpr std::uint64_t TEMPLATE_LIST_ID = 0x7e3a11;
  if (const auto [chosen, index] = widget_dropdown(ui, font, TEMPLATE_LIST_ID, {bx, y + 131.2f * s, 1.3f * bw, 25.6f * s},
                                                   shown, labels);
      chosen)
    state.template_index = index;
  if (widget_button(ui, font, {bx + 1.3f * bw + 12 * s, y + 131.2f * s, 0.7f * bw - 12 * s, 25.6f * s},
                    tr("ed.template_add"), ED_OUTLINE)) {
    // Counted before the append, k picks the new card's cell, five to a row: k = 7 gives column 2,
    // row 1, so (480, 180). The steps of 220 by 140 leave room for a card of about 208 by 75
    // units.
    const std::size_t k = state.doc.missions.size();
    MissionDoc added = builtin_mission_doc(state.template_index, state.doc.missions);
    added.pos = {static_cast<float>((k % 5) * 220 + 40), static_cast<float>((k / 5) * 140 + 40)};
    state.doc.missions.push_back(std::move(added));
    state.chooser_open = false;
    state.page = editor_page::Campaign{};
  }

  draw_text(font, tr("ed.own_campaigns"), bx, y + 172.8f * s, 2 * s, ED_HEADING);
  draw_text(font, tr("ed.public_campaigns"), bx + bw + 12 * s, y + 172.8f * s, 2 * s, ED_HEADING);
  const float rows_top = y + 195.2f * s;
  // The rows that fit above the Cancel button; longer lists are cut there. A panel 544 high at s =
  // 1 has 300.8 / 24, so 12 rows. The minimum of 1 also keeps a negative height from being cast to
  // an unsigned count.
  const auto rows = static_cast<std::size_t>(std::max(std::floor((y + h - 48 * s - rows_top) / (24 * s)), 1.0f));
  if (state.own_campaigns.empty()) draw_text(font, tr("ed.none"), bx, rows_top, s, ED_GREY);
  for (std::size_t i = 0; i < state.own_campaigns.size() && i < rows; ++i)
    if (widget_list_row(ui, font, {bx, rows_top + static_cast<float>(i) * 24 * s, bw, 22.4f * s},
                        state.own_campaigns[i].name, false, ED_TEXT)) {
      action = editor_action::LoadOwn{state.own_campaigns[i].id};
      state.chooser_open = false;
    }
  if (state.public_campaigns.empty()) draw_text(font, tr("ed.none"), bx + bw + 12 * s, rows_top, s, ED_GREY);
  for (std::size_t i = 0; i < state.public_campaigns.size() && i < rows; ++i) {
    const PublicCampaign& c = state.public_campaigns[i];
    if (widget_list_row(ui, font, {bx + bw + 12 * s, rows_top + static_cast<float>(i) * 24 * s, bw, 22.4f * s},
                        c.name + " (" + c.author + ")", false, ED_TEXT)) {
      action = editor_action::LoadPublic{c.author, c.id};
      state.chooser_open = false;
    }
  }
  // The button comes first because `||` may skip its right side: with Escape tested first, the
  // button would not be drawn on that frame.
  if (widget_button(ui, font, {x + w - 144 * s, y + h - 36.8f * s, 126 * s, 27.2f * s}, tr("ed.cancel"), ED_OUTLINE) ||
      key_pressed(in, Key::Escape))
    state.chooser_open = false;
  return action;
}

}  // namespace vt
