// The block widgets, drawn headless frame by frame: drop places and paths, the events
// of grip, cross and row, the value and operator menus, the number field, search
// marks, the pickers, widget identities and the glyphs drawn by hand.
#include <gtest/gtest.h>

#include <set>

#include "editor/blocks_ui_parts.h"
#include "page_driver.h"

namespace vt {
namespace {

Val num_value(double n) { return Val{val::Num{n}}; }
Block gold_block(double n) { return Block{blk::Gold{num_value(n)}}; }
Block message_block(std::string text) { return Block{blk::Message{std::move(text)}}; }
// What an event asks for, as its alternative and its path.
std::pair<std::size_t, BlockPath> event_request(const BlockEvent& e) {
  // The generic lambda compiles only while every alternative of BlockEvent has a `path`. The pair
  // compares kind and path alone, so a Delete and a Select of the same block differ, while other
  // fields of an event don't count.
  return {e.index(), std::visit([](const auto& v) { return v.path; }, e)};
}

// The script area as the page lays it out at scale 1 on a 1280 x 800 screen.
struct BlocksUiWidgets : testing::PageDriver {
  static constexpr float X = 360, Y = 67.2f, W = 872;
  BlockList script;
  // The dropdown tests pick entries by position, so the order of these names matters: entry 1 of
  // the zone list must be "well" and entry 1 of the trigger list "t1". Problems and search start
  // empty, and a test that needs them fills them before drawing.
  BlockEditContext context{
      .zones = {"gate", "well"}, .vars = {"alarm"}, .triggers = {"t0", "t1"}, .problems = {}, .search = {}};
  std::vector<BlockEvent> events;
  std::vector<DropTarget> targets;
  float height = 0;
  // Not constant, unlike W, so that a test can narrow the row and make it wrap.
  float width = W;

  // Runs one frame. Events, targets, help and log are renewed, so after the call they describe
  // this frame alone, while the script and the ui state (focus, open list) carry over to the next
  // one. The button counts as down only in a frame that presses it, so no drag can be held across
  // frames.
  void draw(const testing::Mouse& m = {}) {
    Input in;
    in.mouse_pressed[static_cast<int>(MouseButton::Left)] = m.press;
    in.mouse_down[static_cast<int>(MouseButton::Left)] = m.press;
    in.mouse_released[static_cast<int>(MouseButton::Left)] = m.release;
    if (m.key) in.keys_pressed[static_cast<std::size_t>(*m.key)] = true;
    in.text = m.text;
    ui_begin_frame(state.ui, in, UiPoint{m.x, m.y}, screen);
    events.clear();
    targets.clear();
    state.blocks.help.clear();
    // The log must be in place before the scoped recorder refers to it. The recorder ends with
    // this function, and the log stays behind for control() and the tests to search.
    log = record_only_log();
    const ScopedDrawLog recording(log);
    // The empty path makes the script the top list, so its blocks get one-element paths and its
    // drop places an empty list path.
    height = draw_statement_block(state.blocks, state.ui, font, script, {}, X, Y, width, context, events, targets);
  }
  // Press and release share one frame, so a click needs no second draw. The log then shows the
  // frame in which the click was handled, and tests that look for its result usually draw once
  // more.
  void click_at(float x, float y) { draw({.x = x, .y = y, .press = true, .release = true}); }
  // A text drawn alone or as the text of a control: in a row the arrow of a value's
  // menu stands one cell before its field, and a dropdown's arrow follows its text.
  std::optional<LoggedLine> control(std::string_view text) const {
    // Three bytes in UTF-8 but one cell on screen, which is why the text below is cut by bytes and
    // the position moved by cells.
    static constexpr std::string_view ARROW = "\u25BC";
    for (LoggedLine l : logged_lines(log)) {
      std::string_view t = l.text;
      if (t.starts_with(ARROW) && t.size() > ARROW.size() + 1) {
        t.remove_prefix(ARROW.size() + 1);
        l.x += 2 * l.cell_w;
      }
      if (t.ends_with(ARROW) && t.size() > ARROW.size()) {
        t.remove_suffix(ARROW.size());
        while (t.ends_with(' ')) t.remove_suffix(1);
      }
      // The whole remaining text must match, and the first match in log order wins. With equal
      // texts in several rows a test can't choose which one it gets.
      if (t == text) return l;
    }
    return std::nullopt;
  }
  bool shows(std::string_view text) const { return control(text).has_value(); }
  // Searches the last frame's log, so a frame with the text must have been drawn before. The small
  // offset puts the pointer inside the first character. A failed ASSERT leaves only this helper,
  // and the caller runs on.
  void click_on(std::string_view text) {
    const std::optional<LoggedLine> l = control(text);
    ASSERT_TRUE(l) << "not drawn: " << text;
    click_at(l->x + 3, l->y + 4);
  }
  // Opens the list of the control showing `text` and chooses its entry `index`.
  void choose(std::string_view text, std::uint64_t index) {
    click_on(text);
    ASSERT_TRUE(state.ui.popup_items) << "no list opened at " << text;
    // Also keeps the subtraction below from wrapping around, as it would for an index smaller than
    // the scroll offset.
    ASSERT_GE(index, state.ui.popup_scroll) << "entry scrolled out of the list";
    const ScreenRect r = state.ui.popup_rect;
    // Entries are 24 pixels high and 12 hits the middle: entry 3 in an unscrolled list is clicked
    // at r.y + 84.
    click_at(r.x + 4, r.y + static_cast<float>(index - state.ui.popup_scroll) * 24 + 12);
  }
  // The top-left corner of the block at `path`, from the drop place over its upper half
  // (reported after the one under the lower half of the block before it).
  UiPoint block_corner(const BlockPath& path) const {
    // The path must not be empty: its last element is the index in the list, and the rest names
    // the list. {1, 1, 0} looks for index 0 in list {1, 1}.
    const BlockPath list(path.begin(), path.end() - 1);
    // A drop place starts 0.3 * 16 = 4.8 pixels above the block it precedes, and adding that gives
    // back the block's own top edge.
    for (auto t = targets.rbegin(); t != targets.rend(); ++t)
      if (t->list == list && t->index == path.back()) return {t->rect.x, t->rect.y + 0.3f * 16};
    // ASSERT macros can't be used here, as they return without a value. The failure is recorded
    // and the caller goes on with the corner (0, 0).
    ADD_FAILURE() << "no drop place before the block";
    return {};
  }
};

TEST_F(BlocksUiWidgets, DropPlacesAndPaths) {
  draw();
  // An empty script still offers one place, at index 0, so that a first block can be dropped.
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_TRUE(targets[0].list.empty());
  EXPECT_EQ(targets[0].index, 0u);
  EXPECT_FLOAT_EQ(targets[0].rect.h, 1.6f * 16);
  EXPECT_FLOAT_EQ(height, 1.7f * 16);
  EXPECT_FALSE(drew("drop here")) << "only a nested body shows the outline";

  // The third block of the top list: drop places for indices 2 and 3 around it.
  script = {Block{blk::Win{}}, Block{blk::Lose{}}, Block{blk::Win{}}};
  draw();
  // Two places for each block, one before and one after it, so entries 4 and 5 belong to the third
  // block.
  ASSERT_EQ(targets.size(), 6u);
  EXPECT_EQ(targets[4].index, 2u);
  EXPECT_EQ(targets[5].index, 3u);
  EXPECT_TRUE(targets[4].list.empty() && targets[5].list.empty());
  // A row is 35.2 pixels and the gap 4, so the third block starts at Y + 78.4 and its upper drop
  // place at Y + 73.6.
  const float row = 2.2f * 16, gap = 0.25f * 16;
  EXPECT_NEAR(targets[4].rect.y, Y + 2 * (row + gap) - 0.3f * 16, 0.01);
  EXPECT_NEAR(height, 3 * (row + gap), 0.01);

  // An If with an empty `then` and one block in `els`: that block is [1, 1, 0].
  script = {Block{blk::Win{}}, Block{blk::If{*default_value_block("cmp"), {}, {Block{blk::Lose{}}}}}};
  draw();
  EXPECT_TRUE(drew("drop here"));
  EXPECT_TRUE(drew("else"));
  const UiPoint corner = block_corner({1, 1, 0});
  // A nested list is indented by 30 pixels.
  EXPECT_FLOAT_EQ(corner.x, X + 30);
  // Five pixels in and ten down is on the grip, so the click must report a pick-up with the full
  // nested path.
  click_at(corner.x + 5, corner.y + 10);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<block_event::PickUp>(events[0]).path, (BlockPath{1, 1, 0}));
}

TEST_F(BlocksUiWidgets, GripCrossAndRowReportTheirEvents) {
  script = {Block{blk::Win{}}, Block{blk::Lose{}}};
  context.problems = {{{1}, "blk.err_zone"}};
  draw();
  const UiPoint second = block_corner({1});
  const struct {
    const char* what;
    float x, y;
    BlockEvent event;
  } cases[] = {
      {"grip", X + 5, Y + 10, block_event::PickUp{{0}}},
      {"cross", X + W - 24 + 8, Y + 14, block_event::Delete{{0}}},
      {"empty area", X + W / 2, Y + 10, block_event::Select{{0}}},
      {"second row", X + W / 2, second.y + 10, block_event::Select{{1}}},
  };
  // The order of the cases matters: the row with the problem comes last, and the hint and help
  // checked after the loop are those of its frame.
  for (const auto& c : cases) {
    click_at(c.x, c.y);
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_EQ(event_request(events[0]), event_request(c.event)) << c.what;
    EXPECT_FALSE(state.ui.clicked) << c.what << ": the click is taken";
  }
  EXPECT_EQ(state.ui.hint, tr("blk.err_zone")) << "the last click hovered the block with a problem";
  EXPECT_EQ(state.blocks.help, tr("blk.help.lose"));
  // The pointer only hovers here. The first row has no problem, so the hint must go, and the help
  // must change without a click.
  draw({.x = X + W / 2, .y = Y + 10});
  EXPECT_FALSE(state.ui.hint);
  EXPECT_EQ(state.blocks.help, tr("blk.help.win"));
  EXPECT_TRUE(std::ranges::any_of(log.glyphs, [](const LoggedGlyph& g) { return g.code == U'\u00D7'; }))
      << "the hovered row shows its cross";
}

TEST_F(BlocksUiWidgets, GripAndCrossAreDrawnByHandWithoutTheirGlyphs) {
  glyphs = testing::presence_font({U'a'}, {});
  script = {Block{blk::Win{}}};
  // The row is hovered because the cross belongs to the hovered row. Without the hover its missing
  // glyph would prove nothing.
  draw({.x = X + W / 2, .y = Y + 10});
  for (const char32_t c : {U'\u2261', U'\u00D7'})
    EXPECT_FALSE(std::ranges::any_of(log.glyphs, [c](const LoggedGlyph& g) { return g.code == c; }));
  // The grip's three bars: 3 x 6 cells of 2 x 2 pixels at glyph scale 2, in the grip colour.
  std::vector<LoggedRect> grip;
  // Only filled rectangles are taken (thickness 0), and they are told apart by the red and alpha
  // of the grip colour.
  for (const LoggedRect& r : log.rects)
    if (r.colour.a == BLOCK_GRIP.a && r.colour.r == BLOCK_GRIP.r && r.thickness == 0) grip.push_back(r);
  ASSERT_EQ(grip.size(), 18u);
  for (const LoggedRect& r : grip) {
    EXPECT_GE(r.rect.x, X + 3);
    EXPECT_LE(r.rect.x + r.rect.w, X + 3 + 12);
    EXPECT_EQ(r.rect.w, 2);
  }
}

TEST_F(BlocksUiWidgets, ValueAndOperatorMenus) {
  // Gold +: label, then the amount's menu button right after it.
  script = {gold_block(500)};
  draw();
  // 21.6 pixels up to the label, six cells of 12 for "Gold +", then a gap of 7.2: the button
  // starts at X + 100.8.
  const float menu_x = X + 21.6f + 6 * 12 + 7.2f;
  click_at(menu_x + 5, Y + 10);
  ASSERT_TRUE(state.ui.popup_items);
  // "number of" stands here twice. The choices below tell the two apart by position: entry 5 makes
  // Creatures, entry 6 InZone.
  EXPECT_EQ(*state.ui.popup_items, (std::vector<std::string>{"Number", "Variable", "gold", "mana", "seconds played",
                                                             "number of", "number of", "random", "Calculation"}));
  click_at(0, 0);  // closes the list
  const struct {
    std::uint64_t entry;
    Val made;
  } choices[] = {
      {5, Val{val::Creatures{0, ""}}},
      {6, Val{val::InZone{"", -1, ""}}},
      {8, Val{val::Math{"+", num_value(0), num_value(1)}}},
  };
  // Each choice starts from a fresh Number block, so no value made earlier can affect the next
  // one.
  for (const auto& c : choices) {
    script = {gold_block(500)};
    draw();
    click_at(menu_x + 5, Y + 10);
    const ScreenRect r = state.ui.popup_rect;
    click_at(r.x + 4, r.y + static_cast<float>(c.entry) * 24 + 12);
    EXPECT_EQ(std::get<blk::Gold>(script[0].b).amount, c.made) << c.entry;
  }
  // The Math value just made offers the four arithmetic operators.
  draw();
  click_on("+");
  ASSERT_TRUE(state.ui.popup_items);
  EXPECT_EQ(*state.ui.popup_items, (std::vector<std::string>{"+", "-", "*", "/"}));
  click_at(0, 0);

  // A condition's menu offers the yes/no kinds; its comparison the six comparisons,
  // and a two-character operator shows whole.
  script = {Block{blk::If{*default_value_block("cmp"), {}, {}}}};
  draw();
  // The same sum as for `menu_x`, with a label of two cells instead of six.
  click_at(X + 21.6f + 2 * 12 + 7.2f + 5, Y + 10);
  ASSERT_TRUE(state.ui.popup_items);
  EXPECT_EQ(*state.ui.popup_items, (std::vector<std::string>{"Comparison", "and", "or", "not", "yes / no",
                                                             "trigger unit is a", "weather is"}));
  click_at(0, 0);
  // The default comparison is gold > 1000, so ">" is on screen. Entry 3 is "!=" in the order
  // checked below.
  choose(">", 3);
  EXPECT_EQ(std::get<val::Cmp>(std::get<blk::If>(script[0].b).cond.v).op, "!=");
  draw();
  EXPECT_TRUE(shows("!="));
  click_on("!=");
  ASSERT_TRUE(state.ui.popup_items);
  EXPECT_EQ(*state.ui.popup_items, (std::vector<std::string>{"<", "<=", "=", "!=", ">=", ">"}));
}

TEST_F(BlocksUiWidgets, NumberFieldKeepsHalfTypedAndUnstorableTexts) {
  // The menu button's 19.2 pixels and a gap of 2.4 come before the field, which puts it at X +
  // 122.4.
  const float field_x = X + 21.6f + 6 * 12 + 7.2f + 19.2f + 2.4f;
  const auto amount = [&] { return std::get<val::Num>(std::get<blk::Gold>(script[0].b).amount.v).n; };
  // Clicks the field, clears it and types `text`.
  const auto type = [&](std::string text) {
    click_at(field_x + 10, Y + 12);
    // One key for each frame. Twelve are more than the single "7" needs. Emptying the field leaves
    // the number at 7, which is why texts that can't be stored are expected to give 7.
    for (int k = 0; k < 12; ++k) draw({.key = Key::Backspace});
    draw({.text = std::move(text)});
  };
  // A comma counts as the decimal point and outer spaces are dropped. "-" is half typed, "1e999"
  // is too large for a double, and "inf", "nan" and "0x10" are refused, so the block keeps 7.
  const struct {
    std::string typed;
    double number;
    std::string shown_after;  // once the focus has left
  } cases[] = {
      {"2,5", 2.5, "2.5"}, {" 12 ", 12, "12"}, {"1e3", 1000, "1000"}, {"+4", 4, "4"},
      {"-", 7, "7"},       {"1e999", 7, "7"},  {"inf", 7, "7"},       {"nan", 7, "7"},
      {"1.", 1, "1"},      {"0x10", 7, "7"},   {"", 7, "7"},
  };
  for (const auto& c : cases) {
    script = {gold_block(7)};
    draw();
    type(c.typed);
    EXPECT_EQ(amount(), c.number) << c.typed;
    EXPECT_EQ(state.ui.focus, block_widget_id({0}, 31 * 1 + 0)) << c.typed;
    // The raw text stays in the field while it has the focus, even where the number was taken over
    // in another form, such as "2,5" for 2.5.
    EXPECT_EQ(state.blocks.num_text, c.typed) << c.typed;
    if (!c.typed.empty() && c.typed != " 12 ") {
      EXPECT_TRUE(shows(c.typed)) << c.typed;
    }
    // This lands on the row's empty area. The next frame writes the field anew from the stored
    // number, so "1e3" turns into "1000" and "-" back into "7".
    click_at(X + W / 2, Y + 10);  // focus leaves
    draw();
    EXPECT_TRUE(shows(c.shown_after)) << c.typed;
  }
}

TEST(BlocksUiNumbers, ShownWithoutExponent) {
  const struct {
    double n;
    std::string_view shown;
  } cases[] = {
      {3.0, "3"},          {2.5, "2.5"}, {1e15, "1000000000000000"}, {-4, "-4"},
      {0.1, "0.1"},        {-0.0, "0"},  {1e12, "1000000000000"},    {123456789012.5, "123456789012.5"},
      {1e-7, "0.0000001"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_field_text(c.n), c.shown) << c.n;
  // The shown text must read back to exactly the same double. Minus zero is shown as "0" and
  // passes because 0.0 and -0.0 compare equal.
  for (const auto& c : cases) EXPECT_EQ(number_field_value(number_field_text(c.n)), c.n) << c.shown;
}

TEST_F(BlocksUiWidgets, SearchMarksLabelsAndTexts) {
  context.search = "gold";
  Block spawn_at_mine{blk::Spawn{1, "Knight", num_value(1), num_value(1), Place{PlaceKind::Zone, "goldmine"}, ""}};
  script = {gold_block(1), message_block("Find the Gold"), message_block("nothing"), spawn_at_mine,
            Block{blk::Reveal{"Goldhill"}}};
  draw();
  // Case doesn't matter and part of a word is enough. The matches come from the first block's
  // label, the message's text and the zone names "goldmine" and "Goldhill"; "nothing" has none.
  const bool expected[] = {true, true, false, true, true};
  for (std::uint32_t i = 0; i < script.size(); ++i) {
    const UiPoint corner = block_corner({i});
    // The mark is an outline 2 pixels thick, drawn 3 pixels outside the row's corner. Comparing
    // the position ties each mark to its own row.
    const bool marked = std::ranges::any_of(log.rects, [&](const LoggedRect& r) {
      return r.thickness == 2 && std::abs(r.rect.x - (corner.x - 3)) < 0.01f &&
             std::abs(r.rect.y - (corner.y - 3)) < 0.01f && r.colour.g == 0.84f;
    });
    EXPECT_EQ(marked, expected[i]) << i;
  }
}

TEST_F(BlocksUiWidgets, DropdownsWriteTheirFields) {
  // An entry's position is not always the stored value: entry 0 writes side -1 for Kill but side 0
  // for Spawn. In the place list two entries come before the zones, so entry 2 is "gate". Texts
  // such as "- zone -" stand for a field that is still empty.
  const struct {
    const char* what;
    Block block;
    std::string_view shown;
    std::uint64_t entry;
    Block after;
  } cases[] = {
      {"terrain", Block{blk::Terrain{"", "floor"}}, "Floor", 2, Block{blk::Terrain{"", "rock"}}},
      {"terrain zone", Block{blk::Terrain{"", "floor"}}, "- zone -", 1, Block{blk::Terrain{"well", "floor"}}},
      {"kill side", Block{blk::Kill{"", 1}}, "Heroes", 0, Block{blk::Kill{"", -1}}},
      {"trigger", Block{blk::Trigger{"", true}}, "- trigger -", 1, Block{blk::Trigger{"t1", true}}},
      {"switch", Block{blk::Trigger{"t0", true}}, "on", 1, Block{blk::Trigger{"t0", false}}},
      {"weather", Block{blk::Weather{"storm", num_value(0)}}, "Storm", 1, Block{blk::Weather{"rain", num_value(0)}}},
      {"spawn place", Block{blk::Spawn{1, "Knight", num_value(1), num_value(1), {}, ""}}, "at the core", 2,
       Block{blk::Spawn{1, "Knight", num_value(1), num_value(1), Place{PlaceKind::Zone, "gate"}, ""}}},
      {"spawn kind", Block{blk::Spawn{1, "Knight", num_value(1), num_value(1), {}, ""}}, "Knight", 15,
       Block{blk::Spawn{1, "Archer", num_value(1), num_value(1), {}, ""}}},
      {"spawn side", Block{blk::Spawn{1, "Knight", num_value(1), num_value(1), {}, ""}}, "Heroes", 0,
       Block{blk::Spawn{0, "Knight", num_value(1), num_value(1), {}, ""}}},
      {"variable", Block{blk::SetVar{"x", Val{val::Var{}}}}, "- variable -", 0,
       Block{blk::SetVar{"x", Val{val::Var{"alarm"}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script = {c.block};
    draw();
    choose(c.shown, c.entry);
    // Compares the whole block, so a dropdown that also changed a neighbouring field would fail
    // here.
    EXPECT_EQ(script[0], c.after);
  }
}

TEST_F(BlocksUiWidgets, LongRowsWrapAndTakeTheirHeightNextFrame) {
  width = 420;
  script = {Block{blk::Spawn{1, "Knight", num_value(1), num_value(1), {}, ""}}, Block{blk::Win{}}};
  draw();
  // The number of lines is known only once the row has been drawn, so it is stored under the row's
  // key and used by the next frame. Until then a row counts as one line.
  const std::uint64_t lines = state.blocks.row_lines.at(block_row_key({0}));
  EXPECT_GT(lines, 2u);
  EXPECT_NEAR(block_corner({1}).y, Y + 2.2f * 16 + 0.25f * 16, 0.01) << "the first frame still used one line";
  draw();
  // With three lines, for example, the second block moves from Y + 39.2 to Y + 109.6.
  EXPECT_NEAR(block_corner({1}).y, Y + static_cast<float>(lines) * 2.2f * 16 + 0.25f * 16, 0.01);
}

TEST(BlocksUiValues, DefaultValueBlocks) {
  const Val gold_v{val::Gold{}};
  const struct {
    std::string_view keyword;
    Val made;
  } cases[] = {
      {"num", num_value(0)},
      {"var", Val{val::Var{""}}},
      {"bool", Val{val::Bool{true}}},
      {"gold", gold_v},
      {"mana", Val{val::Mana{}}},
      {"time", Val{val::Time{}}},
      {"math", Val{val::Math{"+", num_value(0), num_value(1)}}},
      {"cmp", Val{val::Cmp{">", gold_v, num_value(1000)}}},
      {"and", Val{val::And{Val{val::Bool{true}}, Val{val::Bool{true}}}}},
      {"or", Val{val::Or{Val{val::Bool{true}}, Val{val::Bool{false}}}}},
      {"not", Val{val::Not{Val{val::Bool{true}}}}},
      {"inzone", Val{val::InZone{"", -1, ""}}},
      {"random", Val{val::Random{num_value(1), num_value(6)}}},
      {"creatures", Val{val::Creatures{0, ""}}},
      {"eventkind", Val{val::EventKind{"Knight"}}},
      {"weatheris", Val{val::WeatherIs{"rain"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(default_value_block(c.keyword), c.made) << c.keyword;
  // Each keyword the two palettes offer must make a value, including any added later that the
  // table above doesn't list.
  for (const std::string_view k : VALUE_PALETTE_BOOL) EXPECT_TRUE(default_value_block(k)) << k;
  for (const std::string_view k : VALUE_PALETTE_NUM) EXPECT_TRUE(default_value_block(k)) << k;
  // Keywords must match exactly: another case, a trailing space or a statement's name gives no
  // value.
  for (const std::string_view wrong : {"", "Num", "cmp ", "number", "if"})
    EXPECT_FALSE(default_value_block(wrong)) << wrong;
}

TEST_F(BlocksUiWidgets, IdentitiesStayAcrossFramesAndDifferAcrossSlots) {
  EXPECT_EQ(block_path_hash({}), 0x9e3779b97f4a7c15ull);
  std::set<std::uint64_t> ids;
  // Chosen to be easily confused: {0} begins several others, and {0, 1, 0}, {1, 0, 0} and {0, 0,
  // 1} hold the same numbers in a different order.
  const std::vector<BlockPath> paths = {{0}, {1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  for (const BlockPath& p : paths) {
    ids.insert(block_row_key(p));
    for (std::uint64_t slot = 0; slot < 200; ++slot) ids.insert(block_widget_id(p, slot));
  }
  // The set drops duplicates, so one collision among the 6 * 201 = 1206 identities, row keys
  // included, makes it smaller.
  EXPECT_EQ(ids.size(), paths.size() * 201);

  // A message's text field keeps its focus while the script is drawn anew each frame.
  script = {Block{blk::Win{}}, message_block("")};
  draw();
  const UiPoint corner = block_corner({1});
  // The same sum as for the menu button, with a label of seven cells.
  click_at(corner.x + 21.6f + 7 * 12 + 7.2f + 10, corner.y + 12);
  EXPECT_EQ(state.ui.focus, block_widget_id({1}, 0));
  draw({.text = "Ha"});
  draw();
  // An empty frame lies between the two inputs. If the field's identity changed from frame to
  // frame, the focus would be lost and "rk" would not arrive.
  draw({.text = "rk"});
  EXPECT_EQ(std::get<blk::Message>(script[1].b).text, "Hark");
}

}  // namespace
}  // namespace vt
