/*
 * Resolves the links between missions through an index from key to mission, and repeats that work
 * only when it must. An update first compares the missions with the kept copies: moved positions
 * are taken over during the comparison, while a changed key or link text leads to a full rebuild.
 * Either change raises the layout version, by which callers know that anything derived from the
 * layout is stale.
 */
#include "editor/campaign_graph.h"

#include <bit>

namespace vt {

namespace {

std::uint32_t index32(std::size_t i) { return static_cast<std::uint32_t>(i); }

// By bits, so that a NaN position read from a file counts as unmoved.
bool same_place(ZonePoint a, ZonePoint b) {
  return std::bit_cast<std::uint32_t>(a.first) == std::bit_cast<std::uint32_t>(b.first) &&
         std::bit_cast<std::uint32_t>(a.second) == std::bit_cast<std::uint32_t>(b.second);
}

}  // namespace

// One pass over the missions: positions copied, keys and link texts compared with
// what the graph was made from. False at the first difference.
bool CampaignGraph::same_shape(const std::vector<MissionDoc>& missions) {
  if (missions.size() != keys_.size()) return false;
  bool moved = false;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const MissionDoc& m = missions[i];
    if (!same_place(m.pos, positions_[i])) {
      positions_[i] = m.pos;
      moved = true;
    }
    if (m.key != keys_[i] || m.next.has_value() != has_next_[i]) return false;
    std::size_t t = texts_begin_[i];
    // Checked before the texts are read, so that `t` stays inside this mission's share.
    if (texts_begin_[i + 1] - t != (m.next ? 1 : 0) + m.branches.size()) return false;
    if (m.next && *m.next != texts_[t++]) return false;
    for (const BranchDoc& b : m.branches)
      if (b.next != texts_[t++]) return false;
  }
  if (moved) ++layout_version_;
  return true;
}

void CampaignGraph::rebuild(const std::vector<MissionDoc>& missions) {
  ++rebuilds_;
  ++layout_version_;
  first_with_key_.clear();
  keys_.clear();
  texts_.clear();
  texts_begin_.clear();
  has_next_.clear();
  links_.clear();
  positions_.clear();
  for (std::size_t i = 0; i < missions.size(); ++i) {
    first_with_key_.try_emplace(missions[i].key, index32(i));  // a later duplicate keeps the first
    keys_.push_back(missions[i].key);
    positions_.push_back(missions[i].pos);
  }
  // A second pass, since a link may name a mission further down the list.
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const MissionDoc& m = missions[i];
    texts_begin_.push_back(index32(texts_.size()));
    has_next_.push_back(m.next.has_value());
    // A text that names no mission is still stored, for the next comparison and the branch count,
    // but makes no link.
    const auto link = [&](const std::string& text, std::optional<std::uint32_t> branch) {
      texts_.push_back(text);
      if (const auto it = first_with_key_.find(text); it != first_with_key_.end())
        links_.push_back({index32(i), it->second, branch});
    };
    if (m.next) link(*m.next, std::nullopt);
    for (std::size_t j = 0; j < m.branches.size(); ++j) link(m.branches[j].next, index32(j));
  }
  // The closing entry gives the last mission's texts an end, so `texts_begin_[i + 1]` exists for
  // every mission.
  texts_begin_.push_back(index32(texts_.size()));
}

void CampaignGraph::update(const std::vector<MissionDoc>& missions) {
  // An empty first document would match the empty graph, so the first update rebuilds regardless.
  if (rebuilds_ == 0 || !same_shape(missions)) rebuild(missions);
}

std::optional<std::size_t> CampaignGraph::mission_by_key(std::string_view key) const {
  if (const auto it = first_with_key_.find(key); it != first_with_key_.end()) return it->second;
  return std::nullopt;
}

// The returned graph is shared by all callers on a thread, and the next call may change its
// contents.
const CampaignGraph& kept_campaign_graph(const std::vector<MissionDoc>& missions) {
  thread_local CampaignGraph graph;
  graph.update(missions);
  return graph;
}

}  // namespace vt
