/*
 * Builds a MissionDoc from one entry of the built-in list. The spec supplies the numbers, goals
 * and text ids, while a real world is started and serialized to become the fixed map. The world
 * comes first, inside its own scope, and the document is filled afterwards from the spec and the
 * saved text.
 */
#include "campaign/builtin_mission_doc.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "campaign/builtin_campaign.h"
#include "campaign/campaign_texts.h"
#include "campaign/mission_setup.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "savegame/game_json.h"
#include "savegame/thread_values.h"

namespace vt {

namespace {

// The settings a document mission gets if its author switches the map to generated.
constexpr GenDoc TEMPLATE_GEN{.rivers = 1, .lava = 0, .forts = 1, .rivals = 0, .difficulty = 1, .surface = false};

// Takes the first free candidate: with "a" and "a_2" present, the id "a" gives "a_3".
std::string unique_key(const std::string& id, const std::vector<MissionDoc>& existing) {
  const auto taken = [&](const std::string& key) {
    return std::ranges::any_of(existing, [&](const MissionDoc& m) { return m.key == key; });
  };
  std::string key = id;
  for (std::uint64_t n = 2; taken(key); ++n) key = id + "_" + std::to_string(n);
  return key;
}

// The stories keep their paragraphs on one line, parted by " | ".
std::string story_paragraphs(std::string text) {
  constexpr std::string_view BAR = " | ", BREAK = "\n\n";
  // The search resumes behind the inserted break, so "x | y | z" becomes three paragraphs in one
  // pass.
  for (std::size_t at = text.find(BAR); at != std::string::npos; at = text.find(BAR, at + BREAK.size())) {
    text.replace(at, BAR.size(), BREAK);
  }
  return text;
}

}  // namespace

MissionDoc builtin_mission_doc(std::uint64_t position, const std::vector<MissionDoc>& existing) {
  const std::vector<MissionSpec> missions = builtin_missions();
  // The same clamp as in start_builtin_mission, so spec and world describe the same mission:
  // position 30 or more reads entry 29.
  const MissionSpec& spec = missions[static_cast<std::size_t>(std::min<std::uint64_t>(position, BUILTIN_MISSION_COUNT - 1))];

  // Building a world makes its map the one in use; the editor's map stays in use.
  std::string game_text;
  {
    // Declared before the world, so it is destroyed after it.
    const KeptThreadValues in_use;
    Game world = start_builtin_mission(position, std::nullopt, false);
    // Messages raised during setup must not end up in the stored map.
    world.messages.clear();
    game_text = game_to_json(world);
  }

  MissionDoc doc;
  doc.key = unique_key(spec.id, existing);
  doc.title = tr("camp." + spec.id + ".title");
  doc.story = story_paragraphs(tr("camp." + spec.id + ".story"));
  for (const Goal& goal : spec.goals) doc.goals.push_back(goal_to_text(goal));
  doc.size = {spec.width, spec.height};
  doc.seed = spec.seed;
  doc.gold = spec.gold;
  doc.portals = spec.portals;
  doc.treasures = spec.treasures;
  doc.waves = spec.waves;
  doc.wave_limit = spec.wave_limit;
  doc.first_wave = spec.first_wave;
  doc.time_limit = spec.time_limit;
  doc.map = MapDoc{MapDoc::Kind::Fixed, std::move(game_text)};
  doc.gen = TEMPLATE_GEN;
  return doc;
}

}  // namespace vt
