#include "campaign/templates.h"

#include <algorithm>
#include <utility>

#include "campaign/template_support.h"
#include "economy/ai/think.h"
#include "economy/research.h"
#include "game/dig.h"
#include "game/rules.h"
#include "i18n/i18n.h"
#include "map/fog.h"
#include "script/zones.h"

namespace vt {

namespace {

using namespace build;

constexpr std::int32_t PLAYER = 0, HEROES = 1;

// A mission with the values every built mission starts from: one portal, no waves,
// no text script, and every random-map setting 0.
MissionDoc plain_mission(std::string key, std::string_view title_key, std::string_view story_key) {
  MissionDoc m;
  m.key = std::move(key);
  m.title = tr(title_key);
  m.story = story(story_key);
  m.portals = 1;
  m.treasures = 0;
  m.waves = false;
  m.wave_limit = 0;
  m.first_wave = 300.0f;
  m.time_limit = 0.0f;
  m.gen = GenDoc{0, 0, 0, 0, 0, false};
  return m;
}

struct Frame {
  std::int32_t w, h, cx, cy;
  std::int32_t lo;  // clamped coordinates stay lo .. size - 1 - lo
  std::int32_t x(std::int32_t v) const { return std::clamp(v, lo, w - 1 - lo); }
  std::int32_t y(std::int32_t v) const { return std::clamp(v, lo, h - 1 - lo); }
};

Frame frame_of(const Game& world, std::int32_t lo) {
  return {static_cast<std::int32_t>(world.map.w), static_cast<std::int32_t>(world.map.h), world.map.core.x,
          world.map.core.y, lo};
}

// ---- demo, mission 1

std::vector<ZoneDoc> demo_zones(const Frame& f) {
  const std::int32_t cx = f.cx, cy = f.cy;
  std::vector<ZoneTile> tunnel;
  for (std::int32_t dx : {5, 6, 7})
    for (std::int32_t dy : {1, 2}) tunnel.push_back({f.x(cx - dx), f.y(cy + dy)});
  return {
      rect_zone("vault", {f.x(cx + 7), f.y(cy - 2)}, {f.x(cx + 10), f.y(cy + 2)}),
      circle_zone("den", {std::min(std::max(cx - 11, 5), f.w - 3), f.y(cy + 1)}, 2.5f),
      line_zone("border", {f.x(cx + 14), f.y(cy - 8)}, {f.x(cx + 14), f.y(cy + 8)}),
      rect_zone("field", {f.x(cx + 16), f.y(cy - 5)}, {f.x(cx + 22), f.y(cy + 5)}),
      tiles_zone("tunnel", std::move(tunnel)),
  };
}

bool liquid_or_solid(TileKind k) { return kind_in(SOLID_KINDS, k) || k == TileKind::Water || k == TileKind::Lava; }

// The den is dug out of the rock with a ring of plain earth around it; the tunnel
// to it stays earth for the player to dig.
void carve_demo(Game& world, const std::vector<ZoneDoc>& zones) {
  const std::vector<std::uint64_t> den = zone_tiles(*find_zone(zones, "den"));
  const auto in_den = [&](std::uint64_t i) { return std::ranges::find(den, i) != den.end(); };
  for (std::uint64_t i : den) {
    const TileXY p = tile_xy(i);
    for (const Dir& d : DIRS8) {
      const auto nx = static_cast<std::int32_t>(p.x) + d.dx, ny = static_cast<std::int32_t>(p.y) + d.dy;
      if (!in_map(nx, ny)) continue;
      const std::uint64_t n = tile_index(nx, ny);
      Tile& t = world.map.t[n];
      if (in_den(n) || kind_in(SOLID_KINDS, t.k)) continue;
      t.k = TileKind::Earth;
      t.o = Side::None;
    }
  }
  for (std::uint64_t i : den) {
    if (liquid_or_solid(world.map.t[i].k)) dig_tile(world, i);
    world.map.t[i].o = Side::None;
  }
  for (std::uint64_t i : zone_tiles(*find_zone(zones, "tunnel"))) {
    world.map.t[i].k = TileKind::Earth;
    world.map.t[i].o = Side::None;
  }
}

MissionScripts demo_scripts() {
  MissionScripts s;
  s.start = {
      message(tr("demo.start")), objective(tr("demo.objective")), set_var("kills", 0), set_var("ticks", 0),
      set_var("noted", 0), terrain("vault", "floor"), reveal("vault"),
      spawn_in_zone(HEROES, "Knight", 2, 2, "field", "captain"),
  };
  s.victory = {if_then(cmp(">=", var("kills"), num(8)), {message(tr("demo.win")), win()})};
  s.defeat = {if_then(both(cmp("=", creatures(PLAYER), num(0)), cmp(">", time_now(), num(600))),
                      {message(tr("demo.lose")), lose()})};
  s.tick = {if_then(both(cmp(">=", var("ticks"), num(4)), cmp("=", var("noted"), num(0))),
                    {message(tr("demo.tick")), set_var("noted", 1)})};
  s.triggers = {
      trigger("den_enter", {trig::ZoneEnter{"den", PLAYER, ""}}, true,
              {message(tr("demo.den")), spawn_at_event(PLAYER, "Ogre", 1, 3)}),
      trigger("den_leave", {trig::ZoneLeave{"den", PLAYER, ""}}, true, {message(tr("demo.den_leave"))}),
      trigger("border", {trig::LineCross{"border", HEROES, ""}}, true, {hint(tr("demo.border")), camera("border")}),
      trigger("vault_claimed", {trig::ZoneClaimed{"vault"}}, true, {message(tr("demo.vault")), gold(num(500))}),
      trigger("tunnel_dug", {trig::ZoneDug{"tunnel"}}, true, {message(tr("demo.tunnel"))}),
      trigger("crowd", {trig::ZoneCount{"field", HEROES, "", ">=", 4}}, true,
              {message(tr("demo.crowd")), camera("field")}),
      trigger("reinforcements", timer(90, false), true,
              {message(tr("demo.wave")),
               until(cmp(">=", in_zone("field", HEROES), num(4)),
                     {spawn_in_zone(HEROES, "Archer", 1, 2, "field"), wait(15)})}),
      trigger("clock", timer(30, true), false, {add_var("ticks", 1)}),
      trigger("knight_falls", {trig::UnitDies{HEROES, "", ""}}, false,
              {add_var("kills", 1), message(tr("demo.kills"))}),
      trigger("captain_falls", {trig::UnitDies{HEROES, "", "captain"}}, true,
              {message(tr("demo.captain")), repeat(5, {mana(10)})}),
      trigger("tower_down", {trig::TowerFalls{HEROES}}, false,
              {message(tr("demo.tower")), gold(random(num(100), num(300)))}),
      trigger("rich", {trig::Value{"gold", "", ">=", 8000}}, true, {message(tr("demo.rich"))}),
      trigger("lair", {trig::RoomBuilt{"Lair"}}, true, {hint(tr("demo.lair"))}),
      trigger("spell", {trig::SpellCast{""}}, false, {mana(10)}),
      trigger("slap", {trig::Slap{}}, true, {message(tr("demo.slap"))}),
      trigger("research", {trig::Research{}}, true,
              {message(tr("demo.research")), set_var("bonus", 0),
               do_until(cmp(">=", var("bonus"), num(3)), {gold(num(100)), add_var("bonus", 1), wait(1)})}),
  };
  return s;
}

MissionDoc demo_mission_1() {
  MissionDoc m = plain_mission("demo1", "demo.m1.title", "demo.m1.story");
  m.size = {80, 64};
  m.seed = 4242;
  m.gold = 4000.0f;
  m.gen.rivers = 1;
  m.gen.forts = 1;
  m.goals = {"Towers"};
  m.next = "demo2";
  m.branches = {BranchDoc{"rich", "Loot(2000)", tr("demo.branch"), "demo2", 1}};
  m.pos = {40.0f, 60.0f};
  m.scripts = demo_scripts();

  const KeptThreadValues kept;
  Game world = template_world(m, 0, m.seed);
  m.zones = demo_zones(frame_of(world, 2));
  carve_demo(world, m.zones);
  // Its scripts pay for research and for every spell cast, which the first place of the
  // story campaign allows neither of: the demo lets the player build the Library and
  // cast the first spell, or those triggers could never fire.
  world.known[room_tool(ROOM_LIBRARY)] = true;
  world.known[static_cast<std::size_t>(std::ranges::find(TOOL_LIST, Tool{ToolTag::Spell, 0, 0}) - TOOL_LIST.begin())] = true;
  recount_rooms(world);
  reset_fog(world);
  store_fixed_map(m, world);
  return m;
}

MissionDoc demo_mission_2() {
  MissionDoc m = plain_mission("demo2", "demo.m2.title", "demo.m2.story");
  m.size = {72, 64};
  m.seed = 77;
  m.gold = 3000.0f;
  m.gen.rivers = 1;
  m.gen.lava = 1;
  m.gen.forts = 1;
  m.goals = {"KillAll"};
  m.pos = {300.0f, 60.0f};
  m.scripts.start = {message(tr("demo.m2.start"))};
  m.scripts.triggers = {trigger("half_time", timer(120, false), true, {wave(1), message(tr("demo.m2.wave"))})};
  return m;
}

// ---- tutorial

struct TutorialPlaces {
  std::vector<ZoneDoc> zones;
  std::int32_t x0, y0, x1, y1;  // the hall's corners
  std::int32_t kx, ky;          // the knights' room's centre
};

TutorialPlaces tutorial_places(const Frame& f) {
  const std::int32_t cx = f.cx, cy = f.cy;
  TutorialPlaces p;
  std::vector<ZoneTile> tunnel;
  for (std::int32_t x = cx + 4; x <= cx + 7; ++x)
    for (std::int32_t y : {cy + 1, cy + 2}) tunnel.push_back({f.x(x), f.y(y)});
  p.x0 = f.x(cx + 8);
  p.y0 = f.y(cy - 2);
  p.x1 = f.x(cx + 15);
  p.y1 = f.y(cy + 5);
  p.kx = f.x(cx + 22);
  p.ky = f.y(cy + 1);
  std::vector<ZoneTile> door;
  for (std::int32_t x = p.x1 + 1; x <= p.kx - 3; ++x) door.push_back({x, f.y(cy + 1)});
  p.zones = {
      tiles_zone("tunnel", std::move(tunnel)),
      rect_zone("hall", {p.x0, p.y0}, {p.x1, p.y1}),
      circle_zone("knights", {p.kx, p.ky}, 1.5f),
      tiles_zone("door", std::move(door)),
  };
  return p;
}

void set_ground(Game& world, std::int32_t x, std::int32_t y, TileKind kind) {
  if (!in_map(x, y)) return;
  Tile& t = world.map.t[tile_index(x, y)];
  t.k = kind;
  t.o = Side::None;
}

// Creatures come only through a portal the player holds. The generated one lies out
// in the wild, behind earth that no lesson asks to dig, so the tutorial moves it to
// the far end of the hall: the imps claim it with the hall's floor, and the Lair and
// the Garden the next lessons ask for are what call the creatures through it.
void move_portal_into_hall(Game& world, const TutorialPlaces& p, std::int32_t cy) {
  for (const TilePos& old : world.map.portals)
    for (std::int32_t y = old.y; y < old.y + 3; ++y)
      for (std::int32_t x = old.x; x < old.x + 3; ++x) set_ground(world, x, y, TileKind::Floor);
  const TilePos portal{p.x1 - 2, std::clamp(cy, p.y0, p.y1 - 2)};
  for (std::int32_t y = portal.y; y < portal.y + 3; ++y)
    for (std::int32_t x = portal.x; x < portal.x + 3; ++x) set_ground(world, x, y, TileKind::Portal);
  world.map.portals = {portal};
}

// A tunnel of soft earth leads east to a walled hall; past a further wall the knights
// wait in a room of their own. Heroes of the generated level are taken away: the
// tutorial brings its own when the time comes.
void carve_tutorial(Game& world, const TutorialPlaces& p, std::int32_t cy) {
  for (std::uint64_t i : zone_tiles(*find_zone(p.zones, "tunnel"))) {
    Tile& t = world.map.t[i];
    t.k = TileKind::Earth;
    t.o = Side::None;
    t.h = 3.0f;
  }
  for (std::int32_t y = p.y0 - 1; y <= p.y1 + 1; ++y) {
    for (std::int32_t x = p.x0; x <= p.x1 + 1; ++x) {
      if (!in_map(x, y)) continue;
      const bool wall = y == p.y0 - 1 || y == p.y1 + 1 || x == p.x1 + 1;
      set_ground(world, x, y, wall ? TileKind::Earth : TileKind::Floor);
      Tile& t = world.map.t[tile_index(x, y)];
      t.g = 0;
      t.rf = false;
    }
  }
  for (std::int32_t y = p.ky - 2; y <= p.ky + 2; ++y)
    for (std::int32_t x = p.kx - 2; x <= p.kx + 2; ++x) set_ground(world, x, y, TileKind::Floor);
  for (std::int32_t x = p.x1 + 1; x <= p.kx - 3; ++x) set_ground(world, x, cy + 1, TileKind::Earth);
  std::erase_if(world.ents, [](const Ent& u) { return u.hero; });
  move_portal_into_hall(world, p, cy);
}

// The knights march on the Soul Core and take every creature in their way. A newcomer
// who slaps as soon as the fifth objective asks has two creatures, which met the two
// knights one by one, and the tutorial was lost by following it. So after the slap's
// twenty seconds the knights wait until the player has four creatures to send at
// them, twice their number (imps do not fight), or two minutes more for a Lair too
// small to hold four. And they enter through a door that opens in the wall between
// their room and the hall as they come: dug out of a sealed room, they stood for
// many seconds where no creature could reach them, and the attack order the sixth
// objective names, given as the message asks, sent creatures that found no way.
constexpr double TUTORIAL_ARMY = 4, TUTORIAL_ARMY_WAIT = 120;

Block wait_for_the_army() {
  const Val fighters = math("-", creatures(0), creatures(0, "Worker"));
  return until(either(cmp(">=", fighters, num(TUTORIAL_ARMY)), cmp(">=", var("waited"), num(TUTORIAL_ARMY_WAIT))),
               {wait(1), add_var("waited", 1)});
}

MissionScripts tutorial_scripts() {
  MissionScripts s;
  s.start = {message(tr("tut.start")), objective(tr("tut.obj1")), set_var("knights", 0), camera("tunnel")};
  s.victory = {if_then(cmp(">=", var("knights"), num(2)), {message(tr("tut.win")), win()})};
  s.triggers = {
      trigger("dug", {trig::ZoneDug{"tunnel"}}, true,
              {message(tr("tut.dug")), objective(tr("tut.obj2")), trigger_on("lair")}),
      trigger("lair", {trig::RoomBuilt{"Lair"}}, true,
              {message(tr("tut.lair")), objective(tr("tut.obj3")), trigger_on("farm")}, false),
      trigger("farm", {trig::RoomBuilt{"Farm"}}, true,
              {message(tr("tut.farm")), objective(tr("tut.obj4")), trigger_on("creatures")}, false),
      trigger("creatures", {trig::Value{"creatures", "", ">=", 2}}, true,
              {message(tr("tut.creatures")), objective(tr("tut.obj5")), trigger_on("slap")}, false),
      trigger("slap", {trig::Slap{}}, true,
              {message(tr("tut.slap")), objective(tr("tut.obj6")), wait(20), set_var("waited", 0),
               wait_for_the_army(), terrain("door", "floor"), spawn_in_zone(HEROES, "Knight", 2, 1, "knights"), message(tr("tut.knights")), camera("knights"),
               trigger_on("knight")},
              false),
      trigger("knight", {trig::UnitDies{HEROES, "", ""}}, false, {add_var("knights", 1)}, false),
  };
  return s;
}

MissionDoc tutorial_mission() {
  MissionDoc m = plain_mission("tutorial", "tut.title", "tut.story");
  m.size = {64, 64};
  m.seed = 777;
  m.gold = 3000.0f;
  m.pos = {40.0f, 60.0f};
  m.scripts = tutorial_scripts();

  const KeptThreadValues kept;
  Game world = template_world(m, 0, m.seed);
  const Frame f = frame_of(world, 3);
  const TutorialPlaces places = tutorial_places(f);
  m.zones = places.zones;
  carve_tutorial(world, places, f.cy);
  recount_rooms(world);
  reset_fog(world);
  store_fixed_map(m, world);
  return m;
}

}  // namespace

CampaignDoc demo_campaign() {
  CampaignDoc doc = built_campaign("demo.name");
  doc.missions.push_back(demo_mission_1());
  doc.missions.push_back(demo_mission_2());
  return doc;
}

CampaignDoc tutorial_campaign() {
  CampaignDoc doc = built_campaign("tut.name");
  doc.missions.push_back(tutorial_mission());
  return doc;
}

std::optional<CampaignDoc> built_campaign_named(std::string_view name) {
  if (name == "demo") return demo_campaign();
  if (name == "tutorial") return tutorial_campaign();
  return std::nullopt;
}

}  // namespace vt
