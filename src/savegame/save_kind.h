#pragma once
// What kind of game a save belongs to. The world record alone cannot tell a story
// mission from a mission of a campaign document (both keep a mission index), so a save
// names its kind, with what the match end and Retry need to book the loaded match as
// the unbroken one would: the played document and its run, or the league's co-op run.
//
// It is the save document's last key, "kind": {"is":"Document","doc":{...},"run":{...},
// "mission":2}. Every member but "is" may be left off. A save without the key is read
// as saves were before it existed.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/campaign_doc.h"
#include "campaign/progress.h"
#include "json/json.h"

namespace vt {

enum class GameKind : std::uint8_t { Free, Story, Document, Tutorial, TestPlay, League };
inline constexpr std::array<std::string_view, 6> GAME_KIND_NAMES{"Free",     "Story",    "Document",
                                                                  "Tutorial", "TestPlay", "League"};

struct SaveKind {
  GameKind kind = GameKind::Free;
  // Document and TestPlay: the document played, whole. League: the co-op document
  // played beside the AI partner (none: the built-in match missions). The tutorial is
  // built in code and built again on load, in the language of that day.
  std::optional<CampaignDoc> doc;
  // Document, Tutorial and TestPlay: the document's run so far.
  CampaignProgress run;
  // The played mission of a document, or the league run's mission.
  std::optional<std::uint64_t> mission;
  // League with a document: what each side carries, the run's seed and whether the
  // run leads on after this mission.
  std::vector<std::pair<std::uint8_t, Carry>> carry;
  std::uint32_t seed = 0;
  bool has_next = true;
};

void write_save_kind(json::Writer& w, const SaveKind& kind);
// null is none.
bool read_save_kind(json::Reader& r, std::optional<SaveKind>& out);

}  // namespace vt
