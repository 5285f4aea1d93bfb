#include "app/progress_store.h"

#include <string>

#include "platform/os.h"
#include "storage/store.h"

namespace vt {

namespace {

// The stored text of a key read with `parse`; an unreadable text is kept aside.
template <class T, class F>
std::optional<T> load_stored(std::string_view key, F parse) {
  const auto text = store_get(key);
  if (!text) return std::nullopt;
  if (auto value = parse(*text)) return value;
  set_aside_unreadable(key, *text);
  return std::nullopt;
}

}  // namespace

void set_aside_unreadable(std::string_view key, std::string_view text) {
  const std::string aside = std::string(key) + ".unreadable";
  store_set(aside, text);
  os::stderr_line("store: the stored " + std::string(key) + " could not be read; kept as " + aside);
}

Progress load_campaign_progress() {
  return load_stored<Progress>(STORE_KEY_CAMPAIGN, progress_from_text).value_or(Progress{});
}

void save_campaign_progress(const Progress& progress) { store_set(STORE_KEY_CAMPAIGN, progress_text(progress)); }

CoopProgressMap load_coop_progress() {
  return load_stored<CoopProgressMap>(STORE_KEY_COOP_EDITOR_PROGRESS, coop_progress_from_text)
      .value_or(CoopProgressMap{});
}

void save_coop_progress(std::string_view name, const CampaignProgress& progress) {
  CoopProgressMap map = load_coop_progress();
  map[std::string(name)] = progress;
  store_set(STORE_KEY_COOP_EDITOR_PROGRESS, coop_progress_text(map));
}

}  // namespace vt
