#pragma once
// The campaign editor's document pages: the campaign graph of mission cards, and one
// mission's page with its General, Goals and Map tabs (the Scripts tab is its own).
// Each is immediate-mode: one call a frame draws it, applies this frame's input to the
// document and the editor state at once (there is no undo here), and returns what
// needs the application. Sizes are UI pixels of `state.ui.screen`, in multiples of the
// UI scale s.
#include <cstdint>

#include "editor/mod.h"
#include "ui/text.h"

namespace vt {

// The top bar (name, author, language, Published, the main buttons, "+ Mission") and
// the pannable graph: cards moved by dragging, links made by dragging from a card's
// dot onto another card and removed by dropping them elsewhere, two-click deletes.
EditorAction campaign_page(EditorState& state, const UiFont& font);

// The open/template chooser drawn over the page while `chooser_open`: "Open a
// file" answers OpenFile; the demo and the league campaign replace the document
// (with a mission added when one has none) and show the graph; "Add" appends the
// chosen story mission as a copy on the next free place of the graph's five-column
// grid; the online lists answer LoadOwn or LoadPublic. Each of these, Cancel and
// Escape close it.
EditorAction campaign_chooser(EditorState& state, const Input& in, const UiFont& font);

// The page of mission `mission`: back (or Escape), Test play, the four tabs and the
// selected tab's content. An index past the missions goes back to the graph.
EditorAction mission_page(EditorState& state, const UiFont& font, std::uint64_t mission);

// The tabs below the page's header.
void mission_general_tab(EditorState& state, const UiFont& font, std::uint64_t mission);
void mission_goals_tab(EditorState& state, const UiFont& font, std::uint64_t mission);
// Where the map comes from: the random-map settings with "Generate and paint", or the
// painted map with "Edit" and "Make it a random map"; the zones' names.
void mission_map_tab(EditorState& state, const UiFont& font, std::uint64_t mission);
// The special scripts and the triggers with their counts, kinds and settings; a script
// button opens that script's page in the block editor.
void mission_scripts_tab(EditorState& state, const UiFont& font, std::uint64_t mission);

// The block editor on a script of mission `page.mission` (an index past the missions goes
// back to the graph); back leads to the mission's Scripts tab, and a change refused
// for nesting the file too deep shows as the status.
void script_page(EditorState& state, const UiFont& font, const editor_page::Script& page, double now);

}  // namespace vt
