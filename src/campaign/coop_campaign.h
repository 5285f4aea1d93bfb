#pragma once
// The co-op league "League against the Lightwatch": twenty missions (c01 .. c20) for
// two masters side by side, built in code as a campaign document whenever it is
// needed and never stored. Each mission keeps a pre-made map as a Fixed world text
// (clearings, captive cells and hero-held ground for the raids carved in); the story
// comes as timed hints, raids arrive on timers, and some missions end with a named
// boss. Texts are taken in the current language; MAP_SIZE is left as it was found.
#include <cstdint>
#include <optional>

#include "campaign/campaign_doc.h"
#include "game/world.h"

namespace vt {

// The computer partner's side in a league match; the player is side 0.
inline constexpr std::uint8_t LEAGUE_PARTNER = 2;

CampaignDoc coop_campaign();

// Mission `index` of a league document started as the game starts a league match:
// its world in match mode, the player on side 0 and the partner on LEAGUE_PARTNER,
// allied, played on this machine by the clock (the partner by the rival masters'
// think step). None when the index is out of range or the map cannot take the two.
std::optional<Game> league_world(const CampaignDoc& doc, std::uint64_t index, std::uint32_t seed,
                                 std::uint8_t difficulty);

// A league match taken back from a save: the save keeps the partner's side, its
// master and its dungeon, but not the match's seating, which the reader drops. Without
// it the partner would be an enemy master beside the player.
void reseat_league_partner(Game& world);

// Whether any script of the mission (special scripts and triggers, nested blocks
// included) holds a Win statement: such a mission can be won without a goal.
bool mission_scripts_can_win(const MissionScripts& scripts);

}  // namespace vt
