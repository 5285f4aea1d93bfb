#pragma once
// The saved-game document: {"format":"vellorinthas-save","version":2,"game":{...},
// "kind":{...}}, or the same values ("camera" fourth, null when none) as an array.
// The writer never writes a camera; a document may carry one, which the loader then
// restores. "kind" (save_kind.h) is optional and written last, so a reader that does
// not know it skips it.
//
// read_save is the reading half of loading a save: from bytes to a checked world,
// ready for use, and its camera, or the language key of the refusal. Taking the world
// into the running game is the shell's business.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "game/world.h"
#include "json/json.h"
#include "savegame/save_kind.h"

namespace vt {

inline constexpr std::string_view SAVE_FORMAT = "vellorinthas-save";
inline constexpr std::uint32_t SAVE_VERSION = 2;  // documents of 3 and up are refused

// A stored camera: target point on the ground (tiles), turn, tilt and zoom.
struct SaveCam {
  float tx = 0.0f, tz = 0.0f;
  float yaw = 0.785f;
  float pitch = 0.6155f;
  float zoom = 18.0f;
};
// The ranges of the camera controls; a stored camera is held inside them.
inline constexpr float CAM_PITCH_MIN = 0.35f, CAM_PITCH_MAX = 1.45f;
inline constexpr float CAM_ZOOM_MIN = 6.0f, CAM_ZOOM_MAX = 45.0f;

struct SaveIn {
  std::string format;
  std::uint32_t version = 0;
  Game game;
  std::optional<SaveCam> camera;
  std::optional<SaveKind> kind;
};

// null is none; else an object or array of tx, tz, yaw, pitch, zoom, all required.
bool read_camera(json::Reader& r, std::optional<SaveCam>& out);

std::string save_game_text(const Game& game);
// The same with the kind of game written last.
std::string save_game_text(const Game& game, const SaveKind& kind);

// "vellorinthas_YYYY-MM-DD_HHMM.vtsave" for a time in seconds since 1970 (UTC).
std::string save_file_name_at(std::int64_t unix_seconds);
std::string save_file_name();  // for now

struct LoadedSave {
  Game game;
  SaveCam camera;
  std::optional<SaveKind> kind;  // none in a save written before kinds were kept
};

// Reads a save document. Format and version are looked at first, so a document of a
// later version is "save.err_version" whatever its world holds; anything else that is
// not a whole, valid save of this game is "save.err_invalid". The world comes back
// checked (validate_game) and ready (ready_read_game); MAP_SIZE is then its map's. A
// refused document leaves MAP_SIZE as it was.
//
// Worlds saved before the wild beasts had a side of their own kept them on side 4:
// when no side 4 exists (current, parked or rival), side-4 units that are not heroes
// move to side 6. The camera is the stored one held inside the controls' ranges and
// the map, or, without one (or with a value that is not finite), the view over the
// centre of the core.
//
// `reason`, when given, receives what the reader or the checks found in a refused
// document (the player sees only the key; developers and tools want the why).
std::expected<LoadedSave, std::string> read_save(std::string_view bytes, std::string* reason = nullptr);

}  // namespace vt
