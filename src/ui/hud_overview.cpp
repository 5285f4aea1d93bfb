/*
 * Lays out and draws the creature list and the hall of the fallen, and turns clicks and wheel
 * turns on them into layout changes. Drawing leaves the Game as it is: draw_creature_overview_on
 * places the panel, adds the tab button and hands the rest to draw_living or draw_fallen, and both
 * cut their lines to a window through scroll_window. HudLayout links drawing and input: drawing
 * appends hit rectangles to its buttons, and overview_click searches them later. Both tabs share
 * list_scroll; input may push it past the end, and the next draw brings it back into range.
 */
#include "ui/hud_overview.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/num.h"
#include "base/utf8.h"
#include "economy/names.h"
#include "game/sides.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "ui/draw_log.h"
#include "ui/kept_lines.h"

namespace vt {

namespace {

constexpr Color OVERVIEW_BUTTON_FILL{0.15f, 0.1f, 0.08f, 1.0f};
constexpr Color OVERVIEW_BUTTON_FILL_HOT{0.35f, 0.22f, 0.1f, 1.0f};
constexpr Color ROW_FILL_HOT{0.25f, 0.16f, 0.08f, 1.0f};
constexpr Color HEALTH_GOOD{0.45f, 0.9f, 0.45f, 1.0f};
// The -1 stands for all the gold: draw_living labels a negative amount with gold.all, and the
// number travels unchanged through the button's int_arg into OverviewClick::send_gold.
constexpr std::array<std::int32_t, 4> GOLD_AMOUNTS = {100, 500, 1000, -1};

// By JobKind; None, Sleep, AttackCore and Rally depend on the creature.
constexpr std::array<const char*, JOB_KIND_COUNT> OVERVIEW_JOB_KEYS = {
    "job.none", "job.dig", "job.claim", "job.deliver", "job.wander", "job.sleep", "job.eat", "job.train",
    "job.study", "job.fight", "job.core_march", "job.leave", "job.rally", "job.reinforce", "job.repair",
    "job.attack_tower", "job.carry", "job.pray", "job.heal_core", "job.tear_bridge", "job.rest", "job.torment",
    "job.register", "job.make_bed", "job.fetch_wage", "job.help", "job.forge", "job.install", "job.brawl",
    "job.guard_post", "job.spar", "job.mend_bridge", "job.raise_wall", "job.march",
};

// For the kinds named in the switch the text also depends on the creature's state; an idle
// creature with a patrol is shown as patrolling even if it is a guard as well. The other kinds
// index OVERVIEW_JOB_KEYS by number, so that table must keep the order of JobKind. A number past
// the end takes the last entry instead of reading outside the array.
std::string overview_job_key(const Ent& u) {
  switch (u.job.kind) {
    case JobKind::None: return !u.patrol.empty() ? "job.patrol" : u.guard ? "job.guard" : "job.none";
    case JobKind::Sleep: return u.moving ? "job.sleep_go" : "job.sleep";
    case JobKind::AttackCore: return u.working ? "job.core_attack" : "job.core_march";
    case JobKind::Rally: return u.working ? "job.gate_attack" : "job.rally";
    default: return OVERVIEW_JOB_KEYS[std::min<std::size_t>(static_cast<std::size_t>(u.job.kind), OVERVIEW_JOB_KEYS.size() - 1)];
  }
}

// Each level above the first adds a tenth of the kind's base wage: a base of 50 gives 50 at level
// 1 and 50 * 1.2 = 60 at level 3. The summary adds these values before they become whole numbers,
// so its total can differ from the sum of the wages in the rows.
float wage_of(const Ent& u) {
  return static_cast<float>(unit_kind_info(u.kind).wage) * (1.0f + 0.1f * (static_cast<float>(u.level) - 1.0f));
}

std::string kind_name(CreatureKind kind) { return tr(unit_kind_info(kind).name_key); }

// Widths count characters, not bytes, so names with accents keep the columns aligned. Text longer
// than the width comes back whole and widens the line.
std::string pad_left(std::string text, std::size_t width) {
  const std::size_t n = utf8_length(text);
  return n < width ? std::string(width - n, ' ') + text : text;
}
// Cuts as well as pads, so the result fills the width exactly. The subtraction cannot wrap below
// zero, because the cut text has at most `width` characters.
std::string pad_right(std::string_view text, std::size_t width) {
  const std::string_view cut = utf8_prefix(text, width);
  return std::string(cut) + std::string(width - utf8_length(cut), ' ');
}

// The clamp keeps the result within 0 to 100, so it fits the three characters that
// overview_line_text gives it.
std::int32_t mood_percent(float happy) { return sat_cast<std::int32_t>(100.0f * std::clamp(happy, 0.0f, 1.0f)); }

// Minutes are not split into hours, and seconds below 10 get a leading zero: 125 gives 2:05 and
// 3600 gives 60:00. A negative time shows as 0:00.
std::string clock_text(float seconds) {
  const std::int64_t t = sat_cast<std::int64_t>(std::max(seconds, 0.0f));
  const std::int64_t sec = t % 60;
  return std::to_string(t / 60) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}

// A line of the living tab: a kind's heading or one creature. The text is made only
// for the lines in the window, so that a full dungeon costs what its visible rows cost.
struct Line {
  const Ent* unit = nullptr;  // none for a heading
  CreatureKind kind = CreatureKind::Worker;
  std::size_t count = 0;  // a heading's number of creatures
};

// The position is in screen units but the size is in character cells, so cols and rows must be
// multiplied by cell_w and cell_h to get the extent.
struct Panel {
  float x = 0.0f, y = 0.0f;
  std::int32_t cols = 0, rows = 0;
};

bool under(const HudFrame& f, const ScreenRect& r) { return rect_contains(r, f.screen.pointer.x, f.screen.pointer.y); }

// Leaves 12 * s on both sides of the text, which matches the offset in draw_button, and 6 * s per
// character: a label of 3 characters needs 42 * s.
float button_width(const HudFrame& f, const std::string& label) {
  return 24.0f * f.s + 6.0f * f.s * static_cast<float>(utf8_length(label));
}

// Only draws and logs. The caller must also push the same rectangle into layout.buttons, or the
// button is visible but takes no click.
void draw_button(const HudFrame& f, const HudAssets& assets, const ScreenRect& r, const std::string& label, Color colour) {
  ui_fill(r, under(f, r) ? OVERVIEW_BUTTON_FILL_HOT : OVERVIEW_BUTTON_FILL);
  ui_outline(r, 2.0f, colour);
  draw_text(assets.font, label, r.x + 12.0f * f.s, r.y + (r.h - 8.0f * f.s) / 2.0f, f.s, colour);
  log_button({r, label, false, under(f, r), false});
}

// Clamps the scroll, returns it; draws the arrows when the lines overflow.
std::size_t scroll_window(const HudFrame& f, HudLayout& layout, const HudAssets& assets, const Panel& p,
                          std::size_t lines, std::size_t visible, float up_y, std::int32_t step) {
  // The input functions move list_scroll without knowing the number of lines, so the upper limit
  // is applied here: 30 lines with 12 visible allow at most 18. When all lines fit, the limit is
  // 0, which also clears a scroll left over from a longer list.
  layout.list_scroll = std::min<std::uint64_t>(layout.list_scroll, lines > visible ? lines - visible : 0);
  if (lines > visible) {
    const float ax = p.x + f.cell_w * static_cast<float>(p.cols - 4);
    const float down_y = p.y + f.cell_h * static_cast<float>(p.rows - 2);
    for (auto [glyph, ay, value] : {std::tuple{U'\u25b2', up_y, -step}, std::tuple{U'\u25bc', down_y, step}}) {
      draw_glyph(assets.font, glyph, ax + 6.0f * f.s, ay, 2.0f * f.s, HUD_TITLE);
      // The signed step travels in int_arg, and overview_click adds it to list_scroll; the up
      // arrow carries the negative one.
      layout.buttons.push_back({{ax, ay, 24.0f * f.s, 24.0f * f.s}, HudButtonKind::Scroll, 0, value});
    }
  }
  return static_cast<std::size_t>(layout.list_scroll);
}

void draw_living(const HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets, const Panel& p,
                 const std::vector<const Ent*>& creatures, float summary_end) {
  const float s = f.s;
  float wages = 0.0f, happy = 0.0f;
  for (const Ent* u : creatures) {
    wages += wage_of(*u);
    // Each mood is clamped before it is added, so a value outside 0 to 1 cannot distort the
    // average.
    happy += std::clamp(u->happy, 0.0f, 1.0f);
  }
  const std::int32_t mood =
      creatures.empty() ? 0 : sat_cast<std::int32_t>(100.0f * happy / static_cast<float>(creatures.size()));
  // The tab button stands on the summary's rows, so the summary wraps in the room
  // left of it: two lines sit beside the button, and any further line (or a second
  // one over the gold row) pushes what follows down by a row.
  const std::string summary = tr_args(
      "ov.summary", {std::to_string(creatures.size()), std::to_string(sat_cast<std::int64_t>(wages)), std::to_string(mood)});
  // The number of characters that fit between the left margin and the tab button. On a narrow
  // panel this can come out tiny, so the wrap width is held to at least 8.
  const auto room = sat_cast<std::size_t>(std::floor((summary_end - p.x - 24.0f * s) / f.cell_w));
  const std::vector<std::string> summary_lines = kept_wrap(summary, std::max<std::size_t>(room, 8));
  for (std::size_t i = 0; i < summary_lines.size(); ++i)
    draw_text(assets.font, summary_lines[i], p.x + 24.0f * s, p.y + 16.0f * s + f.cell_h * static_cast<float>(i),
              2.0f * s, HUD_GOLD);

  const std::vector<std::uint8_t> targets = gold_send_targets(game);
  const std::size_t beside_tab = targets.empty() ? 2 : 1;
  // The sizes are unsigned, so they are compared before the subtraction, which would otherwise
  // wrap. Three summary lines push by 2 rows above a gold row and by 1 row without it.
  const auto pushed = static_cast<std::int32_t>(summary_lines.size() > beside_tab ? summary_lines.size() - beside_tab : 0);
  const float shift = f.cell_h * static_cast<float>(pushed);
  if (!targets.empty()) {
    // gold_target is a counter that overview_click only increases, and the modulo makes it an
    // index here. It thus stays in range when the number of targets changes between frames; with 2
    // targets a counter of 5 picks the second.
    const std::uint8_t side = targets[layout.gold_target % targets.size()];
    const std::string label = tr_args("gold.send_to", {tr("net.side" + std::to_string(side))});
    const Color colour = side_text_colour(side);
    ScreenRect r{p.x + 24.0f * s, p.y + f.cell_h * 2.2f + shift, button_width(f, label), f.cell_h * 1.6f};
    draw_button(f, assets, r, label, colour);
    layout.buttons.push_back({r, HudButtonKind::NextGoldTarget});
    float x = r.x + r.w + 12.0f * s;
    for (std::int32_t amount : GOLD_AMOUNTS) {
      const std::string text = amount < 0 ? tr("gold.all") : std::to_string(amount);
      const ScreenRect b{x, r.y, button_width(f, text), r.h};
      draw_button(f, assets, b, text, HUD_GOLD);
      layout.buttons.push_back({b, HudButtonKind::SendGold, 0, amount});
      x += b.w + 6.0f * s;
    }
  }

  // Kinds are gathered in the order they first appear among the creatures, and the stable sort
  // keeps that order between kinds of equal number.
  std::vector<CreatureKind> kinds;
  for (const Ent* u : creatures)
    if (std::ranges::find(kinds, u->kind) == kinds.end()) kinds.push_back(u->kind);
  if (kinds.size() >= 2) sort_kinds_by_count(kinds, creatures);
  std::vector<Line> lines;
  for (CreatureKind kind : kinds) {
    std::vector<const Ent*> of_kind;
    std::ranges::copy_if(creatures, std::back_inserter(of_kind), [&](const Ent* u) { return u->kind == kind; });
    lines.push_back({nullptr, kind, of_kind.size()});
    // A stable sort leaves creatures of the same level in the order of game.ents, so equal rows do
    // not trade places from frame to frame while that order holds.
    std::ranges::stable_sort(of_kind, std::greater<>{}, [](const Ent* u) { return u->level; });
    for (const Ent* u : of_kind) lines.push_back({u, kind, 0});
  }

  const bool gold_row = !targets.empty();
  const float top = (gold_row ? p.y + f.cell_h * 4.2f : p.y + 48.0f * s) + shift;
  // The fixed parts and the pushed rows come off the panel's height: 40 rows with a gold row and
  // one pushed row leave 32 lines. At least one line always remains.
  const auto visible = static_cast<std::size_t>(std::max(p.rows - (gold_row ? 7 : 5) - pushed, 1));
  const std::size_t scroll = scroll_window(f, layout, assets, p, lines.size(), visible, p.y + 16.0f * s,
                                           static_cast<std::int32_t>(visible / 2));
  // The arrows go after the lines in the button list; take them out and put them back.
  std::vector<HudButton> arrows;
  // scroll_window has just appended its arrows, so the Scroll entries at the back are exactly
  // those, and inserting at the front restores their order. Since overview_click takes the first
  // rectangle that holds the point, a creature's row wins over an arrow wherever the two overlap.
  while (!layout.buttons.empty() && layout.buttons.back().kind == HudButtonKind::Scroll) {
    arrows.insert(arrows.begin(), layout.buttons.back());
    layout.buttons.pop_back();
  }
  const float width = f.cell_w * static_cast<float>(p.cols - 4);
  for (std::size_t i = scroll; i < lines.size() && i < scroll + visible; ++i) {
    const Ent* u = lines[i].unit;
    const ScreenRect r{p.x + 24.0f * s, top + f.cell_h * static_cast<float>(i - scroll), width, f.cell_h};
    if (!u) {
      draw_text(assets.font, kind_name(lines[i].kind) + " x" + std::to_string(lines[i].count), r.x, r.y, 2.0f * s,
                HUD_TITLE);
      continue;
    }
    if (under(f, r)) ui_fill(r, ROW_FILL_HOT);
    const Color colour = u->happy > 0.6f ? HUD_PALE : u->happy > 0.25f ? HUD_GOLD : HUD_RED;
    draw_text(assets.font, overview_line_text(*u), r.x, r.y, 2.0f * s, colour);
    const float health = u->hp / u->max_hp;
    draw_bar(assets.font, r.x + width - 48.0f * s, r.y + 4.0f * s, 6, health, health > 0.5f ? HEALTH_GOOD : HUD_RED, s);
    // Stores the id and not the pointer, because the creature may be gone when the click comes.
    // The cast to signed is undone by the cast back to unsigned in overview_click.
    layout.buttons.push_back({r, HudButtonKind::UnitRow, 0, static_cast<std::int32_t>(u->id)});
  }
  layout.buttons.insert(layout.buttons.end(), arrows.begin(), arrows.end());
  if (creatures.empty()) draw_text(assets.font, tr("ov.none"), p.x + 24.0f * s, top, 2.0f * s, HUD_DIM);
}

// Two lines per entry, newest first; only the lines in the window are made, so a hall
// of any length costs what its visible rows cost.
void draw_fallen(const HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets, const Panel& p) {
  const float s = f.s;
  draw_text(assets.font, tr("hall.title"), p.x + 24.0f * s, p.y + 16.0f * s, 2.0f * s, HUD_GOLD);
  const std::size_t entries = game.hall.size();
  // An empty hall counts as one line, so the scroll is clamped to 0 and the notice below is drawn.
  const std::size_t lines = entries == 0 ? 1 : 2 * entries;
  const auto visible = static_cast<std::size_t>(std::max(p.rows - 4, 0));
  const std::size_t scroll = scroll_window(f, layout, assets, p, lines, visible, p.y + f.cell_h * 2.4f, 2);
  const float top = p.y + f.cell_h * 2.6f;
  const auto cut = static_cast<std::size_t>(std::max(p.cols - 4, 0));
  const auto draw_line = [&](std::size_t i, std::string_view text, Color colour) {
    draw_text(assets.font, utf8_prefix(text, cut), p.x + 24.0f * s, top + f.cell_h * static_cast<float>(i - scroll),
              2.0f * s, colour);
  };
  if (entries == 0) {
    if (scroll == 0 && visible > 0) draw_line(0, tr("hall.empty"), HUD_DIM);
    return;
  }
  const std::size_t end = std::min(lines, scroll + visible);
  for (std::size_t i = scroll; i < end;) {
    const auto [first, second] = fallen_lines(game.hall[entries - 1 - i / 2]);
    if (i % 2 == 0) draw_line(i++, first, HUD_TITLE);
    if (i < end) draw_line(i++, second, HUD_DIM);
  }
}

}  // namespace

void sort_kinds_by_count(std::vector<CreatureKind>& kinds, const std::vector<const Ent*>& creatures) {
  std::map<CreatureKind, std::size_t> counts;
  for (const Ent* u : creatures) ++counts[u->kind];
  // The lookup yields 0 for a kind that no listed creature has, so such a kind goes to the end
  // instead of failing.
  std::ranges::stable_sort(kinds, std::greater<>{}, [&](CreatureKind k) { return counts[k]; });
}

// The column widths add up to 46 characters. A level above 99 or a wage above 9999 widens its
// column rather than being cut. The kind's name stands in when unit_name returns nothing.
std::string overview_line_text(const Ent& u) {
  std::string name = unit_name(u.kind, u.name, u.level);
  if (name.empty()) name = kind_name(u.kind);
  return " " + pad_left(std::to_string(u.level), 2) + " " + pad_right(name, 18) + " " +
         pad_left(std::to_string(mood_percent(u.happy)), 3) + "% " +
         pad_left(std::to_string(sat_cast<std::int64_t>(wage_of(u))), 4) + "g " + pad_right(tr(overview_job_key(u)), 12);
}

std::pair<std::string, std::string> fallen_lines(const Fallen& e) {
  const std::string sep = " \u00b7 ";
  std::string second = "   " + kind_name(e.kind) + sep + death_cause_text(e.bane);
  if (e.kills > 0) second += sep + tr_args("hall.kills", {std::to_string(e.kills)});
  second += sep + clock_text(e.time);
  return {pad_left(std::to_string(e.level), 2) + " " + unit_name(e.kind, e.name, e.level), second};
}

void draw_creature_overview(HudLayout& layout, const Game& game, const HudAssets& assets, float bottom) {
  draw_creature_overview_on(make_hud_frame(current_hud_screen()), layout, game, assets, bottom);
}

void draw_creature_overview_on(const HudFrame& f, HudLayout& layout, const Game& game, const HudAssets& assets,
                               float bottom) {
  const float s = f.s;
  Panel p;
  // Two cells of the width stay free, and 56 columns is the most: a screen 100 cells wide gives 56
  // columns that start at cell 43. The height follows the room between 64 * s and `bottom`, held
  // to 8 to 40 rows, and the position is kept from going left of 0 or above 64 * s.
  p.cols = std::min(sat_cast<std::int32_t>(f.screen.w / f.cell_w) - 2, 56);
  p.rows = std::clamp(sat_cast<std::int32_t>((bottom - 64.0f * s) / f.cell_h) - 1, 8, 40);
  p.x = std::max(f.screen.w - f.cell_w * static_cast<float>(p.cols) - f.cell_w, 0.0f);
  p.y = std::max(bottom - f.cell_h * static_cast<float>(p.rows), 64.0f * s);
  draw_titled_frame(assets.font, p.x, p.y, p.cols, p.rows, 2.0f * s, false, HUD_TITLE, HUD_PANEL_FILL, tr("ov.title"),
                    HUD_TITLE);
  const ScreenRect rect{p.x, p.y, f.cell_w * static_cast<float>(p.cols), f.cell_h * static_cast<float>(p.rows)};
  layout.panel_rects.push_back(rect);
  layout.overview_rect = rect;

  // The button names the tab it leads to, not the one on show.
  const std::string tab = layout.fallen_tab ? tr("ov.living") : tr_args("ov.fallen", {std::to_string(game.hall.size())});
  const float tab_w = button_width(f, tab);
  const ScreenRect tab_rect{p.x + f.cell_w * static_cast<float>(p.cols - 3) - tab_w, p.y + f.cell_h * 0.8f, tab_w,
                            f.cell_h * 1.4f};
  draw_button(f, assets, tab_rect, tab, HUD_TITLE);
  layout.buttons.push_back({tab_rect, HudButtonKind::FallenTab});

  if (layout.fallen_tab) {
    draw_fallen(f, layout, game, assets, p);
    return;
  }
  std::vector<const Ent*> creatures;
  for (const Ent& u : game.ents)
    if (u.alive && is_own_creature(u)) creatures.push_back(&u);
  // The summary text must end 6 * s before the tab button, so the button's rectangle has to be
  // known before the living tab is laid out.
  draw_living(f, layout, game, assets, p, creatures, tab_rect.x - 6.0f * s);
  draw_text(assets.font, tr("ov.hint"), p.x + 24.0f * s, p.y + f.cell_h * static_cast<float>(p.rows - 2), s, HUD_DIM);
}

OverviewClick overview_click(HudLayout& layout, const Game& game, float px, float py) {
  OverviewClick out;
  // The first rectangle under the point decides, so the order in which buttons were added matters.
  // A hit on a kind not handled here ends the search with an empty answer.
  for (const HudButton& b : layout.buttons) {
    if (!rect_contains(b.rect, px, py)) continue;
    switch (b.kind) {
      case HudButtonKind::UnitRow:
        if (const Ent* u = find_unit(game, static_cast<std::uint32_t>(b.int_arg)))
          out.jump_to = u->spawn_pos;
        return out;
      case HudButtonKind::Scroll: {
        // Only the lower end is held here: a scroll of 3 with a step of -5 gives -2, which becomes
        // 0. scroll_window applies the upper end at the next draw.
        const std::int64_t next = static_cast<std::int64_t>(static_cast<std::int32_t>(layout.list_scroll) + b.int_arg);
        layout.list_scroll = static_cast<std::uint64_t>(std::max<std::int64_t>(next, 0));
        return out;
      }
      case HudButtonKind::FallenTab:
        layout.fallen_tab = !layout.fallen_tab;
        // A position in one tab's list means nothing in the other's.
        layout.list_scroll = 0;
        return out;
      case HudButtonKind::NextGoldTarget: ++layout.gold_target; return out;
      case HudButtonKind::SendGold: out.send_gold = b.int_arg; return out;
      default: return out;
    }
  }
  return out;
}

// The open flag is tested as well, because the rectangle only tells where the panel was last
// drawn.
bool overview_takes(const HudLayout& layout, float px, float py) {
  return layout.overview_open && layout.overview_rect && rect_contains(*layout.overview_rect, px, py);
}

// Moves one line per call whatever the size of the wheel value. True means that the pointer was
// over the panel, even when the list is at its top and cannot move. Scrolling on past the end is
// corrected by scroll_window at the next draw.
bool overview_wheel(HudLayout& layout, float wheel, float px, float py) {
  if (wheel == 0.0f || !overview_takes(layout, px, py)) return false;
  if (wheel > 0.0f) layout.list_scroll = layout.list_scroll > 0 ? layout.list_scroll - 1 : 0;
  else ++layout.list_scroll;
  return true;
}

}  // namespace vt
