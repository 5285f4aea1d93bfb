#pragma once
// A mission scripts file: the zones and block scripts of one mission, as a mission
// document carries them, in one JSON object {"zones": [...], "scripts": {...}}. The
// developer tools `simrun --scripts` and `savecheck --scripts` run such a file on their
// worlds, so a mission's scripts can be tried and checked without a campaign.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/zone_doc.h"
#include "game/queues.h"
#include "json/json.h"
#include "script/blocks/mission_scripts.h"

namespace vt {

struct Game;

struct MissionScriptsFile {
  std::vector<ZoneDoc> zones;
  MissionScripts scripts;
  bool operator==(const MissionScriptsFile&) const = default;
};

bool read_json(json::Reader& r, MissionScriptsFile& out);
// The file's bytes; the error names what and where.
std::expected<MissionScriptsFile, std::string> read_mission_scripts_file(std::string_view bytes);

// Starts the scripts on the world as mission 0 of a campaign started with `seed`,
// replacing any state it held; a file without any script starts nothing.
void start_mission_scripts(Game& game, const MissionScriptsFile& file, std::uint32_t seed);

// What the scripts did, for the tools: one line per log entry ("log 12.30 name"), per
// variable ("var name value"); and one message as a line ('message key "arg" "arg"').
std::string script_log_report(const Game& game);
std::string message_line(const Message& m);

}  // namespace vt
