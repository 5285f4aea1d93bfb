#pragma once
// What the main routine keeps about the match being played beside the world record:
// the campaign document of a co-op document match, and a story waiting for the text
// page. Both are plain copies, so a later edit of the menu's document cannot change
// the run under way.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/campaign_run.h"
#include "campaign/progress.h"

namespace vt {

// A campaign document whose mission is being played as a match: the document as it
// was launched, what each side carried into it, the mission's index and the seed.
struct DocRun {
  CampaignDoc doc;
  std::vector<std::pair<std::uint8_t, Carry>> carry;  // (side, carry), in launch order
  std::uint64_t mission = 0;
  std::uint32_t seed = 0;
  // Whether the run leads on to a mission once this one has ended: a lost mission is
  // played again, a won one may be the last of its branch.
  bool has_next = true;
};

// A campaign document played on this machine (from the campaign page, the tutorial
// or a test play from the editor): a copy of the document, its run with the missions
// done and the mission that comes next (`run.next`, booked when a mission ends), and
// the mission being played, if any. Its missions are booked here only, never in the
// built-in campaign's progress, whose mission indices they share.
struct PlayedDoc {
  CampaignDoc doc;
  CampaignRun run;
  std::optional<std::uint64_t> mission;
  bool tutorial = false;  // the document is the tutorial: a win leads back to the title
};

// A mission's story page: its title and its story text.
struct StoryText {
  std::string title;
  std::string story;
  bool operator==(const StoryText&) const = default;
};

}  // namespace vt
