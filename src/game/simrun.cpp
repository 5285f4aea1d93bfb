#include "game/simrun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <utility>

#include "game/rng.h"
#include "game/sides.h"
#include "game/start_layout.h"
#include "game/step.h"
#include "game/world.h"
#include "savegame/game_json.h"

namespace vt {

namespace {

using enum TileKind;

std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

template <class T>
bool parse_number(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc{} && p == end;
}

bool parse_time(const std::string& s, float& out) {
  if (!parse_number(s, out)) return false;
  return std::isfinite(out) && out >= 0.0f;
}

std::optional<Rect> rect_of(const std::vector<std::string>& w) {
  if (w.size() != 6) return std::nullopt;
  Rect r;
  if (!parse_number(w[2], r.x0) || !parse_number(w[3], r.y0) || !parse_number(w[4], r.x1) ||
      !parse_number(w[5], r.y1))
    return std::nullopt;
  return r;
}

std::optional<std::uint8_t> room_of(const std::string& s) {
  std::uint32_t n = 0;
  if (parse_number(s, n)) return n < ROOM_TILE_KINDS.size() ? std::optional<std::uint8_t>(n) : std::nullopt;
  if (auto kind = tile_kind_from_name(s)) {
    for (std::size_t i = 0; i < ROOM_TILE_KINDS.size(); ++i)
      if (ROOM_TILE_KINDS[i] == *kind) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

std::optional<TowerKind> tower_of(const std::string& s) {
  constexpr std::string_view names[] = {"Arrow", "Cannon", "Magic", "Rune"};
  for (std::size_t i = 0; i < 4; ++i)
    if (s == names[i]) return static_cast<TowerKind>(i);
  return std::nullopt;
}

std::expected<ScriptLine, std::string> parse_line(const std::vector<std::string>& w) {
  ScriptLine line;
  if (!parse_time(w[0], line.time)) return std::unexpected("bad time \"" + w[0] + "\"");
  if (w.size() < 2) return std::unexpected("missing action");
  const std::string& a = w[1];
  auto bad = [&] { return std::unexpected("bad arguments for " + a); };
  if (a == "dig" || a == "sell" || a == "steel" || a == "wall" || a == "drawbridge") {
    auto r = rect_of(w);
    if (!r) return bad();
    if (a == "dig") line.act = act::Dig{*r};
    else if (a == "sell") line.act = act::Sell{*r};
    else if (a == "steel") line.act = act::Steel{*r};
    else if (a == "wall") line.act = act::Wall{*r};
    else line.act = act::Drawbridge{*r};
  } else if (a == "room") {
    if (w.size() != 7) return bad();
    auto room = room_of(w[2]);
    std::vector<std::string> rest{w[0], w[1], w[3], w[4], w[5], w[6]};
    auto r = rect_of(rest);
    if (!room || !r) return bad();
    line.act = act::Room{*room, *r};
  } else if (a == "tower" || a == "siege") {
    if (w.size() != 5) return bad();
    std::int32_t x = 0, y = 0;
    if (!parse_number(w[3], x) || !parse_number(w[4], y)) return bad();
    if (a == "tower") {
      auto kind = tower_of(w[2]);
      if (!kind) return bad();
      line.act = act::Tower{*kind, x, y};
    } else {
      if (w[2] != "ram" && w[2] != "catapult") return bad();
      line.act = act::Siege{static_cast<std::uint8_t>(w[2] == "ram" ? 0 : 1), x, y};
    }
  } else if (a == "workers") {
    if (w.size() != 3 || !parse_number(w[2], line.workers) || line.workers == 0 || line.workers > 1000) return bad();
  } else {
    const auto verbs = sim_verbs();
    const auto verb = std::find_if(verbs.begin(), verbs.end(), [&](const SimVerb& v) { return v.name == a; });
    if (verb == verbs.end()) return std::unexpected("unknown action \"" + a + "\"");
    if (auto done = verb->parse(w, line); !done) return std::unexpected(a + ": " + done.error());
  }
  return line;
}

}  // namespace

bool sim_int(const std::string& s, std::int32_t& out) { return parse_number(s, out); }
bool sim_float(const std::string& s, float& out) { return parse_number(s, out) && std::isfinite(out); }

Map earth_pocket_map(std::uint32_t seed, std::uint32_t width, std::uint32_t height) {
  const std::uint32_t w = std::clamp<std::uint32_t>(width, 32, 256), h = std::clamp<std::uint32_t>(height, 32, 256);
  set_map_size(w, h);
  Map map;
  map.w = w;
  map.h = h;
  map.t.assign(static_cast<std::size_t>(w) * h, Tile{.k = Rock, .h = 1000.0f});
  const auto cx = static_cast<std::int32_t>(w / 2) - 1, cy = static_cast<std::int32_t>(h / 2) - 1;
  const float radius = static_cast<float>(std::min(w, h)) * 0.5f - 4.0f;
  std::uint32_t rng = seed * 0x9e3779b1u | 1u;
  for (std::int32_t y = 0; y < static_cast<std::int32_t>(h); ++y) {
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(w); ++x) {
      const float dx = static_cast<float>(x - cx), dy = static_cast<float>(y - cy);
      if (dx * dx + dy * dy > radius * radius) continue;
      Tile& t = map.t[tile_index(x, y)];
      t = Tile{.k = Earth, .h = 3.0f};
      // About one tile in 40 starts a small gold vein.
      if (rand_index(rng, 40) == 0) t = Tile{.k = Gold, .h = 3.0f, .g = 150};
    }
  }
  clear_start_area(map.t, 0, cx, cy);
  map.core = {cx, cy};
  return map;
}

std::expected<std::vector<ScriptLine>, std::string> parse_sim_script(std::string_view text) {
  std::vector<ScriptLine> lines;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    raw = raw.substr(0, raw.find('#'));
    const std::vector<std::string> words = words_of(raw);
    if (words.empty()) continue;
    auto line = parse_line(words);
    if (!line) return std::unexpected("line " + std::to_string(number) + ": " + line.error());
    line->number = number;
    lines.push_back(std::move(*line));
  }
  std::stable_sort(lines.begin(), lines.end(), [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
  return lines;
}

void add_workers(Game& game, std::uint32_t count) {
  const float x = static_cast<float>(game.map.core.x) - 0.5f, y = static_cast<float>(game.map.core.y);
  for (std::uint32_t i = 0; i < count; ++i)
    spawn_unit(game, CreatureKind::Worker, false, x, y + 0.3f + 0.7f * static_cast<float>(i % 4), 1);
}

namespace {

// The tiles a building command acts on, as the command sees them: its rectangle
// (either corner first) or its tile. None for a command of another kind (a spell, an
// order, a flag), which may act on any unit or side.
std::optional<Rect> building_area(const Action& act) {
  return std::visit(
      [](const auto& a) -> std::optional<Rect> {
        using A = std::decay_t<decltype(a)>;
        if constexpr (requires { a.r; }) return a.r;
        else if constexpr (std::is_same_v<A, act::Tower> || std::is_same_v<A, act::Siege>) return Rect{a.x, a.y, a.x, a.y};
        else return std::nullopt;
      },
      act);
}

// What a building command can change, for the command's side: a refused one changes
// none of it, one carried out changes some of it (a tile of its area, gold or wood it
// paid or got back, a tower, trap, siege engine or planned wall it added or took away).
struct BuildingFootprint {
  std::vector<Tile> tiles;
  float gold = 0.0f, wood = 0.0f;
  std::uint32_t rune_free = 0, rune_final = 0, rune_next = 0;
  std::size_t units = 0, towers = 0, traps = 0;
  std::vector<WallPlan> wall_plans;
  bool operator==(const BuildingFootprint&) const = default;
};

BuildingFootprint footprint(Game& game, std::uint8_t side, const Rect& r) {
  swap_in_side(game, side);
  BuildingFootprint f;
  const auto last_x = static_cast<std::int32_t>(game.map.w) - 1, last_y = static_cast<std::int32_t>(game.map.h) - 1;
  const std::int32_t x0 = std::max(std::min(r.x0, r.x1), 0), y0 = std::max(std::min(r.y0, r.y1), 0);
  const std::int32_t x1 = std::min(std::max(r.x0, r.x1), last_x), y1 = std::min(std::max(r.y0, r.y1), last_y);
  for (std::int32_t y = y0; y <= y1; ++y)
    for (std::int32_t x = x0; x <= x1; ++x) f.tiles.push_back(game.map.t[tile_index(x, y)]);
  f.gold = game.gold;
  f.wood = game.wood;
  f.rune_free = game.rune_free;
  f.rune_final = game.rune_final;
  f.rune_next = game.rune_next;
  f.units = game.ents.size();
  f.towers = game.towers.size();
  f.traps = game.traps.size();
  f.wall_plans = game.wall_plans;
  if (game.side != game.local_side) swap_in_side(game, game.local_side);
  return f;
}

// The saved world without its tile grid and the grid's flag lists (explored, under
// the sky): what a command of another kind can change. Every such command the game
// carries out changes something here (the mana or gold it costs, the unit it slaps,
// lifts or drops, the hand, a mark, the flag, a trap, a talent, a side's gold), so the
// text tells it from a refused one; the grid, which is most of a large world's text,
// is only ever changed beside one of those.
std::string world_text_without_grid(Game& game) {
  std::vector<Tile> tiles = std::exchange(game.map.t, {});
  TileFlags explored = std::exchange(game.map.explored, {});
  TileFlags sky = std::exchange(game.map.sky, {});
  std::string text = game_to_json(game);
  game.map.t = std::move(tiles);
  game.map.explored = std::move(explored);
  game.map.sky = std::move(sky);
  return text;
}

}  // namespace

bool give_sim_command(Game& game, const Command& command) {
  if (const std::optional<Rect> area = building_area(command.act)) {
    const BuildingFootprint before = footprint(game, command.side, *area);
    apply_command(game, command);
    return footprint(game, command.side, *area) != before;
  }
  const std::string before = world_text_without_grid(game);
  apply_command(game, command);
  return world_text_without_grid(game) != before;
}

}  // namespace vt
