#include "app/save_files.h"

#include "i18n/i18n.h"
#include "savegame/save_doc.h"
#include "storage/store.h"

namespace vt {

std::string export_save(const Game& game) {
  const std::string name = save_file_name();
  if (auto ok = write_save_file(name, save_game_text(game)); !ok) return tr_args("save.err_write", {ok.error()});
  return tr_args("save.saved", {save_file_path(name)});
}

}  // namespace vt
