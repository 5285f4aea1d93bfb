#pragma once
// What the editor's script pages gather from a whole mission, kept between frames: the
// names its scripts may use (every zone, trigger and variable name), the zone and
// trigger names in document order and the valid variables some script sets.
//
// Any page may change the mission between two frames, so every frame hands it over again
// and the gathered names are checked against it. The check reads only what gathering
// reads: each zone's name and tile count (for a tile-list zone), each trigger's name and
// the name of every statement that sets a variable, compared in place with compact
// copies. Gathering again happens only when one of them differs. A mission of tens of
// thousands of triggers and zones once cost milliseconds a frame: a deep copy of its
// zones and scripts compared member by member, or every name gathered afresh.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/zone_doc.h"
#include "script/blocks/check.h"
#include "script/blocks/mission_scripts.h"

namespace vt {

struct MissionNames {
  CheckContext names;                       // as mission_check_context makes them
  std::vector<std::string> zone_names;      // every zone's, in order
  std::vector<std::string> trigger_names;   // every trigger's, in order
  std::vector<std::string> vars;            // as assigned_vars lists them
};

class KeptMissionNames {
 public:
  // The names of the mission whose zones and scripts these are, gathered again only when
  // what they are made of differs from the last call's.
  const MissionNames& get(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);
  // How many times the names were gathered: a test's view, and what a page keeps beside
  // its own results to know they were worked out from the current names.
  std::uint64_t gathered() const { return gathered_; }

 private:
  bool same(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts) const;
  void gather(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);

  MissionNames kept_;
  // Each zone's tile count where the names count its tiles (a "tiles" zone with a list).
  std::vector<std::optional<std::size_t>> zone_tiles_;
  // The name of every statement that sets a variable, in the order of the walk: valid or
  // not, repeated or not, the variables are made of this sequence.
  std::vector<std::string> var_writes_;
  std::uint64_t gathered_ = 0;
};

// The editor's kept names (the editor runs on the main thread only).
const MissionNames& kept_mission_names(const std::vector<ZoneDoc>& zones, const MissionScripts& scripts);
// How many times those were gathered.
std::uint64_t kept_mission_names_gathered();

}  // namespace vt
