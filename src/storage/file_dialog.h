#pragma once
// The open-file dialog. It blocks the thread that shows it, so it runs on a
// short-lived "file dialog" thread while the frame loop keeps drawing; the
// chosen file's bytes wait in a locked slot until the frame loop takes them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// Saved games and campaign documents are far smaller; a larger pick (or a device
// such as /dev/zero) is refused instead of read.
inline constexpr std::size_t MAX_PICKED_FILE_BYTES = std::size_t{256} << 20;

// Opens the dialog on its own thread, starting in the saves folder. Ignored
// while a dialog is already open.
void start_file_dialog();

// The body of the dialog thread: shows the dialog, reads the chosen file and
// leaves its bytes in the slot. Cancelling leaves the slot as it was; a chosen
// file that cannot be read leaves the reason instead.
void pick_save_file();

// True while a dialog thread exists.
bool file_dialog_running();

// Moves the bytes of the most recently chosen file out of the slot.
std::optional<std::vector<std::uint8_t>> take_file_dialog_result();

// Why the most recently chosen file could not be read, once; taking it clears it.
std::optional<std::string> take_file_dialog_error();

// True once after a dialog could not be shown at all (no dialog program on
// this system, or it failed), so the caller can tell the player. Taking it
// clears it.
bool take_file_dialog_unavailable();

}  // namespace vt
