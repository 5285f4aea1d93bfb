#include "menu/keys.h"

#include <algorithm>

namespace vt {

namespace {
bool bindable(Key key) { return std::ranges::find(KEY_NAMES, key) != KEY_NAMES.end(); }
}  // namespace

std::vector<BindAction> bindable_actions() {
  std::vector<BindAction> actions;
  actions.reserve(TOOL_COUNT + NAMED_ACTION_COUNT);
  for (std::size_t i = 0; i < TOOL_COUNT; ++i) actions.push_back(BindAction::tool_slot(i));
  for (std::size_t a = 1; a <= NAMED_ACTION_COUNT; ++a) actions.push_back(BindAction::action(static_cast<NamedAction>(a)));
  return actions;
}

std::string bind_action_name(BindAction action) {
  if (action.named) return std::string(NAMED_ACTIONS.at(action.n - 1u).name);
  return "tool" + std::to_string(action.n);
}

std::uint16_t key_binding(const KeyMap& keys, BindAction action) {
  if (auto it = keys.find(bind_action_name(action)); it != keys.end()) {
    const Key key = key_from_name(it->second);
    if (key != Key::Unknown && bindable(key)) return static_cast<std::uint16_t>(key);
  }
  if (action.named) return static_cast<std::uint16_t>(NAMED_ACTIONS.at(action.n - 1u).default_key);
  return action.n < DEFAULT_TOOL_KEYS.size() ? static_cast<std::uint16_t>(DEFAULT_TOOL_KEYS[action.n]) : NO_KEY;
}

std::string_view key_name(std::uint16_t code) {
  if (code == NO_KEY) return "-";
  const Key key = static_cast<Key>(code);
  return bindable(key) ? key_name(key) : std::string_view("?");
}

}  // namespace vt
