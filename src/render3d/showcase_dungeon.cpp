// The furnished dungeon of the showcase: a grid of 4 x 4 rooms of every kind with
// corridors between them, the player's and a rival's, and the creatures that set
// the furniture going (training, studying, praying, forging, a captive on the
// rack, a chained prisoner), a bed of every kind with one still being made, and
// graves. Built once on a generated world; nothing here runs the game.
#include <algorithm>
#include <array>
#include <span>

#include "base/check.h"
#include "game/units.h"
#include "render3d/showcase.h"

namespace vt {

namespace {

constexpr std::int32_t ROOM = 4;          // room side in tiles
constexpr std::int32_t PITCH = ROOM + 1;  // a room and the corridor beside it
constexpr std::int32_t COLUMNS = 5, ROWS = 4;

struct RoomCell {
  TileKind kind;
  Side owner;
};

// Row by row; the Lair and the Aerie sit side by side in the middle.
constexpr std::array<RoomCell, COLUMNS * ROWS> ROOMS = {{
    {TileKind::Treasury, Side::Player}, {TileKind::Training, Side::Player}, {TileKind::Library, Side::Player},
    {TileKind::Temple, Side::Player}, {TileKind::Treasury, Side::Rival1},
    {TileKind::Torture, Side::Player}, {TileKind::Lair, Side::Player}, {TileKind::Aerie, Side::Player},
    {TileKind::Forge, Side::Player}, {TileKind::Training, Side::Rival1},
    {TileKind::Prison, Side::Player}, {TileKind::Graveyard, Side::Player}, {TileKind::GuardPost, Side::Player},
    {TileKind::Arena, Side::Player}, {TileKind::Library, Side::Rival1},
    {TileKind::Altar, Side::Player}, {TileKind::ManaSpring, Side::Player}, {TileKind::RuneChest, Side::Player},
    {TileKind::Farm, Side::Player}, {TileKind::Temple, Side::Rival1},
}};

// The gold of a Treasury's tiles, by position in the room, and its sort.
constexpr std::array<std::int32_t, ROOM * ROOM> GOLD = {0, 30, 120, 260, 400, 500, 500, 90, 15, 500, 330, 480,
                                                        60, 200, 500, 9};

// Beds: the Lair's sleepers, then the Aerie's.
constexpr std::array<CreatureKind, 9> LAIR_BEDS = {
    CreatureKind::Kobold, CreatureKind::Spider, CreatureKind::Mage, CreatureKind::Ogre, CreatureKind::Jailer,
    CreatureKind::Priestess, CreatureKind::Chainbreaker, CreatureKind::Knight, CreatureKind::Dwarf};
constexpr std::array<CreatureKind, 4> AERIE_BEDS = {CreatureKind::Bat, CreatureKind::Gargoyle, CreatureKind::Owl,
                                                    CreatureKind::Wyrm};

Ent& add(Game& game, CreatureKind kind, float x, float y) {
  VT_CHECK(spawn_unit(game, kind, false, x, y, 3) != 0);  // a few units on a new map
  Ent& u = game.ents.back();
  u.spawn_pos = {x, y};
  return u;
}

// The top-left tile of the room in column i, row j.
TilePos room_at(TilePos origin, std::int32_t i, std::int32_t j) {
  return {origin.x + 1 + PITCH * i, origin.y + 1 + PITCH * j};
}

// A creature at work on tile (x, y) of a room.
void worker_at(Game& game, CreatureKind kind, TilePos room, std::int32_t dx, std::int32_t dy, JobKind job) {
  Ent& u = add(game, kind, static_cast<float>(room.x + dx) + 0.5f, static_cast<float>(room.y + dy) + 0.7f);
  u.job = Job::of(job, tile_index(room.x + dx, room.y + dy));
  u.working = true;
}

// Beds on every other tile of a room, for these kinds; the owners wait in `rest`.
void lay_beds(Game& game, TilePos room, std::span<const CreatureKind> kinds, TilePos rest, bool make_last) {
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const auto slot = static_cast<std::int32_t>(k < 8 ? 2 * k : 2 * (k - 8) + 1);  // even tiles first
    const std::int32_t x = room.x + slot % ROOM, y = room.y + slot / ROOM;
    Tile* bed = tile_at(std::span(game.map.t), x, y);
    if (!bed) continue;
    Ent& u = add(game, kinds[k], static_cast<float>(rest.x) + 0.3f + 0.45f * static_cast<float>(k % 8),
                 static_cast<float>(rest.y) + 0.5f + 0.9f * static_cast<float>(k / 8));
    u.bed = tile_index(x, y);
    bed->b = u.id + 1;
    if (make_last && k + 1 == kinds.size()) {  // halfway through making it
      u.settled = false;
      u.job = Job::of(JobKind::MakeBed, tile_index(x, y));
      u.timer = 2.0f;
    }
  }
}

// A room of the cell's kind and owner; a Treasury holds every amount of gold of every sort.
void fill_room(Map& map, TilePos r, const RoomCell& cell) {
  for (std::int32_t k = 0; k < ROOM * ROOM; ++k) {
    Tile* t = tile_at(std::span(map.t), r.x + k % ROOM, r.y + k / ROOM);
    if (!t) continue;
    *t = Tile{.k = cell.kind, .o = cell.owner};
    if (cell.kind == TileKind::Treasury) {
      t->g = GOLD[static_cast<std::size_t>(k)];
      t->rs = static_cast<std::uint8_t>(k % 4);
    }
  }
}

}  // namespace

TilePos furnish_showcase_dungeon(Game& game, TilePos origin) {
  Map& map = game.map;
  const std::int32_t w = PITCH * COLUMNS + 1, h = PITCH * ROWS + 1;
  // Rock all round, corridors of the player's floor, then the rooms.
  for (std::int32_t y = origin.y - 1; y <= origin.y + h; ++y) {
    for (std::int32_t x = origin.x - 1; x <= origin.x + w; ++x) {
      Tile* t = tile_at(std::span(map.t), x, y);
      if (!t) continue;
      const bool rim = x < origin.x || y < origin.y || x >= origin.x + w || y >= origin.y + h;
      *t = rim ? Tile{.k = TileKind::Rock, .h = 100.0f}
               : Tile{.k = TileKind::Floor, .o = Side::Player, .v = static_cast<std::uint8_t>((x * 5 + y) & 3)};
    }
  }
  for (std::int32_t j = 0; j < ROWS; ++j)
    for (std::int32_t i = 0; i < COLUMNS; ++i)
      fill_room(map, room_at(origin, i, j), ROOMS[static_cast<std::size_t>(j * COLUMNS + i)]);
  // Torches in the corridor crossings light the floor.
  for (std::int32_t j = 1; j < ROWS; ++j)
    for (std::int32_t i = 1; i < COLUMNS; i += 2)
      game.torches.push_back(Torch{.wall = tile_index(origin.x + PITCH * i, origin.y + PITCH * j), .stand = true});

  // At work: training beside the gear, studying, praying, forging.
  worker_at(game, CreatureKind::Ogre, room_at(origin, 1, 0), 1, 1, JobKind::Train);
  worker_at(game, CreatureKind::Knight, room_at(origin, 1, 0), 2, 3, JobKind::Train);
  worker_at(game, CreatureKind::Ogre, room_at(origin, 4, 1), 1, 2, JobKind::Train);
  worker_at(game, CreatureKind::Mage, room_at(origin, 2, 0), 1, 1, JobKind::Study);
  worker_at(game, CreatureKind::Priestess, room_at(origin, 3, 0), 0, 2, JobKind::Pray);
  worker_at(game, CreatureKind::Dwarf, room_at(origin, 3, 1), 1, 1, JobKind::Forge);
  // A captive on the rack in the middle of the Torture room, its Jailer beside it.
  const TilePos torture = room_at(origin, 0, 1);
  Ent& victim = add(game, CreatureKind::Knight, static_cast<float>(torture.x) + 1.5f, static_cast<float>(torture.y) + 1.5f);
  victim.captive = 3;
  victim.side = 1;
  victim.hero = true;
  add(game, CreatureKind::Jailer, static_cast<float>(torture.x) + 2.6f, static_cast<float>(torture.y) + 2.4f).job =
      Job::of(JobKind::Torment, victim.id);
  // A chained prisoner in the Prison, and a prisoner locked in a cell.
  const TilePos prison = room_at(origin, 0, 2);
  add(game, CreatureKind::Giant, static_cast<float>(prison.x) + 1.4f, static_cast<float>(prison.y) + 2.7f).chained =
      true;
  Ent& locked = add(game, CreatureKind::Paladin, static_cast<float>(prison.x) + 2.5f, static_cast<float>(prison.y) + 1.5f);
  locked.captive = 3;
  locked.hero = true;
  locked.side = 1;

  // A bed of every kind; the last of the Lair is halfway made. Their owners eat at the Farm.
  const TilePos farm = room_at(origin, 3, 3);
  lay_beds(game, room_at(origin, 1, 1), LAIR_BEDS, farm, true);
  lay_beds(game, room_at(origin, 2, 1), AERIE_BEDS, {farm.x, farm.y + 2}, false);

  // Graves in the Graveyard and two fresh ones in the corridor beside it.
  const TilePos yard = room_at(origin, 1, 2);
  for (const auto [dx, dy] : std::array<std::array<std::int32_t, 2>, 6>{{{0, 0}, {2, 0}, {1, 2}, {3, 3}, {-1, 1}, {-1, 3}}})
    game.graves.push_back(Grave{.tile = tile_index(yard.x + dx, yard.y + dy)});

  return {origin.x + 2 * PITCH, origin.y + PITCH + ROOM / 2 + 1};  // between the Lair and the Aerie
}

void populate_furnished_rooms(Game& game, TilePos centre, std::int32_t radius) {
  Map& map = game.map;
  const TilePos origin{centre.x - radius, centre.y - radius};
  const std::int32_t cells = 2 * radius / PITCH;
  for (std::int32_t y = origin.y; y <= centre.y + radius; ++y)
    for (std::int32_t x = origin.x; x <= centre.x + radius; ++x)
      if (Tile* t = tile_at(std::span(map.t), x, y); t && t->k != TileKind::Core)
        *t = Tile{.k = TileKind::Floor, .o = Side::Player};
  for (std::int32_t j = 0; j < cells; ++j) {
    for (std::int32_t i = 0; i < cells; ++i) {
      const RoomCell& cell = ROOMS[static_cast<std::size_t>(i + 3 * j) % ROOMS.size()];
      const TilePos r = room_at(origin, i, j);
      fill_room(map, r, cell);
      // Four sleepers in every Lair and Aerie, a creature at work in every Training room.
      if (cell.kind == TileKind::Lair || cell.kind == TileKind::Aerie) {
        const std::span<const CreatureKind> kinds = cell.kind == TileKind::Lair
                                                        ? std::span<const CreatureKind>(LAIR_BEDS).subspan(0, 4)
                                                        : std::span<const CreatureKind>(AERIE_BEDS);
        lay_beds(game, r, kinds, {r.x, r.y + 1}, false);
      } else if (cell.kind == TileKind::Training) {
        worker_at(game, CreatureKind::Ogre, r, 1, 1, JobKind::Train);
      }
    }
  }
}

}  // namespace vt
