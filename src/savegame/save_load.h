#pragma once
// Loading a save is all or nothing for the running game. read_checked_save checks
// everything a save brings before any of it is taken into use: the world (read_save),
// the campaign document of a played document or a league run, taken in as one
// picked from a file would be (a hand-made save must not carry in missions the game
// would refuse, which Retry and the next mission would then start), and the scripts
// it runs, held to a document's rules, and the room its saves take as it is played on
// (save_room.h).
//
// Reading makes the save's map size the one in use before its later checks are
// through; on a refusal, whichever check refused, the map size, the current side and
// the language are put back as the running world had them, so the running world's
// tile look-ups keep their width. On success they are the save's. A check of anything
// more a save brings belongs in here, where that promise covers it.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "savegame/save_doc.h"

namespace vt {

// The error is the text for the player's status line.
std::expected<LoadedSave, std::string> read_checked_save(std::string_view bytes);

// What a read save brings beyond its world, checked as read_checked_save checks it:
// the status text of the first refusal, or nothing when all of it may be used.
std::optional<std::string> refused_contents(const LoadedSave& loaded);

}  // namespace vt
