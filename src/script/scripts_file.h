#pragma once
// A mission scripts file: one mission's zones and block scripts on their own, outside a
// campaign document, {"zones": [...], "scripts": {...}}. Developer tools read it to run
// or check a mission's scripts against a generated world.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/zone_doc.h"
#include "script/blocks/mission_scripts.h"

namespace vt {

struct MissionScriptsFile {
  std::vector<ZoneDoc> zones;  // may be left out: a mission without zones
  MissionScripts scripts;
};

// The file's bytes (their UTF-8 is checked); the reader's error text on failure.
std::expected<MissionScriptsFile, std::string> read_mission_scripts_file(std::string_view bytes);

}  // namespace vt
