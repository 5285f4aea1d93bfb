#pragma once
// Validation of block scripts: finds the statements that name a zone, trigger or variable
// the mission lacks, use a word outside the script language, or put a yes/no value where
// a number belongs (and the reverse).
//
// Validation only reports: scripts with problems still run, and nothing here changes a
// block. It is stricter than the runtime on purpose (names and words compare byte for
// byte) so the editor flags a script before the runtime quietly does nothing with it.
// The order of problems is fixed: a statement's own tests in table order, each value slot
// depth first, then its nested lists (`then` before `els`).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "script/blocks/block.h"

namespace vt {

// The longest name, in bytes, of a zone, a trigger, a variable or a spawned unit: 24
// characters of up to four bytes, the most the editor's name fields take. A longer name
// is a problem; the runtime reads no further into a placeholder than this, and its
// look-ups compare names of at most this length in a checked script.
inline constexpr std::size_t SCRIPT_NAME_MAX = 96;
inline bool script_name_fits(std::string_view name) { return name.size() <= SCRIPT_NAME_MAX; }

// One problem: where the statement is and the language key of the fault. The path is the
// statement's index in the checked list, then for each nested level the branch (0 `then`
// or body, 1 `els`) and the index inside it.
struct BlockProblem {
  std::vector<std::uint32_t> block_path;
  std::string error_key;
  bool operator==(const BlockProblem&) const = default;
};

// The names the statements of a mission may refer to. Sets, because a large document
// holds thousands of triggers and every statement naming one is looked up here.
using NameSet = std::set<std::string, std::less<>>;
struct CheckContext {
  NameSet zone_names;
  NameSet trigger_names;
  NameSet assigned_names;  // variables some script of the mission sets
  // Tile-list zones by name (the first of a name): the most marking their tiles for a
  // count of the units in them costs (statement_values_work).
  std::map<std::string, std::uint64_t, std::less<>> zone_points_work;
};

// Appends the problems of `list`. `path` is the list's parent path (empty for a whole
// script); it is handed back as it came.
void check_blocks(const BlockList& list, const CheckContext& context, std::vector<std::uint32_t>& path,
                  std::vector<BlockProblem>& problems);
// Appends the problems of one value and all its operands, each at `path`.
void check_val(const Val& value, bool wants_yes_no, const CheckContext& context,
               const std::vector<std::uint32_t>& path, std::vector<BlockProblem>& problems);
// Hands `visit` the name of every SetVar and AddVar of `list` in order, those of nested
// lists too (`then` before `els`), valid or not, while it returns true; false when it
// stopped. What a mission's scripts set is made of this sequence alone, so a page that
// keeps what it gathered from them can tell by this walk whether that still holds.
template <class Visit>
bool each_var_write(const BlockList& list, const Visit& visit) {
  // By the alternative's type, not std::visit: the walk runs over every statement of a
  // mission in every frame of the editor's script pages.
  for (const Block& block : list) {
    const auto& b = block.b;
    if (const auto* set = std::get_if<blk::SetVar>(&b)) {
      if (!visit(set->name)) return false;
    } else if (const auto* add = std::get_if<blk::AddVar>(&b)) {
      if (!visit(add->name)) return false;
    } else if (const auto* when = std::get_if<blk::If>(&b)) {
      if (!each_var_write(when->then, visit) || !each_var_write(when->els, visit)) return false;
    } else if (const auto* repeat = std::get_if<blk::Repeat>(&b)) {
      if (!each_var_write(repeat->body, visit)) return false;
    } else if (const auto* until = std::get_if<blk::Until>(&b)) {
      if (!each_var_write(until->body, visit)) return false;
    } else if (const auto* loop = std::get_if<blk::DoUntil>(&b)) {
      if (!each_var_write(loop->body, visit)) return false;
    }
  }
  return true;
}
// Appends every valid variable name that `list` sets (SetVar, AddVar, nested lists
// too) and that `names` lacks, in order of first appearance.
void block_assigned_vars(const BlockList& list, std::vector<std::string>& names);
// The same, with `seen` holding exactly the names of `names`, kept up to date: the
// lookups stay cheap when many scripts add to one list.
void block_assigned_vars(const BlockList& list, std::vector<std::string>& names, NameSet& seen);
// 1 to 24 ASCII letters, digits or underscores, not starting with a digit.
bool valid_var_name(std::string_view name);

}  // namespace vt
