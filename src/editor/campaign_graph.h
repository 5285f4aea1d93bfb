#pragma once
// What the campaign page draws links from, kept between frames: the mission each key
// names (the first with it, in document order) and every link of every mission with
// the mission it points to.
//
// Any page may change the document between two frames of the campaign page, so each
// frame hands the missions over again and the graph checks them against what it was
// made from: every key and every link's target text, compared in place. Only when one
// differs (or a mission came or went) are the keys looked up again. A frame on an
// unchanged document thus costs a comparison per mission and link, never a search per
// link: a document of tens of thousands of missions once took seconds a frame, every
// link searching the whole mission list for its target.
//
// The card positions are copied out in the same pass, so that the page can find the
// cards and links on screen from one compact list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "campaign/campaign_doc.h"

namespace vt {

// A mission's link: its `next` (branch none) or its branch `branch`, and the mission
// whose key the link names.
struct GraphLink {
  std::uint32_t source = 0;
  std::uint32_t target = 0;
  std::optional<std::uint32_t> branch;
};

class CampaignGraph {
 public:
  // Brings the graph up to date with `missions`.
  void update(const std::vector<MissionDoc>& missions);

  // The first mission whose key is `key`, as of the last update.
  std::optional<std::size_t> mission_by_key(std::string_view key) const;
  // The links whose target exists, by source mission, each mission's next before its
  // branches in their order: the order in which the page draws them.
  const std::vector<GraphLink>& links() const { return links_; }
  // Each mission's `pos`, by mission, and its number of branches.
  const std::vector<ZonePoint>& positions() const { return positions_; }
  std::size_t branch_count(std::size_t mission) const {
    return texts_begin_[mission + 1] - texts_begin_[mission] - (has_next_[mission] ? 1 : 0);
  }
  // How many times the keys were looked up again: a test's view of the kept index.
  std::size_t rebuilds() const { return rebuilds_; }
  // Changes whenever a card moved or a link changed: what is worked out from the
  // positions and links may be kept while this stays.
  std::uint64_t layout_version() const { return layout_version_; }

 private:
  bool same_shape(const std::vector<MissionDoc>& missions);
  void rebuild(const std::vector<MissionDoc>& missions);

  // Transparent, so that a look-up by a view makes no string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> first_with_key_;
  std::vector<std::string> keys_;
  // Each mission's link texts, next (when set) then its branches', flat; the mission's
  // first one at `texts_begin_[i]`, and whether it has a next.
  std::vector<std::string> texts_;
  std::vector<std::uint32_t> texts_begin_;
  std::vector<bool> has_next_;
  std::vector<GraphLink> links_;
  std::vector<ZonePoint> positions_;
  std::size_t rebuilds_ = 0;
  std::uint64_t layout_version_ = 0;
};

// The editor's graph, brought up to date with `missions`: one for the pages that look
// missions up by key (the editor runs on the main thread only).
const CampaignGraph& kept_campaign_graph(const std::vector<MissionDoc>& missions);

}  // namespace vt
