#include "savegame/save_check.h"

#include <algorithm>
#include <variant>

#include "base/num.h"
#include "campaign/campaign_validate.h"
#include "game/simrun.h"
#include "game/step.h"
#include "economy/free_game.h"
#include "economy/soak_match.h"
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

namespace {

// One game being played: the world, and the think step's own record when it plays the
// local side.
struct Run {
  Game game;
  std::optional<AiPlayer> player;

  void step() {
    if (player) player->think(game);
    step_game(game, {}, 1);
  }
};

Run start_run(const SaveCheck& check) {
  Game game = check.world ? *check.world : save_check_world(check.seed, check.width, check.height);
  set_map_size(game.map.w, game.map.h);
  if (check.scripts) start_mission_scripts(game, *check.scripts, check.seed);
  std::optional<AiPlayer> player;
  if (check.ai_player) player.emplace(game);
  return Run{std::move(game), std::move(player)};
}

// The run's world saved and taken in as the game's Load takes it, the checks of what it
// brings included, with what the result says of the save.
std::expected<Run, std::string> save_and_load(const Run& cut, SaveCheckResult& result) {
  result.cut_time = cut.game.time;
  result.wave = cut.game.wave;
  result.local = tally_side(cut.game, cut.game.local_side);
  result.local_forging = static_cast<std::size_t>(std::ranges::count_if(cut.game.ents, [&](const Ent& u) {
    return u.alive && u.side == cut.game.local_side && u.job.kind == JobKind::Forge;
  }));
  if (cut.game.script)
    for (const Thread& t : cut.game.script->threads)
      result.cut_statements += std::ranges::any_of(t.frames, [](const Frame& f) { return f.tiles_done != 0; }) ? 1 : 0;
  const std::string saved = save_game_text(cut.game);
  result.save_bytes = saved.size();
  auto loaded = read_checked_save(saved);
  if (!loaded) return std::unexpected("the save does not load: " + loaded.error());
  Run resumed{std::move(loaded->game), cut.player};
  // The world record does not carry a match's seating: the game seats a league partner
  // again from the save's kind, as this does from the world that was saved; the tools'
  // think step lists the side it plays again at its next think.
  resumed.game.all_allied = cut.game.all_allied;
  resumed.game.remote_sides = cut.game.remote_sides;
  resumed.game.think_sides = cut.game.think_sides;
  return resumed;
}

std::optional<std::string> world_difference(const Game& resumed, const Game& whole) {
  const std::string text_a = game_to_json(resumed), text_b = game_to_json(whole);
  if (text_a == text_b) return std::nullopt;
  const auto a = json::read<json::Value>(text_a, json::Input::Text);
  const auto b = json::read<json::Value>(text_b, json::Input::Text);
  // A world may hold numbers that no value tree takes (a script timer's infinity is
  // written 1e999); then the texts tell where they part.
  return a && b ? first_difference(*a, *b) : text_difference(text_a, text_b);
}

// A loaded run played beside the unbroken one until the steps where they are compared.
struct Resumed {
  std::size_t result = 0;
  Run run;
  std::uint64_t compare_at = 0;
};

}  // namespace

std::expected<std::vector<SaveCheckResult>, std::string> run_save_checks(const SaveCheck& check,
                                                                         std::vector<std::uint64_t> cuts) {
  std::ranges::sort(cuts);
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  const std::uint64_t ticks_b = std::max<std::uint64_t>(check.seconds_b * TICKS_PER_SECOND, 1);
  std::vector<SaveCheckResult> results;
  std::vector<Resumed> open;
  Run whole = start_run(check);
  std::size_t next = 0;
  // With cut_after_wave: the wave when the save time came, and the steps waited since.
  bool waiting = false;
  std::uint32_t wave_at_cut = 0;
  std::uint64_t waited = 0;
  auto take = [&](const Run& at, std::uint64_t steps, std::uint64_t asked) -> std::expected<void, std::string> {
    SaveCheckResult result;
    result.cut_steps = steps;
    result.asked_steps = asked;
    auto resumed = save_and_load(at, result);
    if (!resumed) return std::unexpected(resumed.error());
    open.push_back({results.size(), std::move(*resumed), steps + ticks_b});
    results.push_back(std::move(result));
    return {};
  };
  for (std::uint64_t t = 0;; ++t) {
    if (next < cuts.size() && t >= cuts[next] && whole.game.state == STATE_PLAYING) {
      if (check.cut_after_wave && !waiting) waiting = true, wave_at_cut = whole.game.wave, waited = 0;
      const bool cut = !check.cut_after_wave || whole.game.wave != wave_at_cut || waited++ >= MAX_WAVE_WAIT;
      if (cut) {
        if (auto ok = take(whole, t, cuts[next]); !ok) return std::unexpected(ok.error());
        ++next;
        waiting = false;
      }
    } else if (next < cuts.size() && whole.game.state != STATE_PLAYING) {
      // The match ended at this step, before the save time: the world of the step
      // before is played again and saved, so that the loaded world plays the end.
      const std::uint64_t before_end = t == 0 ? 0 : t - 1;
      Run before = start_run(check);
      for (std::uint64_t i = 0; i < before_end; ++i) before.step();
      if (auto ok = take(before, before_end, cuts[next]); !ok) return std::unexpected(ok.error());
      results.back().ended_at = whole.game.time;
      results.back().end_state = whole.game.state;
      // It keeps step with the unbroken run from here on.
      if (before_end < t) open.back().run.step();
      next = cuts.size();
    }
    for (auto it = open.begin(); it != open.end();) {
      if (it->compare_at > t) {
        ++it;
        continue;
      }
      results[it->result].difference = world_difference(it->run.game, whole.game);
      it = open.erase(it);
    }
    if (next == cuts.size() && open.empty()) break;
    whole.step();
    for (Resumed& r : open) r.run.step();
  }
  return results;
}

std::expected<SaveCheckResult, std::string> run_save_check(const SaveCheck& check) {
  auto results = run_save_checks(check, {std::uint64_t{check.seconds_a} * TICKS_PER_SECOND});
  if (!results) return std::unexpected(results.error());
  return std::move(results->front());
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
