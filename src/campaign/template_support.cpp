/*
 * Wraps plain C++ arguments in the nested records of a mission document, so that calls nest the
 * way the script does; strings, conditions and block lists are taken by value and moved into the
 * record. For a fixed map a builder passes its mission to template_world, reshapes the returned
 * world and gives it to store_fixed_map. The first step works on a copy, so the mission keeps its
 * scripts, and the last replaces only its map.
 */
#include "campaign/template_support.h"

#include <utility>

#include "i18n/i18n.h"
#include "campaign/doc_mission.h"
#include "savegame/game_json.h"

namespace vt::build {

Val num(double n) { return {val::Num{n}}; }
Val var(std::string name) { return {val::Var{std::move(name)}}; }
Val time_now() { return {val::Time{}}; }
Val creatures(std::int32_t side, std::string kind) { return {val::Creatures{side, std::move(kind)}}; }
Val in_zone(std::string zone, std::int32_t side, std::string kind) {
  return {val::InZone{std::move(zone), side, std::move(kind)}};
}
Val random(Val a, Val b) { return {val::Random{std::move(a), std::move(b)}}; }
Val cmp(std::string op, Val a, Val b) { return {val::Cmp{std::move(op), std::move(a), std::move(b)}}; }
Val both(Val a, Val b) { return {val::And{std::move(a), std::move(b)}}; }
Val either(Val a, Val b) { return {val::Or{std::move(a), std::move(b)}}; }
Val math(std::string op, Val a, Val b) { return {val::Math{std::move(op), std::move(a), std::move(b)}}; }

Block message(std::string text) { return {blk::Message{std::move(text)}}; }
Block objective(std::string text) { return {blk::Objective{std::move(text)}}; }
Block hint(std::string text) { return {blk::Hint{std::move(text)}}; }
// The name lets a trigger pick these units out: the demo spawns its knights as "captain", and
// captain_falls asks UnitDies for that name.
Block spawn_in_zone(std::int32_t side, std::string kind, double count, double level, std::string zone,
                    std::string name) {
  return {blk::Spawn{side, std::move(kind), num(count), num(level), Place{PlaceKind::Zone, std::move(zone)},
                     std::move(name)}};
}
Block spawn_at_event(std::int32_t side, std::string kind, double count, double level) {
  return {blk::Spawn{side, std::move(kind), num(count), num(level), Place{PlaceKind::Event, {}}, {}}};
}
Block wave(double count) { return {blk::Wave{num(count)}}; }
// Takes a Val, unlike mana, so the amount can be worked out by the script, as in
// gold(random(num(100), num(300))); a fixed sum needs num around it.
Block gold(Val amount) { return {blk::Gold{std::move(amount)}}; }
Block mana(double amount) { return {blk::Mana{num(amount)}}; }
Block set_var(std::string name, double value) { return {blk::SetVar{std::move(name), num(value)}}; }
Block add_var(std::string name, double value) { return {blk::AddVar{std::move(name), num(value)}}; }
Block if_then(Val cond, BlockList then) { return {blk::If{std::move(cond), std::move(then), {}}}; }
Block repeat(double times, BlockList body) { return {blk::Repeat{num(times), std::move(body)}}; }
Block until(Val cond, BlockList body) { return {blk::Until{std::move(cond), std::move(body)}}; }
Block do_until(Val cond, BlockList body) { return {blk::DoUntil{std::move(cond), std::move(body)}}; }
Block wait(double secs) { return {blk::Wait{num(secs)}}; }
Block win() { return {blk::Win{}}; }
Block lose() { return {blk::Lose{}}; }
Block reveal(std::string zone) { return {blk::Reveal{std::move(zone)}}; }
Block camera(std::string zone) { return {blk::Camera{std::move(zone)}}; }
Block terrain(std::string zone, std::string kind) { return {blk::Terrain{std::move(zone), std::move(kind)}}; }
// The name must be that of a trigger in the same mission. The tutorial chains its lessons this
// way: "lair" starts disabled and "dug" switches it on.
Block trigger_on(std::string name) { return {blk::Trigger{std::move(name), true}}; }
Block weather(std::string kind, double secs) { return {blk::Weather{std::move(kind), num(secs)}}; }

// `enabled` comes last here so that it can have a default, but stands before the script in the
// record.
TriggerDoc trigger(std::string name, TriggerKind kind, bool once, BlockList script, bool enabled) {
  return TriggerDoc{std::move(name), std::move(kind), once, enabled, std::move(script)};
}
TriggerKind timer(double secs, bool every) { return {trig::Timer{secs, every}}; }

std::string story(std::string_view key) {
  std::string text = tr(key);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound check keeps a lone backslash at the end of the text as it is. The four characters
    // a\nb become three: a, a line break, b.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      // Steps over the n, which would otherwise be copied after the line break.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {
ZonePoint point(ZoneTile t) { return {static_cast<float>(t.first), static_cast<float>(t.second)}; }
}  // namespace

// The corners are stored as given, without sorting; the members of other shapes stay absent.
ZoneDoc rect_zone(std::string name, ZoneTile from, ZoneTile to) {
  ZoneDoc z;
  z.name = std::move(name);
  z.shape = "rect";
  z.from = point(from);
  z.to = point(to);
  return z;
}

ZoneDoc circle_zone(std::string name, ZoneTile at, float radius) {
  ZoneDoc z;
  z.name = std::move(name);
  z.shape = "circle";
  z.at = point(at);
  z.radius = radius;
  return z;
}

ZoneDoc line_zone(std::string name, ZoneTile from, ZoneTile to) {
  // A line uses the same two points as a rectangle, so only the shape differs.
  ZoneDoc z = rect_zone(std::move(name), from, to);
  z.shape = "line";
  return z;
}

ZoneDoc tiles_zone(std::string name, std::vector<ZoneTile> tiles) {
  ZoneDoc z;
  z.name = std::move(name);
  z.shape = "tiles";
  z.tiles = std::move(tiles);
  return z;
}

Game template_world(const MissionDoc& mission, std::uint64_t index, std::uint32_t r) {
  // The stored map holds ground and units only: the scripts (and their texts in the
  // builder's language) come from the document whenever the mission starts.
  MissionDoc ground = mission;
  ground.scripts = {};
  // The demo and the tutorial place their zones only afterwards, from the core's position in the
  // world returned here.
  ground.zones.clear();
  Game game = start_doc_mission(ground, index, r, false);
  game.messages.clear();
  return game;
}

// The text is a snapshot: changes made to the world afterwards do not reach the mission, so
// recount rooms and reset the fog first.
void store_fixed_map(MissionDoc& mission, const Game& world) {
  mission.map.kind = MapDoc::Kind::Fixed;
  mission.map.game = game_to_json(world);
}

// Name and language are both read at the call, so the missions' texts should be looked up under
// the same current language.
CampaignDoc built_campaign(std::string_view name_key) {
  CampaignDoc doc;
  doc.format = "vellorinthas.campaign";
  doc.version = 2;
  doc.name = tr(name_key);
  doc.author = "Vellorinthas";
  doc.language = current_language();
  return doc;
}

}  // namespace vt::build
