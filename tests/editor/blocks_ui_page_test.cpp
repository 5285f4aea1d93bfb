// The block editor's decisions without drawing: paths into a script, the drop place
// chosen among the widgets' targets, and the depth a campaign file can still be read at.
#include <gtest/gtest.h>

#include "campaign/campaign_texts.h"
#include "editor/blocks_ui_page.h"

namespace vt {
namespace blocks_ui_page_test {

Block win() { return {blk::Win{}}; }
Block lose() { return {blk::Lose{}}; }
Block gold() { return {blk::Gold{Val{val::Num{5}}}}; }
Block repeat_of(BlockList body) { return {blk::Repeat{.times = Val{val::Num{2}}, .body = std::move(body)}}; }

// [Message, If{then [Win], els [Lose, Repeat [Gold]]}, Repeat []]
BlockList sample_script() {
  BlockList script;
  script.push_back({blk::Message{"hi"}});
  script.push_back({blk::If{.cond = Val{val::Bool{true}}, .then = {win()}, .els = {lose(), repeat_of({gold()})}}});
  script.push_back(repeat_of({}));
  return script;
}

TEST(BlocksUiTree, PathsNameBlocksAndLists) {
  BlockList script = sample_script();
  const struct {
    BlockPath path;
    std::optional<std::size_t> kind;  // the named block's alternative, none: no block
  } blocks[] = {
      {{0}, 0},           {{1, 0, 0}, 14},    {{1, 1, 0}, 15},    {{1, 7, 0}, 15},  // any selector but 0 is `els`
      {{1, 1, 1, 0, 0}, 5}, {{1, 1, 1, 9, 0}, 5},                                   // a loop's body, whatever the selector
      {{0, 0, 0}, {}},    {{1, 0}, {}},       {{3}, {}},          {{}, {}},         {{1, 0, 1}, {}},
  };
  for (const auto& c : blocks) {
    const Block* b = block_at(script, c.path);
    EXPECT_EQ(b ? std::optional(b->b.index()) : std::nullopt, c.kind) << ::testing::PrintToString(c.path);
  }
  auto* const if_block = std::get_if<blk::If>(&script[1].b);
  EXPECT_EQ(block_list_at(script, {}), &script);
  EXPECT_EQ(block_list_at(script, {1, 0}), &if_block->then);
  EXPECT_EQ(block_list_at(script, {1, 1}), &if_block->els);
  EXPECT_EQ(block_list_at(script, {2, 0}), &std::get<blk::Repeat>(script[2].b).body);
  EXPECT_EQ(block_list_at(script, {0, 0}), nullptr);
  EXPECT_EQ(block_list_at(script, {1}), nullptr);
  EXPECT_EQ(block_list_at(script, {4, 0}), nullptr);
}

TEST(BlocksUiTree, TakeAndInsertWholeBlocks) {
  BlockList script = sample_script();
  EXPECT_EQ(take_block(script, {1, 1, 1, 0, 0}), gold());
  EXPECT_FALSE(take_block(script, {1, 1, 1, 0, 0}));  // gone now
  EXPECT_FALSE(take_block(script, {1, 0}));
  const BlockList before = script;
  EXPECT_FALSE(insert_block(script, {0, 0}, 0, win()));  // a Message has no body
  EXPECT_EQ(script, before);

  // The index is cut to the list's length; the path names the inserted block.
  EXPECT_EQ(insert_block(script, {2, 0}, 7, win()), (BlockPath{2, 0, 0}));
  EXPECT_EQ(insert_block(script, {1, 1}, 1, gold()), (BlockPath{1, 1, 1}));
  EXPECT_EQ(insert_block(script, {}, 99, lose()), (BlockPath{3}));
  EXPECT_EQ(*block_at(script, {1, 1, 1}), gold());
  EXPECT_EQ(script.size(), 4u);
}

TEST(BlocksUiDrop, LongestListPathWinsThenTheLaterOne) {
  const ScreenRect area{336, 51.2f, 944, 716.8f};
  const UiPoint end_bar{360, 500};
  const std::vector<DropTarget> targets = {
      {{}, {360, 80, 800, 30}, 1},
      {{0, 0}, {390, 90, 700, 20}, 0},
      {{0, 1}, {390, 95, 700, 20}, 2},
      {{}, {360, 200, 800, 20}, 4},
      {{}, {360, 210, 800, 20}, 5},
  };
  const struct {
    UiPoint pointer;
    std::optional<BlockPath> list;
    std::uint32_t index;
    UiPoint bar;
  } cases[] = {
      {{400, 92}, BlockPath{0, 0}, 0, {390, 98}},    // inside three: a nested list wins
      {{400, 100}, BlockPath{0, 1}, 2, {390, 103}},  // two nested lists of equal length: the later
      {{400, 82}, BlockPath{}, 1, {360, 93}},
      {{1160, 110}, BlockPath{}, 1, {360, 93}},      // borders belong to the rectangle
      {{400, 215}, BlockPath{}, 5, {360, 218}},      // equals: the later
      {{400, 400}, BlockPath{}, 7, end_bar},         // in the area, no target: the end of the script
      {{1280, 768}, BlockPath{}, 7, end_bar},
      {{335, 400}, std::nullopt, 0, {}},             // over the palette
      {{600, 40}, std::nullopt, 0, {}},              // over the top bar
  };
  for (const auto& c : cases) {
    const std::optional<DropPlace> place = choose_drop_place(targets, c.pointer, area, 7, end_bar);
    ASSERT_EQ(place.has_value(), c.list.has_value()) << c.pointer.x << "," << c.pointer.y;
    if (!place) continue;
    EXPECT_EQ(place->list, *c.list) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(place->index, c.index);
    EXPECT_FLOAT_EQ(place->bar.x, c.bar.x);
    EXPECT_FLOAT_EQ(place->bar.y, c.bar.y);
  }
}

// Repeat blocks nested `levels` deep.
BlockList nested(std::size_t levels) {
  BlockList list;
  for (std::size_t i = 0; i < levels; ++i) {
    BlockList outer;
    outer.push_back(repeat_of(std::move(list)));
    list = std::move(outer);
  }
  return list;
}

// The deepest nesting a whole campaign file with the script in `slot` of its second
// mission still opens with, found with the real writer and reader.
std::size_t deepest_readable(ScriptSlot slot) {
  CampaignDoc doc;
  add_mission(doc);
  add_mission(doc);
  MissionScripts& scripts = doc.missions[1].scripts;
  scripts.triggers.resize(2);
  std::size_t levels = 1;
  for (;; ++levels) {
    BlockList script = nested(levels);
    if (slot == ScriptSlot::Trigger) scripts.triggers[1].script = std::move(script);
    else scripts.tick = std::move(script);
    if (!read_campaign(write_campaign(doc))) return levels - 1;
  }
}

TEST(BlocksUiDepth, FitsExactlyWhatTheCampaignFileReads) {
  for (const ScriptSlot slot : {ScriptSlot::Tick, ScriptSlot::Trigger}) {
    const std::size_t edge = deepest_readable(slot);
    EXPECT_GT(edge, 20u);
    EXPECT_TRUE(script_fits_campaign_file(nested(edge), slot));
    EXPECT_FALSE(script_fits_campaign_file(nested(edge + 1), slot));
  }
  // A trigger's script sits deeper in the file than the special scripts.
  EXPECT_LT(deepest_readable(ScriptSlot::Trigger), deepest_readable(ScriptSlot::Start));
}

}  // namespace blocks_ui_page_test
}  // namespace vt
