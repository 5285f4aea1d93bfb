/*
 * Turns what lies under the pointer into coloured text lines. A unit index leads to unit_lines and
 * a map position to tile_lines; both append to the one vector that draw_hover_info returns, so the
 * order of the calls is the order of the lines. For a tile, the unexplored state is settled first,
 * then a trap, then a memorial, and only after these does kind_lines describe the ground, passing
 * rooms on to room_details. Early returns decide which lines leave others out, so moving a block
 * changes what the player gets to read.
 */
#include "ui/hover_info.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/num.h"
#include "economy/names.h"
#include "economy/research.h"
#include "economy/traders.h"
#include "economy/traps.h"
#include "game/build.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/siege.h"
#include "game/towers.h"
#include "game/units.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "ui/tool_info.h"

namespace vt {

namespace {

constexpr Color GOLD = HUD_GOLD;
constexpr Color AMBER = HUD_TITLE;
constexpr Color LIGHT_BLUE = HUD_BLUE;
constexpr Color GREEN{0.45f, 0.9f, 0.45f, 1.0f};
constexpr Color RED = HUD_RED;
constexpr Color HOVER_BODY = HUD_PALE;
constexpr Color GREY = HUD_DIM;
constexpr Color VIOLET = HUD_MANA;
constexpr Color BROWN = HUD_WOOD;
constexpr Color ORANGE{0.9f, 0.6f, 0.3f, 1.0f};

// Compared with a unit's side, not a tile's owner: OWNER_KEYS ends at index 5 and has no text for
// this value.
constexpr std::uint8_t NEUTRAL_SIDE = 6;
constexpr float CORE_FULL_HP = 2000.0f;
// Index into game.counts. It has to stay the room number that ROOM_NAME_KEYS and the cases of
// room_details use for the same room.
constexpr std::size_t TORTURE_ROOM = 5;

// The room tables agree with the order of the room kinds.
constexpr bool room_tables_agree() {
  // Row i stands for kind i + 4. Row 8, for instance, is kind 12 with flag 1 and code 5, so
  // ROOM_TILE_KINDS[5] has to be kind 12.
  for (std::size_t i = 0; i < TILE_ROOM_FLAGS.size(); ++i) {
    const auto kind = static_cast<TileKind>(i + FIRST_CODED_KIND);
    const bool room = std::ranges::find(ROOM_TILE_KINDS, kind) != ROOM_TILE_KINDS.end();
    // Catches both errors: a room kind without its flag and a flag on a kind that is no room.
    if (room != (TILE_ROOM_FLAGS[i] == 1)) return false;
    if (room && ROOM_TILE_KINDS[TILE_ROOM_CODES[i]] != kind) return false;
  }
  return true;
}
// Stops the build when a room kind is added or moved in one table and not in the others; otherwise
// rooms would show wrong names.
static_assert(room_tables_agree());

// Job texts by JobKind; the jobs whose text depends on the unit are chosen in job_key.
constexpr std::array<std::string_view, JOB_KIND_COUNT> JOB_KEYS = {
    "job.none",        "job.dig",         "job.claim",        "job.deliver",     "job.wander",
    "job.sleep",       "job.eat",         "job.train",        "job.study",       "job.fight",
    "job.core_march",  "job.leave",       "job.rally",        "job.reinforce",   "job.repair",
    "job.attack_tower", "job.carry",      "job.pray",         "job.heal_core",   "job.tear_bridge",
    "job.rest",        "job.torment",     "job.register",     "job.make_bed",    "job.fetch_wage",
    "job.help",        "job.forge",       "job.install",      "job.brawl",       "job.guard_post",
    "job.spar",        "job.mend_bridge", "job.raise_wall",   "job.march",
};

constexpr std::array<std::string_view, 4> RESOURCE_KEYS = {"res.gold", "res.silver", "res.ruby", "res.diamond"};
constexpr std::array<std::string_view, 4> TOWER_NAMES = {"tower.arrow", "tower.cannon", "tower.magic", "tower.rune"};

// x truncated towards zero to a signed 32-bit number, saturating, NaN 0.
std::string whole_of(float x) { return std::to_string(sat_cast<std::int32_t>(std::trunc(x))); }
// Nearest whole number, halves away from zero.
std::string rounded(float x) { return std::to_string(sat_cast<std::int32_t>(std::round(x))); }

std::string kind_text(CreatureKind kind) { return tr(unit_kind_info(kind).name_key); }

// None, Sleep, AttackCore and Rally are worded by the unit's state. The other jobs are looked up
// by number, so JOB_KEYS has to follow the order of JobKind.
std::string_view job_key(const Ent& u) {
  switch (u.job.kind) {
    // A patrol route wins over the guard flag when a unit has both.
    case JobKind::None: return !u.patrol.empty() ? "job.patrol" : u.guard ? "job.guard" : "job.none";
    case JobKind::Sleep: return u.moving ? "job.sleep_go" : "job.sleep";
    case JobKind::AttackCore: return u.working ? "job.core_attack" : "job.core_march";
    case JobKind::Rally: return u.working ? "job.gate_attack" : "job.rally";
    default: {
      const auto k = static_cast<std::size_t>(u.job.kind);
      // A job number past the table reads as idle instead of indexing out of bounds.
      return k < JOB_KEYS.size() ? JOB_KEYS[k] : "job.none";
    }
  }
}

// Replaces the usual unit lines altogether. The name goes in before the offer is checked, so a
// trader has at least that one line.
void trader_lines(const Ent& u, const TraderVisit& visit, std::vector<HoverLine>& out) {
  out.push_back({kind_text(u.kind), GOLD});
  // Only a damaged save holds an offer past the table; the trader then offers nothing.
  if (visit.offer >= TRADER_OFFERS.size()) return;
  const TraderOffer& offer = TRADER_OFFERS[visit.offer];
  out.push_back({tr_args("trader.info", {tr(offer.key), whole_of(offer.price)}), AMBER});
  // Rounded up, so that 0.2 left still reads as 1 and 0 appears only when the time has run out.
  out.push_back({tr_args("trader.left", {whole_of(std::ceil(visit.left))}), GREY});
}

// Runs from identity to condition, and each return cuts off what does not apply. Captive heroes
// stop before the job line, neutral units get two fixed lines instead of it, and free heroes stop
// after it. Own creatures go on to needs, mood and wage, and the remaining units show only their
// load.
void unit_lines(const Game& game, const Ent& u, std::vector<HoverLine>& out) {
  // The trader is recognised by the id of the current visit, not by its kind.
  if (const auto& here = game.trading.here; here && here->unit == u.id) return trader_lines(u, *here, out);
  // A name of 0 means unnamed and adds no line. Should a set name yield no text, the kind stands
  // in, so the line is never blank.
  if (u.name != 0) {
    const std::string name = unit_name(u.kind, u.name, u.level);
    out.push_back({name.empty() ? kind_text(u.kind) : name, GOLD});
  }
  out.push_back({tr_args("info.level", {kind_text(u.kind), std::to_string(u.level)}), u.hero ? LIGHT_BLUE : AMBER});
  // Rank texts run from 1 to 10 while the level may lie outside: level 0 reads rank.1 and level 14
  // reads rank.10. The line above still shows the true level.
  const std::uint32_t rank = std::clamp<std::uint32_t>(u.level, 1, 10);
  out.push_back({tr_args("info.rank", {tr("rank." + std::to_string(rank))}), GOLD});
  out.push_back({tr_args("info.hp", {whole_of(std::max<float>(u.hp, 0.0f)), whole_of(u.max_hp)}), GREEN});
  // Gear 0 adds no line, and values above 3 share the text of gear.3, which keeps the key within
  // the known ones.
  if (u.gear != 0) out.push_back({tr("gear." + std::to_string(std::min<std::uint8_t>(u.gear, 3))), LIGHT_BLUE});
  if (u.hero && u.captive != 0) {
    // Captive values other than 1 and 2 all read as tortured.
    const std::string_view key = u.captive == 1 ? "info.unconscious" : u.captive == 2 ? "info.carried" : "info.tortured";
    out.push_back({tr(key), RED});
    return;
  }
  if (!u.hero && u.side == NEUTRAL_SIDE) {
    out.push_back({tr("info.dwarf"), ORANGE});
    out.push_back({tr("info.dwarf_neutral"), GREY});
    return;
  }
  out.push_back({tr(job_key(u)), HOVER_BODY});
  if (u.hero) {
    out.push_back({tr(u.guard ? "info.guard" : "info.intruder"), LIGHT_BLUE});
    return;
  }
  if (is_own_creature(u)) {
    // Energy runs from 0 to 1 but hunger is halved first, so its full range is 0 to 2: a hunger of
    // 1.5 shows as 75.
    out.push_back({tr_args("info.needs", {rounded(std::clamp(u.energy, 0.0f, 1.0f) * 100.0f),
                                          rounded(std::clamp(u.hunger * 0.5f, 0.0f, 1.0f) * 100.0f)}),
                   HOVER_BODY});
    // The bounds belong to the lower mood: exactly 0.6 is grumpy and exactly 0.25 is angry. Text
    // and colour are picked as a pair so that they cannot drift apart.
    const auto [mood, colour] = u.happy > 0.6f    ? std::pair{"mood.happy", GREEN}
                                : u.happy > 0.25f ? std::pair{"mood.grumpy", GOLD}
                                                  : std::pair{"mood.angry", RED};
    out.push_back({tr_args("info.mood", {tr(mood)}), colour});
    const float wage = static_cast<float>(unit_kind_info(u.kind).wage);
    const float level = static_cast<float>(u.level);
    // Each level above the first adds a tenth of the base wage, and the fraction is dropped: a
    // base of 25 at level 6 gives 25 * 1.5 = 37.5, shown as 37.
    out.push_back({tr_args("info.wage", {whole_of(wage * (1.0f + 0.1f * (level - 1.0f)))}), GOLD});
    return;
  }
  // Reached only by units that are neither heroes, neutral nor own creatures.
  if (u.carry > 0) out.push_back({tr_args("info.carries", {std::to_string(u.carry)}), GOLD});
}

// A number rounded to `decimals` places, an exact half to the even digit.
std::string fixed(float x, int decimals) {
  // Any `decimals` other than 0 means one place. With one place 2.25 becomes 22.5, rounds to 22
  // and reads "2.2".
  const float scale = decimals == 0 ? 1.0f : 10.0f;
  const std::int32_t n = sat_cast<std::int32_t>(std::nearbyint(x * scale));
  if (decimals == 0) return std::to_string(n);
  return std::to_string(n / 10) + "." + std::to_string(std::abs(n % 10));
}

void tower_lines(const Tower& t, std::vector<HoverLine>& out) {
  // The mask keeps the index inside the four-entry tower tables whatever number the kind holds.
  const auto k = static_cast<std::size_t>(t.kind) & 3;
  // A level of 0 (only from a save) counts as the top level, as in the rules.
  const float steps = t.level == 0 ? 2.0f : static_cast<float>(t.level - 1);
  out.push_back({tr_args("info.tower", {tr(TOWER_NAMES[k]), std::to_string(t.level)}), AMBER});
  out.push_back({tr_args("info.hp", {whole_of(t.hp), whole_of(tower_full_hp(t.kind, t.level))}), GREEN});
  // Range grows by 0.75 for each step above level 1, so a level 3 tower adds 1.5 to its base
  // range.
  out.push_back({tr_args("info.tower_stats", {fixed(tower_damage(t.kind, t.level), 0), fixed(TOWER_RANGE[k] + 0.75f * steps, 1)}),
                 HOVER_BODY});
  // The cost shown is that of the next level, so a level 2 tower reads to_level3 and a level 3
  // tower has no such line.
  if (t.level <= 2) {
    const std::uint16_t cost = t.level == 0   ? TOWER_COSTS.build[k]
                               : t.level == 1 ? TOWER_COSTS.to_level2[k]
                                              : TOWER_COSTS.to_level3[k];
    out.push_back({tr_args("info.tower_upgrade", {std::to_string(cost)}), GOLD});
  }
}

void trap_lines(const Trap& trap, std::vector<HoverLine>& out) {
  const auto kind = static_cast<std::size_t>(trap.kind);
  // Guards the lookups by kind in TRAP_NAMES and TRAP_WORK below; a kind past the names adds no
  // lines at all.
  if (kind >= TRAP_NAMES.size()) return;
  out.push_back({tr("trap." + std::string(TRAP_NAMES[kind])), AMBER});
  const auto stage = static_cast<std::uint8_t>(trap.stage);
  // Stages 0 to 2 read alike for traps and doors. After that a door shows its hit points, with
  // DOOR_HP counted from WoodDoor, which relies on the door kinds being consecutive, and any other
  // trap reads as armed.
  std::string state;
  if (stage == 0) state = tr_args("trap.ordered", {whole_of(trap.progress / TRAP_WORK[kind] * 100.0f)});
  else if (stage == 1) state = tr("trap.crated");
  else if (stage == 2) state = tr("trap.carried");
  else if (is_door_kind(trap.kind))
    state = tr_args("info.hp", {whole_of(std::max(trap.hp, 0.0f)), whole_of(DOOR_HP[kind - static_cast<std::size_t>(TrapKind::WoodDoor)])});
  else state = tr("trap.armed");
  out.push_back({std::move(state), stage == 3 ? GREEN : GOLD});
  if (stage == 3 && is_door_kind(trap.kind)) out.push_back({tr(trap.locked ? "trap.locked" : "trap.unlocked"), GREY});
}

// The cases are room numbers, the positions in ROOM_NAME_KEYS: 0 treasury, 1 lair, 2 farm, 4
// library, 5 torture. Other rooms show nothing beyond their name.
void room_details(const Game& game, std::uint8_t room, const Tile& tile, std::vector<HoverLine>& out) {
  switch (room) {
    case 0:
      // An empty treasury tile adds no line. The remainder by 4 keeps the resource index within
      // RESOURCE_KEYS.
      if (tile.g > 0)
        out.push_back({tr_args("treasury.content", {std::to_string(tile.g), tr(RESOURCE_KEYS[tile.rs % 4])}), GOLD});
      break;
    case 1: {
      out.push_back({tr(tile.b != 0 ? "lair.taken" : "lair.free"), GREY});
      // A longer interval means fewer arrivals, so the percentage is the inverse of the factor:
      // 1.25 gives 80 and 0.5 gives 200.
      const std::int32_t p = sat_cast<std::int32_t>(std::round(100.0f / portal_interval_factor(game)));
      // Two lines: the two figures together are too long for the box and would wrap
      // the percentage onto a line of its own.
      out.push_back({tr_args("lair.beds", {std::to_string(free_beds(game))}), GOLD});
      out.push_back({tr_args("lair.arrivals", {std::to_string(p)}), p > 99 ? GREEN : GOLD});
      break;
    }
    case 2: out.push_back({tr_args("farm.food", {whole_of(tile.f)}), GREEN}); break;
    case 4: {
      // The first row is shown as the research in progress and the rest as what follows it;
      // front() below needs the empty check.
      const std::vector<std::size_t> next = next_research_list(game);
      if (next.empty()) {
        out.push_back({tr("research.done"), GREY});
        break;
      }
      const auto tool_name = [](std::size_t row) {
        if (row >= RESEARCH_ORDER.size()) std::abort();  // next_research_list only lists rows of the table
        return tool_info(TOOL_LIST[RESEARCH_ORDER[row].tool]).name;
      };
      // Capped at 99 so that a topic still on the list never reads as finished. The fraction is
      // dropped too: 350 of 400 is 87.5 and shows 87.
      const float share = std::min(game.research / RESEARCH_ORDER[next.front()].cost * 100.0f, 99.0f);
      out.push_back({tr_args("research.now", {tool_name(next.front()), whole_of(share)}), LIGHT_BLUE});
      for (std::size_t i = 1; i < next.size(); ++i) out.push_back({tr_args("research.next", {tool_name(next[i])}), GREY});
      break;
    }
    case 5: {
      // Counts every living captive hero, including those still unconscious or being carried, not
      // just the ones in the room.
      const auto captives = std::ranges::count_if(game.ents, [](const Ent& e) { return e.hero && e.alive && e.captive != 0; });
      out.push_back({tr_args("info.prison", {std::to_string(captives), std::to_string(game.counts[TORTURE_ROOM] / 2)}), GREY});
      break;
    }
    default: break;
  }
}

void owner_line(const Tile& tile, std::vector<HoverLine>& out) {
  const auto o = static_cast<std::size_t>(tile.o);
  // An owner past the six known sides reads as owner.none.
  out.push_back({tr(o < OWNER_KEYS.size() ? OWNER_KEYS[o] : OWNER_KEYS[0]), GREY});
}

void pair_lines(std::string_view title, Color title_colour, std::string_view info, std::vector<HoverLine>& out) {
  out.push_back({tr(title), title_colour});
  out.push_back({tr(info), GREY});
}

void kind_lines(const Game& game, std::uint64_t i, const Tile& tile, std::vector<HoverLine>& out) {
  using enum TileKind;
  // Rooms are settled through the tables and return here, so the switch below deals only with
  // kinds that are not rooms.
  if (const auto [room, code] = tile_info_codes(static_cast<std::uint8_t>(tile.k)); room == 1) {
    out.push_back({tr(ROOM_NAME_KEYS[code]), AMBER});
    room_details(game, code, tile, out);
    return;
  }
  switch (tile.k) {
    case Rock: out.push_back({tr("tile.rock"), GREY}); out.push_back({tr("tile.indestructible"), GREY}); break;
    case Earth:
      if (tile.rf) pair_lines("tile.reinforced", AMBER, "tile.reinforced_info", out);
      else out.push_back({tr("tile.earth"), AMBER});
      break;
    case Gold: case Silver: case Ruby: case Diamond: {
      const std::string_view key = tile.k == Gold ? "tile.gold" : tile.k == Silver ? "tile.silver" : tile.k == Ruby ? "tile.ruby" : "tile.diamond";
      out.push_back({tr(key), GOLD});
      out.push_back({tr_args("tile.gold_amount", {std::to_string(tile.g)}), GOLD});
      break;
    }
    case Floor: out.push_back({tr("tile.floor"), HOVER_BODY}); owner_line(tile, out); break;
    case Core:
      out.push_back({tr("tile.core"), RED});
      out.push_back({tr_args("info.hp", {whole_of(game.core_hp), whole_of(CORE_FULL_HP)}), RED});
      break;
    case Portal:
      out.push_back({tr("tile.portal"), VIOLET});
      out.push_back({tr(tile.o == Side::Player ? "portal.claimed" : "portal.neutral"), GREY});
      break;
    case Gate:
      out.push_back({tr("tile.gate"), LIGHT_BLUE});
      out.push_back({tr_args("info.hp", {whole_of(game.gate_hp), whole_of(GATE_FULL_HP)}), LIGHT_BLUE});
      break;
    case Tower:
      // The struct is written vt::Tower because `using enum` brings in the enumerator Tower, which
      // hides it here. A tower tile with no entry in game.towers adds no lines.
      if (const auto t = std::ranges::find(game.towers, i, &vt::Tower::tile); t != game.towers.end()) tower_lines(*t, out);
      break;
    case Water: pair_lines("tile.water", LIGHT_BLUE, "tile.water_info", out); break;
    case Lava: pair_lines("tile.lava", RED, "tile.lava_info", out); break;
    case Bridge: case LavaBridge:
      out.push_back({tr(tile.k == Bridge ? "tile.bridge" : "tile.lavabridge"), AMBER});
      owner_line(tile, out);
      bridge_state_text(game, i, out);
      break;
    case Shard: pair_lines("tile.shard", RED, "tile.shard_info", out); break;
    case Steel: pair_lines("tile.steel", AMBER, "tile.steel_info", out); break;
    case RuneChest: pair_lines("tile.rune_chest", LIGHT_BLUE, "tile.rune_chest_info", out); break;
    case Drawbridge: {
      out.push_back({tr("tile.drawbridge"), AMBER});
      owner_line(tile, out);
      // Raised and automatic are separate bits of rs, which gives four texts; both set reads
      // tile.drawbridge_auto_up.
      const bool up = (tile.rs & RS_RAISED_OR_LOCKED) != 0;
      const std::string_view state = (tile.rs & RS_AUTOMATIC) != 0 ? (up ? "tile.drawbridge_auto_up" : "tile.drawbridge_auto")
                                                                    : (up ? "tile.drawbridge_up" : "tile.drawbridge_down");
      out.push_back({tr(state), LIGHT_BLUE});
      bridge_state_text(game, i, out);
      break;
    }
    case Obsidian: {
      const auto& cooled = game.bridgework.cooled;
      const auto entry = std::ranges::find(cooled, i, &std::pair<std::uint64_t, float>::first);
      // A tile missing from the list counts as having no time left. The colour uses the exact time
      // and the text the rounded one: 4.2 shows 5 in red, while 5.0 shows 5 in grey.
      const float t = entry == cooled.end() ? 0.0f : entry->second;
      out.push_back({tr("tile.obsidian"), AMBER});
      out.push_back({tr_args("tile.obsidian_info", {whole_of(std::ceil(t))}), t < 5.0f ? RED : GREY});
      break;
    }
    case Mushroom:
      out.push_back({tr("tile.mushroom"), BROWN});
      // f counts down to 0 as the mushroom grows, so 0.25 reads as 75 percent grown; a value above
      // 1 is clamped to 0 percent.
      if (tile.f <= 0.0f) {
        out.push_back({tr("tile.mushroom_grown"), GREEN});
        out.push_back({tr_args("tile.plant_info", {"4"}), GREY});
      } else {
        const float grown = std::clamp(1.0f - tile.f, 0.0f, 1.0f) * 100.0f;
        // NaN fails the test for a grown mushroom and passes through the clamp, and whole_of would
        // turn it into 0, so it is given as 100 here.
        out.push_back({tr_args("tile.mushroom_growing", {std::isnan(grown) ? "100" : whole_of(grown)}), GREY});
      }
      break;
    case Tree:
      out.push_back({tr("tile.tree"), BROWN});
      out.push_back({tr_args("tile.plant_info", {"3"}), GREY});
      break;
    case Grove: pair_lines("tile.grove", GREEN, "tile.grove_info", out); break;
    default: break;  // mana springs, doors and values past the kind list say nothing of their own
  }
}

void tile_lines(const Game& game, TilePos at, std::vector<HoverLine>& out) {
  if (!in_map(at.x, at.y)) return;
  const std::uint64_t i = tile_index(at.x, at.y);
  const Tile* tile = tile_at(game.map.t, at.x, at.y);
  if (!tile) return;
  const TileFlags& explored = game.map.explored;
  const TileFlags& visible = game.map.visible;
  // Hidden only if neither explored nor visible now. An index past the explored flags counts as
  // explored, and one past the visible flags as not visible. A mark is still shown, but nothing of
  // what lies there.
  if (i < explored.size() && explored[i] == 0 && (i >= visible.size() || visible[i] == 0)) {
    out.push_back({tr("tile.unexplored"), GREY});
    if (tile->m) out.push_back({tr("tile.marked"), GOLD});
    return;
  }
  // A trap's lines stand in for those of its tile, the mark included. This has to come after the
  // unexplored check, or hovering would reveal traps in the dark.
  if (const auto trap = std::ranges::find(game.traps, i, &Trap::tile); trap != game.traps.end()) return trap_lines(*trap, out);
  // Like a trap, a memorial hides the lines of the ground and the mark.
  if (const auto stone = std::ranges::find(game.memorials, i, &Memorial::tile); stone != game.memorials.end()) {
    out.push_back({tr("tile.memorial"), GREY});
    out.push_back({tr_args("tile.memorial_info", {unit_name(stone->kind, stone->name, stone->level), kind_text(stone->kind),
                                                  std::to_string(stone->level)}),
                   HOVER_BODY});
    return;
  }
  kind_lines(game, i, *tile, out);
  if (tile->m) out.push_back({tr("tile.marked"), GOLD});
}

}  // namespace

// The lower bound is checked before the subtraction, which would otherwise wrap round. Kind 14 is
// row 10 and gives {1, 6}, the temple.
std::pair<std::uint8_t, std::uint8_t> tile_info_codes(std::uint8_t kind) {
  if (kind < FIRST_CODED_KIND) return {0, 0};
  const std::size_t row = kind - FIRST_CODED_KIND;
  if (row >= TILE_ROOM_FLAGS.size()) return {0, 0};
  return {TILE_ROOM_FLAGS[row], TILE_ROOM_CODES[row]};
}

void bridge_state_text(const Game& game, std::uint64_t tile, std::vector<HoverLine>& lines) {
  const BridgeWork& work = game.bridgework;
  if (std::ranges::any_of(work.burning, [&](const auto& b) { return b.first == tile; }))
    lines.push_back({tr("tile.bridge_burning"), RED});
  const auto worn = std::ranges::find_if(work.wear, [&](const auto& w) { return w.first == tile; });
  // Wear is a share of 1, so 0.25 reads as 25 percent; an entry worn by 0 adds no line.
  if (worn != work.wear.end() && worn->second > 0.0f)
    lines.push_back({tr_args("tile.bridge_worn", {whole_of(worn->second * 100.0f)}), GOLD});
}

std::vector<HoverLine> draw_hover_info(const Game& game, std::optional<std::size_t> unit, std::optional<TilePos> tile) {
  std::vector<HoverLine> lines;
  if (unit) {
    // The index has to come from the present state of game.ents; one kept from before the list
    // shrank would end the program here.
    if (*unit >= game.ents.size()) std::abort();  // picking only finds units of the list
    unit_lines(game, game.ents[*unit], lines);
  } else if (tile) {
    tile_lines(game, *tile, lines);
  }
  return lines;
}

}  // namespace vt
