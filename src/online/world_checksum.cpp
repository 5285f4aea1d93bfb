/*
 * Reduces the game state to one 64-bit number and uses it to notice when machines in a lockstep
 * match drift apart. world_checksum feeds counters, tiles, units, sides and rivals into a running
 * hash in a fixed order. send_world_checksum queues the result for the relay at intervals of
 * turns, and compare_world_checksums holds the sums received against the local world. Machines
 * agree only if they feed the same fields in the same order, so any change to the feeding changes
 * the sums.
 */
#include "online/world_checksum.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <string>
#include <vector>

#include "base/hash.h"
#include "game/messages.h"
#include "online/command_json.h"
#include "online/lobby_client.h"

namespace vt {

namespace {

// Stands in for a missing bed or waypoint; all bits set, a value no 32-bit field can take.
inline constexpr std::uint64_t ABSENT = ~std::uint64_t{0};
inline constexpr std::uint8_t DESYNC_SOUND = 28;
inline constexpr std::uint32_t CHECKSUM_EVERY = 10;

struct Feed {
  Fnv1a64 f;
  void u(std::uint64_t v) { f.word(v); }
  void b(bool v) { f.word(v ? 1 : 0); }
  // Hashes the bit pattern, not the numeric value, so even the smallest drift shows, and 0.0 and
  // -0.0 count as different.
  void fl(float v) { f.word(std::bit_cast<std::uint32_t>(v)); }
  void text(std::string_view s) {
    for (const char c : s) f.word(static_cast<std::uint8_t>(c));
  }
  // An optional tile as two words: present, then the tile index.
  void tile(std::uint32_t present, std::uint32_t index) {
    u(present);
    u(index);
  }
};

// Row by row: on a map 80 wide, x 3 and y 2 give 2 * 80 + 3 = 163.
std::uint32_t tile_word(const Game& game, TilePos p) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.y)) * game.map.w +
                                    static_cast<std::uint32_t>(p.x));
}

// One shape for the side held directly in Game and for those in `masters`, so that they can be
// sorted together.
struct SideRecord {
  std::uint8_t side;
  float gold, mana, core_hp, payday;
  std::uint64_t hand, counts;
  float reserve;
  std::uint64_t springs;
  std::uint32_t core;
};

// The 64-bit start value makes the whole addition run in 64 bits. Only the total is hashed, not
// which room has which count.
std::uint64_t counts_sum(const RoomCounts& counts) { return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0}); }

void feed_unit(Feed& h, const Ent& e) {
  h.u(e.id), h.u(static_cast<std::uint8_t>(e.kind)), h.u(e.side), h.b(e.hero), h.b(e.alive), h.b(e.held), h.u(e.level);
  h.fl(e.x), h.fl(e.y), h.fl(e.hp), h.fl(e.max_hp), h.fl(e.xp);
  // The job enters as its debug text, so rewording that text changes the checksum.
  h.text(job_debug_text(e.job));
  h.fl(e.timer), h.fl(e.cd), h.fl(e.think), h.fl(e.repath);
  h.u(static_cast<std::uint32_t>(e.carry)), h.u(e.carry_res);
  h.fl(e.hunger), h.fl(e.energy), h.fl(e.happy);
  if (e.bed) {
    h.u(*e.bed);
    h.u(0);
  } else {
    h.u(ABSENT);
  }
  h.b(e.moving), h.b(e.working), h.fl(e.slow), h.u(e.captive), h.u(e.carrier), h.fl(e.torture_t), h.fl(e.skill_cd);
  if (e.waypoint) {
    h.u(static_cast<std::uint32_t>(e.waypoint->x));
    h.u(static_cast<std::uint32_t>(e.waypoint->y));
  } else {
    h.u(ABSENT);
  }
  for (const float v : {e.boost, e.stun, e.haste, e.shield, e.invis, e.plague, e.ab_cd, e.mood_t}) h.fl(v);
  h.b(e.guard);
  // Only the length of the path is covered, not its tiles.
  h.u(e.path.size());
}

}  // namespace

std::uint64_t world_checksum(const Game& game) {
  Feed h;
  h.u(game.tick), h.b(game.state != STATE_PLAYING), h.u(game.next_id), h.u(game.rng), h.u(game.wave);
  h.fl(game.time), h.fl(game.gate_hp), h.fl(game.last_wave_value);
  h.u(game.towers.size()), h.u(game.traps.size()), h.u(game.rollers.size()), h.u(game.graves.size());

  for (const Tile& t : game.map.t) {
    h.u(static_cast<std::uint8_t>(t.k)), h.u(static_cast<std::uint8_t>(t.o)), h.b(t.m), h.b(t.rf), h.u(t.rs), h.u(t.v);
    h.fl(t.h), h.u(static_cast<std::uint32_t>(t.g)), h.u(t.r), h.u(t.b), h.fl(t.f);
  }

  for (const Ent& e : game.ents) feed_unit(h, e);

  std::vector<SideRecord> sides;
  sides.reserve(game.masters.size() + 1);
  sides.push_back({game.side, game.gold, game.mana, game.core_hp, game.payday, game.hand.size(), counts_sum(game.counts),
                   game.reserve, game.springs, tile_word(game, game.map.core)});
  for (const MasterState& m : game.masters)
    sides.push_back({m.side, m.gold, m.mana, m.core_hp, m.payday, m.hand.size(), counts_sum(m.counts), m.reserve,
                     m.springs, tile_word(game, m.core)});
  // Ordering by side number makes the result independent of which side sits directly in Game and
  // which are in `masters`.
  std::ranges::stable_sort(sides, {}, &SideRecord::side);
  for (const SideRecord& s : sides) {
    h.u(s.side), h.fl(s.gold), h.fl(s.mana), h.fl(s.core_hp), h.fl(s.payday), h.u(s.hand), h.u(s.counts);
    h.fl(s.reserve), h.u(s.springs), h.tile(1, s.core);
  }

  for (const Rival& r : game.rivals) {
    h.tile(1, tile_word(game, r.core));
    // The radius is widened as a signed number first, so a negative one is sign-extended the same
    // way everywhere.
    h.u(r.side), h.b(r.alive), h.u(static_cast<std::uint64_t>(static_cast<std::int64_t>(r.radius))), h.u(r.difficulty);
    h.fl(r.hp), h.fl(r.grow_t), h.fl(r.spawn_t), h.fl(r.attack_t), h.fl(r.power);
  }

  for (const std::uint8_t s : game.remote_sides) h.u(s);
  // The offset keeps the two lists apart: side 2 enters as 2 when remote and as 102 when out.
  for (const std::uint8_t s : game.out_sides) h.u(std::uint64_t{s} + 100);
  return h.f.h;
}

void send_world_checksum(Game& game, LobbyClient& lobby) {
  if (game.lockstep == LOCKSTEP_LOCAL || game.turn < CHECKSUM_EVERY) return;
  // The first test keeps the unsigned subtraction from wrapping. With the last check at turn 10,
  // turn 19 sends nothing and turn 20 does.
  if (game.turn < game.check_turn || game.turn - game.check_turn < CHECKSUM_EVERY) return;
  // Moved on before the connection test, so a checksum that falls due while offline is skipped,
  // not sent late.
  game.check_turn = game.turn;
  const std::uint64_t sum = world_checksum(game);
  if (!lobby.connected) return;
  lobby.outbox.push_back(json_text(json::Value::Object{
      {"sum", sum}, {"t", "sum"}, {"turn", static_cast<std::uint64_t>(game.turn)}}));
}

void compare_world_checksums(Game& game, LobbyClient& lobby) {
  // Takes the whole list: sums for a turn other than the current one are discarded, not kept for
  // later.
  const std::vector<ChecksumEntry> received = std::exchange(lobby.peer_sums, {});
  for (const ChecksumEntry& entry : received) {
    if (game.lockstep == LOCKSTEP_LOCAL || entry.turn != game.turn) continue;
    if (world_checksum(game) == entry.sum) continue;
    game.lockstep = 1;
    post_message(game, "net.desync");
    if (game.side == game.local_side) play_sound(game, DESYNC_SOUND);
  }
}

}  // namespace vt
