#include "storage/file_dialog.h"

#include <atomic>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "base/utf8.h"
#include "platform/os.h"
#include "platform/process.h"
#include "storage/store.h"

namespace vt {

namespace {

std::atomic<bool> FILE_DIALOG_RUNNING{false};
std::atomic<bool> FILE_DIALOG_UNAVAILABLE{false};

struct FileDialogSlot {
  std::mutex lock;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<std::string> error;
};

// Never destroyed: the detached dialog thread may still put its result here
// while the process runs its static destructors at exit.
FileDialogSlot& FILE_DIALOG_SLOT() {
  static auto* slot = new FileDialogSlot;
  return *slot;
}

// zenity exits with 0 when a file was chosen and 1 when the player cancelled;
// anything else means the dialog itself failed.
constexpr int ZENITY_CHOSEN = 0;
constexpr int ZENITY_CANCELLED = 1;

std::string absolute_folder(const std::string& folder) {
  if (folder.starts_with('/')) return folder;
  std::string cwd = os::working_folder();
  if (cwd.empty()) return folder;
  if (cwd.back() != '/') cwd += '/';
  return cwd + folder;
}

// Shows the dialog; the chosen path, or none when cancelled or unavailable.
std::optional<std::string> run_dialog(const std::string& start_folder) {
  std::vector<std::string> argv = {"zenity", "--file-selection", "--title=Vellorinthas",
                                   "--file-filter=All Files | *"};
  // A trailing '/' makes zenity open the folder itself rather than select it.
  if (!start_folder.empty()) argv.push_back("--filename=" + start_folder + "/");
  auto ran = os::run_program(argv);
  if (!ran || (ran->exit_status != ZENITY_CHOSEN && ran->exit_status != ZENITY_CANCELLED)) {
    FILE_DIALOG_UNAVAILABLE.store(true);
    return std::nullopt;
  }
  if (ran->exit_status != ZENITY_CHOSEN) return std::nullopt;
  std::string path = std::move(ran->out);
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace

void start_file_dialog() {
  if (FILE_DIALOG_RUNNING.exchange(true)) return;
  try {
    std::thread([] {
      os::name_current_thread("file dialog");
      pick_save_file();
    }).detach();
  } catch (const std::system_error&) {
    FILE_DIALOG_RUNNING.store(false);
  }
}

void pick_save_file() {
  std::string folder = saves_dir();
  (void)os::make_dirs(folder);  // a dialog without its start folder is still useful
  std::string start_folder;
  if (utf8_valid(folder)) start_folder = absolute_folder(folder);

  if (std::optional<std::string> path = run_dialog(start_folder)) {
    auto bytes = os::read_file(*path, MAX_PICKED_FILE_BYTES);
    FileDialogSlot& slot = FILE_DIALOG_SLOT();
    std::lock_guard guard(slot.lock);
    if (bytes) {
      slot.bytes = std::move(*bytes);
    } else {
      slot.error = std::move(bytes.error());
    }
  }
  FILE_DIALOG_RUNNING.store(false);
}

bool file_dialog_running() { return FILE_DIALOG_RUNNING.load(); }

std::optional<std::vector<std::uint8_t>> take_file_dialog_result() {
  FileDialogSlot& slot = FILE_DIALOG_SLOT();
  std::lock_guard guard(slot.lock);
  std::optional<std::vector<std::uint8_t>> taken = std::move(slot.bytes);
  slot.bytes.reset();
  return taken;
}

std::optional<std::string> take_file_dialog_error() {
  FileDialogSlot& slot = FILE_DIALOG_SLOT();
  std::lock_guard guard(slot.lock);
  std::optional<std::string> taken = std::move(slot.error);
  slot.error.reset();
  return taken;
}

bool take_file_dialog_unavailable() { return FILE_DIALOG_UNAVAILABLE.exchange(false); }

}  // namespace vt
