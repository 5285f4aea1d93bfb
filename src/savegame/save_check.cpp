#include "savegame/save_check.h"

#include <algorithm>
#include <variant>

#include "base/num.h"
#include "campaign/campaign_validate.h"
#include "game/simrun.h"
#include "game/step.h"
#include "economy/free_game.h"
#include "savegame/game_json.h"
#include "savegame/save_doc.h"
#include "savegame/save_load.h"
#include "savegame/world_check.h"
#include "storage/settings.h"
#include "script/mscript.h"

namespace vt {

namespace {

constexpr std::uint64_t TICKS_PER_SECOND = 50;
constexpr std::uint64_t MAX_WAVE_WAIT = 400 * TICKS_PER_SECOND;

void play(Game& game, std::uint64_t ticks) {
  for (std::uint64_t i = 0; i < ticks; ++i) step_game(game, {}, 1);
}

std::string leaf(const json::Value& v) { return json::write(v); }

// "at byte N: ...a... / ...b..." around the first byte where two texts differ.
std::string text_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::size_t from = i > 40 ? i - 40 : 0;
  // The nearest key before the difference tells a reader where to look.
  std::string key;
  if (const std::size_t colon = a.rfind("\":", i); colon != std::string::npos)
    if (const std::size_t open = a.rfind('"', colon == 0 ? 0 : colon - 1); open != std::string::npos)
      key = " (after key " + a.substr(open, colon - open + 1) + ")";
  return "at byte " + std::to_string(i) + key + ": " + a.substr(from, 80) + " / " + b.substr(from, 80);
}

}  // namespace

Game save_check_world(std::uint32_t seed, std::uint32_t width, std::uint32_t height) {
  Game game = new_skirmish(skirmish_settings(width, height), seed);
  add_workers(game, 4);
  const TilePos c = game.map.core;
  const Rect area{c.x - 8, c.y - 8, c.x + 10, c.y + 10};
  step_game(game, {Command{act::Dig{area}, game.command_seq++, game.local_side}}, 1);
  return game;
}

std::expected<SaveCheckResult, std::string> run_save_check(const SaveCheck& check) {
  SaveCheckResult result;
  auto start = [&] {
    Game game = check.world ? *check.world : save_check_world(check.seed, check.width, check.height);
    set_map_size(game.map.w, game.map.h);
    if (check.scripts) start_mission_scripts(game, *check.scripts, check.seed);
    return game;
  };
  Game cut = start();
  std::uint64_t ticks_a = check.seconds_a * TICKS_PER_SECOND;
  play(cut, ticks_a);
  if (check.cut_after_wave) {
    const std::uint32_t wave = cut.wave;
    for (std::uint64_t i = 0; i < MAX_WAVE_WAIT && cut.wave == wave; ++i, ++ticks_a) step_game(cut, {}, 1);
  }
  // The step counter is not saved: a loaded game counts from 0 again. Mission scripts
  // work on every fifth step of that count, so the cut waits for such a step, where
  // the loaded game's count falls in with the unbroken one's.
  if (cut.script)
    for (; cut.tick % SCRIPT_RUN_EVERY != 0; ++ticks_a) step_game(cut, {}, 1);
  result.cut_time = cut.time;
  result.wave = cut.wave;
  if (cut.script)
    for (const Thread& t : cut.script->threads)
      result.cut_statements += std::ranges::any_of(t.frames, [](const Frame& f) { return f.tiles_done != 0; }) ? 1 : 0;
  const std::string saved = save_game_text(cut);
  result.save_bytes = saved.size();
  // Read back as the game's Load reads it, the checks of what it brings included.
  auto loaded = read_checked_save(saved);
  if (!loaded) return std::unexpected("the save does not load: " + loaded.error());
  Game resumed = std::move(loaded->game);
  // The world record does not carry a match's seating: the game seats a league
  // partner again from the save's kind, as this does from the world that was saved.
  resumed.all_allied = cut.all_allied;
  resumed.remote_sides = cut.remote_sides;
  const std::uint64_t ticks_b = check.seconds_b * TICKS_PER_SECOND;
  play(resumed, ticks_b);

  Game whole = start();
  play(whole, ticks_a + ticks_b);

  const std::string text_a = game_to_json(resumed), text_b = game_to_json(whole);
  if (text_a == text_b) return result;
  const auto a = json::read<json::Value>(text_a, json::Input::Text);
  const auto b = json::read<json::Value>(text_b, json::Input::Text);
  // A world may hold numbers that no value tree takes (a script timer's infinity is
  // written 1e999); then the texts tell where they part.
  result.difference = a && b ? first_difference(*a, *b) : text_difference(text_a, text_b);
  return result;
}

std::uint32_t seconds_past_timers(const Game& world, double horizon) {
  if (!world.script) return 0;
  double last = 0.0;
  for (const TriggerDoc& t : world.script->scripts.triggers)
    if (const auto* timer = std::get_if<trig::Timer>(&t.kind.t); timer && !timer->every && timer->secs <= horizon)
      last = std::max(last, timer->secs);
  // The scripts look at their timers once a second at most; two seconds cover it.
  return last > 0.0 ? sat_cast<std::uint32_t>(last) + 2 : 0;
}

std::expected<std::uint64_t, std::string> check_save_bytes(std::string_view bytes, std::uint32_t seconds) {
  std::string reason;
  auto loaded = read_save(bytes, &reason);
  if (!loaded) return std::unexpected(loaded.error() + ": " + reason);
  if (auto refused = refused_contents(*loaded)) return std::unexpected(std::move(*refused));
  Game game = std::move(loaded->game);
  // What taking a loaded world into the running game does to the world itself.
  const Settings defaults = default_settings();
  game.all_allied = false;
  game.hints_on = defaults.hints;
  game.popups_on = defaults.debug_command_markers;
  play(game, std::uint64_t{seconds} * TICKS_PER_SECOND);
  const std::string saved = save_game_text(game);
  if (auto again = read_checked_save(saved); !again)
    return std::unexpected("after play, the world's save does not load: " + again.error());
  return world_hash(game);
}

std::optional<std::string> first_difference(const json::Value& a, const json::Value& b, const std::string& path) {
  const auto* oa = a.as_object();
  const auto* ob = b.as_object();
  if (oa && ob) {
    for (const auto& [key, va] : *oa) {
      const std::string p = path.empty() ? key : path + "." + key;
      const json::Value* vb = b.find(key);
      if (!vb) return p + ": " + leaf(va) + " / (absent)";
      if (auto d = first_difference(va, *vb, p)) return d;
    }
    for (const auto& [key, vb] : *ob)
      if (!a.find(key)) return (path.empty() ? key : path + "." + key) + ": (absent) / " + leaf(vb);
    return std::nullopt;
  }
  const auto* aa = a.as_array();
  const auto* ab = b.as_array();
  if (aa && ab) {
    for (std::size_t i = 0; i < aa->size() && i < ab->size(); ++i)
      if (auto d = first_difference((*aa)[i], (*ab)[i], path + "[" + std::to_string(i) + "]")) return d;
    if (aa->size() != ab->size())
      return path + ".length: " + std::to_string(aa->size()) + " / " + std::to_string(ab->size());
    return std::nullopt;
  }
  if (a == b) return std::nullopt;
  return path + ": " + leaf(a) + " / " + leaf(b);
}

}  // namespace vt
