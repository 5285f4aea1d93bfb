#pragma once
// The zone and trigger names of a running mission, resolved once: a look-up costs the
// hashing and one comparison of the name asked for, however many zones or triggers the
// mission has, where a walk over the list cost a unit per entry (a document of 100,000
// zones made every statement naming one cost a sixth of the budget).
//
// The index is built when a script state comes into being (new_script_state, a loaded
// save) and shared by the copies of that state. It is a cache derived from the lists,
// never saved and never part of a state's equality, and it checks itself: a list of
// another length is indexed again, an answer is compared with the entry it points at,
// and the first look-up of a run that finds no entry indexes the list again before it
// says so, so a test or tool that edits `zones` in place does not see a stale answer.
// As in a walk over the list, the first of two equal names wins.
//
// What a look-up is charged does not depend on the state of the cache (built, shared or
// rebuilt): indexed_lookup_work for the name, and a rebuild on a miss its own walk, on
// every machine and after every load alike.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/work.h"

namespace vt {

// Indexing a list again: each entry is a table node with its own copy of the name, an
// allocation and an insertion that cost about as much as 64 units of other work.
inline constexpr std::uint64_t INDEX_ENTRY_WORK = 64;
// The work of one look-up of a name by the index: hashing it, a byte at a time, and
// comparing it once (measured: a unit per eight bytes of the name).
inline constexpr std::uint64_t HASHED_BYTES_PER_WORK = 8;
inline std::uint64_t indexed_lookup_work(std::size_t name_bytes) { return 2 + name_bytes / HASHED_BYTES_PER_WORK; }

// Name to the position of its first entry in one list.
class NameIndex {
 public:
  // Indexes the list now.
  template <class List>
  void build(const List& list) {
    auto table = std::make_shared<Table>();
    table->reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) table->try_emplace(list[i].name, i);
    table_ = std::move(table);
    size_ = list.size();
  }

  // The position of the first entry of `list` named exactly `name`, or none. `reindexed`
  // is the run's note that a miss has indexed this list again already.
  template <class List>
  std::optional<std::size_t> find(const List& list, std::string_view name, bool& reindexed, ScriptWork& work) {
    if (!table_ || size_ != list.size()) build(list);
    work.charge(indexed_lookup_work(name.size()));
    const auto it = table_->find(name);
    if (it != table_->end()) {
      if (list[it->second].name == name) return it->second;
      build(list);  // the entry was renamed in place
      return indexed(name);
    }
    // A checked script never misses: a miss may be an edit the index has not seen yet,
    // looked for once a run at the price of the walk.
    if (reindexed) return std::nullopt;
    reindexed = true;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < list.size(); ++i) bytes += list[i].name.size();
    work.charge(list.size() * INDEX_ENTRY_WORK + bytes / NAME_BYTES_PER_WORK);
    build(list);
    return indexed(name);
  }

  // Reads ahead for names about to be looked up with find, a batch at a time: their
  // buckets of the table, then their entries there, then the list's entries those point
  // at, each step for the whole batch before the next. A look-up in a list of tens of
  // thousands of names misses the caches three times; read ahead, a batch waits for
  // memory about three times, not each name. Changes no answer and charges nothing.
  template <class List>
  void read_ahead(const List& list, std::span<const std::string_view> names) const {
    if (!table_ || size_ != list.size() || table_->bucket_count() == 0) return;
    constexpr std::size_t BATCH = 16;
    std::array<typename Table::const_local_iterator, BATCH> first{};
    std::array<std::size_t, BATCH> bucket{};
    for (std::size_t from = 0; from < names.size(); from += BATCH) {
      const std::size_t n = std::min(BATCH, names.size() - from);
      for (std::size_t k = 0; k < n; ++k) {
        bucket[k] = Hash{}(names[from + k]) % table_->bucket_count();
        first[k] = table_->begin(bucket[k]);
      }
      for (std::size_t k = 0; k < n; ++k)
        if (first[k] != table_->end(bucket[k])) __builtin_prefetch(&*first[k]);
      for (std::size_t k = 0; k < n; ++k)
        if (const auto it = table_->find(names[from + k]); it != table_->end() && it->second < list.size())
          __builtin_prefetch(&list[it->second]);
    }
  }

  bool operator==(const NameIndex&) const { return true; }

 private:
  // A transparent hash, so that a look-up by string_view makes no string.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Table = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;

  std::optional<std::size_t> indexed(std::string_view name) const {
    const auto it = table_->find(name);
    return it == table_->end() ? std::nullopt : std::optional<std::size_t>(it->second);
  }

  std::shared_ptr<const Table> table_;
  std::size_t size_ = 0;
};

struct ScriptNames {
  NameIndex zones;
  NameIndex triggers;
  bool operator==(const ScriptNames&) const { return true; }
};

struct ScriptState;
struct TriggerDoc;
struct ZoneDoc;

// Indexes the state's zone and trigger names (a state coming into being does so).
void index_script_names(const ScriptState& state);
// The first zone of the state named exactly `name`, or null.
const ZoneDoc* script_zone(const ScriptState& state, std::string_view name, ScriptWork& work);
// The number of the first trigger of `triggers` (the state's, handed over while threads
// run) named exactly `name`, or none.
std::optional<std::size_t> script_trigger(const ScriptState& state, const std::vector<TriggerDoc>& triggers,
                                          std::string_view name, ScriptWork& work);

}  // namespace vt
