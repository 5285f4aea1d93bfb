/*
 * Wraps POSIX and C library calls for files, environment, clocks and standard error. The
 * operations that read or change files and folders hand failures back as message text in
 * std::expected instead of throwing. To replace a file in one step, write a neighbour with
 * write_file_synced, then move it over the old one with rename_replace. The only state kept
 * between calls is the start time inside monotonic_seconds.
 */
#include "platform/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vt::os {

namespace {

// Reads errno as it stands now, so call it before anything that may overwrite errno, close
// included.
std::string errno_text() { return std::strerror(errno); }

}  // namespace

// A variable that is set but empty gives an empty string, not nullopt.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::expected<void, std::string> make_dirs(const std::string& path) {
  if (path.empty()) return {};
  // Starting at 1 keeps a leading slash from yielding an empty prefix: "/a/b" creates "/a", then
  // "/a/b".
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    std::string prefix = path.substr(0, i);
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return std::unexpected(errno_text());
  }
  // mkdir reports EEXIST for a plain file of that name too, so only this check proves the path is
  // a folder.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::unexpected("not a folder");
  return {};
}

std::expected<std::vector<std::uint8_t>, std::string> read_file(const std::string& path, std::size_t max_bytes) {
  // Non-blocking, so opening a pipe without a writer cannot hang; a regular
  // file reads the same either way.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(errno_text());
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The text is taken before close, which may set errno itself.
    std::string err = errno_text();
    ::close(fd);
    return std::unexpected(err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::unexpected(std::string("not a regular file"));
  }
  // Checked before the reserve below, so an oversized file costs no memory.
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    ::close(fd);
    return std::unexpected(std::string("file too large"));
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string err = errno_text();
      ::close(fd);
      return std::unexpected(err);
    }
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (static_cast<std::size_t>(n) > max_bytes - bytes.size()) {
      ::close(fd);
      return std::unexpected(std::string("file too large"));
    }
    // The check above keeps the size at or below max_bytes, so its subtraction cannot wrap round.
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

// O_TRUNC drops the old contents at once, so a later failure leaves the file empty or partly
// written.
std::expected<void, std::string> write_file_synced(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(errno_text());
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string err = errno_text();
      ::close(fd);
      return std::unexpected(err);
    }
    // write may take fewer bytes than offered; the next pass continues from here.
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    std::string err = errno_text();
    ::close(fd);
    return std::unexpected(err);
  }
  if (::close(fd) != 0) return std::unexpected(errno_text());
  return {};
}

// Both paths must lie on the same file system, or rename fails.
std::expected<void, std::string> rename_replace(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(errno_text());
  return {};
}

std::expected<void, std::string> remove_file(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return std::unexpected(errno_text());
  return {};
}

// Follows symbolic links and is true for folders too; any stat error, such as a denied parent
// folder, counts as absent.
bool file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

void stderr_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

double monotonic_seconds() {
  using clock = std::chrono::steady_clock;
  // Set by the first call, before the second clock reading below, so the result is never negative.
  static const clock::time_point start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

UtcTime utc_from_unix(std::int64_t unix_seconds) {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm {};
  ::gmtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0: second 0 has tm_year 70 and tm_mon 0, giving 1970
  // and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, unix_seconds};
}

std::string utc_minute_text(std::int64_t unix_seconds) {
  using namespace std::chrono;
  // 0001-01-01 00:00:00 and 9999-12-31 23:59:59: the calendar's arithmetic stays in range.
  constexpr std::int64_t FIRST = -62135596800, LAST = 253402300799;
  const sys_seconds at{seconds{std::clamp(unix_seconds, FIRST, LAST)}};
  // floor rounds towards the past, so times before 1970 work: -1 falls on day -1 and prints as
  // 1969-12-31 23:59.
  const auto day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss clock{at - day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
  return text;
}

UtcTime utc_now() {
  auto now = std::chrono::system_clock::now();
  return utc_from_unix(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

}  // namespace vt::os
