/*
 * Computes the number an expression stands for by visiting its tree recursively; truth values are
 * 1 and 0. The game is only read, while the script state supplies variables and has its random
 * generator stepped by Random blocks. Each block charges its work as it is reached, so the order
 * of evaluation decides both the draws and the cost.
 */
#include "script/eval.h"

#include <algorithm>
#include <cmath>

#include "game/world.h"
#include "script/words.h"
#include "script/work.h"
#include "script/zones.h"

namespace vt {

namespace {

struct Eval {
  const Game& game;
  ScriptState& state;
  std::uint8_t event_kind;
  ScriptWork& work;

  // Operands also pass through here, so each block is charged and a parent never sees an infinity
  // or NaN: a product that overflows reaches it as 0.
  double operator()(const Val& v) {
    work.charge(1);
    const double x = std::visit(*this, v.v);
    return std::isfinite(x) ? x : 0.0;
  }
  double operator()(const Indirect<Val>& v) { return (*this)(*v); }
  static double truth(bool b) { return b ? 1.0 : 0.0; }

  double operator()(const val::Num& x) { return x.n; }
  double operator()(const val::Bool& x) { return truth(x.b); }
  double operator()(const val::Var& x) {
    work.charge(name_lookup_work(x.name.size(), state.vars.size()));
    const auto it = state.vars.find(x.name);
    // A variable that was never set reads as 0.
    return it == state.vars.end() ? 0.0 : it->second;
  }
  double operator()(const val::Gold&) { return game.gold; }
  double operator()(const val::Mana&) { return game.mana; }
  double operator()(const val::Time&) { return game.time; }

  // Living units that are neither captive nor chained (units in the hand count).
  double operator()(const val::Creatures& x) {
    const UnitFilter f = unit_filter(x.side, x.kind);
    work.charge(game.ents.size());
    return static_cast<double>(std::count_if(game.ents.begin(), game.ents.end(), [&](const Ent& e) {
      return e.alive && e.captive == 0 && !e.chained && f.matches(e);
    }));
  }
  // Living units inside the zone that are neither held nor captive (chained ones count).
  double operator()(const val::InZone& x) {
    const ZoneDoc* zone = script_zone(state, x.zone, work);
    if (!zone) return 0.0;
    const UnitFilter f = unit_filter(x.side, x.kind);
    // Built once before the scan, so that each unit costs just a lookup in it.
    const ZonePoints points(*zone, work);
    work.charge(game.ents.size());
    return static_cast<double>(std::count_if(game.ents.begin(), game.ents.end(), [&](const Ent& e) {
      return e.alive && !e.held && e.captive == 0 && f.matches(e) && points.contains(e.x, e.y);
    }));
  }

  // A whole number from the smaller to the larger rounded operand, both included.
  double operator()(const val::Random& x) {
    work.charge(RANDOM_VALUE_WORK);
    // Both operands are evaluated before the generator steps, so draws nested in them come first.
    // With operands 3.4 and 1, `lo` is 1 and `hi` is 3; a draw of 10 gives fmod(10, 3) = 1, so the
    // result is 2. Equal operands still use up a draw.
    const double a = (*this)(x.a);
    const double b = (*this)(x.b);
    const double lo = std::round(std::min(a, b));
    const double hi = std::round(std::max(a, b));
    const auto s = static_cast<double>(step_script_rng(state));
    return std::floor(std::fmod(s, hi - lo + 1.0)) + lo;
  }
  double operator()(const val::Math& x) {
    // Kept in a local because C++ does not fix the order in which arguments are evaluated; if both
    // sides draw random numbers, the left must draw first on every platform.
    const double a = (*this)(x.a);
    return apply_math(x.op, a, (*this)(x.b));
  }
  double operator()(const val::Cmp& x) {
    const double a = (*this)(x.a);
    return truth(compare_values(x.op, a, (*this)(x.b)));
  }
  // The right side is skipped when the left one is 0, along with its charges and random draws; Or
  // does the same when the left is not 0.
  double operator()(const val::And& x) { return truth((*this)(x.a) != 0.0 && (*this)(x.b) != 0.0); }
  double operator()(const val::Or& x) { return truth((*this)(x.a) != 0.0 || (*this)(x.b) != 0.0); }
  double operator()(const val::Not& x) { return truth((*this)(x.a) == 0.0); }
  double operator()(const val::EventKind& x) {
    // Without an event kind the answer is 0, whatever the word.
    return truth(event_kind != NO_CREATURE_KIND && creature_kind_by_name(x.kind) == event_kind);
  }
  // Weather only fading in or out counts as fair.
  double operator()(const val::WeatherIs& x) {
    const auto word = weather_by_word(x.kind);
    // A level of exactly 0.5 still counts as 0. A word that names no weather gives 0 below, even
    // in fair weather.
    const std::uint8_t now = game.weather.level > 0.5f ? game.weather.shown : 0;
    return truth(word && *word == now);
  }
};

}  // namespace

double eval_val(const Game& game, ScriptState& state, const Val& v, std::uint8_t event_kind) {
  // The charges land in a local counter and are dropped on return; callers that keep to a budget
  // pass their own.
  ScriptWork work;
  return eval_val(game, state, v, event_kind, work);
}

double eval_val(const Game& game, ScriptState& state, const Val& v, std::uint8_t event_kind, ScriptWork& work) {
  return Eval{game, state, event_kind, work}(v);
}

}  // namespace vt
