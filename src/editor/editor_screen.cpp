// The editor screen's common frame: the widgets' frame, the page named by the
// state, the open/template chooser (campaign_chooser.cpp), the status message, the open
// dropdown list and the tooltip; the script page's wiring to the block editor.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/check.h"
#include "base/utf8.h"
#include "campaign/builtin_campaign.h"
#include "campaign/campaign_texts.h"
#include "campaign/doc_mission.h"
#include "editor/blocks_ui.h"
#include "editor/map.h"
#include "editor/map_page.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "platform/draw.h"
#include "render3d/world_3d.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"
#include "ui/ui_pass.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

constexpr Color STATUS_FILL{0.05f, 0.03f, 0.04f, 1.0f};
constexpr Color TOOLTIP_FILL{0.04f, 0.03f, 0.03f, 1.0f};

// The frame's measures: virtual screen and scale.
struct Screen {
  // The measures below are written as multiples of s, so status box and tooltip grow with the UI
  // scale while w and h are already in virtual pixels.
  float w = 0.0f, h = 0.0f, s = 1.0f;
};
Screen screen_now() {
  const UiSize size = virtual_screen_for(ui_window(), ui_pixel_factor());
  return {static_cast<float>(size.w), static_cast<float>(size.h), static_cast<float>(ui_scale())};
}

// Counts UTF-8 characters rather than bytes, so translated text with accents is not measured too
// wide. It suits only a font with a fixed advance: 6 * s at text scale s, 12 * s at 2 * s.
float text_w(std::string_view text, float per_char) { return static_cast<float>(utf8_length(text)) * per_char; }

void draw_status(const std::string& text, const UiFont& font, const Screen& sc) {
  const float s = sc.s;
  const float w = text_w(text, 12 * s) + 24 * s, h = 25.6f * s;
  // The left edge snaps down to a whole 12 * s text cell. With s = 1, a 1280 wide screen and 10
  // characters, w is 144, the centred edge 568, and 568 / 12 floors to 47, giving x = 564.
  const float x = std::floor((sc.w - w) / 2 / (12 * s)) * 12 * s, y = sc.h - 56 * s;
  ui_fill({x, y, w, h}, STATUS_FILL);
  ui_outline({x, y, w, h}, 2.0f, ED_GOLD);
  draw_text(font, text, x + 12 * s, y + 4.8f * s, 2 * s, ED_GOLD);
}

void draw_tooltip(const std::string& text, const UiState& ui, const UiFont& font, const Screen& sc) {
  const float s = sc.s;
  const std::vector<std::string>& lines = kept_wrap(text, 46);
  std::size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, utf8_length(l));
  // The box follows the longest wrapped line, with 12 * s of margin at each side. At s = 1, two
  // lines with a longest of 40 characters give 264 x 32.
  const float w = static_cast<float>(longest) * 6 * s + 24 * s, h = 16 * s + 8 * s * static_cast<float>(lines.size());
  // Near the right or bottom edge the box slides back so that it ends 2 pixels inside the screen
  // instead of running off it.
  const float x = std::min(ui.pointer.x + 18 * s, sc.w - w - 2), y = std::min(ui.pointer.y + 24 * s, sc.h - h - 2);
  ui_fill({x, y, w, h}, TOOLTIP_FILL);
  ui_outline({x, y, w, h}, 2.0f, ED_OUTLINE);
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text(font, lines[i], x + 12 * s, y + 8 * s + 8 * s * static_cast<float>(i), s, ED_TEXT);
}

}  // namespace

std::string builtin_mission_label(std::uint64_t i) {
  const std::vector<MissionSpec> missions = builtin_missions();
  // Positions count from 0 while the label counts from 1, so i = 0 reads "1. ..."; a position past
  // the list fails the check before it is used as an index.
  VT_CHECK(i < missions.size());
  return std::to_string(i + 1) + ". " + tr("camp." + missions[i].id + ".title");
}

Game mission_map_world(const MissionDoc& mission, std::uint64_t index) {
  return start_doc_mission(mission, index, 1, false);
}

void script_page(EditorState& state, const UiFont& font, const editor_page::Script& page, double now) {
  // The page keeps a mission number, not a pointer, so it can outlast its mission; a number past
  // the list falls back to the campaign page before the list is indexed.
  if (page.mission >= state.doc.missions.size()) {
    state.page = editor_page::Campaign{};
    return;
  }
  const bool back =
      block_editor(state.blocks, state.ui, font, state.doc.missions[page.mission], page.slot, page.trigger);
  if (state.blocks.too_deep) set_status_text(state, tr("ed.too_deep"), now);
  if (back) {
    // When editor_ui calls this, `page` refers into state.page itself. The new value is built from
    // page.mission before the assignment replaces the old one; `page` must not be read after this
    // line.
    state.page = editor_page::Mission{page.mission};
    state.mission_tab = 3;
  }
}

void show_map_page(EditorState& state, std::uint64_t mission) { state.page = editor_page::Map{mission}; }

EditorAction editor_ui(EditorState& state, const Input& in, const UiFont& font, RenderCache& cache,
                       const TextureSet& textures, float dt, double now) {
  const Screen sc = screen_now();
  clear({4.0f / 255.0f, 3.0f / 255.0f, 5.0f / 255.0f, 1.0f});
  const UiSize size{static_cast<std::uint32_t>(sc.w), static_cast<std::uint32_t>(sc.h)};
  // The pointer of this frame's input (the touch point in touch mode).
  const float f = ui_pixel_factor();
  // A press is taken where the button went down, which a slow frame may have left.
  const ButtonPress press = press_point(in, MouseButton::Left);
  const UiPoint pointer = TOUCH_MODE ? TOUCH_POS : UiPoint{press.x * f, press.y * f};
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
  // The 2D pages begin their UI pass here; map_page begins its own, because its 3D world has to be
  // drawn first.
  if (std::holds_alternative<editor_page::Campaign>(state.page)) {
    begin_ui_pass();
    action = campaign_page(state, font);
  } else if (const auto* mission = std::get_if<editor_page::Mission>(&state.page)) {
    begin_ui_pass();
    action = mission_page(state, font, mission->mission);
  } else if (const auto* map = std::get_if<editor_page::Map>(&state.page)) {
    // A map page without an opened map switches to its mission's page, which is drawn from the
    // next frame on.
    if (!state.map) state.page = editor_page::Mission{map->mission};
    else map_page(state, in, font, cache, textures, map->mission, dt, now);
  } else if (const auto* script = std::get_if<editor_page::Script>(&state.page)) {
    begin_ui_pass();
    script_page(state, font, *script, now);
  }

  if (chooser && state.chooser_open) {
    state.ui.clicked = click;
    state.ui.released = release;
    state.ui.wheel = wheel;
    begin_ui_pass();
    const EditorAction chosen = campaign_chooser(state, in, font);
    // The chooser's action replaces the page's only when there is one, so an idle chooser does not
    // wipe out what the page returned.
    if (!std::holds_alternative<editor_action::None>(chosen)) action = chosen;
  }
  if (status_shown(state, now)) draw_status(*state.status, font, sc);
  ui_draw_popup(state.ui, font);
  if (state.ui.hint) draw_tooltip(*state.ui.hint, state.ui, font, sc);
  return action;
}

}  // namespace vt
