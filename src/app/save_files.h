#pragma once
// Saved games as files: the export of the running world into the saves folder.
// (The document itself and the reading of it live in savegame/save_doc.h.)
#include <string>

#include "game/world.h"

namespace vt {

// Writes the world's save under save_file_name() into the saves folder. Returns the
// status text for the player: "save.saved" with the file's path, or "save.err_write"
// with the reason when the file could not be written.
std::string export_save(const Game& game);

}  // namespace vt
