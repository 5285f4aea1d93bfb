// The editor screen's common frame: the widgets' frame, the page named by the
// state, the open/template chooser, the status message, the open dropdown list and
// the tooltip. The script page is a placeholder for now that shows the way back.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/check.h"
#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "campaign/builtin_mission_doc.h"
#include "campaign/campaign_texts.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "editor/map.h"
#include "editor/map_page.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "platform/draw.h"
#include "render3d/world_3d.h"
#include "ui/draw_log.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

constexpr Color STATUS_FILL{0.05f, 0.03f, 0.04f, 0.95f};
constexpr Color TOOLTIP_FILL{0.04f, 0.03f, 0.03f, 0.97f};

// The frame's measures: virtual screen and scale.
struct Screen {
  float w = 0.0f, h = 0.0f, s = 1.0f;
};
Screen screen_now() {
  const UiSize size = virtual_screen_for(ui_window(), ui_pixel_factor());
  return {static_cast<float>(size.w), static_cast<float>(size.h), static_cast<float>(ui_scale())};
}

float text_w(std::string_view text, float per_char) { return static_cast<float>(utf8_length(text)) * per_char; }

void load_built(EditorState& state, CampaignDoc doc) {
  if (doc.missions.empty()) add_mission(doc);
  state.doc = std::move(doc);
  state.online_id.reset();
  state.page = editor_page::Campaign{};
  state.map.reset();
  state.chooser_open = false;
}

void script_placeholder(EditorState& state, const UiFont& font, const Screen& sc, const editor_page::Script& page) {
  const float s = sc.s;
  ui_fill({0, 0, sc.w, sc.h}, ED_PANEL_FILL);
  draw_text(font, tr("ed.tab_scripts"), 12 * s, 12 * s, 2 * s, ED_HEADING);
  const std::string label = tr("ed.back");
  if (widget_button(state.ui, font, {12 * s, 40 * s, 24 * s + text_w(label, 12 * s), 27.2f * s}, label, ED_OUTLINE)) {
    state.page = editor_page::Mission{page.mission};
    state.mission_tab = 3;
  }
}

EditorAction draw_chooser(EditorState& state, const Input& in, const UiFont& font, const Screen& sc) {
  const float s = sc.s;
  const ChooserLayout at = chooser_layout(sc.w, sc.h, s);
  EditorAction action = editor_action::None{};
  ui_fill({0, 0, sc.w, sc.h}, {0.0f, 0.0f, 0.0f, 0.5f});
  ui_fill(at.box, ED_PANEL_FILL);
  ui_outline(at.box, 2.0f, ED_OUTLINE);
  draw_text(font, tr("ed.open"), at.box.x + 12 * s, at.box.y + 6.4f * s, 2 * s, ED_HEADING);
  UiState& ui = state.ui;
  if (widget_button(ui, font, at.open_file, tr("ed.open_file"), ED_OUTLINE)) {
    state.chooser_open = false;
    action = editor_action::OpenFile{};
  }
  if (widget_button(ui, font, at.open_demo, tr("ed.open_demo"), ED_OUTLINE)) load_built(state, demo_campaign());
  if (widget_button(ui, font, at.coop, tr("net.coop_league"), ED_OUTLINE)) load_built(state, coop_campaign());

  const float bx = at.open_file.x, bw = at.open_file.w;
  draw_text(font, tr("ed.template"), bx, at.templates.y - 22.4f * s, 2 * s, ED_HEADING);
  std::vector<std::string> labels;
  const std::size_t count = builtin_missions().size();
  for (std::size_t i = 0; i < count; ++i) labels.push_back(builtin_mission_label(i));
  const std::string shown = state.template_index < labels.size() ? labels[state.template_index] : std::string{};
  constexpr std::uint64_t TEMPLATE_LIST_ID = 0x7e3a11;
  if (const auto [chosen, index] = widget_dropdown(ui, font, TEMPLATE_LIST_ID, at.templates, shown, labels); chosen)
    state.template_index = index;
  if (widget_button(ui, font, at.template_add, tr("ed.template_add"), ED_OUTLINE)) {
    const std::size_t k = state.doc.missions.size();
    MissionDoc added = builtin_mission_doc(state.template_index, state.doc.missions);
    added.pos = {static_cast<float>((k % 5) * 220 + 40), static_cast<float>((k / 5) * 140 + 40)};
    state.doc.missions.push_back(std::move(added));
    state.chooser_open = false;
    state.page = editor_page::Campaign{};
  }

  draw_text(font, tr("ed.own_campaigns"), bx, at.rows_top - 22.4f * s, 2 * s, ED_HEADING);
  draw_text(font, tr("ed.public_campaigns"), bx + bw + 12 * s, at.rows_top - 22.4f * s, 2 * s, ED_HEADING);
  const float rows_top = at.rows_top;
  const float bottom = at.box.y + at.box.h;
  const auto rows = static_cast<std::size_t>(std::max(std::floor((bottom - 48 * s - rows_top) / (24 * s)), 1.0f));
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
  if (widget_button(ui, font, at.cancel, tr("ed.cancel"), ED_OUTLINE) || key_pressed(in, Key::Escape))
    state.chooser_open = false;
  return action;
}

void draw_status(const std::string& text, const UiFont& font, const Screen& sc) {
  const float s = sc.s;
  const float w = text_w(text, 12 * s) + 24 * s, h = 25.6f * s;
  const float x = std::floor((sc.w - w) / 2 / (12 * s)) * 12 * s, y = sc.h - 56 * s;
  ui_fill({x, y, w, h}, STATUS_FILL);
  ui_outline({x, y, w, h}, 2.0f, ED_GOLD);
  draw_text(font, text, x + 12 * s, y + 4.8f * s, 2 * s, ED_GOLD);
}

void draw_tooltip(const std::string& text, const UiState& ui, const UiFont& font, const Screen& sc) {
  const float s = sc.s;
  const std::vector<std::string> lines = word_wrap(text, 46);
  std::size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, utf8_length(l));
  const float w = static_cast<float>(longest) * 6 * s + 24 * s, h = 16 * s + 8 * s * static_cast<float>(lines.size());
  const float x = std::min(ui.pointer.x + 18 * s, sc.w - w - 2), y = std::min(ui.pointer.y + 24 * s, sc.h - h - 2);
  ui_fill({x, y, w, h}, TOOLTIP_FILL);
  ui_outline({x, y, w, h}, 2.0f, ED_OUTLINE);
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text(font, lines[i], x + 12 * s, y + 8 * s + 8 * s * static_cast<float>(i), s, ED_TEXT);
}

}  // namespace

ChooserLayout chooser_layout(float w, float h, float s) {
  const float box_w = std::min(w - 24 * s, 840 * s), box_h = std::min(h - 32 * s, 544 * s);
  const float x = std::floor((w - box_w) / 2 / (12 * s)) * 12 * s, y = std::floor((h - box_h) / 2 / (16 * s)) * 16 * s;
  const float bx = x + 18 * s, bw = (box_w - 48 * s) / 2;
  ChooserLayout at;
  at.box = {x, y, box_w, box_h};
  at.open_file = {bx, y + 32 * s, bw, 27.2f * s};
  at.open_demo = {bx + bw + 12 * s, y + 32 * s, bw, 27.2f * s};
  at.coop = {bx, y + 67.2f * s, 2 * bw + 12 * s, 27.2f * s};
  at.templates = {bx, y + 131.2f * s, 1.3f * bw, 25.6f * s};
  at.template_add = {bx + 1.3f * bw + 12 * s, y + 131.2f * s, 0.7f * bw - 12 * s, 25.6f * s};
  at.cancel = {x + box_w - 144 * s, y + box_h - 36.8f * s, 126 * s, 27.2f * s};
  at.rows_top = y + 195.2f * s;
  return at;
}

std::string builtin_mission_label(std::uint64_t i) {
  const std::vector<MissionSpec> missions = builtin_missions();
  VT_CHECK(i < missions.size());
  return std::to_string(i + 1) + ". " + tr("camp." + missions[i].id + ".title");
}

Game mission_map_world(const MissionDoc& mission, std::uint64_t index) {
  return start_doc_mission(mission, index, 1, false);
}

void show_map_page(EditorState& state, std::uint64_t mission) { state.page = editor_page::Map{mission}; }

EditorAction editor_ui(EditorState& state, const Input& in, const UiFont& font, RenderCache& cache,
                       const TextureSet& textures, float dt, double now) {
  const Screen sc = screen_now();
  clear({4.0f / 255.0f, 3.0f / 255.0f, 5.0f / 255.0f, 1.0f});
  const UiSize size{static_cast<std::uint32_t>(sc.w), static_cast<std::uint32_t>(sc.h)};
  // The pointer of this frame's input (the touch point in touch mode).
  const float f = ui_pixel_factor();
  const UiPoint pointer = TOUCH_MODE ? TOUCH_POS : UiPoint{in.mouse_x * f, in.mouse_y * f};
  ui_begin_frame(state.ui, in, pointer, size);

  // The chooser over the page takes the click, release and wheel of this frame.
  const bool chooser = state.chooser_open;
  const bool click = state.ui.clicked, release = state.ui.released;
  const float wheel = state.ui.wheel;
  if (chooser) {
    state.ui.clicked = state.ui.released = false;
    state.ui.wheel = 0.0f;
  }

  EditorAction action = editor_action::None{};
  if (std::holds_alternative<editor_page::Campaign>(state.page)) {
    begin_ui_pass();
    action = campaign_page(state, font);
  } else if (const auto* mission = std::get_if<editor_page::Mission>(&state.page)) {
    begin_ui_pass();
    action = mission_page(state, font, mission->mission);
  } else if (const auto* map = std::get_if<editor_page::Map>(&state.page)) {
    if (!state.map) state.page = editor_page::Mission{map->mission};
    else map_page(state, in, font, cache, textures, map->mission, dt, now);
  } else if (const auto* script = std::get_if<editor_page::Script>(&state.page)) {
    begin_ui_pass();
    script_placeholder(state, font, sc, *script);
  }

  if (chooser && state.chooser_open) {
    state.ui.clicked = click;
    state.ui.released = release;
    state.ui.wheel = wheel;
    begin_ui_pass();
    const EditorAction chosen = draw_chooser(state, in, font, sc);
    if (!std::holds_alternative<editor_action::None>(chosen)) action = chosen;
  }
  if (status_shown(state, now)) draw_status(*state.status, font, sc);
  ui_draw_popup(state.ui, font);
  if (state.ui.hint) draw_tooltip(*state.ui.hint, state.ui, font, sc);
  return action;
}

}  // namespace vt
