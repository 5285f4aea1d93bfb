#pragma once
// Starting missions from the shell: a mission of the built-in campaign with what the
// mission before it handed on, a mission of a campaign document, each with the
// opening camera over the core; the story page of a document mission; the tutorial,
// the campaign editor and the way back from a test play. The worlds themselves come from the campaign's mission set-up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/frame_loop.h"
#include "campaign/campaign_doc.h"
#include "campaign/progress.h"
#include "savegame/save_kind.h"

namespace vt {

// Built-in mission n (clamped to the last) with the carry the campaign progress holds
// from the mission before it (none for mission 0), not as a match, and the opening
// camera.
NewWorld start_campaign_mission(std::uint64_t n, const Progress& progress);

// Mission `index` of a document, not as a match, with the opening camera. The index
// must lie within `missions` (the callers pick it from the list).
NewWorld start_editor_mission(const std::vector<MissionDoc>& missions, std::uint64_t index, std::uint32_t seed);

// The story page of mission `index`: its title and story, when the index lies in the
// list and the story is not blank (the story is copied as written, spaces and all).
std::optional<StoryText> mission_story(const std::vector<MissionDoc>& missions, std::uint64_t index);

// The briefing's Start: built-in mission n with the campaign progress's carry
// replaces the running world, and play begins.
void start_briefed_mission(AppState& app, std::uint64_t n);

// A story waiting in `pending_text` goes to the text page, scrolled to its top.
void show_pending_text(AppState& app);

// The running mission told again while it runs (the HUD's goals panel), whatever
// started it: a mission of the story campaign, or a built-in mission played as a
// league match, on its briefing page over the game; a mission of a document (one
// played on its own, the tutorial, the league's) with its story, the script's
// current objective and its goals on the text page, whose button resumes play.
// False, and nothing changes, without a mission or anything to tell.
bool show_running_briefing(AppState& app);

// Why a world started from a document is not played, as the player reads it (none: it
// is played): its saves, the document carried whole, with all that play can add, would
// be larger than the Load reads. Validation refuses such a document before any start;
// every start asks again, so no path plays a match whose saves could not be loaded.
std::optional<std::string> doc_start_refusal(const Game& world, const SaveKind& kind);

// Mission `index` of a played document replaces the running world on the run's seed
// and play begins, its story page first; the document, its run and the mission
// become the ones played. The index must lie within the document's missions. When
// doc_start_refusal refuses the world, nothing changes and its reason comes back.
std::optional<std::string> start_played_mission(AppState& app, PlayedDoc played, std::uint64_t index);

// The tutorial, a one-mission document built in the current language, played in a
// run of its own.
void start_tutorial(AppState& app);
void leave_test_play(AppState& app);
// Opens the campaign editor on a copy of the menu's campaign document (nothing when
// it is open already).
void open_campaign_editor(AppState& app);

// Ends an editor test play and returns to the editor as it was left: the test and
// back-to-editor flags go, the played document and its run are dropped, the menu
// stands on its main page, and every chunk mesh is rebuilt.
void leave_game(AppState& app);

}  // namespace vt
