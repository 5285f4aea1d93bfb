#pragma once
// Saved games as files: the export of the running world into the saves folder, and
// a save document (opened or dropped) taken into the running game; a campaign
// document taken instead while the menu waits for one.
// (The document itself and the reading of it live in savegame/save_doc.h.)
#include <string>
#include <string_view>

#include "game/world.h"
#include "savegame/save_kind.h"

namespace vt {

struct AppState;

// The kind of game being played, as a save keeps it: the league beside the AI partner
// (with its co-op document run), a played document (the tutorial, a test play or one
// from the campaign page, with its run), a story mission, or a free game.
SaveKind save_kind_of(const AppState& app);
// The running game's save text, its kind with it.
std::string app_save_text(const AppState& app);

// Writes a save text under save_file_name() into the saves folder. Returns the status
// text for the player: "save.saved" with the file's path, or "save.err_write" with the
// reason when the file could not be written.
std::string export_save(const std::string& save_text);

// Replaces the running world by the save in `bytes`, with its camera (or the view
// over the core), closes the pages and the help, and leaves "save.loaded" as the
// only message. The save's kind of game comes back with it (the played document and
// its run, the league, the story mission's Goals), so the match ends as it would have
// unbroken; a save without a kind is a story mission when its world has a mission
// record, else a free game. A document that is not a save of this game changes
// nothing but the status text ("save.err_invalid", "save.err_version").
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
