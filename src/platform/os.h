#pragma once
// Operating-system services: environment, files and folders, clocks, standard error.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::os {

// The value of an environment variable; none when unset.
std::optional<std::string> env(const char* name);

// Creates a folder and any missing parents; succeeds when it already exists.
std::expected<void, std::string> make_dirs(const std::string& path);

// Files larger than this are refused by read_file unless the caller allows more.
inline constexpr std::size_t READ_FILE_DEFAULT_MAX_BYTES = std::size_t{256} << 20;

// Reads a regular file whole. Anything else (a folder, a device, a pipe) and a
// file larger than `max_bytes` is an error, never an endless read or a giant
// allocation.
std::expected<std::vector<std::uint8_t>, std::string> read_file(const std::string& path,
                                                                std::size_t max_bytes = READ_FILE_DEFAULT_MAX_BYTES);

// Writes the whole file, flushed to the disk before it returns.
std::expected<void, std::string> write_file_synced(const std::string& path, std::string_view bytes);

// Moves `from` over `to`, replacing an existing file in one step.
std::expected<void, std::string> rename_replace(const std::string& from, const std::string& to);

std::expected<void, std::string> remove_file(const std::string& path);

bool file_exists(const std::string& path);

// One line on standard error (the newline is added).
void stderr_line(std::string_view text);

// Seconds since an arbitrary fixed point; never goes backwards.
double monotonic_seconds();

// UTC wall clock.
struct UtcTime {
  int year, month, day, hour, minute, second;
  std::int64_t unix_seconds;
};
UtcTime utc_now();
UtcTime utc_from_unix(std::int64_t unix_seconds);
// "YYYY-MM-DD HH:MM" in UTC (proleptic Gregorian). Times outside the years 1 to
// 9999 show as the nearest end of that range.
std::string utc_minute_text(std::int64_t unix_seconds);

}  // namespace vt::os
