// Key bindings, the read side: defaults, stored names and the display names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "menu/keys.h"
#include "menu/tool_cost.h"
#include "i18n/i18n.h"
#include "ui/tool_info.h"

namespace vt {
namespace {

// The binding and naming functions take plain 16 bit codes, which leaves room for NO_KEY and for
// numbers that belong to no key.
std::uint16_t code(Key k) { return static_cast<std::uint16_t>(k); }

// The list holds the 52 tool slots first and the 14 named actions after them, so index 52 is the
// first named action and 65 the last.
TEST(MenuKeys, ActionsAndNames) {
  const std::vector<BindAction> actions = bindable_actions();
  ASSERT_EQ(actions.size(), 66u);
  EXPECT_EQ(actions[0], BindAction::tool_slot(0));
  EXPECT_EQ(actions[51], BindAction::tool_slot(51));
  EXPECT_EQ(actions[52], BindAction::action(NamedAction::CamForward));
  EXPECT_EQ(actions[65], BindAction::action(NamedAction::Help));
  // These are the names under which a binding is stored in a KeyMap, so changing one would orphan
  // the bindings already saved.
  EXPECT_EQ(bind_action_name(BindAction::tool_slot(0)), "tool0");
  EXPECT_EQ(bind_action_name(BindAction::tool_slot(51)), "tool51");
  EXPECT_EQ(bind_action_name(BindAction::action(NamedAction::VolumeDown)), "volume_down");
}

TEST(MenuKeys, DefaultsAndStoredNames) {
  // A stored binding counts only if its key name matches exactly and the key may be bound;
  // otherwise the action falls back to its default. Reading does not settle conflicts: cam_back is
  // stored as W while cam_forward has W by default, and both report W.
  const KeyMap keys = {{"tool0", "F12"},     {"tool1", "w"},        {"tool2", "Num+"}, {"cam_back", "W"},
                       {"help", "Escape"},   {"tool30", "Backspace"}, {"pause", "Up"}};
  struct Case {
    BindAction action;
    std::uint16_t code;
  };
  const Case cases[] = {
      {BindAction::tool_slot(0), code(Key::Digit1)},   // F12 cannot be bound: default
      {BindAction::tool_slot(1), code(Key::Digit2)},   // names compare exactly
      {BindAction::tool_slot(2), code(Key::KpAdd)},
      {BindAction::tool_slot(9), code(Key::Digit0)},
      {BindAction::tool_slot(20), code(Key::N)},
      {BindAction::tool_slot(21), NO_KEY},
      {BindAction::tool_slot(30), code(Key::Backspace)},
      {BindAction::action(NamedAction::CamForward), code(Key::W)},
      {BindAction::action(NamedAction::CamBack), code(Key::W)},
      {BindAction::action(NamedAction::VolumeUp), code(Key::Equal)},
      {BindAction::action(NamedAction::Help), code(Key::H)},   // Escape is not bindable
      {BindAction::action(NamedAction::Pause), code(Key::P)},  // nor are the arrows
  };
  // The action's name is added to a failure, since the codes alone would not tell which row went
  // wrong.
  for (const Case& c : cases)
    EXPECT_EQ(key_binding(keys, c.action), c.code) << bind_action_name(c.action);
}

TEST(MenuKeys, DisplayNames) {
  EXPECT_EQ(key_name(NO_KEY), "-");
  // The minus key and the missing key look the same on screen, so a name read back as a key can
  // never stand for no key.
  EXPECT_EQ(key_name(code(Key::Minus)), "-");
  EXPECT_EQ(key_name(code(Key::Digit7)), "7");
  EXPECT_EQ(key_name(code(Key::LeftControl)), "Ctrl");
  EXPECT_EQ(key_name(code(Key::KpDivide)), "Num/");
  // Keys that cannot be bound have no name, and neither has a number that is no key at all; both
  // show a question mark.
  EXPECT_EQ(key_name(code(Key::F5)), "?");
  EXPECT_EQ(key_name(code(Key::Up)), "?");
  EXPECT_EQ(key_name(9999), "?");
  // Every bindable key must survive the trip to its name and back, or a stored binding would be
  // lost on reading.
  for (Key k : KEY_NAMES) EXPECT_EQ(key_from_name(key_name(code(k))), k) << key_name(code(k));
}

// Rebinding gives the key to the action and hands the action's old key to the previous holder, so
// no key serves two actions.
TEST(MenuKeys, RebindSwapsKeys) {
  const BindAction forward = BindAction::action(NamedAction::CamForward);
  const BindAction back = BindAction::action(NamedAction::CamBack);
  struct Case {
    const char* what;
    BindAction action;
    Key key;
    // The whole map is compared. Only the actions touched are written to it, and the rest go on
    // using their defaults.
    KeyMap expected;
  };
  // In the first case cam_back holds S by default and cam_forward W; after the swap both entries
  // are stored, because neither is a default any more. In the second the map still gains an entry,
  // although the key is the one already in force.
  const Case cases[] = {
      {"S to cam_forward swaps with cam_back", forward, Key::S, {{"cam_back", "W"}, {"cam_forward", "S"}}},
      {"the key it has changes nothing else", forward, Key::W, {{"cam_forward", "W"}}},
      {"1 to slot 5 gives slot 0 the 6", BindAction::tool_slot(5), Key::Digit1, {{"tool0", "6"}, {"tool5", "1"}}},
      {"a free key takes nothing from anyone", BindAction::tool_slot(5), Key::F4, {{"tool5", "F4"}}},
      // A slot without a key has nothing to give back, and "-" would name the minus
      // key: the one that held the key takes the first key nobody holds (A is
      // cam_left's, so slot 0 gets I).
      {"a keyless slot takes 1", BindAction::tool_slot(30), Key::Digit1, {{"tool0", "I"}, {"tool30", "1"}}},
  };
  for (const Case& c : cases) {
    // A new map for each case, so that each one starts from the defaults.
    KeyMap keys;
    rebind_key(keys, c.action, static_cast<std::uint16_t>(c.key));
    EXPECT_EQ(keys, c.expected) << c.what;
  }
  // Every key still does one thing after the keyless rebind.
  KeyMap keys;
  // Slot 40 has no key by default, so cam_forward loses W and gets nothing from the slot in
  // return.
  rebind_key(keys, BindAction::tool_slot(40), code(Key::W));
  // Counts the actions per key. Those without a key are left out, because many slots share NO_KEY.
  std::map<std::uint16_t, int> holders;
  for (BindAction a : bindable_actions())
    if (const std::uint16_t k = key_binding(keys, a); k != NO_KEY) ++holders[k];
  for (const auto& [k, n] : holders) EXPECT_EQ(n, 1) << key_name(k);
  // An action that took no part keeps its default.
  EXPECT_EQ(key_binding(keys, back), code(Key::S));
}

TEST(MenuKeys, ResetAndLabels) {
  choose_language("en");
  KeyMap keys = {{"tool0", "F12"}, {"cam_forward", "S"}, {"cam_back", "W"}, {"tool25", "Z"}};
  reset_key_bindings(keys);
  // Defaults are not stored, so resetting means emptying the map, unusable entries included.
  EXPECT_TRUE(keys.empty());
  // Slots from 21 on have no default key. This includes slot 25, whose stored Z must be gone.
  for (std::size_t slot = 21; slot < 52; ++slot)
    EXPECT_EQ(key_name(key_binding(keys, BindAction::tool_slot(slot))), "-") << slot;
  EXPECT_EQ(key_name(key_binding(keys, BindAction::action(NamedAction::CamForward))), "W");
  EXPECT_EQ(bind_action_label(BindAction::action(NamedAction::CamForward)), "Camera forward");
  EXPECT_EQ(bind_action_label(BindAction::action(NamedAction::Mute)), tr("key.mute"));
  EXPECT_EQ(bind_action_label(BindAction::tool_slot(0)), tool_info(TOOL_LIST[0]).label);
  EXPECT_FALSE(bind_action_label(BindAction::tool_slot(51)).empty());
}

// Every row of the key list reads differently, in every language: tools that share
// a short label go by their full names there.
TEST(MenuKeys, EveryActionHasItsOwnLabel) {
  // Inside this loop code is the language and hides the helper function of the same name.
  for (std::string_view code : LANGUAGE_CODES) {
    choose_language(code);
    std::map<std::string, std::string> seen;
    for (BindAction action : bindable_actions()) {
      const std::string label = bind_action_label(action);
      // On a duplicate, emplace leaves the map alone and returns the entry already there, so the
      // message can name both actions that share the label.
      const auto [at, fresh] = seen.emplace(label, bind_action_name(action));
      EXPECT_TRUE(fresh) << code << ": \"" << label << "\" for " << at->second << " and " << bind_action_name(action);
    }
  }
  // The language is shared by all tests and the loop ends on the last one in the list, so it is
  // set back before English labels are compared.
  choose_language("en");
  std::vector<std::string> guards;
  // Gathers the tools whose short label is Guard and checks that the key list gives each its full
  // name instead.
  for (std::size_t slot = 0; slot < TOOL_LIST.size(); ++slot)
    if (tool_info(TOOL_LIST[slot]).label == "Guard") guards.push_back(bind_action_label(BindAction::tool_slot(slot)));
  EXPECT_EQ(guards, (std::vector<std::string>{"Guard Post", "Guard order"}));
  EXPECT_EQ(bind_action_label(BindAction::tool_slot(0)), "Dig") << "a label of its own stays short";
}

TEST(MenuToolCost, PricesOfToolsWithFixedCosts) {
  choose_language("en");
  struct Case {
    ToolTag tag;
    std::uint8_t arg;
    const char* text;
  };
  // The argument picks the variant within a tag, such as the kind of tower or trap. Tools without
  // a fixed price give an empty text, which callers can test for.
  const Case cases[] = {
      {ToolTag::Tower, 1, "450 gold (upgrades 350 / 500)"},
      {ToolTag::Tower, 2, "350 gold (upgrades 300 / 450), 8 mana per shot"},
      {ToolTag::Bridge, 0, "10 gold + 2 wood/tile over water, 75 gold over lava"},
      {ToolTag::Steel, 0, "80 gold/wall, 40 for reinforced walls"},
      {ToolTag::Wall, 0, "50 gold/tile"},
      {ToolTag::Siege, 0, "250 gold + 15 wood"},
      {ToolTag::Siege, 1, "350 gold + 25 wood"},
      {ToolTag::Trap, 0, "40 work in the forge"},
      {ToolTag::Trap, 9, "110 work in the forge"},
      {ToolTag::Spell, 4, "100 mana"},
      {ToolTag::Spell, 8, "80 mana"},
      {ToolTag::Room, 3, ""},
      {ToolTag::Summon, 0, ""},
      {ToolTag::Dig, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tool_cost_text(c.tag, c.arg), c.text) << static_cast<int>(c.tag);
  // Compared with the translated pattern rather than a literal, so the check covers the two
  // amounts and the choice of text, not its wording.
  EXPECT_EQ(tool_cost_text(ToolTag::Tower, 3), tr_args("best.cost_rune", {"800", "1200"}));
}

}  // namespace
}  // namespace vt
