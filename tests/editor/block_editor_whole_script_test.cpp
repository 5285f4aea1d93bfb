// A whole mission script made in the block editor the way an author makes it: every
// statement dragged in from the palette, texts and numbers typed, every value kind
// chosen from the value menus, names, zones and sides picked from the rows' lists. The
// campaign file then reads back equal, passes the checks `doccheck` makes, and the
// mission plays as `simrun --doc` plays it: its messages in order, then won.
//
// Controls are found in what the page drew: the selected block's header is the one
// with the highlight outline, and its value menus, text fields and lists are the
// boxes drawn inside it, in the order of the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>

#include "campaign/campaign_validate.h"
#include "campaign/doc_mission.h"
#include "campaign/template_support.h"
#include "editor/blocks_ui_parts.h"
#include "editor/palette.h"
#include "game/step.h"
#include "page_driver.h"
#include "script/scripts_file.h"

namespace vt {
namespace block_editor_whole_script_test {

// The page at UI scale 1 on 1280 x 800: top bar height, the palette's first row, the
// row pitch, as block_editor lays them out.
constexpr float TOP = 51.2f;
constexpr float PALETTE_TOP = TOP + 105.6f;
constexpr float PALETTE_PITCH = 35.2f;
// Over the help strip: hovers nothing and is outside the script area.
constexpr testing::Mouse IDLE{.x = 1000, .y = 792};

bool same_colour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

enum class ControlKind { Menu, List, Field };
struct Control {
  ScreenRect rect;
  ControlKind kind;
  std::string shown;  // the glyphs drawn in it, blanks and the list arrow left out
};

std::string without_blanks(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out += c;
  return out;
}

struct BlockEditorWholeScript : testing::PageDriver {
  BlockEditorWholeScript() {
    MissionDoc& m = mission();
    m.zones = {build::circle_zone("keep", {48, 40}, 3.0f), build::rect_zone("yard", {20, 20}, {26, 26})};
    // Would say so after a second, unless the script switches it off first.
    m.scripts.triggers = {build::trigger("late", build::timer(1, false), true, {build::message("late")})};
    open_block_script(state.blocks);
    state.page = editor_page::Script{ScriptSlot::Start, 0, 0};
    settle();
  }

  MissionDoc& mission() { return state.doc.missions[0]; }

  // Two frames without input: a row that wrapped takes its new height a frame later.
  void settle() {
    clock += 2.0;  // every edit its own undo step
    frame(IDLE);
    frame(IDLE);
  }

  // ---- What the selected block shows ----

  ScreenRect selected_header() const {
    std::vector<ScreenRect> found;
    for (const LoggedRect& r : log.rects)
      if (r.thickness == 3.0f && same_colour(r.colour, ED_HEADING))
        found.push_back({r.rect.x + 1, r.rect.y + 1, r.rect.w - 2, r.rect.h - 2});
    EXPECT_EQ(found.size(), 1u) << "one block is selected";
    return found.empty() ? ScreenRect{} : found.front();
  }
  std::vector<Control> controls() const {
    const ScreenRect header = selected_header();
    std::vector<Control> out;
    for (const LoggedRect& r : log.rects) {
      if (r.thickness != 0.0f || !in_rect(header, {r.rect.x, r.rect.y})) continue;
      const bool menu = same_colour(r.colour, VALUE_MENU_FILL);
      if (!menu && !same_colour(r.colour, ED_FIELD_FILL) && !same_colour(r.colour, ED_HOVER_FILL)) continue;
      Control c{r.rect, menu ? ControlKind::Menu : ControlKind::Field, {}};
      for (const LoggedGlyph& g : log.glyphs) {
        if (!in_rect(r.rect, {g.rect.x + 1, g.rect.y + 1})) continue;
        if (g.code == U'\u25BC') {
          if (!menu) c.kind = ControlKind::List;
        } else {
          utf8_append(c.shown, g.code);
        }
      }
      out.push_back(std::move(c));
    }
    return out;
  }
  // The k-th control of a kind in the row, or the list showing `shown`.
  ScreenRect nth(ControlKind kind, std::size_t k) const {
    std::size_t seen = 0;
    for (const Control& c : controls())
      if (c.kind == kind && seen++ == k) return c.rect;
    ADD_FAILURE() << "the selected block has no control " << k << " of its kind";
    return {};
  }
  ScreenRect list_showing(std::string_view shown) const {
    for (const Control& c : controls())
      if (c.kind == ControlKind::List && c.shown == without_blanks(shown)) return c.rect;
    ADD_FAILURE() << "the selected block shows no list with " << shown;
    return {};
  }

  // ---- Editing it ----

  // Opens the list of the control at `r`; its entries.
  std::vector<std::string> open_list(ScreenRect r) {
    click(r.x + 4, r.y + r.h / 2);
    EXPECT_TRUE(state.ui.popup_items) << "no list opened";
    return state.ui.popup_items.value_or(std::vector<std::string>{});
  }
  // Chooses entry `index` of the open list, scrolling it by the wheel when the entry
  // lies outside it.
  void choose_entry(std::uint64_t index) {
    ASSERT_TRUE(state.ui.popup_items);
    ASSERT_LT(index, state.ui.popup_items->size());
    const ScreenRect list = state.ui.popup_rect;
    const testing::Mouse over{.x = list.x + 4, .y = list.y + 4, .wheel = 1};
    while (index < state.ui.popup_scroll) frame(over);
    while (index >= state.ui.popup_scroll + state.ui.popup_rows) frame({.x = over.x, .y = over.y, .wheel = -1});
    click(list.x + 4, list.y + static_cast<float>(index - state.ui.popup_scroll) * 24 + 12);
    ASSERT_FALSE(state.ui.popup_items);
    settle();
  }
  void choose(ScreenRect r, std::string_view entry) {
    const std::vector<std::string> entries = open_list(r);
    const auto it = std::ranges::find(entries, entry);
    ASSERT_NE(it, entries.end()) << "no entry " << entry;
    choose_entry(static_cast<std::uint64_t>(it - entries.begin()));
  }
  // The value menu k of the row: the kind `keyword`, from the yes/no or the number
  // menu, whichever the slot offers (two entries of the number menu read alike).
  void value_kind(std::size_t k, std::string_view keyword) {
    const bool yes_no = open_list(nth(ControlKind::Menu, k)).size() == VALUE_PALETTE_BOOL.size();
    const std::span<const std::string_view> kinds =
        yes_no ? std::span<const std::string_view>(VALUE_PALETTE_BOOL) : std::span<const std::string_view>(VALUE_PALETTE_NUM);
    const auto it = std::ranges::find(kinds, keyword);
    ASSERT_NE(it, kinds.end()) << keyword << " is not offered here";
    choose_entry(static_cast<std::uint64_t>(it - kinds.begin()));
  }
  // Text field k of the row: emptied with Backspace, then `text` typed and Enter.
  void type(std::size_t k, std::string_view text) {
    const ScreenRect field = nth(ControlKind::Field, k);
    click(field.x + 4, field.y + field.h / 2);
    ASSERT_TRUE(state.ui.focus);
    for (int i = 0; i < 12; ++i) frame({.x = IDLE.x, .y = IDLE.y, .key = Key::Backspace});
    frame({.x = IDLE.x, .y = IDLE.y, .text = std::string(text)});
    frame({.x = IDLE.x, .y = IDLE.y, .key = Key::Enter});
    ASSERT_FALSE(state.ui.focus);
    settle();
  }

  // ---- Blocks from the palette ----

  // Presses the palette row of `keyword` (its category's tab clicked first) and lets it
  // go at `at`; the new block is then the selected one.
  void drag_in(std::string_view keyword, UiPoint at) {
    const auto row = std::ranges::find(PALETTE_BLOCKS, keyword, &PaletteBlock::keyword);
    ASSERT_NE(row, PALETTE_BLOCKS.end());
    const auto j = static_cast<std::size_t>(std::ranges::find(PALETTE_CATEGORIES, row->category) - PALETTE_CATEGORIES.begin());
    const auto place = static_cast<float>(std::count_if(PALETTE_BLOCKS.begin(), row, [&](const PaletteBlock& b) {
      return b.category == row->category;
    }));
    click(6 + static_cast<float>(j % 2) * 165 + 80, TOP + 9.6f + static_cast<float>(j / 2) * 28.8f + 12);
    ASSERT_EQ(state.blocks.category, j);
    frame({.x = 100, .y = PALETTE_TOP + place * PALETTE_PITCH + 14, .press = true});
    ASSERT_TRUE(state.blocks.drag);
    ASSERT_EQ(block_keyword(state.blocks.drag->block), keyword);
    frame({.x = at.x, .y = at.y});
    ASSERT_FALSE(state.blocks.drag);
    settle();
  }
  // At the end of the script: scrolled down as far as it goes, the end of the script
  // stands no lower than the middle of the area, so a drop near the bottom lands there.
  void append(std::string_view keyword) {
    for (float before = -1; before != state.blocks.scroll;) {
      before = state.blocks.scroll;
      frame({.x = 800, .y = 400, .wheel = -1});
    }
    drag_in(keyword, {800, 740});
  }
  // Right after the selected block, in its list: over the lower half of its header.
  void append_after_selected(std::string_view keyword) {
    const ScreenRect h = selected_header();
    drag_in(keyword, {h.x + h.w / 2, h.y + h.h * 0.75f});
  }
  // Until or DoUntil with the condition n >= `bound` and a first block that adds to n.
  void loop_until_n_reaches(std::string_view keyword, std::string_view bound) {
    append(keyword);
    value_kind(0, "cmp");  // gold > 1000 at first
    value_kind(1, "var");
    choose(list_showing(tr("ed.pick_var")), "n");
    choose(list_showing(">"), ">=");
    type(0, bound);
    into_empty_body("addvar");
    type(0, "n");
  }
  // Into the one empty body shown (the first of them).
  void into_empty_body(std::string_view keyword) {
    const std::optional<LoggedLine> outline = line(tr("ed.drop_here"));
    ASSERT_TRUE(outline) << "no empty body";
    drag_in(keyword, {outline->x + 60, outline->y + 4});
  }
};

// What the steps of the test make, block by block.
BlockList expected_script() {
  using namespace build;
  const auto add_n = [](Val by) { return Block{blk::AddVar{"n", std::move(by)}}; };
  return {
      message("Start"),
      objective("Hold the keep"),
      hint("Dig deep"),
      set_var("n", 1),
      Block{blk::Spawn{0, "Knight", random(num(2), num(2)), num(1), Place{PlaceKind::Zone, "keep"}, "guard"}},
      Block{blk::Wave{creatures(4)}},
      Block{blk::Kill{"keep", 1}},
      terrain("yard", "earth"),
      reveal("yard"),
      camera("keep"),
      gold(Val{val::Gold{}}),
      Block{blk::Mana{Val{val::Mana{}}}},
      Block{blk::Weather{"fog", in_zone("keep", -1)}},
      Block{blk::TalentXp{time_now()}},
      Block{blk::Trigger{"late", false}},
      repeat(2, {add_var("n", 1)}),
      until(cmp(">=", var("n"), num(6)), {add_var("n", 1)}),
      do_until(cmp(">=", var("n"), num(10)), {add_n(Val{val::Math{"-", num(5), num(3)}}), wait(1)}),
      message("n is {n}"),
      Block{blk::If{both(Val{val::Not{Val{val::EventKind{"Knight"}}}},
                         Val{val::Or{Val{val::WeatherIs{"rain"}}, Val{val::Bool{true}}}}),
                    {message("Won"), win()},
                    {lose()}}},
  };
}

std::string blocks_text(const BlockList& list) {
  std::string out;
  write_blocks(out, list);
  return out;
}
// The statement kinds of a list and its bodies.
void collect_kinds(const BlockList& list, std::set<std::size_t>& kinds) {
  for (const Block& b : list) {
    kinds.insert(b.b.index());
    if (const auto* x = std::get_if<blk::If>(&b.b)) {
      collect_kinds(x->then, kinds);
      collect_kinds(x->els, kinds);
    }
    if (const auto* x = std::get_if<blk::Repeat>(&b.b)) collect_kinds(x->body, kinds);
    if (const auto* x = std::get_if<blk::Until>(&b.b)) collect_kinds(x->body, kinds);
    if (const auto* x = std::get_if<blk::DoUntil>(&b.b)) collect_kinds(x->body, kinds);
  }
}

// The mission played as `simrun --doc FILE KEY` plays it: started from the read file
// with the run seed, stepped tick by tick with no commands, the script's messages
// (and the mission's end) kept as simrun prints them.
struct Played {
  Game game;
  std::vector<std::string> messages;
  float won_at = 0.0f;
};
Played play_like_simrun(const CampaignDoc& doc, std::uint32_t seed, std::uint32_t seconds) {
  Played out{start_doc_mission(doc.missions[0], 0, seed, false), {}, 0.0f};
  Game& game = out.game;
  for (std::uint64_t tick = 0; tick < std::uint64_t{seconds} * 50; ++tick) {
    step_game(game, {}, 1);
    for (const Message& m : game.messages)
      if (m.key.starts_with("msg.script") || m.key == "msg.mission_won" || m.key == "msg.defeat")
        out.messages.push_back(message_line(m));
    game.messages.clear();
    if (game.state == STATE_WON && out.won_at == 0.0f) out.won_at = game.time;
  }
  return out;
}

TEST_F(BlockEditorWholeScript, MadeInTheEditorSavesChecksAndRuns) {
  const std::string player = tr("ed.side.player");

  append("message");
  type(0, "Start");
  append("objective");
  type(0, "Hold the keep");
  append("hint");
  type(0, "Dig deep");
  append("setvar");
  type(0, "n");
  value_kind(0, "num");
  type(1, "1");

  append("spawn");  // count, kind, level, side, place, name
  value_kind(0, "random");
  type(0, "2");
  type(1, "2");
  choose(list_showing(tr("ed.side.heroes")), player);
  choose(list_showing(tr("blk.place_core")), tr_args("blk.place_zone", {"keep"}));
  type(3, "guard");  // after the two bounds and the level
  append("wave");
  value_kind(0, "creatures");
  choose(list_showing(player), tr("ed.side.rival3"));  // a side without units: one wave
  append("kill");
  choose(list_showing(tr("ed.pick_zone")), "keep");
  append("terrain");
  choose(list_showing(tr("ed.pick_zone")), "yard");
  choose(list_showing(tr("ed.terrain.floor")), tr("ed.terrain.earth"));
  append("reveal");
  choose(list_showing(tr("ed.pick_zone")), "yard");
  append("camera");
  choose(list_showing(tr("ed.pick_zone")), "keep");
  append("gold");
  value_kind(0, "gold");
  append("mana");
  value_kind(0, "mana");
  append("weather");
  choose(list_showing(tr("weather.storm")), tr("weather.fog"));
  value_kind(0, "inzone");
  choose(list_showing(tr("ed.pick_zone")), "keep");
  append("talentxp");
  value_kind(0, "time");
  append("trigger");
  choose(list_showing(tr("ed.pick_trigger")), "late");
  choose(list_showing(tr("blk.on")), tr("blk.off"));

  // Loops: n goes 1, then 3 after Repeat, 6 after Until, 10 after two rounds of DoUntil.
  append("repeat");
  type(0, "2");
  into_empty_body("addvar");
  type(0, "n");
  loop_until_n_reaches("until", "6");
  loop_until_n_reaches("dountil", "10");
  value_kind(0, "math");  // 0 + 1 at first, after the name field
  type(1, "5");
  choose(list_showing("+"), "-");
  type(2, "3");
  append_after_selected("wait");
  value_kind(0, "num");
  type(0, "1");
  append("message");
  type(0, "n is {n}");

  // If not (the trigger unit is a Knight) and (weather is rain or yes): true here.
  append("if");
  value_kind(0, "and");  // menus: condition, a, b
  value_kind(1, "not");  // condition, a, a's operand, b
  value_kind(2, "eventkind");
  value_kind(3, "or");  // condition, a, a's operand, b, b's a, b's b
  value_kind(4, "weatheris");
  value_kind(5, "bool");
  into_empty_body("message");  // `then` first
  type(0, "Won");
  append_after_selected("win");
  into_empty_body("lose");  // `else`

  // Compared as the file writes them, so a difference reads as text.
  const MissionDoc& m = mission();
  EXPECT_EQ(blocks_text(m.scripts.start), blocks_text(expected_script()));
  std::set<std::size_t> kinds;
  collect_kinds(m.scripts.start, kinds);
  EXPECT_EQ(kinds.size(), BLOCK_KIND_COUNT) << "every statement made";
  EXPECT_TRUE(drew(tr("ed.no_problems")));

  // Saved and read back, it is the same document, and nothing is flagged.
  const std::string file = write_campaign(state.doc);
  const std::expected<CampaignDoc, std::string> read = read_campaign(file);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, state.doc);
  EXPECT_EQ(campaign_problem_lines(*read), std::vector<std::string>{});

  // Played: the three texts at once, the loops' total after two waits, then won; the
  // trigger switched off never speaks.
  const Played played = play_like_simrun(*read, 1, 10);
  EXPECT_EQ(played.messages, (std::vector<std::string>{
                                 "message msg.script \"Start\"",
                                 "message msg.script_objective \"Hold the keep\"",
                                 "message msg.script_hint \"Dig deep\"",
                                 "message msg.script \"n is 10\"",
                                 "message msg.script \"Won\"",
                                 "message msg.mission_won",
                             }));
  EXPECT_EQ(played.game.state, STATE_WON);
  EXPECT_GE(played.won_at, 2.0f) << "the two waits of the last loop";
  EXPECT_LT(played.won_at, 3.0f);
  ASSERT_TRUE(played.game.script);
  EXPECT_EQ(played.game.script->vars.at("n"), 10.0);
}

}  // namespace block_editor_whole_script_test
}  // namespace vt
