/*
 * Turns the world's enumerations into their JSON names and back. Each name's position in its table
 * is the enumerator's value, so a lookup in either direction is an index and a cast. Jobs and
 * goals may also carry a number: one test per type decides whether a variant does, and writer and
 * reader both ask it, which keeps the two forms in step.
 */
#include "savegame/enums_json.h"

#include <cstddef>
#include <cstdint>

namespace vt {

namespace {

// The names of an enumeration kept behind its name function, in value order.
template <class E, std::size_t N>
std::array<std::string_view, N> names_of(std::string_view (*name)(E)) {
  // Calls the name function for the values 0 to N-1, so the enumerators must run from 0 without
  // gaps and N must be their count.
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = name(static_cast<E>(i));
  return names;
}

// The table is static, so it is built on the first call and lives on for every later one.
json::Names side_names() {
  static const auto names = names_of<Side, SIDE_COUNT>(&side_name);
  return names;
}
json::Names creature_kind_names() {
  static const auto names = names_of<CreatureKind, CREATURE_KIND_COUNT>(&creature_kind_name);
  return names;
}
json::Names job_kind_names() {
  static const auto names = names_of<JobKind, JOB_KIND_COUNT>(&job_kind_name);
  return names;
}

// find_name answers the table's size when nothing matches. With the four tower names, "Cannon"
// gives index 1 and so the enumerator of value 1, while an unknown name gives 4 and reads as none.
template <class E, std::size_t N>
std::optional<E> from_name(const std::array<std::string_view, N>& names, std::string_view name) {
  const std::size_t i = json::find_name(names, name);
  if (i == N) return std::nullopt;
  return static_cast<E>(i);
}

// The value is used directly as an index, so it must be smaller than the table's length.
template <class E>
std::string_view name_in(json::Names names, E value) {
  return names[static_cast<std::size_t>(value)];
}

// {"Name":number}
void write_with_number(json::Writer& w, std::string_view name, std::uint64_t number) {
  w.begin_object();
  w.key(name);
  w.uint_value(number);
  w.end_object();
}

}  // namespace

std::optional<TowerKind> tower_kind_from_name(std::string_view name) {
  return from_name<TowerKind>(TOWER_KIND_NAMES, name);
}
std::optional<TrapKind> trap_kind_from_name(std::string_view name) {
  return from_name<TrapKind>(TRAP_KIND_NAMES, name);
}
std::optional<GoalKind> goal_kind_from_name(std::string_view name) {
  return from_name<GoalKind>(GOAL_KIND_NAMES, name);
}

// A new goal kind with a number has to be added here: otherwise write_goal drops the number and
// read_goal refuses the object form.
bool goal_has_number(GoalKind kind) {
  return kind == GoalKind::Loot || kind == GoalKind::Survive || kind == GoalKind::Springs || kind == GoalKind::Freed;
}

// ---- writers ------------------------------------------------------------------------

void write_side(json::Writer& w, Side side) { w.string_value(side_name(side)); }

void write_optional_side(json::Writer& w, const std::optional<Side>& side) {
  if (side) {
    write_side(w, *side);
  } else {
    w.null_value();
  }
}

void write_creature_kind(json::Writer& w, CreatureKind kind) { w.string_value(creature_kind_name(kind)); }

// A kind without an argument is written by name alone, so whatever `arg` holds is not stored and
// reads back as 0.
void write_job_kind(json::Writer& w, const Job& job) {
  if (job_arg_kind(job.kind) == JobArg::None) {
    w.string_value(job_kind_name(job.kind));
  } else {
    write_with_number(w, job_kind_name(job.kind), job.arg);
  }
}

void write_goal(json::Writer& w, const Goal& goal) {
  const std::string_view name = name_in(GOAL_KIND_NAMES, goal.kind);
  if (goal_has_number(goal.kind)) {
    write_with_number(w, name, goal.arg);
  } else {
    w.string_value(name);
  }
}

void write_tower_kind(json::Writer& w, TowerKind kind) { w.string_value(name_in(TOWER_KIND_NAMES, kind)); }
void write_trap_kind(json::Writer& w, TrapKind kind) { w.string_value(name_in(TRAP_KIND_NAMES, kind)); }

// ---- readers ------------------------------------------------------------------------

bool read_creature_kind(json::Reader& r, CreatureKind& out) { return json::read_enum(r, out, creature_kind_names()); }
bool read_tower_kind(json::Reader& r, TowerKind& out) { return json::read_enum(r, out, TOWER_KIND_NAMES); }
bool read_trap_kind(json::Reader& r, TrapKind& out) { return json::read_enum(r, out, TRAP_KIND_NAMES); }

bool read_job_kind(json::Reader& r, Job& out) {
  json::EnumTag tag;
  if (!json::begin_enum(r, job_kind_names(), tag)) return false;
  const auto kind = static_cast<JobKind>(tag.index);
  std::uint64_t arg = 0;
  // Starts as false, so a kind that matches no case below fails the read.
  bool ok = false;
  switch (job_arg_kind(kind)) {
    case JobArg::None: ok = json::unit_payload(r, tag); break;
    case JobArg::Unit: {
      // Read as 32 bits, the width of a unit id, then widened to the 64 bits that a job's `arg`
      // shares with tile indices.
      std::uint32_t id = 0;
      ok = json::newtype_payload(r, tag) && json::read_json(r, id);
      arg = id;
      break;
    }
    case JobArg::Tile: ok = json::newtype_payload(r, tag) && json::read_usize(r, arg); break;
  }
  // The job is assigned only once the closing part has been read as well, so a failed read leaves
  // `out` as it was.
  if (!ok || !json::end_enum(r, tag)) return false;
  out = Job{kind, arg};
  return true;
}

bool read_goal(json::Reader& r, Goal& out) {
  json::EnumTag tag;
  if (!json::begin_enum(r, GOAL_KIND_NAMES, tag)) return false;
  const auto kind = static_cast<GoalKind>(tag.index);
  std::uint32_t arg = 0;
  const bool ok = goal_has_number(kind) ? json::newtype_payload(r, tag) && json::read_json(r, arg)
                                        : json::unit_payload(r, tag);
  if (!ok || !json::end_enum(r, tag)) return false;
  out = Goal{kind, arg};
  return true;
}

bool read_optional_side(json::Reader& r, std::optional<Side>& out) {
  // A name starts with a quote, so the first character is enough to tell null from a side.
  if (r.peek() == 'n') {
    out.reset();
    return r.read_null("");
  }
  Side side = Side::None;
  if (!json::read_enum(r, side, side_names())) return false;
  out = side;
  return true;
}

}  // namespace vt
