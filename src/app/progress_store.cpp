/*
 * Guards stored progress on both ways. A load parses the text and passes a refused one to
 * set_aside_stored, which moves it to a free name or, failing that, enters its key in a set in
 * memory. A save checks the record's bounds, then that set, before it writes. The set knows only
 * what this run has read, so the campaign must be loaded before it is first saved.
 */
#include "app/progress_store.h"

#include <set>
#include <string>

#include "platform/os.h"
#include "savegame/store_bounds.h"
#include "storage/store.h"

namespace vt {

namespace {

// The names a refused text may be kept under, the first free one taken.
constexpr int ASIDE_NAMES = 9;
std::string aside_name(std::string_view key, int n) {
  return std::string(key) + ".unreadable" + (n > 1 ? "." + std::to_string(n) : "");
}

// The stores whose refused text stayed in place, by their file's data folder and key:
// nothing writes over them in this run.
std::set<std::string>& held_keys() {
  static std::set<std::string> held;
  return held;
}
// The folder is part of the name, so a key held in one data folder can still be written in
// another.
std::string held_name(std::string_view key) { return store_dir() + "/" + std::string(key); }

// The stored text of a key read with `parse`; a refused one is set aside.
template <class T, class F>
std::optional<T> load_stored(std::string_view key, F parse) {
  const auto text = stored_text(key);
  if (!text) return std::nullopt;
  auto value = parse(*text);
  if (value) return std::move(*value);
  set_aside_stored(key, value.error());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> stored_text(std::string_view key) {
  if (auto text = store_get(key)) return text;
  if (store_has_file(key)) set_aside_stored(key, "it is no text the store reads");
  return std::nullopt;
}

void set_aside_stored(std::string_view key, std::string_view why) {
  const std::string head = "store: the stored " + std::string(key) + " is refused (" + std::string(why) + ")";
  for (int n = 1; n <= ASIDE_NAMES; ++n) {
    const std::string aside = aside_name(key, n);
    if (store_has_file(aside)) continue;
    if (auto moved = store_move(key, aside)) {
      os::stderr_line(head + "; kept as " + aside);
      return;
    }
    // A failed move ends the search instead of trying the next name. Control then reaches the hold
    // below, as it does when all nine names are taken.
    break;
  }
  held_keys().insert(held_name(key));
  os::stderr_line(head + "; left in place, and not written over");
}

void store_unless_held(std::string_view key, std::string_view text) {
  if (!held_keys().contains(held_name(key))) store_set(key, text);
}

bool within_bounds(std::string_view key, const std::string& why) {
  if (why.empty()) return true;
  os::stderr_line("store: " + std::string(key) + " is not stored, as its reader would refuse it: " + why);
  return false;
}

Progress load_campaign_progress() {
  return load_stored<Progress>(STORE_KEY_CAMPAIGN, progress_from_text).value_or(Progress{});
}

void save_campaign_progress(const Progress& progress) {
  if (within_bounds(STORE_KEY_CAMPAIGN, progress_refusal(progress)))
    store_unless_held(STORE_KEY_CAMPAIGN, progress_text(progress));
}

CoopProgressMap load_coop_progress() {
  return load_stored<CoopProgressMap>(STORE_KEY_COOP_EDITOR_PROGRESS, coop_progress_from_text)
      .value_or(CoopProgressMap{});
}

void save_coop_progress(std::string_view name, const CampaignProgress& progress) {
  // Read afresh so that the other campaigns go back with this one: with A and B stored, saving B
  // replaces B and keeps A. The read also sets a refused text aside, or holds its key, before the
  // write below.
  CoopProgressMap map = load_coop_progress();
  map[std::string(name)] = progress;
  if (within_bounds(STORE_KEY_COOP_EDITOR_PROGRESS, coop_progress_refusal(map)))
    store_unless_held(STORE_KEY_COOP_EDITOR_PROGRESS, coop_progress_text(map));
}

}  // namespace vt
