#pragma once
// What the play tools (simrun, savecheck) share: a campaign document named on the
// command line, and one of its missions started as the game starts it.
#include <algorithm>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "campaign/campaign_doc.h"
#include "campaign/coop_campaign.h"
#include "campaign/doc_mission.h"
#include "campaign/templates.h"
#include "game/world.h"
#include "platform/os.h"
#include "storage/settings.h"

namespace vt::tools {

// The document FILE names: "tutorial" and "demo" are the documents the game builds
// itself (a file of that name is reached as ./tutorial); anything else is read.
inline std::expected<CampaignDoc, std::string> load_doc(const char* path) {
  if (auto built = built_campaign_named(path)) return std::move(*built);
  auto bytes = os::read_file(path);
  if (!bytes) return std::unexpected(bytes.error());
  auto doc = read_campaign(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!doc) return std::unexpected(std::string(path) + ": " + doc.error());
  return doc;
}

// A mission of a campaign document, started as the game starts it.
struct DocRun {
  Game game;
  std::string key;
  std::size_t index = 0, count = 0;
};

// "coop" names the co-op league, whose missions start as league matches.
inline std::expected<DocRun, std::string> start_doc_run(const char* path, std::string_view key, std::uint32_t seed) {
  const bool league = std::string_view(path) == "coop";
  auto doc = league ? std::expected<CampaignDoc, std::string>(coop_campaign()) : load_doc(path);
  if (!doc) return std::unexpected(doc.error());
  const auto& missions = doc->missions;
  const auto it = std::ranges::find(missions, key, &MissionDoc::key);
  if (it == missions.end()) return std::unexpected(std::string(path) + ": no mission \"" + std::string(key) + "\"");
  const auto index = static_cast<std::size_t>(it - missions.begin());
  if (!league) return DocRun{start_doc_mission(*it, index, seed, false), it->key, index, missions.size()};
  std::optional<Game> world = league_world(*doc, index, seed, Settings{}.difficulty);
  if (!world) return std::unexpected("coop: mission \"" + std::string(key) + "\" cannot be played as a match");
  return DocRun{std::move(*world), it->key, index, missions.size()};
}

}  // namespace vt::tools
