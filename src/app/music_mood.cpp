/*
 * Turns the state of a match into a music category and picks the song for it. choose_music
 * decides: a fixed track goes first, then the title music of the menus, then the category
 * music_mood worked out. Songs are indices into SONGS, which next_song walks with counters the
 * caller owns. Nothing is kept here between calls, so the caller carries the last request and
 * category over in MusicFrame.
 */
#include "app/music_mood.h"

#include <algorithm>
#include <vector>

#include "base/num.h"
#include "game/world.h"
#include "sound/ambience.h"
#include "xm/songs.h"

namespace vt {

namespace {

constexpr auto cat(MusicCategory c) { return static_cast<std::uint8_t>(c); }

bool free_hero(const Ent& u) { return u.alive && u.hero && u.captive == 0; }

}  // namespace

bool on_surface(const Game& game, float cx, float cz) {
  const std::int64_t x0 = sat_cast<std::int32_t>(cx), y0 = sat_cast<std::int32_t>(cz);
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  int sky = 0;
  // Tiles off the map are skipped, yet the threshold stays 13: a view centred on tile (0, 0) has
  // just 25 tiles left to reach it with.
  for (std::int64_t y = y0 - 4; y <= y0 + 4; ++y)
    for (std::int64_t x = x0 - 4; x <= x0 + 4; ++x)
      if (x >= 0 && y >= 0 && x < w && y < h && is_sky_tile(game, static_cast<std::size_t>(y * w + x))) ++sky;
  return sky >= 13;
}

bool many_tiles_near(const Game& game, float px, float py, TileKind kind) {
  const std::int64_t x0 = sat_cast<std::int32_t>(px), y0 = sat_cast<std::int32_t>(py);
  const auto w = static_cast<std::int64_t>(MAP_SIZE.w), h = static_cast<std::int64_t>(MAP_SIZE.h);
  int count = 0;
  for (std::int64_t y = y0 - 5; y <= y0 + 5; ++y)
    for (std::int64_t x = x0 - 5; x <= x0 + 5; ++x) {
      // For a tile off the map this index may be wrong or wrap to a huge value, so it is used only
      // after the range checks.
      const auto i = static_cast<std::size_t>(y * w + x);
      if (x >= 0 && y >= 0 && x < w && y < h && i < game.map.t.size() && game.map.t[i].k == kind) ++count;
    }
  return count > 3;
}

std::uint8_t music_mood(const Game& game, float cx, float cz) {
  if (game.state == STATE_WON) return cat(MusicCategory::victory);
  if (game.state == STATE_LOST) return cat(MusicCategory::defeat);
  const auto paladin = std::ranges::find_if(game.ents, [](const Ent& u) { return free_hero(u) && u.kind == CreatureKind::Paladin; });
  if (paladin != game.ents.end()) return cat(paladin->guard ? MusicCategory::boss_warden : MusicCategory::boss_paladin);
  const float core_x = static_cast<float>(game.map.core.x) + 1.5f, core_y = static_cast<float>(game.map.core.y) + 1.5f;
  // Recent fighting is enough without any hero: with last_fight_t at 90, the assault music holds
  // until time 102.
  if (game.time - game.last_fight_t <= 12.0f || std::ranges::any_of(game.ents, [&](const Ent& u) {
        return free_hero(u) && u.guard && dist2(u.x, u.y, core_x, core_y) <= 1.0f;
      }))
    return cat(MusicCategory::assault);
  const bool surface = on_surface(game, cx, cz);
  // A guarding hero away from the core does not count here, so the calm categories below can still
  // apply.
  if (std::ranges::any_of(game.ents, [](const Ent& u) { return free_hero(u) && !u.guard; }))
    return cat(surface ? MusicCategory::surface_battle : MusicCategory::battle);
  if (surface) return cat(MusicCategory::surface);
  if (many_tiles_near(game, cx, cz, TileKind::Torture)) return cat(MusicCategory::mood_torture);
  if (many_tiles_near(game, cx, cz, TileKind::Temple)) return cat(MusicCategory::mood_temple);
  return cat(MusicCategory::build);
}

std::optional<std::uint64_t> fixed_track(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto song = std::ranges::find(SONGS, name, &SongEntry::name);
  if (song == SONGS.end()) return std::nullopt;
  return static_cast<std::uint64_t>(song - SONGS.begin());
}

std::optional<std::uint64_t> next_song(std::uint8_t category, std::map<std::uint8_t, std::uint64_t>& counters) {
  std::vector<std::uint64_t> list;
  for (std::size_t i = 0; i < SONGS.size(); ++i)
    if (static_cast<std::uint8_t>(SONGS[i].category) == category) list.push_back(i);
  if (list.empty()) return std::nullopt;
  std::uint64_t& n = counters[category];
  // A new counter starts at 0 and is raised after use: with three songs, a count of 4 gives the
  // second song and leaves 5.
  return list[n++ % list.size()];
}

float music_fade(std::uint8_t category, std::uint8_t previous) {
  // Tested first so that an ending reached from category 10 or 11 still fades in 1 s, not 4 s.
  if (category == 8 || category == 9) return 1.0f;
  if (category == 10 || category == 11 || previous == 10 || previous == 11) return 4.0f;
  return 2.5f;
}

std::optional<MusicRequest> choose_music(const MusicFrame& frame, std::uint8_t mood,
                                         std::map<std::uint8_t, std::uint64_t>& counters) {
  if (frame.fixed) {
    if (frame.requested == frame.fixed) return std::nullopt;
    const bool ending = frame.current == cat(MusicCategory::victory) || frame.current == cat(MusicCategory::defeat);
    return MusicRequest{*frame.fixed, ending ? 1.0f : 2.5f, frame.current};
  }
  const std::uint8_t category = frame.menu ? cat(MusicCategory::title) : mood;
  // After a fixed track the category can match while the song does not; this test then lets a new
  // song be asked for.
  const bool of_category = frame.requested && *frame.requested < SONGS.size() &&
                           static_cast<std::uint8_t>(SONGS[*frame.requested].category) == category;
  if (category == frame.current && of_category) return std::nullopt;
  const auto song = next_song(category, counters);
  if (!song) return std::nullopt;
  return MusicRequest{*song, music_fade(category, frame.current), category};
}

}  // namespace vt
