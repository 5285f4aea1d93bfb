/*
 * Loads one mission's zones and scripts from JSON bytes, starts them in a game and prints what
 * they logged. Reading parses the record first and checks its bounds after, so a caller gets
 * either a file within the bounds or one error text, the first refusal. Starting puts a fresh
 * state into `game.script`, and the report later reads its log and variables from there.
 */
#include "script/scripts_file.h"

#include <cstdio>

#include "game/world.h"
#include "savegame/doc_bounds.h"  // DOC_BOUNDS
#include "script/statements.h"

namespace vt {

bool read_json(json::Reader& r, MissionScriptsFile& out) {
  out = MissionScriptsFile{};
  return json::read_record(r, "MissionScriptsFile",
                           {
                               json::defaulted<read_zones>("zones", out.zones),
                               json::required<read_mission_scripts>("scripts", out.scripts),
                           });
}

std::expected<MissionScriptsFile, std::string> read_mission_scripts_file(std::string_view bytes) {
  auto file = json::read<MissionScriptsFile>(bytes, json::Input::Bytes);
  // Nothing past the table of bounds, as a document's mission.
  if (file)
    if (const std::vector<std::string> past = scripts_bounds_refusals("the scripts file", file->zones, file->scripts);
        !past.empty())
      return std::unexpected(past.front());
  return file;
}

void start_mission_scripts(Game& game, const MissionScriptsFile& file, std::uint32_t seed) {
  // Without scripts the game keeps whatever `game.script` held, even when the file has zones.
  if (!has_scripts(file.scripts)) return;
  game.script = new_script_state(file.scripts, file.zones, seed, 0);
}

std::string message_line(const Message& m) {
  std::string line = "message " + m.key;
  for (const std::string& a : m.args) line += " \"" + a + "\"";
  return line;
}

std::string script_log_report(const Game& game) {
  std::string out;
  if (!game.script) return out;
  char time[32];
  for (const auto& [t, text] : game.script->log) {
    // A time of 12.5 gives "log 12.50 " and the text; snprintf cuts a longer number at the
    // buffer's end.
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(t));
    out += "log " + std::string(time) + " " + text + "\n";
  }
  for (const auto& [name, value] : game.script->vars) out += "var " + name + " " + script_number_text(value) + "\n";
  return out;
}

}  // namespace vt
