/*
 * Walks a script and collects its problems without changing it. check_blocks steps through a list
 * and keeps the current path; Checker tests one statement, sends its value slots to check_val and
 * its nested lists back to check_blocks. check_val uses ValChecker in the same way and calls
 * itself for operands. Two tables indexed by variant number, one for values and one for
 * statements, supply the expected types, so their order must follow the variants. The path and the
 * problem list are shared by reference through the whole walk.
 */
#include "script/blocks/check.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "base/utf8_case.h"
#include "script/blocks/value_work.h"
#include "script/words.h"

namespace vt {
namespace {

// The two type tables of validation, as data: what each value variant gives, and what the
// value slots of each statement and the operands of each value want. Every statement's
// slots want one type, so one entry per statement is enough. Indexed by variant number.
enum class Type : std::uint8_t { None, Number, YesNo };
constexpr Type N = Type::Number, Y = Type::YesNo, O = Type::None;

//                                           Num Bool Var Gold Mana Time Crea InZo Rand Math Cmp And Or Not Evnt Wthr
constexpr std::array<Type, VAL_KIND_COUNT> VAL_GIVES = {N, Y, N, N, N, N, N, N, N, N, Y, Y, Y, Y, Y, Y};
// What a value gives and what it wants can differ: Cmp gives a yes/no but wants two numbers. None
// marks the values without operands.
constexpr std::array<Type, VAL_KIND_COUNT> OPERANDS_WANT = {O, O, O, O, O, O, O, O, N, N, N, Y, Y, Y, O, O};

// Must keep the order of Block's alternatives. A row left out would still compile: the later rows
// would shift up and the last one would become None.
constexpr std::array<Type, BLOCK_KIND_COUNT> SLOTS_WANT = {
    O,  // Message
    O,  // Objective
    O,  // Hint
    N,  // Spawn: count, level
    N,  // Wave: count
    N,  // Gold: amount
    N,  // Mana: amount
    N,  // SetVar: value
    N,  // AddVar: value
    Y,  // If: cond
    N,  // Repeat: times
    Y,  // Until: cond
    Y,  // DoUntil: cond
    N,  // Wait: secs
    O,  // Win
    O,  // Lose
    O,  // Reveal
    O,  // Camera
    O,  // Terrain
    O,  // Kill
    O,  // Trigger
    N,  // Weather: secs
    N,  // TalentXp: amount
};

// NameSet compares with std::less<>, so the look-up needs no temporary string.
bool contains(const NameSet& names, std::string_view name) { return names.contains(name); }

bool script_kind(std::string_view word) {
  return std::ranges::any_of(SCRIPT_KIND_NAMES, [&](const ScriptKindName& k) { return k.name == word; });
}
bool weather_word(std::string_view word) { return word_index(WEATHER_WORDS, word).has_value(); }
bool terrain_word(std::string_view word) {
  return std::ranges::any_of(TERRAIN_WORDS, [&](const TerrainWord& t) { return t.word == word; });
}

// One Checker serves all statements of one list. A nested list gets its own from check_blocks, so
// `slots` of the outer statement is not overwritten.
struct Checker {
  const CheckContext& context;
  std::vector<std::uint32_t>& path;
  std::vector<BlockProblem>& problems;

  // Stores a copy of the path, because the shared one changes as the walk goes on.
  void report(std::string_view key) { problems.push_back({path, std::string(key)}); }
  void require(bool ok, std::string_view key) {
    if (!ok) report(key);
  }
  Type slots = Type::None;  // what the value slots of the statement being checked want
  // None would count as a number here, but the statements marked None have no value slots and
  // never call this.
  void value(const Val& v) { check_val(v, slots == Type::YesNo, context, path, problems); }
  void zone(std::string_view name) { require(contains(context.zone_names, name), "blk.err_zone"); }
  // Adds the branch number, and check_blocks adds the index after it: the first statement in the
  // `els` of a list's third statement has the path 2, 1, 0.
  void branch(std::uint32_t b, const BlockList& list) {
    path.push_back(b);
    check_blocks(list, context, path, problems);
    path.pop_back();
  }

  void statement(const Block& block) {
    // Set before the visit, since the rows reach it through value().
    slots = SLOTS_WANT[block.b.index()];
    // Comes before the statement's own tests, and going over the limit does not stop them: the
    // values are still checked one by one.
    require(statement_values_work(block, context) <= SCRIPT_VALUES_WORK_MAX, "blk.err_values");
    std::visit([&](const auto& s) { row(s); }, block.b);
  }

  void text(const std::string& t) { require(!utf8_draws_nothing(t), "blk.err_text"); }
  void row(const blk::Message& s) { text(s.text); }
  void row(const blk::Objective& s) { text(s.text); }
  void row(const blk::Hint& s) { text(s.text); }
  void row(const blk::Spawn& s) {
    require(script_kind(s.kind), "blk.err_kind");
    require(script_name_fits(s.name), "blk.err_name");
    value(s.count);
    value(s.level);
    // The zone name is looked up only for a place of kind Zone; for other kinds it is ignored.
    if (s.place.kind == PlaceKind::Zone) zone(s.place.zone);
  }
  void row(const blk::Wave& s) { value(s.count); }
  void row(const blk::Gold& s) { value(s.amount); }
  void row(const blk::Mana& s) { value(s.amount); }
  void row(const blk::TalentXp& s) { value(s.amount); }
  void row(const blk::SetVar& s) {
    require(valid_var_name(s.name), "blk.err_var");
    value(s.value);
  }
  // Whether the variable is set elsewhere is not asked: each_var_write counts an AddVar as a write
  // too.
  void row(const blk::AddVar& s) {
    require(valid_var_name(s.name), "blk.err_var");
    value(s.value);
  }
  void row(const blk::If& s) {
    value(s.cond);
    branch(0, s.then);
    branch(1, s.els);
  }
  void row(const blk::Repeat& s) {
    value(s.times);
    branch(0, s.body);
  }
  void row(const blk::Until& s) {
    value(s.cond);
    branch(0, s.body);
  }
  void row(const blk::DoUntil& s) {
    value(s.cond);
    branch(0, s.body);
  }
  void row(const blk::Wait& s) { value(s.secs); }
  void row(const blk::Win&) {}
  void row(const blk::Lose&) {}
  void row(const blk::Reveal& s) { zone(s.zone); }
  void row(const blk::Camera& s) { zone(s.zone); }
  void row(const blk::Kill& s) { zone(s.zone); }
  void row(const blk::Terrain& s) {
    zone(s.zone);
    require(terrain_word(s.kind), "blk.err_terrain");
  }
  void row(const blk::Trigger& s) { require(contains(context.trigger_names, s.name), "blk.err_trigger"); }
  void row(const blk::Weather& s) {
    require(weather_word(s.kind), "blk.err_weather");
    value(s.secs);
  }
};

// The path is const here: a fault deep inside a value is reported at the statement that holds it,
// not at a place of its own.
struct ValChecker {
  const CheckContext& context;
  const std::vector<std::uint32_t>& path;
  std::vector<BlockProblem>& problems;

  void report(std::string_view key) { problems.push_back({path, std::string(key)}); }
  Type operands = Type::None;  // what the operands of the node being checked want
  void operand(const Indirect<Val>& v) { check_val(*v, operands == Type::YesNo, context, path, problems); }

  // An empty name gives only the first problem, not also the one for a variable that is never set.
  void node(const val::Var& v) {
    if (v.name.empty())
      report("blk.err_var");
    else if (!contains(context.assigned_names, v.name))
      report("blk.err_var_unset");
  }
  void node(const val::Creatures& v) {
    // Unlike in EventKind, the kind may be left empty.
    if (!v.kind.empty() && !script_kind(v.kind)) report("blk.err_kind");
  }
  void node(const val::InZone& v) {
    if (!contains(context.zone_names, v.zone)) report("blk.err_zone");
  }
  void node(const val::EventKind& v) {
    if (!script_kind(v.kind)) report("blk.err_kind");
  }
  void node(const val::WeatherIs& v) {
    if (!weather_word(v.kind)) report("blk.err_weather");
  }
  void node(const val::Random& v) { operands_ab(v); }
  void node(const val::Math& v) { operands_ab(v); }
  void node(const val::Cmp& v) { operands_ab(v); }
  void node(const val::And& v) { operands_ab(v); }
  void node(const val::Or& v) { operands_ab(v); }
  void node(const val::Not& v) { operand(v.a); }
  void node(const val::Num&) {}
  void node(const val::Bool&) {}
  void node(const val::Gold&) {}
  void node(const val::Mana&) {}
  void node(const val::Time&) {}

  template <class Node>
  void operands_ab(const Node& v) {
    operand(v.a);
    operand(v.b);
  }
};

}  // namespace

// Each push has its pop, so the caller's path comes back unchanged. An empty list adds no
// problems.
void check_blocks(const BlockList& list, const CheckContext& context, std::vector<std::uint32_t>& path,
                  std::vector<BlockProblem>& problems) {
  Checker checker{context, path, problems};
  for (std::size_t i = 0; i < list.size(); ++i) {
    path.push_back(static_cast<std::uint32_t>(i));
    checker.statement(list[i]);
    path.pop_back();
  }
}

void check_val(const Val& value, bool wants_yes_no, const CheckContext& context,
               const std::vector<std::uint32_t>& path, std::vector<BlockProblem>& problems) {
  ValChecker checker{context, path, problems};
  const Type wants = wants_yes_no ? Type::YesNo : Type::Number;
  // A wrong type does not end the check. With a Cmp of two Num as the `times` of a Repeat, a
  // number is wanted and a yes/no given, so blk.err_type is reported; the operands are then tested
  // against what Cmp wants, and both pass.
  if (VAL_GIVES[value.v.index()] != wants) checker.report("blk.err_type");
  checker.operands = OPERANDS_WANT[value.v.index()];
  std::visit([&](const auto& node) { checker.node(node); }, value.v);
}

void block_assigned_vars(const BlockList& list, std::vector<std::string>& names) {
  // Starting from the names already there keeps them from being added a second time.
  NameSet seen(names.begin(), names.end());
  block_assigned_vars(list, names, seen);
}

void block_assigned_vars(const BlockList& list, std::vector<std::string>& names, NameSet& seen) {
  each_var_write(list, [&](const std::string& name) {
    // Validity is tested first, so a bad name never enters `seen` and the set keeps matching
    // `names`.
    if (valid_var_name(name) && seen.insert(name).second) names.push_back(name);
    // True keeps the walk going to the end of the list.
    return true;
  });
}

bool valid_var_name(std::string_view name) {
  // The empty test must come first, as name[0] is read after it. "wave_2" passes and "2wave" does
  // not.
  if (name.empty() || name.size() > 24 || (name[0] >= '0' && name[0] <= '9')) return false;
  // Plain range tests do not depend on the locale, and each byte of a non-ASCII character falls
  // outside them.
  return std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace vt
