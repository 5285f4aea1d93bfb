#pragma once
// The key-capture page: a prompt over the keys tab asking for the key of one
// bindable action. Nothing beneath it can be clicked; its input (the next bindable
// key, or Esc) is taken by the frame loop's capture step.
#include <cstdint>

#include "menu/keys.h"
#include "menu/menu_widgets.h"
#include "platform/input.h"
#include "storage/settings.h"

namespace vt {

// The prompt box is this many cells wide for a prompt of n characters.
std::int32_t key_capture_cols(std::size_t n);

void draw_key_capture_page(MenuState& menu, const UiFont& font, const MenuScreen& screen, const Settings& settings,
                           std::uint64_t action_index);

// The capture page's input for one frame: Esc goes back to the keys tab unchanged;
// a bindable key becomes the action's key and goes back too; any other key, click
// or wheel does nothing. True when the bindings changed (apply and store them).
bool take_captured_key(MenuState& menu, KeyMap& keys, const Input& in);

}  // namespace vt
