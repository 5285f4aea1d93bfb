/*
 * Adds up the highest cost of a statement's value expressions by walking their trees with a
 * running total. Each block costs one unit plus what its type adds: a Cmp of a Creatures and a Num
 * gives 1 + (1 + 2048) + 1 = 2051. The walk ends early once the total passes the limit.
 */
#include "script/blocks/value_work.h"

#include <set>
#include <string_view>
#include <type_traits>

#include "script/blocks/check.h"

namespace vt {

namespace {

struct ValuesWork {
  const CheckContext& context;
  std::uint64_t work = 0;
  // The zones whose tiles this statement marks: each once a run, however often named.
  std::set<std::string_view, std::less<>> marked;

  bool over() const { return work > SCRIPT_VALUES_WORK_MAX; }

  void value(const Val& v) {
    if (over()) return;  // the rest cannot make it fit again
    work += 1;
    std::visit([&](const auto& node) { this->node(node); }, v.v);
  }
  void node(const val::Var& x) { work += name_lookup_work(x.name.size(), context.assigned_names.size()); }
  void node(const val::Creatures&) { work += VALUE_UNIT_LIST_MAX; }
  void node(const val::Random& x) {
    work += RANDOM_VALUE_WORK;
    value(*x.a);
    value(*x.b);
  }
  void node(const val::InZone& x) {
    work += VALUE_UNIT_LIST_MAX + 1 + x.zone.size() / NAME_BYTES_PER_WORK;
    // The tiles of a zone are added at its first mention in the statement; a zone the context does
    // not list adds none.
    if (const auto it = context.zone_points_work.find(x.zone); it != context.zone_points_work.end())
      if (marked.insert(it->first).second) work += it->second;
  }
  // Taken by node types without an overload above. The type checks matter because `b` is a plain
  // bool in val::Bool, not an operand.
  template <class Node>
  void node(const Node& x) {
    if constexpr (requires { x.a; }) {
      if constexpr (std::is_same_v<std::decay_t<decltype(x.a)>, Indirect<Val>>) value(*x.a);
    }
    if constexpr (requires { x.b; }) {
      if constexpr (std::is_same_v<std::decay_t<decltype(x.b)>, Indirect<Val>>) value(*x.b);
    }
  }
};

}  // namespace

std::uint64_t statement_values_work(const Block& block, const CheckContext& context) {
  // One counter serves all the values below, so they share the limit and the set of marked zones.
  // Values are found by member name: one stored under a name not listed here would go uncounted.
  ValuesWork count{context, 0, {}};
  std::visit(
      [&](const auto& s) {
        if constexpr (requires { s.count; }) count.value(s.count);
        if constexpr (requires { s.level; }) count.value(s.level);
        if constexpr (requires { s.amount; }) count.value(s.amount);
        if constexpr (requires { s.value; }) count.value(s.value);
        if constexpr (requires { s.cond; }) count.value(s.cond);
        if constexpr (requires { s.times; }) count.value(s.times);
        if constexpr (requires { s.secs; }) count.value(s.secs);
      },
      block.b);
  return count.work;
}

}  // namespace vt
