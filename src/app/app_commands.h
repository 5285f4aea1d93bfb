#pragma once
// The menu's side of the main routine: the commands that menu actions leave, the
// menu's input each frame, and loading a save into the running game.
#include <string_view>

#include "app/app_state.h"
#include "menu/menu_state.h"

namespace vt {

struct Input;

// Carries out a command of the menu dispatch; network commands go to run_net_command.
void run_app_command(AppState& app, AppCommand command);

// The network and account commands (net_commands.cpp); this build has no transport,
// so none of them reaches a server.
void run_net_command(AppState& app, AppCommand command);

// Stores the running world under "vt.autosave" and offers Continue.
void write_autosave(AppState& app);

// The menu's share of the frame's input (text entry, Enter, wheel and drag scroll,
// clicks): runs while a page is shown, after the keyboard and before the world update,
// and not in a frame that began under the language picker or the help overlay
// (`overlay_up`), whose input belongs to that layer even when it closes.
void menu_input(AppState& app, const Input& in, bool overlay_up);

// While the key-capture page shows it takes the frame's whole input, and the frame
// loop then only draws the pass: false when it does not show, so the rest runs.
bool key_capture_input(AppState& app, const Input& in);

// The Esc step while a page is shown: the page's way back.
void menu_escape(AppState& app);

// Status messages: the translated text and when it was set.
void set_status(AppState& app, std::string text);

}  // namespace vt
