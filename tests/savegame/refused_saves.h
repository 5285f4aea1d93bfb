#pragma once
// Saves of a 128 x 128 world that the game refuses at different steps of the load:
// a broken campaign document and running scripts that break the rules of a document's
// (both looked at after the world is read and made ready, so the save's map size and
// side are already in use), a world the checks refuse, a later version.
#include <string>
#include <vector>

#include "campaign/campaign_doc.h"
#include "i18n/i18n.h"
#include "savegame/save_check.h"
#include "savegame/save_doc.h"
#include "savegame/save_kind.h"
#include "script/blocks/check.h"
#include "script/scripts_file.h"
#include "script/state.h"

namespace vt::testing {

// The language in use when made, put back when it goes: the refused loads are tried
// in another language than the tests' own.
struct KeptLanguage {
  std::string code = current_language();
  ~KeptLanguage() { choose_language(code); }
};

inline std::vector<std::string> refused_saves_of_another_size() {
  Game big = save_check_world(5, 128, 128);
  MissionDoc mission;
  mission.key = "m01";
  mission.next = "nowhere";
  SaveKind broken_doc;
  broken_doc.kind = GameKind::Document;
  broken_doc.doc = CampaignDoc{};
  broken_doc.doc->missions = {mission};
  Game off_map = big;
  off_map.ents.at(0).x = -3.0f;
  Game broken_scripts = big;
  // A trigger name past its bound, which a scripts file could not bring either.
  MissionScripts named;
  named.triggers.push_back(TriggerDoc{std::string(SCRIPT_NAME_MAX + 1, 't'), TriggerKind{trig::Slap{}}, true, true, {}});
  broken_scripts.script = new_script_state(named, {}, 1, 0);
  std::string later = save_game_text(big);
  later.replace(later.find("\"version\":2"), 11, "\"version\":3");
  return {save_game_text(big, broken_doc), save_game_text(broken_scripts), save_game_text(off_map), later};
}

}  // namespace vt::testing
