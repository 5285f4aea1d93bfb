#include "storage/store.h"

#include <array>
#include <cctype>
#include <mutex>
#include <unordered_map>

#include "base/utf8.h"
#include "json/reader.h"  // MAX_DOCUMENT_BYTES
#include "platform/os.h"

namespace vt {

namespace {

std::string join_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string non_empty_env(const char* name) {
  std::optional<std::string> value = os::env(name);
  return value ? *value : std::string();
}

// Windows opens a device instead of a file for these names, whatever the
// extension, so "con.vtsave" would never reach the disk.
bool is_device_name(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  std::string upper;
  for (char c : stem) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view p : plain)
    if (upper == p) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
         upper[3] <= '9';
}

// The sibling temporary file: the extension (after the last '.', unless that
// is the first character) is replaced by "tmp", or ".tmp" is appended. A name
// whose extension already is "tmp" would be its own temporary file and lose the
// all-or-nothing write, so it gets ".tmp" appended instead.
std::string temp_path_for(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot > name_start) {
    std::string temp = path.substr(0, dot + 1) + "tmp";
    if (temp != path) return temp;
  }
  return path + ".tmp";
}

std::string store_file_path(std::string_view key) { return join_path(store_dir(), sanitize_file_name(key)); }

void report_write_failure(const std::string& target, const std::string& error) {
  os::stderr_line("Vellorinthas: cannot write " + target + ": " + error);
}

// Store values are short records and saved games, JSON documents all; a file
// larger than any document the game reads is no value of ours and reads as absent
// rather than being allocated.
constexpr std::size_t STORE_VALUE_MAX_BYTES = json::MAX_DOCUMENT_BYTES;

struct StoreCache {
  std::mutex lock;
  std::unordered_map<std::string, std::string> values;
  // Held by a writer across its cache update and its file write, so writes land
  // in the same order in the cache and on disk, and keys whose files share a
  // temporary file never write it at once. Reads take only `lock`, so they do
  // not wait for the disk.
  std::mutex write_lock;
};

// Created on first use, lives as long as the process.
StoreCache& STORE_CACHE() {
  static StoreCache cache;
  return cache;
}

}  // namespace

std::string data_dir() {
  std::string own = non_empty_env("VELLORINTHAS_DATA");
  if (!own.empty()) return own;
  std::string appdata = non_empty_env("APPDATA");
  if (!appdata.empty()) return join_path(appdata, "Vellorinthas");
  return "vellorinthas-data";
}

std::string store_dir() { return join_path(data_dir(), "store"); }

std::string saves_dir() { return join_path(data_dir(), "saves"); }

std::string sanitize_file_name(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = utf8_next(text, pos);
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '.' || c == '_';
    out += keep ? static_cast<char>(c) : '_';
  }
  if (out.empty() || out.front() == '.' || is_device_name(out)) out.insert(out.begin(), '_');
  return out;
}

std::expected<void, std::string> write_atomic(const std::string& path, std::string_view bytes) {
  std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (auto made = os::make_dirs(path.substr(0, slash)); !made) return made;
  }
  std::string temp = temp_path_for(path);
  // Synced before the move: a crash right after must not leave an empty file
  // where the old contents were.
  if (auto written = os::write_file_synced(temp, bytes); !written) return written;
  return os::rename_replace(temp, path);
}

void store_forget_cached() {
  StoreCache& cache = STORE_CACHE();
  std::lock_guard writing(cache.write_lock);
  std::lock_guard guard(cache.lock);
  cache.values.clear();
}

std::optional<std::string> store_get(std::string_view key) {
  StoreCache& cache = STORE_CACHE();
  std::lock_guard guard(cache.lock);
  std::string k(key);
  if (auto it = cache.values.find(k); it != cache.values.end()) return it->second;
  auto bytes = os::read_file(store_file_path(key), STORE_VALUE_MAX_BYTES);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (!utf8_valid(text)) return std::nullopt;
  cache.values.insert_or_assign(std::move(k), text);
  return text;
}

void store_set(std::string_view key, std::string_view value) {
  StoreCache& cache = STORE_CACHE();
  std::lock_guard write_guard(cache.write_lock);
  {
    std::lock_guard guard(cache.lock);
    cache.values.insert_or_assign(std::string(key), std::string(value));
  }
  std::string target = store_file_path(key);
  if (auto written = write_atomic(target, value); !written) report_write_failure(target, written.error());
}

bool store_has_file(std::string_view key) { return os::file_exists(store_file_path(key)); }

std::expected<void, std::string> store_move(std::string_view key, std::string_view to) {
  StoreCache& cache = STORE_CACHE();
  std::lock_guard write_guard(cache.write_lock);
  {
    std::lock_guard guard(cache.lock);
    cache.values.erase(std::string(key));
    cache.values.erase(std::string(to));
  }
  return os::rename_replace(store_file_path(key), store_file_path(to));
}

std::expected<void, std::string> write_save_file(std::string_view name, std::string_view bytes) {
  std::string target = save_file_path(name);
  auto written = write_atomic(target, bytes);
  if (!written) report_write_failure(target, written.error());
  return written;
}

std::string save_file_path(std::string_view name) { return join_path(saves_dir(), sanitize_file_name(name)); }

}  // namespace vt
