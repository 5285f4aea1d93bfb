// League mission 1 played by a newcomer who does what the screen says, and nothing
// the screen does not say, with the commands the tools give: the Lair and the Garden
// the tutorial taught are built, a wall before a portal is dug once a message says
// the imps cannot reach it, and the rally flag is set before the Soul Core once the
// raid comes, as the mission's hint said. Each is done a few seconds after its text
// appears, as a newcomer reads first.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "campaign/coop_campaign.h"
#include "game/commands.h"
#include "game/rules.h"
#include "game/sides.h"
#include "game/step.h"
#include "i18n/i18n.h"
#include "storage/settings.h"

namespace vt {
namespace {

constexpr float READING_SECONDS = 8.0f;

struct Newcomer {
  Game game;

  void run(float seconds) {
    for (std::uint32_t t = 0; t < static_cast<std::uint32_t>(seconds * 50.0f) && game.state == STATE_PLAYING; ++t)
      step_game(game, std::exchange(game.pending, {}), 1);
  }
  // Whether a message with this key came since the last look, and its text.
  std::optional<std::string> came(std::string_view key) const {
    for (const Message& m : game.messages)
      if (m.key == key) return m.args.empty() ? "" : m.args.front();
    return std::nullopt;
  }
  // The messages read, as the frame loop takes them into the log.
  void look() { game.messages.clear(); }
  // Own floor tiles free for a room, nearest the core first.
  std::vector<TilePos> free_floor(std::size_t n) const {
    std::vector<TilePos> out;
    const TilePos core = game.map.core;
    for (std::int32_t r = 2; r < 16 && out.size() < n; ++r)
      for (std::int32_t y = core.y + 1 - r; y <= core.y + 1 + r; ++y)
        for (std::int32_t x = core.x + 1 - r; x <= core.x + 1 + r; ++x) {
          if (std::max(std::abs(x - core.x - 1), std::abs(y - core.y - 1)) != r || !in_map(x, y)) continue;
          const Tile& t = game.map.t[tile_index(x, y)];
          if (t.k == TileKind::Floor && t.o == Side::Player && out.size() < n) out.push_back({x, y});
        }
    return out;
  }
  // Every wall tile around a portal nobody holds: what a player drags over when told
  // to mark the wall before it.
  void mark_walls_before_portals() {
    for (const TilePos& p : game.map.portals) {
      const Tile* portal = tile_at(game.map.t, p.x, p.y);
      if (portal == nullptr || portal->o != Side::None) continue;
      queue_command(game, act::Dig{Rect{p.x - 3, p.y - 3, p.x + 5, p.y + 5}});
    }
  }
};

TEST(LeagueNewcomer, MissionOneIsWonByDoingWhatTheScreenSays) {
  choose_language("en");
  std::optional<Game> world = league_world(coop_campaign(), 0, 12345, Settings{}.difficulty);
  ASSERT_TRUE(world);
  Newcomer n{std::move(*world)};
  n.run(READING_SECONDS);
  // A Lair and a Garden, as the tutorial taught, on the floor by the core.
  const std::vector<TilePos> floor = n.free_floor(12);
  ASSERT_GE(floor.size(), 8u);
  for (std::size_t i = 0; i < floor.size(); ++i) {
    const auto room = static_cast<std::uint8_t>(i < floor.size() / 2 ? ROOM_LAIR : ROOM_FARM);
    queue_command(n.game, act::Room{room, Rect{floor[i].x, floor[i].y, floor[i].x, floor[i].y}});
  }
  bool flag_set = false, walls_marked = false;
  std::optional<std::string> flag_hint;
  while (n.game.state == STATE_PLAYING && n.game.time < 900.0f) {
    n.run(1.0f);
    const bool walled = n.came("msg.portal_walled") || n.came("msg.portal_short");
    if (const auto hint = n.came("msg.script_hint")) flag_hint = *hint;
    const bool raid = std::ranges::any_of(n.game.messages, [](const Message& m) {
      return m.key == "msg.script" && !m.args.empty() && m.args.front() == tr("coop.raid");
    });
    n.look();
    if (walled && !walls_marked) {
      n.run(READING_SECONDS);
      n.mark_walls_before_portals();
      walls_marked = true;
    }
    if (raid && !flag_set && flag_hint) {
      // The hint said where: before the Soul Core.
      ASSERT_NE(flag_hint->find(tr("tool.flag.label")), std::string::npos) << *flag_hint;
      n.run(READING_SECONDS);
      const TilePos c = n.game.map.core;
      queue_command(n.game, act::Flag{c.x + 1, c.y + 3});
      flag_set = true;
    }
  }
  EXPECT_TRUE(flag_set) << "the raid came after the hint";
  EXPECT_EQ(n.game.state, STATE_WON);
}

}  // namespace
}  // namespace vt
