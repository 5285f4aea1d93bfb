#pragma once
// The data folder, the key-value store and whole-file writes.
//
// Everything the game keeps on disk lives under one data folder: "store" holds
// one file per key of the key-value store, "saves" holds exported saved games
// and campaign documents. Files are only ever replaced whole.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// Keys of the store.
inline constexpr std::string_view STORE_KEY_SETTINGS = "vt.settings";
inline constexpr std::string_view STORE_KEY_LANG = "vt.lang";  // read only; nothing here writes it
inline constexpr std::string_view STORE_KEY_PROFILE = "vt.profile";
inline constexpr std::string_view STORE_KEY_AUTOSAVE = "vt.autosave";
inline constexpr std::string_view STORE_KEY_CAMPAIGN = "vt.campaign30";
inline constexpr std::string_view STORE_KEY_COOP_EDITOR_PROGRESS = "vt.coop_editor_progress";
inline constexpr std::string_view STORE_KEY_SESSION = "vt.session";
inline constexpr std::string_view STORE_KEY_COOP_SOURCE = "vt.coop_source";  // the lobby's co-op campaign

// The data folder, worked out anew on every call: $VELLORINTHAS_DATA when set
// and not empty, else $APPDATA/Vellorinthas, else "vellorinthas-data" relative to
// the working folder.
std::string data_dir();
std::string store_dir();
std::string saves_dir();

// A file name that is safe on every file system: ASCII letters, digits, '-',
// '.' and '_' stay, every other character becomes one '_'. A name that is
// empty, starts with '.' or is a Windows device name (CON, NUL, COM1, ...,
// with or without an extension) gets a '_' in front.
std::string sanitize_file_name(std::string_view text);

// Writes the whole file through a sibling ".tmp" file that is flushed to disk
// and then moved over the target, so the target holds either the old or the
// new contents, never a part. Missing parent folders are created.
std::expected<void, std::string> write_atomic(const std::string& path, std::string_view bytes);

// The value of a key, or none when it was never stored, cannot be read, is
// larger than any JSON document the game reads (json::MAX_DOCUMENT_BYTES) or is
// not valid UTF-8. Successful reads are cached for the rest of the run.
std::optional<std::string> store_get(std::string_view key);

// Forgets every cached value, so the next reads go to the files again (for a
// data folder that was changed or replaced behind the store's back).
void store_forget_cached();

// Stores a value. The cache takes it at once; a failed file write is reported
// on standard error and otherwise ignored, the game goes on.
void store_set(std::string_view key, std::string_view value);

// Whether a file is stored under the key, whether or not it reads as a value.
bool store_has_file(std::string_view key);

// Moves the key's file, whatever it holds, to another key's, replacing it; the key is
// then absent.
std::expected<void, std::string> store_move(std::string_view key, std::string_view to);

// Writes an exported file into the saves folder under the sanitized name.
// Failures also go to standard error; the caller shows an error instead of a
// confirmation.
std::expected<void, std::string> write_save_file(std::string_view name, std::string_view bytes);

// The path write_save_file writes for a name, for showing to the player.
std::string save_file_path(std::string_view name);

}  // namespace vt
