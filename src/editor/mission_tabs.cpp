// The General and Goals tabs of the mission page. Every edit goes into the document at
// once. Steppers apply the whole step (ten times with Shift) within each field's
// bounds; goal texts are edited through their name and number (editor/goal_fields.h),
// so a text no goal kind names still shows and is replaced by the first choice.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/num.h"
#include "base/utf8.h"
#include "editor/campaign_graph.h"
#include "editor/goal_fields.h"
#include "editor/pages.h"
#include "editor/palette.h"
#include "i18n/i18n.h"
#include "savegame/enums_json.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

// Per-widget constants of the identities; rows mix in mission x 100 + row.
constexpr std::uint64_t TITLE_FIELD = 0x4d5469746c654669ull;
constexpr std::uint64_t BRIEFING_BOX = 0x4d42726965664278ull;
constexpr std::uint64_t GOAL_KIND_LIST = 0x4d476f616c4b6e64ull;
constexpr std::uint64_t NEXT_MISSION_LIST = 0x4d4e6578744d736eull;
// Goal rows and branch rows mix in the same seeds, so this constant is what keeps branch row 2
// from sharing an identity with goal row 2. A new kind of row widget needs its own constant too.
constexpr std::uint64_t BRANCH_KIND_LIST = 0x4d4272616e4b6e64ull;
constexpr std::uint64_t BRANCH_NEXT_LIST = 0x4d4272616e4e7874ull;

std::string whole(float v) { return std::to_string(sat_cast<std::int32_t>(v)); }

// The upper bound is applied last. A value already outside the bounds is left alone until its
// first step, which brings it in: gold 99900 plus 250 gives 100150, cut to 100000.
float clamp_step(float value, float step, float lo, float hi) { return std::min(hi, std::max(lo, value + step)); }

// Takes the click first, then the typing, and wraps the story after both, so a typed character
// shows in the same frame. The click is consumed so that no widget drawn later acts on it as well.
void briefing_box(UiState& ui, const UiFont& font, float s, ScreenRect box, std::uint64_t id, std::string& story) {
  ui_fill(box, ED_FIELD_FILL);
  ui_outline(box, 2.0f, ui.focus == id ? ED_HEADING : ED_IDLE_OUTLINE);
  if (ui.clicked && in_rect(box, ui.pointer)) {
    ui.clicked = false;
    ui.focus = id;
    // Counted in characters, not bytes; a click anywhere in the box puts the caret at the end of
    // the story.
    ui.caret = utf8_length(story);
  }
  const bool focused = ui.focus == id;
  if (focused) widget_edit_text(ui, story, 1500, true);

  // A character cell is 12s wide, with 6s of padding on each side: a box of 720s holds 708 / 12 =
  // 59 columns. The floor of 4 also keeps the cast away from a negative number, as the box width
  // goes below zero on a screen narrower than 312s.
  const auto cols = static_cast<std::size_t>(std::max(std::floor((box.w - 12 * s) / (12 * s)), 4.0f));
  // A loaded document's story may be megabytes: wrapped once while it and the box stay.
  thread_local KeptLines kept;
  const std::vector<std::string>& lines = kept.get({story}, cols, [&] { return wrap_pieces(story, cols); });
  const auto rows = static_cast<std::size_t>(std::max(std::floor((box.h - 8 * s) / (16 * s)), 1.0f));
  // Only the end of a long story shows, which is where a click puts the caret: a box 144s high has
  // 8 rows, so of 20 lines those from index 12 on are drawn.
  const std::size_t first = lines.size() > rows ? lines.size() - rows : 0;
  for (std::size_t i = first; i < lines.size(); ++i)
    draw_text(font, lines[i], box.x + 6 * s, box.y + 4 * s + static_cast<float>(i - first) * 16 * s, 2 * s, ED_TEXT);
  // The caret blinks, half a second on and half a second off. It is drawn after the last line, so
  // the wrapping must give at least one line even for an empty story.
  if (focused && static_cast<std::int64_t>(std::floor(ui.time * 2.0)) % 2 == 0)
    ui_fill({box.x + 6 * s + 12 * s * static_cast<float>(utf8_length(lines.back())),
             box.y + 4 * s + 16 * s * static_cast<float>(lines.size() - 1 - first), std::max(2 * s, 2.0f), 16 * s},
            ED_HEADING);
}

// Kept in the order of GOAL_KIND_NAMES, because the callers use the index picked from this list to
// look up the kind's name there.
std::vector<std::string> goal_kind_labels() {
  std::vector<std::string> labels;
  for (const std::string_view name : GOAL_KIND_NAMES) labels.push_back(goal_label(name));
  return labels;
}

// The number a step r gives: at least 1, at most what a goal text holds.
std::uint32_t stepped_goal_number(std::string_view name, std::uint32_t number, std::int32_t r) {
  // Worked out in 64 bits, so a step down cannot wrap around: with a rule step of 500, number 3000
  // and r = -10 give -2000, which becomes 1.
  const std::int64_t n = std::int64_t{number} + std::int64_t{r} * goal_number_rule(name).step;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(n, 1, std::numeric_limits<std::uint32_t>::max()));
}

std::string number_label(std::uint32_t n) { return n == 0 ? std::string() : std::to_string(n); }

// The title of the first mission with this key, or "none".
std::string mission_title_of(const std::vector<MissionDoc>& missions, const CampaignGraph& graph, std::string_view key) {
  // The graph must have been made from this same list, since the index it returns is used on
  // `missions` directly. A key that no mission has reads as "none".
  const std::optional<std::size_t> i = graph.mission_by_key(key);
  return i ? missions[*i].title : tr("ed.none");
}

// Every mission's title, made only when a list of them opens: a document may hold many.
std::vector<std::string> mission_titles(const std::vector<MissionDoc>& missions, bool none_first) {
  std::vector<std::string> titles;
  titles.reserve(missions.size() + 1);
  // This entry moves every title up by one, so a caller passing true must take one off the picked
  // index.
  if (none_first) titles.push_back(tr("ed.none"));
  for (const MissionDoc& m : missions) titles.push_back(m.title);
  return titles;
}

}  // namespace

void mission_general_tab(EditorState& state, const UiFont& font, std::uint64_t n) {
  UiState& ui = state.ui;
  const float s = static_cast<float>(ui_scale());
  // The fields start at 276s, so taking 312s off the screen width leaves a margin of 36s on the
  // right.
  const float fw = std::min(720 * s, static_cast<float>(ui.screen.w) - 312 * s);
  MissionDoc& m = state.doc.missions[n];
  const auto label = [&](std::string_view key, float y) { draw_text(font, tr(key), 24 * s, y + 4 * s, 2 * s, ED_TEXT); };

  label("ed.title", 96 * s);
  widget_text_field(ui, font, row_widget_id(n, TITLE_FIELD), {276 * s, 96 * s, fw, 25.6f * s}, m.title, 48);
  label("ed.briefing", 131.2f * s);
  briefing_box(ui, font, s, {276 * s, 131.2f * s, fw, 144 * s}, row_widget_id(n, BRIEFING_BOX), m.story);

  label("ed.gold", 286.4f * s);
  if (const std::int32_t d = widget_stepper(ui, font, {276 * s, 286.4f * s, 216 * s, 25.6f * s}, whole(m.gold)))
    m.gold = clamp_step(m.gold, static_cast<float>(d) * 250.0f, 0.0f, 100000.0f);
  label("ed.time_limit", 320 * s);
  // Stored in seconds but shown in whole minutes: 90 seconds reads "2 min". Zero means no limit,
  // and a step down from one minute gets there.
  const std::string limit = m.time_limit <= 0.0f ? tr("ed.none") : whole(std::round(m.time_limit / 60.0f)) + " min";
  if (const std::int32_t d = widget_stepper(ui, font, {276 * s, 320 * s, 216 * s, 25.6f * s}, limit))
    m.time_limit = clamp_step(m.time_limit, static_cast<float>(d) * 60.0f, 0.0f, 36000.0f);

  widget_checkbox(ui, font, 24 * s, 353.6f * s, tr("ed.waves"), m.waves);
  // With waves off the rows below are neither drawn nor editable, but their values stay in the
  // document and show again when waves are turned back on.
  if (!m.waves) return;
  draw_text(font, tr("ed.wave_limit"), 276 * s, 357.6f * s, 2 * s, ED_GREY);
  const std::string waves = m.wave_limit == 0 ? tr("ed.endless") : std::to_string(m.wave_limit);
  if (const std::int32_t d = widget_stepper(ui, font, {468 * s, 353.6f * s, 216 * s, 25.6f * s}, waves))
    m.wave_limit = static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::int64_t{m.wave_limit} + d, 0, 99));
  draw_text(font, tr("ed.first_wave"), 276 * s, 391.2f * s, 2 * s, ED_GREY);
  // The lower bound is not a multiple of the step: from 30 a step down gives 10, and the next step
  // up gives 40.
  if (const std::int32_t d =
          widget_stepper(ui, font, {468 * s, 387.2f * s, 216 * s, 25.6f * s}, whole(m.first_wave) + " s"))
    m.first_wave = clamp_step(m.first_wave, static_cast<float>(d) * 30.0f, 10.0f, 3600.0f);
}

void mission_goals_tab(EditorState& state, const UiFont& font, std::uint64_t n) {
  UiState& ui = state.ui;
  const float s = static_cast<float>(ui_scale());
  const float row_h = 25.6f * s;
  const std::vector<MissionDoc>& missions = state.doc.missions;
  // This tab changes goals, links and branches but no mission's key, so lookups by key hold for
  // the whole frame.
  const CampaignGraph& graph = kept_campaign_graph(missions);
  MissionDoc& m = state.doc.missions[n];
  const std::vector<std::string> kinds = goal_kind_labels();

  draw_text(font, tr("ed.goals"), 24 * s, 96 * s, 2 * s, ED_HEADING);
  draw_text(font, tr("ed.goals_hint"), 24 * s, 121.6f * s, s, ED_GREY);
  float y = 144 * s;
  std::optional<std::size_t> removed;
  for (std::size_t i = 0; i < m.goals.size(); ++i, y += 32 * s) {
    const SplitGoal g = split_goal(m.goals[i]);
    const std::uint64_t seed = n * 100 + i;
    if (const auto [chosen, k] =
            widget_dropdown(ui, font, row_widget_id(seed, GOAL_KIND_LIST), {24 * s, y, 312 * s, row_h}, goal_label(g.name), kinds);
        chosen && k < GOAL_KIND_NAMES.size()) {
      const std::string_view kind = GOAL_KIND_NAMES[k];
      // A number already set carries over to the new kind; only a goal without one takes the
      // kind's first number.
      m.goals[i] = goal_text(kind, g.number > 0 ? g.number : goal_number_rule(kind).first);
    }
    if (goal_name_has_number(g.name))
      if (const std::int32_t r = widget_stepper(ui, font, {348 * s, y, 168 * s, row_h}, number_label(g.number)))
        m.goals[i] = goal_text(g.name, stepped_goal_number(g.name, g.number, r));
    if (widget_button(ui, font, {528 * s, y, 36 * s, row_h}, "x", ED_OUTLINE)) removed = i;
  }
  // Erased after the loop, so no row shifts while the rows are being drawn. `y` still counts the
  // removed row, so the widgets below move up only in the next frame.
  if (removed) m.goals.erase(m.goals.begin() + static_cast<std::ptrdiff_t>(*removed));
  // The document holds no more goals than validation takes: the button goes at the bound.
  if (m.goals.size() < MISSION_GOALS_MAX &&
      widget_button(ui, font, {24 * s, y, 216 * s, row_h}, tr("ed.add_goal"), ED_OUTLINE))
    m.goals.emplace_back("KillAll");

  const float yn = y + 48 * s;
  draw_text(font, tr("ed.next_mission"), 24 * s, yn + 4 * s, 2 * s, ED_HEADING);
  if (const auto [chosen, k] = widget_dropdown(ui, font, row_widget_id(n, NEXT_MISSION_LIST), {288 * s, yn, 360 * s, row_h},
                                               m.next ? mission_title_of(missions, graph, *m.next) : tr("ed.none"),
                                               [&] { return mission_titles(missions, true); });
      chosen && k <= missions.size()) {
    // Entry 0 is "none", so entry 3 is missions[2]. The link stores the mission's key, not its
    // index.
    if (k == 0) m.next.reset();
    else m.next = missions[k - 1].key;
  }

  draw_text(font, tr("ed.branches"), 24 * s, yn + 48 * s, 2 * s, ED_HEADING);
  draw_text(font, tr("ed.branches_hint"), 24 * s, yn + 73.6f * s, s, ED_GREY);
  y = yn + 96 * s;
  // The variable served the goals above; without the reset, deleting a goal would also erase a
  // branch at the same index.
  removed.reset();
  for (std::size_t i = 0; i < m.branches.size(); ++i, y += 32 * s) {
    BranchDoc& b = m.branches[i];
    const SplitGoal g = split_goal(b.goal);
    const std::uint64_t seed = n * 100 + i;
    // Unlike a goal, a branch given a new kind starts from that kind's first number, even if it
    // had one.
    if (const auto [chosen, k] = widget_dropdown(ui, font, row_widget_id(seed, BRANCH_KIND_LIST), {24 * s, y, 264 * s, row_h},
                                                 goal_label(g.name), kinds);
        chosen && k < GOAL_KIND_NAMES.size())
      b.goal = goal_text(GOAL_KIND_NAMES[k], goal_number_rule(GOAL_KIND_NAMES[k]).first);
    const bool numbered = goal_name_has_number(g.name);
    if (numbered)
      if (const std::int32_t r = widget_stepper(ui, font, {300 * s, y, 144 * s, row_h}, number_label(g.number)))
        b.goal = goal_text(g.name, stepped_goal_number(g.name, g.number, r));
    // Without a stepper the arrow and what follows move left into its place: 300s plus its width
    // of 144s and a gap of 12s makes 456s.
    const float xa = numbered ? 456 * s : 300 * s;
    draw_text(font, "\u2192", xa, y + 4.8f * s, 2 * s, ED_HEADING);
    // A branch has no "none" entry, so the picked index is the mission's own index.
    if (const auto [chosen, k] = widget_dropdown(ui, font, row_widget_id(seed, BRANCH_NEXT_LIST), {xa + 24 * s, y, 288 * s, row_h},
                                                 mission_title_of(missions, graph, b.next),
                                                 [&] { return mission_titles(missions, false); });
        chosen && k < missions.size())
      b.next = missions[k].key;
    if (widget_button(ui, font, {xa + 324 * s, y, 36 * s, row_h}, "x", ED_OUTLINE)) removed = i;
  }
  if (removed) m.branches.erase(m.branches.begin() + static_cast<std::ptrdiff_t>(*removed));
  if (m.branches.size() < MISSION_BRANCHES_MAX &&
      widget_button(ui, font, {24 * s, y, 216 * s, row_h}, tr("ed.add_branch"), ED_OUTLINE)) {
    const std::uint32_t number = static_cast<std::uint32_t>(m.branches.size() + 1);
    std::string next = m.key;
    // A new branch leads to the first mission with another key, and back to this mission when
    // there is no other.
    for (const MissionDoc& other : missions)
      if (other.key != m.key) {
        next = other.key;
        break;
      }
    m.branches.push_back(BranchDoc{"b" + std::to_string(number), "Loot(3000)", "", next, number});
  }
}

}  // namespace vt
