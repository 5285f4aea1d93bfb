#pragma once
// A pocket world (64 x 64, floor from (24, 25) to (37, 37) round the core at (30, 30))
// running a mission's scripts, given as the JSON of a mission scripts file, with one
// working run of the runtime at a time.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/game_fixture.h"
#include "script/mscript.h"
#include "script/scripts_file.h"
#include "script/state.h"

namespace vt::testing {

struct ScriptWorld : PocketWorld {
  explicit ScriptWorld(std::string_view scripts, std::string_view zones = "[]", std::uint32_t seed = 7)
      : PocketWorld(seed) {
    game.ents.clear();  // the four start workers would wander into the zones
    game.messages.clear();
    const std::string text = R"({"zones":)" + std::string(zones) + R"(,"scripts":)" + std::string(scripts) + "}";
    auto file = read_mission_scripts_file(text);
    EXPECT_TRUE(file) << file.error() << "\n" << text;
    if (file) game.script = new_script_state(file->scripts, file->zones, seed, 0);
  }

  // One working run, `seconds` of game time after the previous one.
  void work(float seconds = 0.1f) {
    game.time += seconds;
    game.tick += SCRIPT_RUN_EVERY;
    run_scripts(game);
  }
  ScriptState& state() { return *game.script; }

  // The messages given so far as "key arg arg", oldest first.
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const Message& m : game.messages) {
      std::string line = m.key;
      for (const std::string& a : m.args) line += " " + a;
      out.push_back(line);
    }
    return out;
  }
  double var(const std::string& name) {
    const auto it = state().vars.find(name);
    return it == state().vars.end() ? -999.0 : it->second;
  }
};

// A rectangle zone named `name` over tiles (x0, y0)..(x1, y1).
inline std::string rect_zone(std::string_view name, int x0, int y0, int x1, int y1) {
  return R"({"name":")" + std::string(name) + R"(","shape":"rect","from":[)" + std::to_string(x0) + "," +
         std::to_string(y0) + "],\"to\":[" + std::to_string(x1) + "," + std::to_string(y1) + "]}";
}

}  // namespace vt::testing
