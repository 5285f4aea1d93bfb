#include "savegame/save_load.h"

#include <string>
#include <vector>

#include "campaign/campaign_validate.h"
#include "campaign/progress.h"
#include "i18n/i18n.h"
#include "savegame/save_room.h"
#include "savegame/thread_values.h"

namespace vt {

std::optional<std::string> refused_contents(const LoadedSave& loaded) {
  if (loaded.kind && loaded.kind->doc) {
    if (const std::vector<std::string> problems = validate_campaign(*loaded.kind->doc); !problems.empty())
      return tr_args("campaign.invalid", {joined_problems(problems)});
  }
  // The run it belongs to holds no more than a co-op run may keep.
  if (loaded.kind) {
    if (std::string why = campaign_run_refusal("the save's run", loaded.kind->run, loaded.kind->carry); !why.empty())
      return tr_args("save.err_invalid_why", {why});
  }
  // Its running scripts meet the rules of a document's too, and remember no more than
  // play makes.
  if (const std::vector<std::string> problems = validate_saved_scripts(loaded.game); !problems.empty())
    return tr_args("save.err_scripts", {joined_problems(problems)});
  // Whatever play makes of it, its saves load again.
  if (auto refusal = save_room_refusal(loaded.game, loaded.kind)) return tr_args("save.err_invalid_why", {*refusal});
  return std::nullopt;
}

std::expected<LoadedSave, std::string> read_checked_save(std::string_view bytes) {
  KeptThreadValues running;
  // The player is told why, as for a refused document: the text of the reader or of
  // the check that refused it.
  std::string reason;
  auto loaded = read_save(bytes, &reason);
  if (!loaded) {
    if (loaded.error() == "save.err_invalid" && !reason.empty())
      return std::unexpected(tr_args("save.err_invalid_why", {shown_problem(reason)}));
    return std::unexpected(tr(loaded.error()));
  }
  if (auto refused = refused_contents(*loaded)) return std::unexpected(std::move(*refused));
  running.take();
  return loaded;
}

}  // namespace vt
