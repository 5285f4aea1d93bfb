// The campaign page: the document's top bar over a pannable graph of mission cards.
// Between frames the page keeps the drags in `EditorState`, the document's links with
// their targets (editor/campaign_graph.h: checked against the document every frame,
// looked up again only when a key or a link changed) and each card's script problem
// count. The problem count is kept with a copy of the zones and scripts it was counted
// from and counted again when they differ: comparing is cheap, while checking the
// scripts of a large mission takes longer than a frame.
//
// Only the cards and links that reach the screen (or lie under the pointer) are drawn
// and handled, so a document of any length costs what is on screen; what is drawn is
// the same as drawing them all, in the same order.
//
// Graph units: a card's `pos` times k = 1.5s pixels from the origin, which is the pan
// offset plus (12s, 96s), just under the 80s top bar.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/utf8.h"
#include "campaign/campaign_texts.h"
#include "campaign/campaign_validate.h"
#include "editor/campaign_graph.h"
#include "editor/goal_fields.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

constexpr Color CARD_FILL{0.1f, 0.07f, 0.06f, 1.0f};
constexpr std::uint64_t CAMPAIGN_NAME_FIELD = 0x43616d704e616d65ull;
constexpr std::uint64_t CAMPAIGN_AUTHOR_FIELD = 0x43616d7041757468ull;
constexpr std::uint64_t CAMPAIGN_LANGUAGE_LIST = 0x43616d704c616e67ull;

struct Graph {
  float s;
  UiPoint origin;
  float k() const { return 1.5f * s; }
  ScreenRect card(ZonePoint pos) const { return {pos.first * k() + origin.x, pos.second * k() + origin.y, 312 * s, 112 * s}; }
  UiPoint next_dot(ScreenRect c) const { return {c.x + c.w, c.y + 19.2f * s}; }
  UiPoint branch_dot(ScreenRect c, std::size_t j) const {
    return {c.x + c.w, c.y + (1.2f * static_cast<float>(j) + 2.8f) * 16 * s};
  }
  bool hits(UiPoint dot, UiPoint p) const {
    const float dx = p.x - dot.x, dy = p.y - dot.y;
    return dx * dx + dy * dy < 144 * s * s;
  }
  ScreenRect delete_button(ScreenRect c) const { return {c.x + c.w - 21.6f * s, c.y + 3.2f * s, 18 * s, 19.2f * s}; }
};

float chars_w(std::string_view text, float per_char) { return static_cast<float>(utf8_length(text)) * per_char; }

void draw_link(const Graph& g, UiPoint start, ScreenRect source, ScreenRect target, Color colour) {
  const float s = g.s;
  const float mx = (source.x + source.w + target.x) / 2, ty = target.y + target.h / 2;
  const auto segment = [&](float x1, float y1, float x2, float y2) {
    if (x1 != x2 || y1 != y2) ui_line(x1, y1, x2, y2, 3.0f, colour);
  };
  segment(source.x + source.w, start.y, mx, start.y);
  segment(mx, start.y, mx, ty);
  segment(mx, ty, target.x, ty);
  ui_triangle(target.x, ty, target.x - 12 * s, ty - 6.4f * s, target.x - 12 * s, ty + 6.4f * s, colour);
}

// Whether two rectangles share a point (edges included); false for a NaN corner.
bool overlaps(ScreenRect a, ScreenRect b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// What a card draws may reach past its rectangle: the dots and the ring on its right
// edge (down to the ring under its last branch) and texts of a long translation. A
// card whose rectangle, grown by this much, misses the screen draws nothing on it.
ScreenRect card_reach(const Graph& g, ScreenRect c, std::size_t branches) {
  const float margin = c.w;
  const float ring_bottom = g.branch_dot(c, branches).y - c.y + 8 * g.s;
  return {c.x - margin, c.y - margin, c.w + 2 * margin, std::max(c.h, ring_bottom) + 2 * margin};
}

// The rectangle around a link's three lines and its arrow head, with room for the lines'
// thickness.
ScreenRect link_reach(const Graph& g, UiPoint start, ScreenRect source, ScreenRect target) {
  const float ty = target.y + target.h / 2, pad = 4 + 13 * g.s;  // the arrow head reaches 12s left, 6.4s up and down
  const float x0 = std::min(source.x + source.w, target.x), x1 = std::max(source.x + source.w, target.x);
  const float y0 = std::min(start.y, ty), y1 = std::max(start.y, ty);
  return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

// Where each card and link can draw, in graph units, kept while no card moves and no
// link changes: each frame then compares these boxes with the screen and works out the
// pixels only of what passes. A box holds its card's or link's reach at every scale
// (a pixel is at most 1/1.5 graph units), one unit more for rounding.
struct GraphBox {
  float x0, y0, x1, y1;
  bool meets(const GraphBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  bool holds(float x, float y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
};
struct GraphBoxes {
  std::optional<std::uint64_t> version;
  std::vector<GraphBox> cards, links;
};
thread_local GraphBoxes kept_boxes;

constexpr float CARD_W = 312.0f / 1.5f, CARD_H = 112.0f / 1.5f;

const GraphBoxes& graph_boxes(const CampaignGraph& graph) {
  if (kept_boxes.version == graph.layout_version()) return kept_boxes;
  kept_boxes.version = graph.layout_version();
  const std::vector<ZonePoint>& pos = graph.positions();
  kept_boxes.cards.clear();
  for (std::size_t i = 0; i < pos.size(); ++i) {
    const auto [x, y] = pos[i];
    const float ring = ((1.2f * static_cast<float>(graph.branch_count(i)) + 2.8f) * 16 + 8) / 1.5f;
    kept_boxes.cards.push_back({x - CARD_W - 1, y - CARD_W - 1, x + 2 * CARD_W + 1, y + std::max(CARD_H, ring) + CARD_W + 1});
  }
  kept_boxes.links.clear();
  for (const GraphLink& link : graph.links()) {
    const auto [sx, sy] = pos[link.source];
    const auto [tx, ty] = pos[link.target];
    const float start = sy + (link.branch ? (1.2f * static_cast<float>(*link.branch) + 2.8f) * 16 / 1.5f : 12.8f);
    const float mid = ty + CARD_H / 2, pad = 12 + 1;
    kept_boxes.links.push_back({std::min(sx + CARD_W, tx) - pad, std::min(start, mid) - pad, std::max(sx + CARD_W, tx) + pad,
                                std::max(start, mid) + pad});
  }
  return kept_boxes;
}

// The screen in graph units.
GraphBox graph_view(const Graph& g, ScreenRect screen) {
  return {(screen.x - g.origin.x) / g.k(), (screen.y - g.origin.y) / g.k(), (screen.x + screen.w - g.origin.x) / g.k(),
          (screen.y + screen.h - g.origin.y) / g.k()};
}

// The links that reach the screen, in the graph's order.
void draw_links(const Graph& g, const CampaignGraph& graph, const GraphBoxes& boxes, ScreenRect screen) {
  const std::vector<ZonePoint>& pos = graph.positions();
  const GraphBox view = graph_view(g, screen);
  const std::vector<GraphLink>& links = graph.links();
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (!boxes.links[i].meets(view)) continue;
    const GraphLink& link = links[i];
    const ScreenRect source = g.card(pos[link.source]), target = g.card(pos[link.target]);
    const UiPoint start = link.branch ? g.branch_dot(source, *link.branch) : g.next_dot(source);
    if (overlaps(link_reach(g, start, source, target), screen))
      draw_link(g, start, source, target, link.branch ? ED_BLUE : ED_HEADING);
  }
}

// "Loot gold 2000, Defeat all heroes": the number only for the four exact names.
std::string goals_line(const MissionDoc& m) {
  std::string line;
  for (const std::string& text : m.goals) {
    const SplitGoal g = split_goal(text);
    if (!line.empty()) line += ", ";
    line += goal_label(g.name);
    if (goal_name_has_number(g.name)) line += " " + std::to_string(g.number);
  }
  return std::string(utf8_prefix(line, 30));
}

void draw_ring(UiPoint c, float radius, Color colour) {
  constexpr int SEGMENTS = 30;
  const float r = radius + 1.0f;  // the 2-pixel line centred between radius and radius + 2
  for (int i = 0; i < SEGMENTS; ++i) {
    const float a0 = 6.2831855f * static_cast<float>(i) / SEGMENTS, a1 = 6.2831855f * static_cast<float>(i + 1) / SEGMENTS;
    ui_line(c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.x + r * std::cos(a1), c.y + r * std::sin(a1), 2.0f, colour);
  }
}

struct CardProblems {
  std::vector<ZoneDoc> zones;
  MissionScripts scripts;
  std::size_t count = 0;  // empty scripts have none, so a fresh entry is already right
};
// One entry per card, by position; the editor runs on the main thread only.
thread_local std::vector<CardProblems> card_problem_cache;

std::size_t card_problem_count(std::size_t i, const MissionDoc& m) {
  if (card_problem_cache.size() <= i) card_problem_cache.resize(i + 1);
  CardProblems& c = card_problem_cache[i];
  if (c.zones != m.zones || c.scripts != m.scripts) {
    c.zones = m.zones;
    c.scripts = clone_mission_scripts(m.scripts);
    c.count = mission_script_problems(m).size();
  }
  return c.count;
}

void draw_card(const Graph& g, const UiFont& font, const MissionDoc& m, std::size_t problems, ScreenRect c,
               bool hovered, bool armed) {
  const float s = g.s;
  ui_fill(c, CARD_FILL);
  ui_outline(c, 2.0f, hovered ? ED_HEADING : ED_OUTLINE);
  const float tx = std::floor(c.x + 7.2f * s);
  const auto line_y = [&](float dy) { return std::floor(c.y + dy * s); };
  draw_text(font, utf8_prefix(m.title, 22), tx, line_y(6.4f), 2 * s, ED_HEADING);
  const std::string map = tr(m.map.kind == MapDoc::Kind::Random ? "ed.map_random" : "ed.map_fixed") + " " +
                          std::to_string(m.size.first) + "x" + std::to_string(m.size.second);
  draw_text(font, map, tx, line_y(28.8f), s, ED_GREY);
  draw_text(font, goals_line(m), tx, line_y(48), s, ED_TEXT);
  draw_text(font, tr_args("ed.card_scripts", {std::to_string(m.scripts.triggers.size())}), tx, line_y(67.2f), s, ED_GREY);
  if (problems != 0)
    draw_text(font, tr_args("ed.card_problems", {std::to_string(problems)}), tx, line_y(86.4f), s, ED_RED);
  const UiPoint next = g.next_dot(c);
  ui_disc(next.x, next.y, 6 * s, ED_HEADING);
  for (std::size_t j = 0; j < m.branches.size(); ++j) {
    const UiPoint dot = g.branch_dot(c, j);
    ui_disc(dot.x, dot.y, 5.4f * s, ED_BLUE);
  }
  draw_ring(g.branch_dot(c, m.branches.size()), 5.4f * s, ED_BLUE);
  if (hovered)
    draw_text(font, armed ? "?" : "x", std::floor(c.x + c.w - 16.8f * s), line_y(3.2f), 2 * s, armed ? ED_RED : ED_GREY);
}

// A fresh document with one mission, named in the current language.
void new_campaign(EditorState& state) {
  CampaignDoc doc;
  doc.format = "vellorinthas.campaign";
  doc.version = 2;
  doc.name = tr("ed.new_campaign");
  doc.language = current_language();
  add_mission(doc);
  state.doc = std::move(doc);
  state.online_id.reset();
}

// The buttons right to left from the bar's right end; the action of the clicked one.
// The buttons along the top right, right to left; `left` gets where the row begins.
EditorAction top_buttons(EditorState& state, const UiFont& font, float s, float& left) {
  constexpr std::array<std::string_view, 6> KEYS = {"ed.close", "ed.save_server", "ed.save_file",
                                                    "ed.open",  "ed.new",         "ed.play"};
  EditorAction action = editor_action::None{};
  float x = static_cast<float>(state.ui.screen.w) - 12 * s;
  for (const std::string_view key : KEYS) {
    const std::string label = tr(key);
    const float w = 24 * s + chars_w(label, 12 * s);
    x -= w;
    const bool play = key == "ed.play";
    if (widget_button(state.ui, font, {x, 8 * s, w, 27.2f * s}, label, play ? ED_GREEN : ED_OUTLINE)) {
      if (key == "ed.close") action = editor_action::Close{};
      else if (key == "ed.save_server") action = editor_action::SaveOnline{};
      else if (key == "ed.save_file") action = editor_action::SaveFile{};
      else if (key == "ed.open") {
        state.chooser_open = true;
        action = editor_action::ListOwn{};
      } else if (key == "ed.new") new_campaign(state);
      else action = editor_action::PlayCampaign{};
    }
    left = x;
    x -= 6 * s;
  }
  return action;
}

// Name, author, language and, for a campaign stored online, Published.
EditorAction fields_row(EditorState& state, const UiFont& font, float s) {
  UiState& ui = state.ui;
  CampaignDoc& doc = state.doc;
  const float y0 = 46.4f * s, w = std::min(264 * s, 0.2f * static_cast<float>(ui.screen.w));
  float x = 12 * s;
  const auto label = [&](std::string_view key) {
    const std::string text = tr(key);
    draw_text(font, text, x, y0 + 4 * s, 2 * s, ED_GREY);
    x += chars_w(text, 12 * s) + 12 * s;
  };
  label("ed.name");
  widget_text_field(ui, font, CAMPAIGN_NAME_FIELD, {x, y0, w, 24 * s}, doc.name, CAMPAIGN_NAME_CHARS_MAX);
  x += w + 18 * s;
  label("ed.author");
  widget_text_field(ui, font, CAMPAIGN_AUTHOR_FIELD, {x, y0, 0.8f * w, 24 * s}, doc.author, CAMPAIGN_AUTHOR_CHARS_MAX);
  x += 0.8f * w + 18 * s;
  label("ed.language");
  const std::vector<LanguageEntry> languages = language_list();
  std::vector<std::string> names;
  std::string shown = doc.language;
  for (const LanguageEntry& l : languages) {
    names.push_back(l.name);
    if (l.code == doc.language) shown = l.name;
  }
  if (const auto [chosen, i] = widget_dropdown(ui, font, CAMPAIGN_LANGUAGE_LIST, {x, y0, 168 * s, 24 * s}, shown, names);
      chosen && i < languages.size())
    doc.language = languages[i].code;
  if (state.online_id && widget_checkbox(ui, font, x + 186 * s, y0, tr("ed.published"), state.published))
    return editor_action::SetPublished{state.published};
  return editor_action::None{};
}

// Where a dragged link ends: on another card it points there, anywhere else it goes
// (the ring, which has no link yet, then does nothing).
void drop_link(std::vector<MissionDoc>& missions, const LinkDrag& drag, std::optional<std::size_t> onto) {
  if (drag.mission >= missions.size()) return;
  MissionDoc& source = missions[drag.mission];
  const std::size_t branches = source.branches.size();
  if (onto && *onto != drag.mission) {
    const std::string& key = missions[*onto].key;
    if (!drag.branch) source.next = key;
    else if (*drag.branch < branches) source.branches[*drag.branch].next = key;
    else if (*drag.branch == branches && branches < MISSION_BRANCHES_MAX)
      source.branches.push_back(BranchDoc{"b" + std::to_string(branches + 1), "KillAll", "", key, std::nullopt});
  } else if (!drag.branch) {
    source.next.reset();
  } else if (*drag.branch < branches) {
    source.branches.erase(source.branches.begin() + static_cast<std::ptrdiff_t>(*drag.branch));
  }
}

// Removes mission i and every link to its key.
void delete_mission(std::vector<MissionDoc>& missions, std::size_t i) {
  const std::string key = missions[i].key;
  missions.erase(missions.begin() + static_cast<std::ptrdiff_t>(i));
  for (MissionDoc& m : missions) {
    if (m.next == key) m.next.reset();
    std::erase_if(m.branches, [&](const BranchDoc& b) { return b.next == key; });
  }
}

void open_mission(EditorState& state, std::size_t i) {
  state.page = editor_page::Mission{i};
  state.mission_tab = 0;
  state.delete_armed = false;
}

}  // namespace

EditorAction campaign_page(EditorState& state, const UiFont& font) {
  UiState& ui = state.ui;
  const float s = static_cast<float>(ui_scale());
  const auto w = static_cast<float>(ui.screen.w), h = static_cast<float>(ui.screen.h);

  ui_fill({0, 0, w, 80 * s}, ED_PANEL_FILL);
  ui_outline({0, 0, w, 80 * s}, 2.0f, ED_OUTLINE);
  float buttons_left = w;
  EditorAction action = top_buttons(state, font, s, buttons_left);
  // A long title in a narrow window drops to the small size rather than run under the
  // buttons (whole sizes only: the font's cells are drawn pixel for pixel).
  std::string title = tr("ed.campaign");
  const float title_room = buttons_left - 20 * s;
  const float title_scale = text_width(title, 2 * s) > title_room ? s : 2 * s;
  if (const float full = text_width(title, title_scale); full > title_room) {
    // Still too long: cut it where the buttons begin, marked by a full stop.
    const std::size_t n = utf8_length(title);
    const auto keep = static_cast<std::size_t>(std::max(0.0f, title_room / (full / static_cast<float>(n)))) ;
    title = std::string(utf8_prefix(title, keep > 1 ? keep - 1 : 0)) + ".";
  }
  draw_text(font, title, 12 * s, 12.8f * s, title_scale, ED_HEADING);
  if (const EditorAction published = fields_row(state, font, s);
      !std::holds_alternative<editor_action::None>(published))
    action = published;
  const std::string add = tr("ed.add_mission");
  const float add_w = 24 * s + chars_w(add, 12 * s);
  if (widget_button(ui, font, {w - 12 * s - add_w, 44.8f * s, add_w, 27.2f * s}, add, ED_OUTLINE)) add_mission(state.doc);

  std::vector<MissionDoc>& missions = state.doc.missions;
  const Graph g{s, {state.graph_pan.first + 12 * s, state.graph_pan.second + 96 * s}};
  const CampaignGraph& graph = kept_campaign_graph(missions);
  const GraphBoxes& boxes = graph_boxes(graph);
  const ScreenRect screen{0, 0, w, h};
  draw_links(g, graph, boxes, screen);
  if (state.link_drag && state.link_drag->mission < missions.size()) {
    const ScreenRect c = g.card(missions[state.link_drag->mission].pos);
    const UiPoint from = state.link_drag->branch ? g.branch_dot(c, *state.link_drag->branch) : g.next_dot(c);
    ui_line(from.x, from.y, ui.pointer.x, ui.pointer.y, 3.0f, ED_GOLD);
  }

  // The cards that reach the screen or lie under the pointer (which takes a click or a
  // dropped link), in document order: the others draw nothing and take nothing.
  std::vector<std::size_t> shown;
  const std::vector<ZonePoint>& places = graph.positions();
  const GraphBox view = graph_view(g, screen);
  const float pointer_x = (ui.pointer.x - g.origin.x) / g.k(), pointer_y = (ui.pointer.y - g.origin.y) / g.k();
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!boxes.cards[i].meets(view) && !boxes.cards[i].holds(pointer_x, pointer_y)) continue;
    const ScreenRect reach = card_reach(g, g.card(places[i]), graph.branch_count(i));
    if (overlaps(reach, screen) || in_rect(reach, ui.pointer)) shown.push_back(i);
  }

  std::optional<std::size_t> deleted;
  if (card_problem_cache.size() > missions.size()) card_problem_cache.resize(missions.size());
  for (const std::size_t i : shown) {
    const ScreenRect c = g.card(places[i]);
    const bool inside = in_rect(c, ui.pointer), hovered = inside && !state.card_drag;
    const bool armed = state.delete_armed && state.delete_tag == i;
    draw_card(g, font, missions[i], card_problem_count(i, missions[i]), c, hovered, armed);
    if (!ui.clicked) continue;
    if (hovered && missions.size() > 1 && in_rect(g.delete_button(c), ui.pointer)) {
      ui.clicked = false;
      if (armed) deleted = i;
      state.delete_armed = true;
      state.delete_tag = i;
    } else if (!state.link_drag) {
      std::optional<LinkDrag> link;
      if (g.hits(g.next_dot(c), ui.pointer)) link = LinkDrag{i, std::nullopt};
      for (std::size_t j = 0; !link && j <= missions[i].branches.size(); ++j)
        if (g.hits(g.branch_dot(c, j), ui.pointer)) link = LinkDrag{i, j};
      if (link) {
        state.link_drag = link;
        ui.clicked = false;
      } else if (inside) {
        state.card_drag = CardDrag{i, {ui.pointer.x - c.x, ui.pointer.y - c.y}, false};
        ui.clicked = false;
      }
    }
  }

  if (state.card_drag) {
    CardDrag& drag = *state.card_drag;
    if (drag.mission >= missions.size()) {
      state.card_drag.reset();
    } else if (ui.held) {
      ZonePoint& pos = missions[drag.mission].pos;
      const float px = std::round((ui.pointer.x - drag.grab.x - g.origin.x) / g.k());
      const float py = std::round((ui.pointer.y - drag.grab.y - g.origin.y) / g.k());
      if (drag.moving || std::abs(px - pos.first) + std::abs(py - pos.second) > 2.0f) {
        pos = {px, py};
        drag.moving = true;
      }
    } else {
      if (!drag.moving) open_mission(state, drag.mission);
      state.card_drag.reset();
    }
  }
  if (state.link_drag && !ui.held) {
    std::optional<std::size_t> onto;
    for (std::size_t k = 0; k < shown.size() && !onto; ++k)
      if (in_rect(g.card(places[shown[k]]), ui.pointer)) onto = shown[k];
    drop_link(missions, *state.link_drag, onto);
    state.link_drag.reset();
  }
  if (ui.pan_held) {
    if (state.pan_drag) {
      state.graph_pan.first += ui.pointer.x - state.pan_drag->x;
      state.graph_pan.second += ui.pointer.y - state.pan_drag->y;
    }
    state.pan_drag = ui.pointer;
  } else {
    state.pan_drag.reset();
  }
  if (deleted) {
    delete_mission(missions, *deleted);
    state.delete_armed = false;
  }
  // The hint is one line where it fits; a longer translation wraps upwards rather than
  // running off the screen.
  const auto cols = static_cast<std::size_t>(std::max(std::floor((w - 24 * s) / (6 * s)), 1.0f));
  const std::vector<std::string> hint = kept_wrap(tr("ed.graph_hint"), cols);
  for (std::size_t i = 0; i < hint.size(); ++i)
    draw_text(font, hint[i], 12 * s, h - 24 * s - static_cast<float>(hint.size() - 1 - i) * 10 * s, s, ED_GREY);
  return action;
}

}  // namespace vt
