// Whether a script still fits the campaign file. The JSON reader refuses a document
// nested deeper than its limit, and it refuses all of it: a script nested a few dozen
// levels deep would save and then take the whole campaign with it on the next opening.
// The test writes a campaign holding only this script in its place with the real
// writer and reads it back with the real reader, so it follows both wherever they go.
#include "campaign/campaign_doc.h"
#include "editor/blocks_ui_page.h"

namespace vt {

std::string script_json(const BlockList& script) {
  std::string text;
  write_blocks(text, script);
  return text;
}

bool script_fits_campaign_file(const BlockList& script, ScriptSlot slot) {
  CampaignDoc doc;
  MissionDoc& mission = doc.missions.emplace_back();
  MissionScripts& scripts = mission.scripts;
  if (slot == ScriptSlot::Trigger) scripts.triggers.emplace_back().script = script;
  else scripts.*special_script(slot).list = script;
  return read_campaign(write_campaign(doc)).has_value();
}

}  // namespace vt
