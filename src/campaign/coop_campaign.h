#pragma once
// The co-op league "League against the Lightwatch": twenty missions (c01 .. c20) for
// two masters side by side, built in code as a campaign document whenever it is
// needed and never stored. Each mission keeps a pre-made map as a Fixed world text
// (clearings, captive cells and hero-held ground for the raids carved in); the story
// comes as timed hints, raids arrive on timers, and some missions end with a named
// boss. Texts are taken in the current language; MAP_SIZE is left as it was found.
#include "campaign/campaign_doc.h"

namespace vt {

CampaignDoc coop_campaign();

// Whether any script of the mission (special scripts and triggers, nested blocks
// included) holds a Win statement: such a mission can be won without a goal.
bool mission_scripts_can_win(const MissionScripts& scripts);

}  // namespace vt
