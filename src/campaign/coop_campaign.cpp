#include "campaign/coop_campaign.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <variant>

#include "base/num.h"
#include "campaign/doc_mission.h"
#include "campaign/mission_setup.h"
#include "campaign/portal_way.h"
#include "campaign/template_support.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/torches.h"
#include "i18n/i18n.h"
#include "map/fog.h"
#include "mapgen/hero_way.h"
#include "script/words.h"

namespace vt {

namespace {

using namespace build;

constexpr std::int32_t HEROES = 1;
constexpr std::size_t MISSION_COUNT = 20;

struct Raid {
  float secs = 0.0f;  // 0: no raid
  bool every = false;
  std::uint32_t count = 0;
  std::string_view kind;
  std::uint32_t level = 0;
  std::string_view zone;
};

struct Boss {
  std::string_view kind;  // empty: no boss
  std::uint32_t level = 0;
  std::string_view name;
  bool wins = false;  // killing it wins the mission, else it sets "boss"
};

struct Row {
  std::uint64_t w, h;
  float gold;
  std::uint8_t rivers, lava, forts, difficulty;
  std::array<std::string_view, 2> goals;
  bool waves;
  std::uint32_t wave_limit;
  float first_wave;
  std::string_view detour_goal;  // non-empty: the "detour" branch skips the next mission
  std::string_view features;     // letters of the map features below
  Raid raid1, raid2;
  Boss boss;
  bool storm;
};

// c17's Ogres come every 180 s and c20's raids every 120 s: at every 60 s and every
// 90 s they took the player's core within four minutes, before a player who builds
// from the start holds anything, and the two missions could only be lost.
constexpr Row ROWS[MISSION_COUNT] = {
    {80, 80, 3000, 0, 0, 0, 0, {"KillAll"}, false, 0, 300, "", "", {150, false, 3, "Knight", 1, "east"}, {}, {}, false},
    {80, 80, 3000, 1, 0, 1, 0, {"Towers"}, false, 0, 300, "", "", {}, {}, {}, false},
    {80, 80, 3500, 1, 0, 0, 0, {"Survive(3)"}, true, 3, 240, "", "", {120, false, 2, "Ogre", 2, "north"}, {}, {}, false},
    {88, 80, 3000, 1, 0, 1, 0, {"Springs(2)"}, false, 0, 300, "Loot(2000)", "AB", {}, {}, {}, false},
    {88, 80, 3500, 0, 1, 1, 0, {"Freed(2)"}, false, 0, 300, "", "CD", {200, false, 4, "Spider", 3, "east"}, {}, {}, false},
    {88, 88, 4000, 2, 0, 1, 1, {"Towers"}, false, 0, 300, "", "", {}, {}, {}, false},
    {96, 80, 4000, 0, 2, 1, 1, {"Loot(4000)"}, false, 0, 300, "", "", {180, true, 2, "Knight", 3, "east"}, {}, {}, false},
    {88, 88, 4000, 1, 0, 1, 1, {"KillAll"}, false, 0, 300, "", "", {60, true, 1, "Priest", 3, "east"}, {}, {}, false},
    {96, 88, 4500, 1, 1, 1, 1, {}, false, 0, 300, "", "", {150, true, 2, "Ogre", 4, "north"}, {},
     {"Paladin", 7, "ambassador", true}, false},
    {96, 96, 5000, 1, 0, 2, 1, {"Towers"}, false, 0, 300, "", "", {}, {}, {}, false},
    {96, 88, 5000, 1, 0, 0, 1, {"Survive(5)"}, true, 5, 240, "", "", {300, true, 2, "Gargoyle", 4, "south"}, {}, {},
     false},
    {96, 96, 5000, 2, 0, 1, 1, {"Heart"}, true, 0, 300, "", "", {}, {}, {}, false},
    {96, 96, 5000, 0, 1, 1, 2, {"Loot(5000)"}, false, 0, 300, "", "EF", {120, true, 3, "Spider", 4, "east"}, {}, {},
     false},
    {104, 96, 5500, 2, 0, 1, 2, {"KillAll"}, false, 0, 300, "", "", {90, true, 2, "Revenant", 5, "north"},
     {90, true, 2, "Revenant", 5, "south"}, {}, false},
    {104, 96, 5500, 1, 1, 1, 2, {"Freed(1)", "Towers"}, false, 0, 300, "Loot(5000)", "G", {}, {}, {}, false},
    {104, 104, 6000, 0, 2, 1, 2, {"Springs(1)", "KillAll"}, false, 0, 300, "", "H", {150, true, 2, "Mage", 5, "east"},
     {}, {}, false},
    {104, 104, 6000, 1, 1, 1, 2, {"KillAll"}, false, 0, 300, "", "", {180, true, 2, "Ogre", 6, "east"},
     {120, true, 1, "Wyrm", 5, "north"}, {}, false},
    {112, 104, 6500, 2, 1, 3, 2, {"Towers"}, false, 0, 300, "", "", {}, {}, {}, false},
    {112, 112, 7000, 2, 0, 2, 2, {}, false, 0, 300, "", "", {120, true, 3, "Knight", 6, "north"},
     {120, true, 3, "Archer", 6, "south"}, {"Paladin", 10, "marshal", true}, false},
    {112, 112, 8000, 1, 2, 2, 2, {"KillAll"}, false, 0, 300, "", "", {120, true, 3, "Ogre", 7, "north"},
     {120, true, 2, "Gargoyle", 7, "south"}, {"Wyrm", 10, "mossgrim", false}, true},
};

struct Feature {
  char letter;
  std::variant<ClearingSpec, CellSpec> spec;
};

CellSpec cell(std::string_view kind, std::uint32_t level, float x, float y, std::uint32_t gold) {
  return CellSpec{kind.empty() ? NO_CREATURE : creature_kind_by_name(kind), level, x, y, gold};
}

const std::array<Feature, 8>& features() {
  static const std::array<Feature, 8> table = {{
      {'A', ClearingSpec{0.5f, 0.2f, 2, 0, false, true}},
      {'B', ClearingSpec{0.5f, 0.8f, 2, 1500, false, true}},
      {'C', cell("Ogre", 5, 0.3f, 0.2f, 500)},
      {'D', cell("Mage", 5, 0.3f, 0.8f, 500)},
      {'E', cell("", 1, 0.5f, 0.15f, 2500)},
      {'F', cell("", 1, 0.5f, 0.85f, 2500)},
      {'G', cell("Chainbreaker", 6, 0.35f, 0.2f, 1000)},
      {'H', ClearingSpec{0.5f, 0.5f, 2, 3000, true, true}},
  }};
  return table;
}

struct RaidZone {
  std::string_view name;
  float fx, fy;
};
constexpr std::array<RaidZone, 3> RAID_ZONES = {{{"east", 0.86f, 0.5f}, {"north", 0.7f, 0.16f}, {"south", 0.7f, 0.84f}}};

std::string two_digits(std::size_t n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02zu", n);
  return text;
}

std::string mission_key(std::size_t i) { return "c" + two_digits(i + 1); }
std::string text_key(std::size_t i, std::string_view suffix) {
  return "coop.m" + two_digits(i + 1) + "." + std::string(suffix);
}

// Whether a tile of the 5 x 5 zone around (x, y) lies nearer to the partner's core
// than foes may stand at a clear start (the heroes' ground is where they stand).
bool on_partner_start(std::int32_t x, std::int32_t y, std::uint64_t w, std::uint64_t h) {
  const TilePos core = coop_start(LEAGUE_PARTNER, w, h);
  const float cx = static_cast<float>(core.x) + 1.5f, cy = static_cast<float>(core.y) + 1.5f;
  const float nx = std::clamp(cx, static_cast<float>(x - 2) + 0.5f, static_cast<float>(x + 2) + 0.5f);
  const float ny = std::clamp(cy, static_cast<float>(y - 2) + 0.5f, static_cast<float>(y + 2) + 0.5f);
  return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) < START_FOE_DISTANCE * START_FOE_DISTANCE;
}

// The zones at their places on the map; one that would lie on or by the partner's
// start slides south until it is clear of it. The zones become the heroes' ground,
// and on the start they would put the raids and thieves inside the partner's
// dungeon and take its first ground from it (the "north" zone does so on every
// league map); beside it, raids that find no way on stand there for good and take
// every Worker the partner sends out.
std::vector<ZoneDoc> raid_zones(std::uint64_t w, std::uint64_t h) {
  std::vector<ZoneDoc> zones;
  const auto wi = static_cast<std::int32_t>(w), hi = static_cast<std::int32_t>(h);
  for (const RaidZone& z : RAID_ZONES) {
    const std::int32_t x = std::clamp(sat_cast<std::int32_t>(z.fx * static_cast<float>(w)), 4, wi - 5);
    std::int32_t y = std::clamp(sat_cast<std::int32_t>(z.fy * static_cast<float>(h)), 4, hi - 5);
    while (y < hi - 5 && on_partner_start(x, y, w, h)) ++y;
    zones.push_back(rect_zone(std::string(z.name), {x - 2, y - 2}, {x + 2, y + 2}));
  }
  return zones;
}

TriggerDoc raid_trigger(std::string name, const Raid& r) {
  return trigger(std::move(name), timer(r.secs, r.every), !r.every,
                 {message(tr("coop.raid")), spawn_in_zone(HEROES, std::string(r.kind), r.count, r.level,
                                                          std::string(r.zone))});
}

MissionScripts mission_scripts(std::size_t i, const Row& row) {
  MissionScripts s;
  s.start = {message(tr(text_key(i, "start"))), objective(tr(text_key(i, "goal")))};
  if (!row.boss.kind.empty())
    s.start.push_back(spawn_in_zone(HEROES, std::string(row.boss.kind), 1, row.boss.level, "east",
                                    std::string(row.boss.name)));
  s.triggers.push_back(trigger("story1", timer(90, false), true, {hint(tr(text_key(i, "t1")))}));
  s.triggers.push_back(trigger("story2", timer(360, false), true, {hint(tr(text_key(i, "t2")))}));
  if (row.raid1.secs > 0.0f) s.triggers.push_back(raid_trigger("raid1", row.raid1));
  if (row.raid2.secs > 0.0f) s.triggers.push_back(raid_trigger("raid2", row.raid2));
  const double level = static_cast<double>(i / 3 + 1);
  if (i > 5) {
    const std::string zone(RAID_ZONES[i % 3].name);
    s.triggers.push_back(trigger("thieves", timer(420, false), true,
                                 {message(tr("coop.raid")), spawn_in_zone(HEROES, "Thief", 2, level, zone)}));
  }
  if (i > 13) {
    const std::string zone(RAID_ZONES[(i + 1) % 3].name);
    s.triggers.push_back(trigger("inquisitor", timer(600, false), true,
                                 {message(tr("coop.raid")), spawn_in_zone(HEROES, "Inquisitor", 1, level, zone),
                                  spawn_in_zone(HEROES, "Monk", 2, level, zone)}));
  }
  if (row.storm) s.triggers.push_back(trigger("storm", timer(480, false), true, {weather("storm", 120)}));
  if (!row.boss.kind.empty()) {
    BlockList end = {message(tr(text_key(i, "boss")))};
    end.push_back(row.boss.wins ? win() : set_var("boss", 1));
    s.triggers.push_back(
        trigger("boss", {trig::UnitDies{HEROES, "", std::string(row.boss.name)}}, true, std::move(end)));
  }
  return s;
}

// The mission's clearings (the k-th with seed + k) and captive cells.
void stamp_features(Game& world, const Row& row, std::uint32_t seed) {
  std::uint32_t clearings = 0;
  for (char letter : row.features) {
    for (const Feature& f : features()) {
      if (f.letter != letter) continue;
      if (const auto* clearing = std::get_if<ClearingSpec>(&f.spec))
        carve_clearing(world.map.t, *clearing, world.map.w, world.map.h, seed + clearings++);
      else
        build_cell(world, std::get<CellSpec>(f.spec), world.map.w, world.map.h);
    }
  }
}

// The raid zones are the heroes' ground: floor of theirs, except where a core, portal,
// gate or tower already stands.
void claim_raid_ground(Game& world, const std::vector<ZoneDoc>& zones) {
  for (const ZoneDoc& z : zones) {
    for (std::int32_t y = static_cast<std::int32_t>(z.from->second); y <= static_cast<std::int32_t>(z.to->second); ++y) {
      for (std::int32_t x = static_cast<std::int32_t>(z.from->first); x <= static_cast<std::int32_t>(z.to->first); ++x) {
        if (!in_map(x, y)) continue;
        Tile& t = world.map.t[tile_index(x, y)];
        if (t.k == TileKind::Core || t.k == TileKind::Portal || t.k == TileKind::Gate || t.k == TileKind::Tower)
          continue;
        t.k = TileKind::Floor;
        t.o = Side::Hero;
      }
    }
  }
}

MissionDoc coop_mission(std::size_t i) {
  const Row& row = ROWS[i];
  const std::uint32_t seed = 9100 + static_cast<std::uint32_t>(i + 1);
  MissionDoc m;
  m.key = mission_key(i);
  m.title = tr(text_key(i, "title"));
  m.story = story(text_key(i, "story"));
  m.size = {row.w, row.h};
  m.seed = seed;
  m.gold = row.gold;
  m.portals = 2;
  m.treasures = 0;
  for (std::string_view g : row.goals)
    if (!g.empty()) m.goals.emplace_back(g);
  m.waves = row.waves;
  m.wave_limit = row.wave_limit;
  m.first_wave = row.first_wave;
  m.time_limit = 0.0f;
  if (i + 1 < MISSION_COUNT) m.next = mission_key(i + 1);
  if (!row.detour_goal.empty())
    m.branches = {BranchDoc{"detour", std::string(row.detour_goal), tr(text_key(i, "branch")), mission_key(i + 2), 1}};
  m.gen = GenDoc{row.rivers, row.lava, row.forts, 0, row.difficulty, i + 1 == MISSION_COUNT};
  m.pos = {static_cast<float>((i % 5) * 220 + 40), static_cast<float>((i / 5) * 140 + 40)};
  m.scripts = mission_scripts(i, row);

  const KeptThreadValues kept;
  Game world = template_world(m, i, seed);
  stamp_features(world, row, seed);
  m.zones = raid_zones(world.map.w, world.map.h);
  claim_raid_ground(world, m.zones);
  // The league's rivers run at a third of the width, where the generator puts the
  // player's first portal: they spare its tiles and drown the ground around them,
  // and the portal stands in the water, out of reach of the Workers (and of the
  // partner's think step, which plays a master as it digs). A ford of earth gives
  // the player's bank its way back.
  open_way_to_portal(world.map);
  // Raiders come from the zones as waves come from the gate: each way to the core
  // is opened the same, after the zones became the heroes' ground.
  for (const ZoneDoc& z : m.zones) {
    const auto x = sat_cast<std::int32_t>((z.from->first + z.to->first) * 0.5f);
    const auto y = sat_cast<std::int32_t>((z.from->second + z.to->second) * 0.5f);
    if (in_map(x, y)) open_way_to_core(world.map, tile_index(x, y));
  }
  recount_rooms(world);
  refresh_torches(world);
  reset_fog(world);
  show_way_to_portal(world.map);
  store_fixed_map(m, world);
  return m;
}

}  // namespace

bool mission_scripts_can_win(const MissionScripts& s) {
  return any_statement(s, [](const Block& b) { return std::holds_alternative<blk::Win>(b.b); });
}

CampaignDoc coop_campaign() {
  CampaignDoc doc = built_campaign("coop.name");
  for (std::size_t i = 0; i < MISSION_COUNT; ++i) doc.missions.push_back(coop_mission(i));
  return doc;
}

std::optional<Game> league_world(const CampaignDoc& doc, std::uint64_t index, std::uint32_t seed,
                                 std::uint8_t difficulty) {
  if (index >= doc.missions.size()) return std::nullopt;
  Game world = start_doc_mission(doc.missions[index], index, seed, true);
  if (!seat_allied_masters(world, {SIDE_PLAYER, LEAGUE_PARTNER}, {LEAGUE_PARTNER}, SIDE_PLAYER, difficulty))
    return std::nullopt;
  swap_in_side(world, SIDE_PLAYER);
  world.lockstep = LOCKSTEP_LOCAL;
  return world;
}

void reseat_league_partner(Game& world) {
  world.all_allied = true;
  world.remote_sides = {LEAGUE_PARTNER};
}

}  // namespace vt
