#include "menu/keys.h"

#include <algorithm>

#include "i18n/i18n.h"
#include "ui/tool_info.h"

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

namespace {
// The first bindable key that no action holds.
std::uint16_t first_free_key(const KeyMap& keys) {
  const std::vector<BindAction> actions = bindable_actions();
  for (Key key : KEY_NAMES) {
    const auto code = static_cast<std::uint16_t>(key);
    if (std::ranges::none_of(actions, [&](BindAction b) { return key_binding(keys, b) == code; })) return code;
  }
  return NO_KEY;  // 82 keys for at most 66 actions: never reached
}
}  // namespace

void rebind_key(KeyMap& keys, BindAction action, std::uint16_t code) {
  const std::uint16_t old = key_binding(keys, action);
  if (old != code) {
    const std::uint16_t given = old != NO_KEY ? old : first_free_key(keys);
    for (BindAction b : bindable_actions()) {
      if (b == action || key_binding(keys, b) != code) continue;
      if (given != NO_KEY) keys.insert_or_assign(bind_action_name(b), std::string(key_name(given)));
    }
  }
  keys.insert_or_assign(bind_action_name(action), std::string(key_name(code)));
}

namespace {

std::string short_bind_label(BindAction action) {
  if (action.named) return tr("key." + bind_action_name(action));
  if (action.n >= TOOL_LIST.size()) return "?";
  return tool_info(TOOL_LIST[action.n]).label;
}

}  // namespace

std::string bind_action_label(BindAction action) {
  std::string label = short_bind_label(action);
  if (action.named || action.n >= TOOL_LIST.size()) return label;
  // Two tools may share a short label on the tool bar, where their icons tell them
  // apart (the guard post and the guard order are both "Guard"); the key list has
  // only words, so such a tool goes by its full name there.
  for (BindAction other : bindable_actions())
    if (other != action && short_bind_label(other) == label) return tool_info(TOOL_LIST[action.n]).name;
  return label;
}

}  // namespace vt
