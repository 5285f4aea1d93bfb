// The block editor page frame by frame with the real block widgets: dropping, moving,
// pasting, undo history, keys, going back, the layout and scrolling, and the refusal of
// changes that would nest the campaign file deeper than it reads back.
#include <gtest/gtest.h>

#include "editor/blocks_ui.h"
#include "editor/blocks_ui_parts.h"
#include "editor/blocks_ui_page.h"
#include "editor/palette.h"
#include "page_driver.h"

namespace vt {
namespace block_editor_test {

Block win() { return {blk::Win{}}; }
Block lose() { return {blk::Lose{}}; }
Block repeat_of(BlockList body) { return {blk::Repeat{.times = Val{val::Num{2}}, .body = std::move(body)}}; }
Block if_of(BlockList then, BlockList els) {
  return {blk::If{.cond = Val{val::Bool{true}}, .then = std::move(then), .els = std::move(els)}};
}
// A Repeat holding a Repeat ... `levels` deep.
Block nested(std::size_t levels) {
  Block b = repeat_of({});
  for (std::size_t i = 1; i < levels; ++i) b = repeat_of({std::move(b)});
  return b;
}

// At UI scale 1 on 1280 x 800: the top bar is 51.2 high, the palette 336 wide, the
// script starts at (360, 67.2) and a one-line block takes 35.2 plus 4 to the next.
constexpr float TOP = 51.2f;
constexpr float ROW = 39.2f;
constexpr float FIRST_PALETTE_ROW = TOP + 105.6f;

struct BlocksUiPage : testing::PageDriver {
  BlocksUiPage() { open(ScriptSlot::Start); }

  void open(ScriptSlot slot, std::uint64_t trigger = 0, std::uint64_t mission_index = 0) {
    open_block_script(state.blocks);
    state.page = editor_page::Script{slot, trigger, mission_index};
  }
  MissionDoc& mission() { return state.doc.missions[0]; }
  BlockList& start() { return mission().scripts.start; }
  bool on_script_page() const { return std::holds_alternative<editor_page::Script>(state.page); }

  // The top bar's buttons at scale 1 (their left edges plus a little).
  EditorAction undo() { return click(850, 20); }
  EditorAction redo() { return click(930, 20); }
  EditorAction copy() { return click(1010, 20); }
  EditorAction paste() { return click(1090, 20); }
  EditorAction delete_selected() { return click(1180, 20); }

  // Presses the palette row `row` of category `category` and lets go at (x, y).
  void drop_new(std::size_t category, std::size_t row, float x, float y) {
    click(12 + static_cast<float>(category % 2) * 165, TOP + 20 + static_cast<float>(category / 2) * 28.8f);
    frame({.x = 20, .y = FIRST_PALETTE_ROW + 10 + static_cast<float>(row) * 35.2f, .press = true});
    ASSERT_TRUE(state.blocks.drag);
    frame({.x = x, .y = y});
    clock += 2.0;  // each drop its own step
  }
  void drop_win() { drop_new(5, 0, 800, 700); }
  void drop_lose() { drop_new(5, 1, 800, 700); }
  // Top-level block i of one-line blocks: a point on its grip and one on its empty area.
  static float row_y(std::size_t i) { return TOP + 16 + static_cast<float>(i) * ROW + 10; }
};

// The problem count and the pickers' lists come from the whole mission, which may
// change anywhere between two frames: a variable another script sets, a zone added.
TEST_F(BlocksUiPage, ProblemsAndPickersFollowTheMissionBetweenFrames) {
  start() = {Block{blk::SetVar{"x", Val{val::Var{"alarm"}}}}, Block{blk::Reveal{"gate"}}};
  mission().zones.resize(1);
  mission().zones[0].name = "gate";
  mission().scripts.triggers.resize(1);
  mission().scripts.triggers[0].name = "t0";
  frame();
  EXPECT_TRUE(drew("1 problem (red)"));
  mission().scripts.triggers[0].script = {Block{blk::SetVar{"alarm", Val{val::Num{1.0}}}}};
  frame();
  EXPECT_TRUE(drew("No problems"));
  mission().zones.emplace_back().name = "well";
  frame();
  click_text("gate");
  ASSERT_TRUE(state.ui.popup_items);
  EXPECT_NE(std::ranges::find(*state.ui.popup_items, "well"), state.ui.popup_items->end());
}

TEST_F(BlocksUiPage, DropsFromThePalette) {
  frame();
  EXPECT_TRUE(drew("Empty: drag blocks from the left in here."));
  // Let go over the palette or over the top bar: nothing is added.
  for (const UiPoint at : {UiPoint{100, 400}, UiPoint{700, 30}}) {
    drop_new(3, 0, at.x, at.y);
    EXPECT_TRUE(start().empty());
    EXPECT_FALSE(state.blocks.drag);
  }
  // Anywhere in the empty script area: the first block, selected.
  drop_new(3, 0, 1100, 600);
  ASSERT_EQ(start().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<blk::If>(start()[0].b));
  EXPECT_EQ(state.blocks.selected, (BlockPath{0}));
  // Outside every target the block goes to the end of the top list.
  drop_win();
  ASSERT_EQ(start().size(), 2u);
  EXPECT_EQ(start()[1], win());
  EXPECT_EQ(state.blocks.selected, (BlockPath{1}));
  // Over the If's empty `then` body it goes in there.
  frame();
  const std::optional<LoggedLine> drop_here = line("drop here");
  ASSERT_TRUE(drop_here);
  drop_new(5, 1, drop_here->x + 200, drop_here->y + 4);
  EXPECT_EQ(std::get<blk::If>(start()[0].b).then, BlockList{lose()});
  EXPECT_EQ(state.blocks.selected, (BlockPath{0, 0, 0}));
}

TEST_F(BlocksUiPage, MovingABlockByItsGrip) {
  start() = {win(), lose(), win()};
  const BlockList opening = start();
  frame();
  // Over the top bar right of the palette it goes back where it was.
  frame({.x = 364, .y = row_y(1), .press = true});
  EXPECT_EQ(start().size(), 2u);
  frame({.x = 700, .y = 30});
  EXPECT_EQ(start(), opening);
  EXPECT_FALSE(state.blocks.drag);

  // Two recorded changes: the pick-up and the drop.
  state.blocks.undo.clear();
  clock += 2;
  frame({.x = 364, .y = row_y(0), .press = true});
  clock += 2;
  frame({.x = 800, .y = 700});
  EXPECT_EQ(start(), (BlockList{lose(), win(), win()}));
  undo();
  EXPECT_EQ(start(), (BlockList{lose(), win()}));
  undo();
  EXPECT_EQ(start(), opening);

  // Over the palette it is deleted.
  frame({.x = 364, .y = row_y(1), .press = true});
  frame({.x = 100, .y = 500});
  EXPECT_EQ(start(), (BlockList{win(), win()}));
}

TEST_F(BlocksUiPage, PasteAfterTheSelectionOrAtTheEnd) {
  start() = {if_of({}, {win(), lose()}), lose()};
  frame();
  // Select the Win inside `els` by clicking its empty area and copy it.
  const std::optional<LoggedLine> label = line("Win the mission");
  ASSERT_TRUE(label);
  click(label->x + 400, label->y + 4);
  ASSERT_EQ(state.blocks.selected, (BlockPath{0, 1, 0}));
  copy();
  ASSERT_EQ(state.blocks.clipboard, win());
  paste();
  EXPECT_EQ(std::get<blk::If>(start()[0].b).els, (BlockList{win(), win(), lose()}));
  EXPECT_EQ(state.blocks.selected, (BlockPath{0, 1, 0}));
  // Without a selection at the end of the top list.
  state.blocks.selected.reset();
  frame({.key = Key::V, .ctrl = true});
  EXPECT_EQ(start().size(), 3u);
  EXPECT_EQ(start()[2], win());

  // Into another script of another mission.
  add_mission(state.doc);
  open(ScriptSlot::Victory, 0, 1);
  paste();
  EXPECT_EQ(state.doc.missions[1].scripts.victory, BlockList{win()});
}

TEST_F(BlocksUiPage, UndoAndRedoStepThroughDrops) {
  frame();
  drop_win();
  drop_lose();
  drop_win();
  const BlockList three = start();
  ASSERT_EQ(three.size(), 3u);
  for (std::size_t left = 2;; --left) {
    undo();
    EXPECT_EQ(start(), BlockList(three.begin(), three.begin() + static_cast<std::ptrdiff_t>(left)));
    if (left == 0) break;
  }
  EXPECT_FALSE(state.blocks.selected);
  undo();  // a fourth does nothing
  EXPECT_TRUE(start().empty());
  redo();
  redo();
  EXPECT_EQ(start(), BlockList(three.begin(), three.begin() + 2));
  EXPECT_EQ(state.blocks.redo.size(), 1u);
  drop_lose();  // a new change ends the way forward
  EXPECT_TRUE(state.blocks.redo.empty());
  redo();
  EXPECT_EQ(start().size(), 3u);
  EXPECT_EQ(start()[2], lose());
}

TEST_F(BlocksUiPage, FastTypingIsOneUndoStep) {
  const struct {
    double pause;
    std::string after_one_undo;
  } cases[] = {{0.3, ""}, {1.5, "ab"}};
  for (const auto& c : cases) {
    start() = {Block{blk::Message{}}};
    open(ScriptSlot::Start);
    frame();
    clock += 5;
    click(800, row_y(0));  // into the message's text field
    ASSERT_TRUE(state.ui.focus);
    for (const char* typed : {"a", "b", "c"}) {
      clock += c.pause;
      frame({.x = 800, .y = row_y(0), .text = typed});
    }
    ASSERT_EQ(std::get<blk::Message>(start()[0].b).text, "abc");
    clock += c.pause;
    undo();
    EXPECT_EQ(std::get<blk::Message>(start()[0].b).text, c.after_one_undo) << c.pause;
  }
}

TEST_F(BlocksUiPage, TheHundredAndFirstChangeDropsTheOldest) {
  frame();
  state.blocks.clipboard = win();
  for (int i = 0; i < 101; ++i) frame({.key = Key::V, .ctrl = true});
  ASSERT_EQ(start().size(), 101u);
  EXPECT_EQ(state.blocks.undo.size(), BLOCK_UNDO_LIMIT);
  for (int i = 0; i < 101; ++i) frame({.key = Key::Z, .ctrl = true});
  EXPECT_EQ(start(), BlockList{win()});  // the empty opening state is gone
}

TEST_F(BlocksUiPage, KeysWaitWhileATextFieldHasTheFocus) {
  const struct {
    Key key;
    bool ctrl;
  } keys[] = {{Key::Z, true}, {Key::Y, true}, {Key::C, true}, {Key::V, true}, {Key::F, true}, {Key::Delete, false}};
  for (const auto& k : keys) {
    start() = {win(), lose()};
    open(ScriptSlot::Start);
    frame();
    state.blocks.selected = BlockPath{1};
    state.blocks.clipboard = lose();
    state.blocks.undo = {"[]"};
    state.blocks.redo = {"[]"};
    click(700, 20);  // the search field
    const BlockEditorState before = state.blocks;
    frame({.key = k.key, .ctrl = k.ctrl});
    EXPECT_EQ(start(), (BlockList{win(), lose()})) << key_name(k.key);
    EXPECT_EQ(state.blocks.undo, before.undo);
    EXPECT_EQ(state.blocks.redo, before.redo);
    EXPECT_EQ(state.blocks.clipboard, lose());
    EXPECT_EQ(state.blocks.selected, before.selected);
  }
  // Unfocused, Delete with Ctrl+V deletes and does not paste; Ctrl+F gives the search
  // field the focus.
  frame({.x = 100, .y = 700, .press = true, .release = true});
  ASSERT_FALSE(state.ui.focus);
  frame({.key = Key::V, .ctrl = true, .key2 = Key::Delete});
  EXPECT_EQ(start(), BlockList{win()});
  frame({.key = Key::F, .ctrl = true});
  EXPECT_TRUE(state.ui.focus);
}

TEST_F(BlocksUiPage, GoingBack) {
  mission().scripts.triggers.resize(2);
  // Escape while dragging stays; without a drag it goes to the mission's Scripts tab.
  frame();
  frame({.x = 20, .y = FIRST_PALETTE_ROW + 10, .press = true});
  frame({.x = 600, .y = 400, .hold = true, .key = Key::Escape});
  EXPECT_TRUE(on_script_page());
  EXPECT_TRUE(state.blocks.drag);
  frame({.x = 100, .y = 400});
  frame({.key = Key::Escape});
  ASSERT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));
  EXPECT_EQ(state.mission_tab, 3u);

  const struct {
    editor_page::Script page;
    bool to_mission, to_campaign;
  } cases[] = {
      {{ScriptSlot::Trigger, 1, 0}, false, false},
      {{ScriptSlot::Trigger, 2, 0}, true, false},  // the trigger is gone: back at once
      {{ScriptSlot::Tick, 0, 1}, false, true},     // and so is the mission
  };
  for (const auto& c : cases) {
    state.page = c.page;
    state.mission_tab = 0;
    frame();
    EXPECT_EQ(std::holds_alternative<editor_page::Mission>(state.page), c.to_mission);
    EXPECT_EQ(std::holds_alternative<editor_page::Campaign>(state.page), c.to_campaign);
    EXPECT_EQ(state.mission_tab, c.to_mission ? 3u : 0u);
    if (!on_script_page()) {
      EXPECT_TRUE(log.glyphs.empty());
    }
  }
  state.page = editor_page::Script{ScriptSlot::Start, 0, 0};
  click(20, 20);
  EXPECT_TRUE(std::holds_alternative<editor_page::Mission>(state.page));
}

TEST_F(BlocksUiPage, LayoutAtScaleTwo) {
  UI_FACTOR = 2;
  screen = {2560, 1600};
  frame();
  const auto drawn = [&](ScreenRect r) {
    return std::ranges::any_of(log.rects, [&](const LoggedRect& l) {
      return l.thickness == 0 && std::abs(l.rect.x - r.x) < 0.01f && std::abs(l.rect.y - r.y) < 0.01f &&
             std::abs(l.rect.w - r.w) < 0.01f && std::abs(l.rect.h - r.h) < 0.01f;
    });
  };
  EXPECT_TRUE(drawn({24, 22.4f, 288, 54.4f}));            // Back
  EXPECT_TRUE(drawn({0, 102.4f, 672, 1600 - 102.4f}));    // the palette column
  EXPECT_TRUE(drawn({672, 1600 - 64, 2560 - 672, 64}));   // the help strip
  const std::optional<LoggedLine> back = line("< Back");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->cell_w, 24.0f);
}

TEST_F(BlocksUiPage, TitleIsCutButKeepsFourCharacters) {
  mission().scripts.triggers.resize(1);
  mission().scripts.triggers[0].name = std::string(60, 'x');
  open(ScriptSlot::Trigger, 0);
  // Undo's left edge is 432 left of the screen's right edge; the search field ends 18
  // before it and, on a narrow screen, narrows rather than reach left of 228.
  const struct {
    std::uint32_t width;
    std::size_t glyphs;  // "Trigger: " and the name, the blank not drawn
    float search_x, search_w;
    std::size_t placeholder;  // "Search..." as far as the field shows it
  } cases[] = {{1280, 36 - 1, 614, 216, 9}, {2000, 69 - 1, 1334, 216, 9}, {760, 4, 228, 82, 5},
               {700, 4, 228, 22, 0},        {400, 4, 228, 0, 0}};
  for (const auto& c : cases) {
    screen = {c.width, 800};
    frame();
    const auto title = std::ranges::count_if(log.glyphs, [](const LoggedGlyph& g) {
      return g.rect.y == 16 && g.rect.x >= 168 && g.colour.r == 0.95f && g.colour.b == 0.4f;
    });
    EXPECT_EQ(static_cast<std::size_t>(title), c.glyphs) << c.width;
    const auto field = std::ranges::find_if(log.rects, [](const LoggedRect& r) {
      return r.thickness == 0 && r.rect.y == 11.2f && r.colour.r == ED_FIELD_FILL.r && r.colour.g == ED_FIELD_FILL.g;
    });
    ASSERT_NE(field, log.rects.end()) << c.width;
    EXPECT_FLOAT_EQ(field->rect.x, c.search_x) << c.width;
    EXPECT_FLOAT_EQ(field->rect.w, c.search_w) << c.width;
    const auto grey = std::ranges::count_if(log.glyphs, [](const LoggedGlyph& g) {
      return g.rect.y == 16 && g.colour.r == ED_GREY.r && g.colour.b == ED_GREY.b;
    });
    EXPECT_EQ(static_cast<std::size_t>(grey), c.placeholder) << c.width;
  }
}

TEST_F(BlocksUiPage, PaletteNamesTooLongForTheirBlockDropToSmallText) {
  state.blocks.category = 3;  // Logic, with "dountil" the longest name
  const struct {
    const char* language;
    float cell_w;
  } cases[] = {{"en", 12}, {"hu", 6}, {"ru", 6}};
  for (const auto& c : cases) {
    choose_language(c.language);
    frame();
    const std::optional<LoggedLine> name = line(tr("blk.dountil"));
    ASSERT_TRUE(name) << c.language;
    EXPECT_EQ(name->cell_w, c.cell_w) << c.language;
    EXPECT_LE(name->x + name->cell_w * static_cast<float>(utf8_length(name->text)), 330.0f) << "inside its block";
  }
}

// Only the statements on the screen are drawn, whichever the scroll shows, also after
// the script changed between frames.
TEST_F(BlocksUiPage, ALongScriptDrawsTheRowsOnTheScreen) {
  for (int i = 0; i < 200; ++i) start().push_back(Block{blk::Message{"Line " + std::to_string(i)}});
  frame();
  EXPECT_TRUE(drew("Line 0") && drew("Line 12"));
  EXPECT_FALSE(drew("Line 150"));
  state.blocks.scroll = 150 * ROW;
  frame();
  const std::optional<LoggedLine> at = line("Line 150");
  ASSERT_TRUE(at);
  EXPECT_FALSE(drew("Line 0") || drew("Line 12"));
  start().insert(start().begin() + 150, Block{blk::Message{"Inserted"}});
  frame();
  const std::optional<LoggedLine> inserted = line("Inserted");
  ASSERT_TRUE(inserted);
  EXPECT_EQ(inserted->y, at->y);
  EXPECT_TRUE(drew("Line 150"));
}

// The problems of a long script follow an edit in place that keeps its length, and
// Undo, whichever part the scroll shows: the count, and the outline on the row.
TEST_F(BlocksUiPage, ProblemsOfALongScriptFollowEveryEdit) {
  mission().zones.resize(1);
  mission().zones[0].name = "gate";
  start() = BlockList(200, Block{blk::Reveal{"gate"}});
  const auto outlined = [&](float y) {
    return std::ranges::any_of(log.rects, [&](const LoggedRect& r) {
      return r.thickness == 3.0f && r.colour.r == BLOCK_PROBLEM.r && r.colour.g == BLOCK_PROBLEM.g &&
             std::abs(r.rect.y + 2.0f - y) < 1.0f;
    });
  };
  state.blocks.scroll = 150 * ROW;
  frame();
  EXPECT_TRUE(drew("No problems"));
  for (const std::size_t row : {150u, 3u, 152u}) std::get<blk::Reveal>(start()[row].b).zone = "moat";
  clock += 2.0;
  frame();
  EXPECT_TRUE(drew("3 problems (red)"));
  for (const std::size_t shown : {0u, 2u}) EXPECT_TRUE(outlined(TOP + 16 + static_cast<float>(shown) * ROW)) << shown;
  EXPECT_FALSE(outlined(TOP + 16 + ROW));
  undo();
  frame();
  EXPECT_EQ(start(), BlockList(200, Block{blk::Reveal{"gate"}}));
  EXPECT_TRUE(drew("No problems"));
  EXPECT_FALSE(outlined(TOP + 16));
}

// A block let go over a row of a scrolled script lands where that row is drawn.
TEST_F(BlocksUiPage, DropsLandWhereTheScrolledScriptIsDrawn) {
  start() = BlockList(200, win());
  for (const std::size_t scrolled : {0u, 37u, 150u}) {
    state.blocks.scroll = static_cast<float>(scrolled) * ROW;
    frame();
    drop_new(5, 1, 800, TOP + 16 + 2 * ROW + 5);  // the upper half of the third row shown
    ASSERT_EQ(start().size(), 201u);
    EXPECT_EQ(start()[scrolled + 2], lose()) << scrolled;
    start() = BlockList(200, win());
  }
}

// A row's key from its list's hash is the key of its path.
TEST(BlockRowKeys, FromTheListHashAsFromThePath) {
  const BlockPath lists[] = {{}, {0}, {7, 1}, {4294967295u, 0, 12}};
  for (const BlockPath& list : lists)
    for (const std::uint32_t index : {0u, 1u, 19999u}) {
      BlockPath row = list;
      row.push_back(index);
      EXPECT_EQ(block_row_key_at(block_path_hash(list), index), block_row_key(row)) << index;
    }
}

TEST_F(BlocksUiPage, WheelScrollsByStepsWithinTheScript) {
  start() = BlockList(40, win());
  const float most = 40 * ROW - (800 - TOP - 32) / 2;
  const struct {
    float x, wheel, from, to;
  } cases[] = {
      {800, -1, 0, 48}, {800, -3, 48, 96}, {800, 2, 96, 48}, {800, 1, 20, 0},
      {800, -1, most - 10, most},  // never past the middle of the area
      {100, -1, 0, 0},             // over the palette
  };
  for (const auto& c : cases) {
    state.blocks.scroll = c.from;
    frame({.x = c.x, .y = 400, .wheel = c.wheel});
    EXPECT_FLOAT_EQ(state.blocks.scroll, c.to) << c.x << " " << c.wheel << " " << c.from;
  }
  start().clear();
  state.blocks.scroll = 300;
  frame();
  EXPECT_EQ(state.blocks.scroll, 0.0f);
}

// The deepest nesting that a block dropped or pasted into `slot` may bring; found with the
// real campaign reader on the edited document.
std::size_t deepest_block(const CampaignDoc& doc, ScriptSlot slot) {
  for (std::size_t levels = 1;; ++levels) {
    CampaignDoc trial = doc;
    MissionScripts& scripts = trial.missions[0].scripts;
    BlockList& list = slot == ScriptSlot::Trigger ? scripts.triggers[0].script : scripts.start;
    list.push_back(nested(levels));
    if (!read_campaign(write_campaign(trial))) return levels - 1;
  }
}

TEST_F(BlocksUiPage, NothingNestsDeeperThanTheFileReads) {
  mission().scripts.triggers.resize(1);
  for (const ScriptSlot slot : {ScriptSlot::Start, ScriptSlot::Trigger}) {
    const std::size_t edge = deepest_block(state.doc, slot);
    BlockList& list = slot == ScriptSlot::Trigger ? mission().scripts.triggers[0].script : start();
    const struct {
      bool drop;
      std::size_t levels;
      bool taken;
    } cases[] = {{true, edge + 1, false}, {true, edge, true}, {false, edge + 1, false}, {false, edge, true}};
    for (const auto& c : cases) {
      list = {win()};
      open(slot);
      clock += 10;
      frame();
      if (c.drop) {
        state.blocks.drag = BlockDrag{nested(c.levels), drag_origin::Palette{}};
        frame({.x = 800, .y = 700});
      } else {
        state.blocks.clipboard = nested(c.levels);
        frame({.key = Key::V, .ctrl = true});
      }
      EXPECT_EQ(list.size(), c.taken ? 2u : 1u) << c.drop << " " << c.levels;
      EXPECT_EQ(state.status == tr("ed.too_deep"), !c.taken);
      EXPECT_TRUE(read_campaign(write_campaign(state.doc)).has_value());
      state.status.reset();
    }
  }
  // A block moved by its grip into a place too deep goes back where it was.
  const std::size_t edge = deepest_block(state.doc, ScriptSlot::Start);
  start() = {repeat_of({}), nested(edge)};
  const BlockList opening = start();
  open(ScriptSlot::Start);
  frame();
  const std::optional<LoggedLine> drop_here = line("drop here");
  ASSERT_TRUE(drop_here);
  // The empty Repeat ends at 148.8 (header, body, foot); the deep one starts 4 below.
  frame({.x = 364, .y = 152.8f + 10, .press = true});
  ASSERT_TRUE(state.blocks.drag);
  frame({.x = drop_here->x + 100, .y = drop_here->y + 4});
  EXPECT_EQ(start(), opening);
  EXPECT_EQ(state.status, tr("ed.too_deep"));
}

// An If whose condition is Not(Not(... Bool)) `nots` deep.
Block deep_condition(std::size_t nots) {
  Val v{val::Bool{true}};
  for (std::size_t i = 0; i < nots; ++i) v = Val{val::Not{std::move(v)}};
  return {blk::If{.cond = std::move(v), .then = {}, .els = {}}};
}

BlockList& slot_list(MissionDoc& mission, ScriptSlot slot) {
  return slot == ScriptSlot::Trigger ? mission.scripts.triggers[0].script : mission.scripts.start;
}

TEST_F(BlocksUiPage, AValueChoiceThatNestsTooDeepIsTakenBack) {
  mission().scripts.triggers.resize(1);
  for (const ScriptSlot slot : {ScriptSlot::Start, ScriptSlot::Trigger}) {
    std::size_t edge = 0;
    for (CampaignDoc trial = state.doc;; ++edge) {
      slot_list(trial.missions[0], slot) = {deep_condition(edge + 1)};
      if (!read_campaign(write_campaign(trial))) break;
    }
    for (const bool over : {false, true}) {
      BlockList& list = slot_list(mission(), slot);
      list = {deep_condition(over ? edge : edge - 1)};
      const BlockList before = list;
      open(slot);
      frame();
      frame();  // the wrapped row takes its height
      // The innermost value's kind menu is the last menu arrow in the label colour;
      // "not" (entry 3 of the yes/no kinds) wraps one more Not around its Bool.
      const auto arrow = std::ranges::find_if(log.glyphs.rbegin(), log.glyphs.rend(), [](const LoggedGlyph& g) {
        return g.code == U'\u25BC' && g.colour.r == 0.9f;
      });
      ASSERT_NE(arrow, log.glyphs.rend());
      choose(arrow->rect.x + 3, arrow->rect.y + 4, 3);
      EXPECT_EQ(list == before, over) << edge;
      if (!over) {
        EXPECT_EQ(list, BlockList{deep_condition(edge)});
      }
      EXPECT_EQ(state.status == tr("ed.too_deep"), over);
      EXPECT_TRUE(read_campaign(write_campaign(state.doc)).has_value());
      state.status.reset();
    }
  }
}

}  // namespace block_editor_test
}  // namespace vt
