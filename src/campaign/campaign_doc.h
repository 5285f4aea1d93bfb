#pragma once
// A campaign document: what the campaign editor writes and the menu imports. One
// `CampaignDoc` holds its missions; a mission holds its branches, zones, an optional
// stored text script, the choice of map, the random-map settings and the block scripts.
//
// JSON: every writer emits every member in declaration order (an empty optional as
// null). Reading takes objects (members in any order, unknown ones skipped) or positional
// arrays, and every member has a default: reading parses and nothing more. Whether a
// document can be played is `validate_campaign`'s question (campaign/validate.h).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/zone_doc.h"
#include "game/records.h"
#include "json/json.h"
#include "json/value.h"
#include "script/blocks.h"

namespace vt {

// The language of a stored text script. Nothing runs these scripts; the word only names
// what the text is written in, so that a later reader can tell.
inline constexpr std::string_view kScriptDocLanguage = "runa";

struct ScriptDoc {
  std::string language{kScriptDocLanguage};
  std::string source;
  bool operator==(const ScriptDoc&) const = default;
};

// The map of a mission: generated at the start (`Random`), or painted in the editor and
// kept as the compact text of a whole world record (`Fixed`).
struct MapDoc {
  enum class Kind : std::uint8_t { Random, Fixed };
  Kind kind = Kind::Random;
  std::string game;  // Fixed only; empty for Random
  bool operator==(const MapDoc&) const = default;
};

struct GenDoc {
  std::uint8_t rivers = 0;
  std::uint8_t lava = 0;
  std::uint8_t forts = 0;
  std::uint8_t rivals = 0;
  std::uint8_t difficulty = 1;
  bool surface = false;
  bool operator==(const GenDoc&) const = default;
};
// What a mission without any "gen" member gets: one river and one fortress.
inline constexpr GenDoc kMissionGenDefault{1, 0, 1, 0, 1, false};

struct BranchDoc {
  std::string id;
  std::string goal;  // goal text (parse_goal)
  std::string title;
  std::string next;  // key of the mission this branch leads to
  std::optional<std::uint32_t> priority;
  bool operator==(const BranchDoc&) const = default;
};

using DocMapSize = std::pair<std::uint64_t, std::uint64_t>;  // (width, height) in tiles

struct MissionDoc {
  // The key, the card's place and the links first, together: the campaign editor's graph
  // reads these of every mission in every frame, and they share two cache lines.
  std::string key;
  ZonePoint pos{0.0f, 0.0f};  // the mission's card on the campaign page
  std::optional<std::string> next;
  std::vector<BranchDoc> branches;
  std::string title;
  std::string story;
  DocMapSize size{96, 80};
  std::uint32_t seed = 0;
  float gold = 3000.0f;
  std::uint64_t portals = 1;
  std::uint64_t treasures = 0;
  std::vector<std::string> goals;
  bool waves = false;
  std::uint32_t wave_limit = 0;  // 0: no limit
  float first_wave = 300.0f;
  float time_limit = 0.0f;  // 0: none
  std::vector<ZoneDoc> zones;
  std::optional<ScriptDoc> script;
  MapDoc map;
  GenDoc gen = kMissionGenDefault;
  MissionScripts scripts;
  bool operator==(const MissionDoc&) const = default;
};

inline constexpr std::string_view CAMPAIGN_FORMAT = "vellorinthas.campaign";

// A document holds at most this many triggers and zones in all its missions together,
// as many as one mission may: the reader stops at the mission that passes either, so
// that importing a document costs no more than a mission at its limits does, and
// validation finds no more problems than such a mission can have.
inline constexpr std::size_t CAMPAIGN_TRIGGER_MAX = 32768;
inline constexpr std::size_t CAMPAIGN_ZONE_MAX = ZONE_MAX;
// The longest story a mission tells (the editor's briefing box takes as many
// characters) and the longest title of a mission or a branch and goal text.
inline constexpr std::size_t STORY_CHARS_MAX = 1500;
inline constexpr std::size_t TITLE_CHARS_MAX = 200;
// The campaign's name and author, as long as the editor's fields take them; the name of
// the language it or a stored text script is written in (a code or a word) and the
// format tag, each a short word the editor writes.
inline constexpr std::size_t CAMPAIGN_NAME_CHARS_MAX = 40;
inline constexpr std::size_t CAMPAIGN_AUTHOR_CHARS_MAX = 32;
inline constexpr std::size_t CAMPAIGN_LANGUAGE_BYTES_MAX = 16;
inline constexpr std::size_t CAMPAIGN_FORMAT_BYTES_MAX = 64;
// A mission key, a `next` key, a branch id: 1 to this many ASCII letters, digits, "-"
// and "_" (valid_campaign_key).
inline constexpr std::size_t CAMPAIGN_KEY_BYTES_MAX = 48;
// The missions of a document: more than any campaign is played through, and the reader
// stops at the one past them before building it, so that a document of a million small
// missions costs what one of this many does.
inline constexpr std::size_t CAMPAIGN_MISSION_MAX = 1000;
// A mission's goals and branches: the editor offers no more rows of either.
inline constexpr std::size_t MISSION_GOALS_MAX = 16;
inline constexpr std::size_t MISSION_BRANCHES_MAX = 16;

struct CampaignDoc {
  std::string format{std::string(CAMPAIGN_FORMAT)};
  std::uint32_t version = 2;
  std::string name;
  std::string author;
  std::vector<MissionDoc> missions;
  std::string language;
  bool operator==(const CampaignDoc&) const = default;
};

// The main menu's new campaign.
CampaignDoc default_campaign_doc();

// The whole document text; the error is "invalid campaign file: " and the reader's
// message with its line and column. Nothing partly read comes back.
// A saved game is refused: every key a campaign has is defaulted, so it would read
// as an empty campaign and stand in for the one being edited.
// Every string must be UTF-8, as the save reader asks of the document a save carries:
// a document this reads, a save holding it reads back.
std::expected<CampaignDoc, std::string> read_campaign(std::string_view text);
// A document from outside the game (a picked, dropped or named file): its bytes read
// as text, each malformed sequence U+FFFD, then read_campaign. The game and its tools
// read every document file through this, so a tool's verdict is the game's.
std::expected<CampaignDoc, std::string> read_campaign_file(std::string_view bytes);
// The file text: the pretty layout, two blanks per level, no line break at the end;
// the compact form when the pretty one would be larger than the reader takes.
std::string write_campaign(const CampaignDoc& doc);
// The same tokens without any white space (the body sent to the online campaign store).
std::string write_campaign_compact(const CampaignDoc& doc);

// One object value per mission, in order; floats widened exactly to f64, keys sorted.
json::Value::Array mission_doc_to_value(const std::vector<MissionDoc>& missions);

inline CampaignDoc clone_campaign_doc(const CampaignDoc& d) { return d; }
inline MissionDoc clone_mission_doc(const MissionDoc& m) { return m; }

// Readers and writers of the records, for documents that nest them.
bool read_json(json::Reader& r, CampaignDoc& out);
bool read_json(json::Reader& r, MissionDoc& out);
bool read_json(json::Reader& r, BranchDoc& out);
bool read_json(json::Reader& r, ScriptDoc& out);
bool read_json(json::Reader& r, MapDoc& out);
bool read_json(json::Reader& r, GenDoc& out);
void write_json(json::Writer& w, const CampaignDoc& d);
void write_json(json::Writer& w, const MissionDoc& m);
void write_json(json::Writer& w, const BranchDoc& b);
void write_json(json::Writer& w, const ScriptDoc& s);
void write_json(json::Writer& w, const MapDoc& m);
void write_json(json::Writer& w, const GenDoc& g);

}  // namespace vt
