#pragma once
// What the play tools (simrun, savecheck, doccheck) share: a campaign document named on
// the command line, read as the game reads a document file, and one of its missions
// started as the game starts it; a mission scripts file, checked as the game checks
// scripts.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "game/world.h"
#include "platform/os.h"
#include "savegame/save_kind.h"
#include "savegame/save_room.h"
#include "script/script_problems.h"
#include "script/scripts_file.h"
#include "storage/settings.h"

namespace vt::tools {

// The document FILE names: "tutorial" and "demo" are the documents the game builds
// itself (a file of that name is reached as ./tutorial); anything else is read.
inline std::expected<CampaignDoc, std::string> load_doc(const char* path) {
  if (auto built = built_campaign_named(path)) return std::move(*built);
  auto bytes = os::read_file(path);
  if (!bytes) return std::unexpected(bytes.error());
  auto doc = read_campaign_file(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!doc) return std::unexpected(std::string(path) + ": " + doc.error());
  return doc;
}

// A mission of a campaign document, started as the game starts it, with the kind its
// saves name (the document in it, whole).
struct DocRun {
  Game game;
  std::string key;
  std::size_t index = 0, count = 0;
  SaveKind kind;
};

// The mission MISSION names: the mission with that key, else, when MISSION is a number
// and no mission has it as its key, the mission of that number (0 is the first).
inline std::expected<std::size_t, std::string> mission_index(const CampaignDoc& doc, const char* path,
                                                              std::string_view mission) {
  const auto& missions = doc.missions;
  if (const auto it = std::ranges::find(missions, mission, &MissionDoc::key); it != missions.end())
    return static_cast<std::size_t>(it - missions.begin());
  std::size_t n = 0;
  const auto [end, ec] = std::from_chars(mission.data(), mission.data() + mission.size(), n);
  if (ec != std::errc{} || end != mission.data() + mission.size())
    return std::unexpected(std::string(path) + ": no mission \"" + std::string(mission) + "\"");
  if (n >= missions.size())
    return std::unexpected(std::string(path) + ": the document has " + std::to_string(missions.size()) + " missions");
  return n;
}

// "coop" names the co-op league, whose missions start as league matches.
inline std::expected<DocRun, std::string> start_doc_run(const char* path, std::string_view mission,
                                                        std::uint32_t seed) {
  const bool league = std::string_view(path) == "coop";
  auto doc = league ? std::expected<CampaignDoc, std::string>(coop_campaign()) : load_doc(path);
  if (!doc) return std::unexpected(doc.error());
  const auto index = mission_index(*doc, path, mission);
  if (!index) return std::unexpected(index.error());
  const MissionDoc& it = doc->missions[*index];
  const std::size_t count = doc->missions.size();
  std::optional<Game> world =
      league ? league_world(*doc, *index, seed, Settings{}.difficulty) : start_doc_mission(it, *index, seed, false);
  if (!world) return std::unexpected("coop: mission \"" + it.key + "\" cannot be played as a match");
  // The game plays no world whose saves its Load could not read; nor do the tools.
  SaveKind kind;
  kind.kind = league ? GameKind::League : GameKind::Document;
  kind.doc = std::move(*doc);
  kind.mission = *index;
  if (const auto refusal = save_room_refusal(*world, kind))
    return std::unexpected(std::string(path) + ": mission \"" + kind.doc->missions[*index].key + "\": " + *refusal);
  std::string key = kind.doc->missions[*index].key;
  return DocRun{std::move(*world), std::move(key), *index, count, std::move(kind)};
}

// A mission scripts file named on the command line: the error when it cannot be read,
// else the file with the lines of its problems (script_problem_lines), none when the
// game would play its scripts. Every tool that takes such a file asks the one check
// the game's document and save readers ask.
struct CheckedScripts {
  MissionScriptsFile file;
  std::vector<std::string> problems;
};
inline std::expected<CheckedScripts, std::string> read_scripts_file(const char* path) {
  auto bytes = os::read_file(path);
  if (!bytes) return std::unexpected(bytes.error());
  auto file = read_mission_scripts_file(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!file) return std::unexpected(file.error());
  std::vector<std::string> problems = script_problem_lines(file->zones, file->scripts);
  return CheckedScripts{std::move(*file), std::move(problems)};
}

// Problem lines as the tools print them, each after `prefix`: the first
// PROBLEM_LINES_SHOWN, then how many more there are. A hostile file can have a million
// problems; the first ones tell what is wrong.
inline constexpr std::size_t PROBLEM_LINES_SHOWN = 50;
inline void print_problem_lines(std::string_view prefix, const std::vector<std::string>& lines) {
  const std::size_t shown = std::min(lines.size(), PROBLEM_LINES_SHOWN);
  for (std::size_t i = 0; i < shown; ++i)
    std::printf("%.*s%s\n", static_cast<int>(prefix.size()), prefix.data(), lines[i].c_str());
  if (lines.size() > shown)
    std::printf("%.*s%zu more problem(s)\n", static_cast<int>(prefix.size()), prefix.data(), lines.size() - shown);
}

}  // namespace vt::tools
