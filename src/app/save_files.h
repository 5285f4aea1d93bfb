#pragma once
// Saved games as files: the export of the running world into the saves folder, and
// a save document (opened or dropped) taken into the running game; a campaign
// document taken instead while the menu waits for one.
// (The document itself and the reading of it live in savegame/save_doc.h.)
#include <string>
#include <string_view>

#include "game/world.h"

namespace vt {

struct AppState;

// Writes the world's save under save_file_name() into the saves folder. Returns the
// status text for the player: "save.saved" with the file's path, or "save.err_write"
// with the reason when the file could not be written.
std::string export_save(const Game& game);

// Replaces the running world by the save in `bytes`, with its camera (or the view
// over the core), closes the pages and the help, and leaves "save.loaded" as the
// only message. A document that is not a save of this game changes nothing but the
// status text ("save.err_invalid", "save.err_version").
void load_save(AppState& app, std::string_view bytes);

// A file picked in the dialog or dropped on the window. While the menu waits for a
// campaign (`import_pending`, cleared here) the bytes are read as text, invalid
// sequences as U+FFFD, into a campaign document: one that does not read, or whose
// missions have problems, leaves "campaign.invalid" with the reason (the problems
// joined by " | "); a sound one becomes the menu's campaign with its first mission
// selected, "campaign.loaded" with its name, and the editor opens on it. Otherwise
// the bytes are a save (load_save).
void take_picked_file(AppState& app, std::string_view bytes);

}  // namespace vt
