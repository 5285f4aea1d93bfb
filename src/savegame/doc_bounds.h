#pragma once
// The table of bounds for the records read from outside that are no saves (the rows for
// saves are SAVE_BOUNDS, bounds.h, which includes this): a campaign document with its
// missions, and a mission's zones and block scripts wherever they come from (a document,
// a scripts file, a save's running scripts). Each row states the most its list or text
// may hold, where that bound comes from and the longest entry the game writes for it.
// `read_campaign` and `read_mission_scripts_file` refuse a record past any row, naming
// it; validation and the scripts' refusals report the same rows; the editor stops adding
// at them; `doccheck --bounds` prints them.
//
// Kept apart from bounds.h so that the editor and the document readers take the rows
// without the world's headers.
//
// A list or text added to a document's record without a row here fails the
// document-members test (tests/savegame/doc_bounds_test.cpp), which walks every list and
// text a document's writer gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_doc.h"   // the document's bounds
#include "script/blocks/check.h"     // SCRIPT_NAME_MAX
#include "script/script_problems.h"  // MAX_MISSION_SAVE_BYTES

namespace vt {

enum class BoundFrom : std::uint8_t {
  Play,    // a rule of play stops there or drops the oldest
  Map,     // the map: one entry a tile, or what the generator and the editor place
  Record,  // the record's own shape: one entry per room kind, tool, trigger...
  Editor,  // the most the editor's fields and buttons make (and the game's own builders)
  Room,    // the room a save leaves it: what a mission may bring, over the shortest entry
};

// What a document row counts: entries of a list, or a text's bytes or characters.
enum class DocUnit : std::uint8_t { Entries, Bytes, Chars };

struct DocBound {
  std::string_view list;  // the key path: "missions.goals"; a mission's zones and scripts
                          // from "zones" and "scripts"; any list of statements is
                          // "statements", a statement's members "statements.text" and the
                          // like, any value's "values.name" and the like
  std::size_t max;
  DocUnit unit;
  BoundFrom from;
  bool key;  // a key (campaign_doc.h): validation reports it by the key rule
  std::size_t entry_bytes;  // the longest entry written, comma included; a text: one
                            // unit escaped; 0: a record, priced by its own rows
};

// The longest text of one unit a writer gives: a control character escaped ("\u001f").
inline constexpr std::size_t TEXT_UNIT_BYTES = 6;
// The shortest statement a list holds, written with its comma: {"b":"Win"},
inline constexpr std::size_t STATEMENT_BYTES_MIN = 12;
// A list of statements: no more than the shortest fill a mission's share of its saves.
inline constexpr std::size_t STATEMENTS_MAX = MAX_MISSION_SAVE_BYTES / STATEMENT_BYTES_MIN;
// A word of a trigger's kind or a statement (a unit kind, a terrain, a comparison...):
// no longer than a name, the longest any word list of the script language holds being
// far shorter.
inline constexpr std::size_t SCRIPT_WORD_MAX = SCRIPT_NAME_MAX;

// The text of a Message, Objective or Hint: the editor's field takes TITLE_CHARS_MAX
// characters, of up to four bytes each. (What a text shows is cut at SCRIPT_TEXT_MAX
// bytes, script/statements.h; the game's own texts, in every language, are shorter than that.)
inline constexpr std::size_t STATEMENT_TEXT_BYTES_MAX = TITLE_CHARS_MAX * 4;

inline constexpr std::size_t TITLE_ENTRY_BYTES = TITLE_CHARS_MAX * TEXT_UNIT_BYTES + 3;

// The rows, in the document's key order, then a mission's zones and scripts in theirs.
inline constexpr DocBound DOC_BOUNDS[] = {
    // --- the campaign document ---
    {"format", CAMPAIGN_FORMAT_BYTES_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"name", CAMPAIGN_NAME_CHARS_MAX, DocUnit::Chars, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"author", CAMPAIGN_AUTHOR_CHARS_MAX, DocUnit::Chars, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"missions", CAMPAIGN_MISSION_MAX, DocUnit::Entries, BoundFrom::Editor, false, 0},
    {"language", CAMPAIGN_LANGUAGE_BYTES_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    // --- each mission ---
    {"missions.key", CAMPAIGN_KEY_BYTES_MAX, DocUnit::Bytes, BoundFrom::Record, true, 1},
    {"missions.title", TITLE_CHARS_MAX, DocUnit::Chars, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"missions.story", STORY_CHARS_MAX, DocUnit::Chars, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"missions.goals", MISSION_GOALS_MAX, DocUnit::Entries, BoundFrom::Editor, false, TITLE_ENTRY_BYTES},
    // A goal text: no longer than a title (the longest a goal's grammar reads is far shorter).
    {"missions.goals[]", TITLE_CHARS_MAX, DocUnit::Chars, BoundFrom::Record, false, TEXT_UNIT_BYTES},
    {"missions.next", CAMPAIGN_KEY_BYTES_MAX, DocUnit::Bytes, BoundFrom::Record, true, 1},
    {"missions.branches", MISSION_BRANCHES_MAX, DocUnit::Entries, BoundFrom::Editor, false, 0},
    {"missions.branches.id", CAMPAIGN_KEY_BYTES_MAX, DocUnit::Bytes, BoundFrom::Record, true, 1},
    {"missions.branches.goal", TITLE_CHARS_MAX, DocUnit::Chars, BoundFrom::Record, false, TEXT_UNIT_BYTES},
    {"missions.branches.title", TITLE_CHARS_MAX, DocUnit::Chars, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"missions.branches.next", CAMPAIGN_KEY_BYTES_MAX, DocUnit::Bytes, BoundFrom::Record, true, 1},
    // A stored text script and a painted map travel in every save of the mission: no
    // larger than what a mission may bring into its world.
    {"missions.script.language", CAMPAIGN_LANGUAGE_BYTES_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"missions.script.source", MAX_MISSION_SAVE_BYTES, DocUnit::Bytes, BoundFrom::Room, false, TEXT_UNIT_BYTES},
    {"missions.map.game", MAX_MISSION_SAVE_BYTES, DocUnit::Bytes, BoundFrom::Room, false, TEXT_UNIT_BYTES},
    // --- a mission's zones (also a scripts file's and a save's running scripts') ---
    {"zones", ZONE_MAX, DocUnit::Entries, BoundFrom::Record, false, 0},
    {"zones.name", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    // The editor writes "circle", "rect", "line" or "tiles"; any other word is a circle.
    {"zones.shape", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"zones.tiles", ZONE_TILES_MAX, DocUnit::Entries, BoundFrom::Map, false, 26},
    // --- a mission's block scripts ---
    {"scripts.triggers", SCRIPT_TRIGGER_MAX, DocUnit::Entries, BoundFrom::Play, false, 0},
    {"scripts.triggers.name", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.zone", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.kind", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.op", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.name", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.what", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.var", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.room", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"scripts.triggers.kind.spell", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    // --- every list of statements (a special script, a trigger's, an If's branch, a
    // loop's body), and every statement in one ---
    {"statements", STATEMENTS_MAX, DocUnit::Entries, BoundFrom::Room, false, 0},
    {"statements.text", STATEMENT_TEXT_BYTES_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"statements.kind", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"statements.place.zone", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"statements.name", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"statements.zone", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    // --- every value ---
    {"values.name", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"values.kind", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"values.zone", SCRIPT_NAME_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
    {"values.op", SCRIPT_WORD_MAX, DocUnit::Bytes, BoundFrom::Editor, false, TEXT_UNIT_BYTES},
};

// The row of a document's list, by its key path; none when it has none.
const DocBound* doc_bound(std::string_view list);

// Why a list or text is refused, naming it, what it holds and its bound: "mission m01
// holds missions.goals: 17, more than 16", "the campaign holds name: 41 characters,
// more than 40".
std::string doc_bound_refusal(std::string_view head, const DocBound& row, std::size_t held);

// Every list and text of the document past its row, each row once for the campaign and
// once per mission: what the readers refuse a document for.
std::vector<std::string> doc_bounds_refusals(const CampaignDoc& doc);
// Only the campaign's own rows ("format", "name", "author", "missions", "language").
std::vector<std::string> campaign_bounds_refusals(const CampaignDoc& doc);
// Only a mission's own rows ("missions.*"), headed `head`, less the keys, which the key
// rule of validation reports (valid_campaign_key).
std::vector<std::string> mission_bounds_refusals(std::string_view head, const MissionDoc& mission);
// Only a mission's zones and scripts ("zones*", "scripts.*", "statements.*",
// "values.*"), headed `head`: the rows a scripts file and a save's running scripts meet.
std::vector<std::string> scripts_bounds_refusals(std::string_view head, const std::vector<ZoneDoc>& zones,
                                                 const MissionScripts& scripts);

}  // namespace vt
