#include "script/scripts_file.h"

#include "json/json.h"

namespace vt {

bool read_json(json::Reader& r, MissionScriptsFile& f) {
  return json::read_record(r, "MissionScriptsFile",
                           {
                               json::defaulted<read_zones>("zones", f.zones),
                               json::required<read_mission_scripts>("scripts", f.scripts),
                           });
}

std::expected<MissionScriptsFile, std::string> read_mission_scripts_file(std::string_view bytes) {
  return json::read<MissionScriptsFile>(bytes, json::Input::Bytes);
}

}  // namespace vt
