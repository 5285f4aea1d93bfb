#include "savegame/save_load.h"

#include <vector>

#include "campaign/campaign_validate.h"
#include "i18n/i18n.h"
#include "savegame/thread_values.h"

namespace vt {

std::optional<std::string> refused_contents(const LoadedSave& loaded) {
  if (loaded.kind && loaded.kind->doc) {
    if (const std::vector<std::string> problems = validate_campaign(loaded.kind->doc->missions); !problems.empty())
      return tr_args("campaign.invalid", {joined_problems(problems)});
  }
  // Its running scripts meet the rules of a document's too.
  if (loaded.game.script) {
    if (const std::vector<std::string> problems = validate_script_state(*loaded.game.script); !problems.empty())
      return tr_args("save.err_scripts", {joined_problems(problems)});
  }
  return std::nullopt;
}

std::expected<LoadedSave, std::string> read_checked_save(std::string_view bytes) {
  KeptThreadValues running;
  auto loaded = read_save(bytes);
  if (!loaded) return std::unexpected(tr(loaded.error()));
  if (auto refused = refused_contents(*loaded)) return std::unexpected(std::move(*refused));
  running.take();
  return loaded;
}

}  // namespace vt
