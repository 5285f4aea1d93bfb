/*
 * Draws the page laid over a finished game: outcome, story text, statistics, an optional graph and
 * a row of buttons. end_texts and end_button_row choose translation keys and actions from the
 * outcome, the mission and the co-op state without drawing anything. draw_end_screen_on turns
 * those choices into a centred frame on a grid of text cells, working from top to bottom. It also
 * leaves the buttons' rectangles and kinds in the HudLayout, so what was drawn and what can be hit
 * come from the same pass.
 */
#include "ui/end_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/num.h"
#include "base/utf8.h"
#include "game/rules.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/hud_button.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

constexpr Color WON_COLOUR{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color LOST_COLOUR{0.95f, 0.3f, 0.3f, 1.0f};
// A fill over the whole screen counts as a veil in check_logged_text, so text dimmed by it is not
// reported as showing through a box.
constexpr Color DIMMING{0.0f, 0.0f, 0.0f, 0.5f};
// Must stay opaque, or the interface under the frame would mix with the story text.
constexpr Color FRAME_FILL{0.05f, 0.03f, 0.04f, 1.0f};
constexpr Color BODY{0.9f, 0.86f, 0.78f, 1.0f};
constexpr Color STATS{0.6f, 0.56f, 0.5f, 1.0f};
constexpr Color GRAPH_FILL{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color GRAPH_BORDER{0.4f, 0.3f, 0.2f, 1.0f};
constexpr Color CREATURES_COLOUR{0.45f, 0.9f, 0.45f, 1.0f};
constexpr Color BUTTON{0.15f, 0.10f, 0.08f, 1.0f};
constexpr Color BUTTON_HOVERED{0.35f, 0.22f, 0.10f, 1.0f};

constexpr std::size_t MIN_GRAPH_SAMPLES = 3;
constexpr std::int32_t MAX_COLS = 50;
constexpr std::string_view STORY_BREAK = " | ";

// Statistics counters of the second line: heroes slain, creatures lost, tiles dug, gold, wood.
constexpr std::size_t STAT_HEROES = 0, STAT_LOST = 2, STAT_DUG = 3, STAT_WOOD = 4, STAT_GOLD = 15;

bool mission_played(const Game& game) { return game.mission.has_value(); }

bool last_builtin_mission(const HudLayout& layout, const Game& game) {
  return layout.builtin_campaign && game.mission && is_last_mission(game.mission->index);
}

// An index past the end of the counters reads as 0; fractions are cut off, not rounded.
std::string counter_text(const GameStats& stats, std::size_t i) {
  return std::to_string(i < stats.c.size() ? sat_cast<std::int32_t>(std::trunc(stats.c[i])) : 0);
}

// Wraps each part of the text on its own and puts one empty line between parts: "A | B" gives "A",
// "", "B". The six columns taken off are the three-cell margins left and right. Below six columns
// the subtraction would go negative and turn into a huge unsigned width, so that case asks for no
// limit outright.
std::vector<std::string> story_lines(std::string_view text, std::int32_t cols) {
  const std::size_t width = cols >= 6 ? static_cast<std::size_t>(cols - 6) : std::numeric_limits<std::size_t>::max();
  std::vector<std::string> lines;
  bool first = true;
  while (true) {
    const std::size_t cut = text.find(STORY_BREAK);
    if (!first) lines.emplace_back();
    first = false;
    for (const std::string& line : kept_wrap(text.substr(0, cut), width)) lines.push_back(line);
    // Must come before the prefix is removed: npos plus the separator's length would wrap around.
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + STORY_BREAK.size());
  }
  return lines;
}

struct Series {
  float (*value)(const StatSample&);
  Color colour;
};
// One table for all curves, so a further series needs only a row here; the legend in
// draw_end_screen_on names them separately and must match these colours.
constexpr Series SERIES[] = {
    {[](const StatSample& p) { return p.gold; }, WON_COLOUR},
    {[](const StatSample& p) { return static_cast<float>(p.creatures); }, CREATURES_COLOUR},
    {[](const StatSample& p) { return p.strength; }, LOST_COLOUR},
};

// Needs at least one sample, since it reads the last one's time as the right-hand edge; the
// caller's MIN_GRAPH_SAMPLES check sees to that.
void draw_graph(const std::vector<StatSample>& samples, float gx, float gy, float gw, float gh, float s) {
  ui_fill({gx, gy, gw, gh}, GRAPH_FILL);
  ui_outline({gx, gy, gw, gh}, 1.0f, GRAPH_BORDER);
  // The floor of 1 avoids dividing by zero when the last sample has time 0.
  const float tmax = std::max(samples.back().time, 1.0f);
  for (const Series& series : SERIES) {
    // Each series is scaled to its own peak, so heights of different colours cannot be compared.
    // Starting at 1 keeps a series of zeros on the base line instead of dividing by zero.
    float top = 1.0f;
    for (const StatSample& p : samples)
      if (series.value(p) > top) top = series.value(p);  // a NaN sample never raises it
    const auto at = [&](const StatSample& p) {
      // The factor 0.92 leaves headroom above the peak: with a top of 200 and a height of 96, a
      // value of 100 is drawn about 44 above the base line.
      return std::pair{gx + p.time / tmax * gw, gy + gh - series.value(p) / top * gh * 0.92f};
    };
    for (std::size_t i = 1; i < samples.size(); ++i) {
      const auto [x1, y1] = at(samples[i - 1]);
      const auto [x2, y2] = at(samples[i]);
      ui_line(x1, y1, x2, y2, 2.0f * s, series.colour);
    }
  }
}

}  // namespace

// The order of the tests decides: league play first, then a game without a mission, then a loss,
// then the tutorial. Any state other than STATE_WON counts as lost.
EndTexts end_texts(const HudLayout& layout, const Game& game) {
  const bool won = game.state == STATE_WON;
  // A league match is played beside a partner: its words are the league's, whether
  // it leads on or not.
  if (layout.end_mode != END_SOLO) {
    if (!won) return {"end.mission_lost", "end.league_lost_sub"};
    return {"end.mission_won", layout.coop_next ? "end.league_won_sub" : "end.league_done_sub"};
  }
  if (!mission_played(game)) return won ? EndTexts{"end.victory", "end.victory_sub"} : EndTexts{"end.defeat", "end.defeat_sub"};
  if (!won) return {"end.mission_lost", "end.mission_lost_sub"};
  if (layout.tutorial) return {"end.mission_won", "end.tutorial_won_sub"};
  return {"end.mission_won", last_builtin_mission(layout, game) ? "camp.epilogue" : "end.mission_won_sub"};
}

// The kind tells the action and the key only the wording: Retry stands behind "again", "next" and
// "to the campaign" alike, so code acting on it must look at the outcome itself.
EndButtonRow end_button_row(const HudLayout& layout, const Game& game) {
  using enum EndButtonKind;
  const bool won = game.state == STATE_WON;
  if (layout.end_mode == END_SOLO) {
    if (!mission_played(game)) return {{{"end.new", NewGame}}};
    // The tutorial is no mission of a campaign: it leads on to the story campaign,
    // and leaving it goes to the title menu.
    if (layout.tutorial) return {{{won ? "end.to_campaign" : "end.again", Retry}, {"menu.main", Leave}}};
    if (!won) return {{{"end.again", Retry}, {"end.campaign", Leave}}};
    return {{{last_builtin_mission(layout, game) ? "end.to_campaign" : "end.next", Retry}, {"end.campaign", Leave}}};
  }
  // With no next co-op mission there is nothing to wait for or start, so host and guest alike get
  // only the way out, won or lost.
  if (!layout.coop_next) return {{{"net.coop_run_over", Leave}}};
  // A guest cannot start the next mission, and a request already made must not be repeated; both
  // get the waiting note instead of a Retry button.
  if (layout.end_mode == END_COOP_GUEST || layout.coop_next_requested) return {{{"net.leave", Leave}}, true};
  return {{{won ? "end.next" : "end.again", Retry}, {"net.leave", Leave}}};
}

bool waves_came(const Game& game) { return !game.mission || game.mission->waves || game.wave > 0; }

std::string end_stats_text(const Game& game, const std::string& army) {
  if (!waves_came(game)) return tr_args("end.stats_no_wave", {end_time_text(game.time), army});
  return tr_args("end.stats", {end_time_text(game.time), std::to_string(game.wave), army});
}

// Minutes are not split into hours: 65.9 seconds give "1:05", 3600 give "60:00". Negative times
// read as "0:00".
std::string end_time_text(float seconds) {
  const std::int32_t t = sat_cast<std::int32_t>(std::trunc(std::max(seconds, 0.0f)));
  const std::int32_t ss = t % 60;
  return std::to_string(t / 60) + (ss < 10 ? ":0" : ":") + std::to_string(ss);
}

void draw_end_screen(HudLayout& layout, const Game& game, const UiFont& font) {
  draw_end_screen_on(current_hud_screen(), layout, game, font);
}

void draw_end_screen_on(const HudScreen& screen, HudLayout& layout, const Game& game, const UiFont& font) {
  const float s = static_cast<float>(screen.s), vw = screen.w, vh = screen.h;
  const float cw = 12.0f * s, ch = 16.0f * s;
  // Rounds down to a whole cell so that text stays on the character grid: at s = 1, a width of 300
  // on an 800-wide screen starts at 240, not 250.
  const auto centred_x = [&](float width) { return cw * std::floor((vw - width) / 2.0f / cw); };
  const auto draw_centred = [&](std::string_view text, float y, float scale, Color colour) {
    draw_text(font, text, centred_x(text_width(text, scale)), y, scale, colour);
  };
  const Color outcome = game.state == STATE_WON ? WON_COLOUR : LOST_COLOUR;

  ui_fill({0.0f, 0.0f, vw, vh}, DIMMING);
  const std::int32_t cols = std::min(sat_cast<std::int32_t>(std::trunc(vw / cw)), MAX_COLS);
  const EndTexts texts = end_texts(layout, game);
  const std::vector<std::string> story = story_lines(tr(texts.story_key), cols);
  const auto lines = static_cast<float>(story.size());
  // With the graph the frame takes lines + 19 rows, so this asks for more than three rows to
  // spare. Four story lines at s = 1 need a height above 416.
  const bool graph = game.stats.samples.size() >= MIN_GRAPH_SAMPLES && vh > (lines + 22.0f) * ch;
  const float g = graph ? 10.0f : 0.0f;

  const float rows = lines + 9.0f + g;
  const float x0 = cw * std::floor((vw - cw * static_cast<float>(cols)) / 2.0f / cw);
  // A frame taller than the screen is held at the top edge, so the title stays visible and the
  // bottom runs off.
  const float y0 = std::max(0.0f, ch * std::floor((vh - ch * rows) / 2.0f / ch));
  draw_frame(font, x0, y0, cols, sat_cast<std::int32_t>(rows), 2.0f * s, true, outcome, FRAME_FILL);

  const std::string title = tr(texts.title_key);
  const auto title_chars = static_cast<float>(utf8_length(title));
  // The big title needs 24 * s per character within the frame less 48 * s: at s = 1 and 50
  // columns, 22 characters still fit and 23 fall back to half size.
  const float title_scale = cw * static_cast<float>(cols) - 48.0f * s > title_chars * 6.0f * 4.0f * s ? 4.0f * s : 2.0f * s;
  draw_text(font, title, centred_x(title_chars * 6.0f * title_scale), y0 + ch, title_scale, outcome);

  for (std::size_t k = 0; k < story.size(); ++k)
    draw_text(font, story[k], x0 + 36.0f * s, y0 + ch * static_cast<float>(k + 4), 2.0f * s, BODY);

  const std::string army = std::to_string(sat_cast<std::int32_t>(std::trunc(army_strength(game))));
  draw_centred(end_stats_text(game, army), y0 + ch * (lines + 4.5f), 2.0f * s, STATS);

  if (graph) {
    const GameStats& st = game.stats;
    // From here on g in the later row positions makes up for the ten rows of this block.
    const float y2 = y0 + ch * (lines + 6.0f);
    draw_centred(tr_args("end.stats2", {counter_text(st, STAT_HEROES), counter_text(st, STAT_LOST), counter_text(st, STAT_DUG),
                                        counter_text(st, STAT_GOLD), counter_text(st, STAT_WOOD)}),
                 y2, s, STATS);
    const float gx = x0 + 36.0f * s, gy = y2 + 1.2f * ch, gw = cw * static_cast<float>(cols - 6), gh = 96.0f * s;
    draw_graph(st.samples, gx, gy, gw, gh, s);
    const std::string gold = tr("hud.gold"), creatures = tr("hud.creatures"), army_word = tr("hud.army");
    const float ly = gy + gh + 0.3f * ch;
    // Offsets count characters, not bytes, or translated words with multi-byte letters would push
    // the next one too far. Three characters separate the words: after a four-letter first word
    // the second starts at 7.
    const auto legend_x = [&](std::size_t chars_before) { return gx + cw + 6.0f * s * static_cast<float>(chars_before); };
    draw_text(font, gold, legend_x(0), ly, s, WON_COLOUR);
    draw_text(font, creatures, legend_x(utf8_length(gold) + 3), ly, s, CREATURES_COLOUR);
    draw_text(font, army_word, legend_x(utf8_length(gold) + utf8_length(creatures) + 6), ly, s, LOST_COLOUR);
  }

  const EndButtonRow row = end_button_row(layout, game);
  if (row.waiting) draw_centred(tr("net.coop_wait_host"), y0 + ch * (lines + g + 5.3f), s, WON_COLOUR);

  const float by = y0 + ch * (lines + g + 6.0f);
  std::vector<std::string> labels;
  float total = 0.0f;
  for (const EndButtonSpec& b : row.buttons) {
    labels.push_back(tr(b.label_key));
    // The gap is added only from the second button on: labels of 5 and 8 characters at s = 1 give
    // 108 + 144 + 24 = 276.
    total += cw * static_cast<float>(utf8_length(labels.back())) + 48.0f * s + (total > 0.0f ? 24.0f * s : 0.0f);
  }
  const UiPoint pointer = screen.pointer;
  // Rebuilt on each draw, so no rectangle from an earlier size, language or button row stays
  // behind.
  layout.end_buttons.clear();
  float bx = centred_x(total);
  for (std::size_t i = 0; i < row.buttons.size(); ++i) {
    // Must use the same width formula as the total above, or the row is no longer centred.
    const ScreenRect r{bx, by, cw * static_cast<float>(utf8_length(labels[i])) + 48.0f * s, 32.0f * s};
    const bool hovered = rect_contains(r, pointer.x, pointer.y);
    ui_fill(r, hovered ? BUTTON_HOVERED : BUTTON);
    ui_outline(r, 2.0f, outcome);
    draw_text(font, labels[i], bx + 24.0f * s, std::floor(by + 8.0f * s), 2.0f * s, BODY);
    log_button({r, labels[i], false, hovered, false});
    layout.end_buttons.push_back({r, row.buttons[i].kind});
    bx += r.w + 24.0f * s;
  }
  // Covers the whole screen, not just the frame, matching the dimmed area. It is appended; the
  // list is not cleared here.
  layout.panel_rects.push_back({0.0f, 0.0f, vw, vh});
}

}  // namespace vt
