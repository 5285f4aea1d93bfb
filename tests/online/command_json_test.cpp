/*
 * Pins the exact JSON that commands turn into, first action by action and then as one message for
 * a whole queue. Text is compared in full, so key order and number formatting are part of what
 * must not change.
 */
#include "online/command_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vt {
namespace {

std::string text_of(const Action& a) { return json_text(command_to_json(a)); }

TEST(OnlineCommandJson, EveryCommandHasItsGoldenText) {
  const Rect r{1, 2, 4, 6};
  // Corners out of order (y0 is 5, y1 is -1) must come out as given, not sorted.
  const Rect neg{-3, 5, 2, -1};
  // Keys come out sorted, so SendGold writes amount before to although the struct takes the
  // receiver first. Floats are widened to double: 0.1f prints as 0.10000000149011612, 3.0f keeps
  // its .0 and -0.0f its sign, while NaN and infinity become null because JSON has no number for
  // them. An action without fields is a bare string.
  const std::pair<Action, const char*> cases[] = {
      {act::Dig{neg}, R"({"Dig":{"x0":-3,"x1":2,"y0":5,"y1":-1}})"},
      {act::Room{3, r}, R"({"Room":{"r":{"x0":1,"x1":4,"y0":2,"y1":6},"room":3}})"},
      {act::Sell{r}, R"({"Sell":{"x0":1,"x1":4,"y0":2,"y1":6}})"},
      {act::Bridge{r}, R"({"Bridge":{"x0":1,"x1":4,"y0":2,"y1":6}})"},
      {act::Steel{r}, R"({"Steel":{"x0":1,"x1":4,"y0":2,"y1":6}})"},
      {act::Siege{1, -4, 9}, R"({"Siege":{"which":1,"x":-4,"y":9}})"},
      {act::Wall{r}, R"({"Wall":{"x0":1,"x1":4,"y0":2,"y1":6}})"},
      {act::Drawbridge{r}, R"({"Drawbridge":{"x0":1,"x1":4,"y0":2,"y1":6}})"},
      {act::Tower{TowerKind::Rune, 5, 6}, R"({"Tower":{"kind":"Rune","x":5,"y":6}})"},
      {act::Trap{TrapKind::MagicDoor, 7, 8}, R"({"Trap":{"kind":"MagicDoor","x":7,"y":8}})"},
      {act::Cast{SpellKind::Freeze, 3.0f, 0.1f}, R"({"Cast":{"spell":"Freeze","x":3.0,"y":0.10000000149011612}})"},
      {act::Lightning{0.5f, 12.0f}, R"({"Lightning":{"x":0.5,"y":12.0}})"},
      {act::Heal{1.0f, 2.0f}, R"({"Heal":{"x":1.0,"y":2.0}})"},
      {act::Summon{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()},
       R"({"Summon":{"x":null,"y":null}})"},
      {act::Flag{-1, 2}, R"({"Flag":{"x":-1,"y":2}})"},
      {act::Pickup{17}, R"({"Pickup":{"ent":17}})"},
      {act::Drop{2.5f, -0.0f}, R"({"Drop":{"x":2.5,"y":-0.0}})"},
      {act::Slap{4294967295u}, R"({"Slap":{"ent":4294967295}})"},
      {act::Attack{std::nullopt, 3.0f, 4.0f}, R"({"Attack":{"ent":null,"x":3.0,"y":4.0}})"},
      {act::Attack{9u, 3.0f, 4.0f}, R"({"Attack":{"ent":9,"x":3.0,"y":4.0}})"},
      {act::Guard{3, 4}, R"({"Guard":{"x":3,"y":4}})"},
      {act::CancelOrders{}, R"("CancelOrders")"},
      {act::Unmark{1.0f, 1.0f}, R"({"Unmark":{"x":1.0,"y":1.0}})"},
      {act::SendGold{3, 250}, R"({"SendGold":{"amount":250,"to":3}})"},
      {act::Talent{2}, R"({"Talent":{"branch":2}})"},
  };
  // The index printed on failure is the variant alternative, so the two Attack cases show the same
  // number.
  for (const auto& [action, golden] : cases) EXPECT_EQ(text_of(action), golden) << action.index();
}

TEST(OnlineCommandJson, TheMessageListsTheQueueInOrderWithSortedKeys) {
  // The initialisers are action, sequence number and side, in that order.
  const std::vector<Command> queued = {{act::CancelOrders{}, 7, 0}, {act::Flag{1, 2}, 8, 3}};
  EXPECT_EQ(commands_message(queued),
            R"({"cmds":[{"act":"CancelOrders","seq":7,"side":0},{"act":{"Flag":{"x":1,"y":2}},"seq":8,"side":3}],)"
            R"("t":"cmds"})");
}

}  // namespace
}  // namespace vt
