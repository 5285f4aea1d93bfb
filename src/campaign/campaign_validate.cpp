#include "campaign/campaign_validate.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "base/utf8.h"
#include "base/utf8_case.h"
#include "campaign/campaign_texts.h"
#include "campaign/zone_doc.h"
#include "game/world.h"
#include "json/json.h"
#include "map/map.h"
#include "json/reader.h"  // MAX_DOCUMENT_BYTES
#include "savegame/bounds.h"
#include "savegame/game_json.h"
#include "savegame/save_room.h"
#include "savegame/thread_values.h"
#include "script/blocks/mission_scripts.h"
#include "script/script_problems.h"
#include "script/state.h"
#include "script/threads.h"

namespace vt {

namespace {

bool blank(std::string_view s) { return utf8_draws_nothing(s); }

// A text of the document as a problem shows it.
std::string shown_text(std::string_view s) { return shown_problem(s); }

// Every mission key of the campaign, invalid ones included, for the look-ups of `next`
// keys and branches: a document of thousands of missions is checked in one pass.
using KeySet = std::unordered_set<std::string_view>;
KeySet all_keys(const std::vector<MissionDoc>& missions) {
  KeySet keys;
  keys.reserve(missions.size());
  for (const MissionDoc& m : missions) keys.insert(m.key);
  return keys;
}
bool has_key(const KeySet& keys, std::string_view key) { return keys.contains(key); }

// The rules for a mission's zones and scripts, which a save's running scripts meet too.
void check_scripts(std::vector<std::string>& out, const std::string& head, const std::vector<ZoneDoc>& zones,
                   const MissionScripts& scripts) {
  for (std::string& refusal : script_refusals(head, zones, scripts)) out.push_back(std::move(refusal));
  for (const ScriptProblemCount& p : mission_script_problems(zones, scripts)) {
    // A trigger's label holds its name, which may be too long to show.
    const std::string label = p.script.size() > 8 + SCRIPT_NAME_MAX ? std::string(utf8_prefix(p.script, 32)) + "..." : p.script;
    out.push_back(head + " " + label + ": " + std::to_string(p.count) + " problem(s)");
  }
}

void check_branches(std::vector<std::string>& out, const KeySet& all, const MissionDoc& m) {
  const std::string head = "mission " + shown_text(m.key);
  for (const BranchDoc& b : m.branches) {
    if (!valid_campaign_key(b.id)) out.push_back(head + " has an invalid branch id: " + quoted_text(shown_text(b.id)));
    if (!parse_goal(b.goal)) out.push_back(head + " branch " + shown_text(b.id) + " has an unknown goal: " + shown_text(b.goal));
    if (!valid_campaign_key(b.next)) {
      out.push_back(head + " branch " + shown_text(b.id) + " has an invalid next mission: " + quoted_text(shown_text(b.next)));
    } else if (!has_key(all, b.next)) {
      out.push_back(head + " branch " + shown_text(b.id) + " points to an unknown mission: " + shown_text(b.next));
    }
  }
}

// What a mission brings into the world it starts, as the world's save writes it: its
// block scripts and zones (kept in the script state), its texts, and its fixed map read
// and written again (a short positional form can stand for a far longer record).
std::size_t mission_save_bytes(const MissionDoc& m, std::size_t scripts_bytes) {
  std::size_t bytes = scripts_bytes + m.title.size() + m.story.size();
  if (m.map.kind == MapDoc::Kind::Fixed) {
    const KeptThreadValues kept;  // reading a world sets the thread's map size
    if (const auto world = game_from_json(m.map.game)) bytes += game_to_json(*world).size();
  }
  return bytes;
}

// A world's saves hold the document it was started from whole, then the world itself,
// and grow in play: a mission whose start could outgrow what the Load reads is refused
// here, before any world is made.
std::size_t room_bytes(const MissionDoc& m, std::size_t doc_bytes, std::size_t mission_bytes) {
  return doc_bytes + mission_bytes + largest_world_save_bytes(m.scripts);
}

void check_room(std::vector<std::string>& out, const std::string& head, const MissionDoc& m, std::size_t doc_bytes,
                std::size_t mission_bytes) {
  const std::size_t bytes = room_bytes(m, doc_bytes, mission_bytes);
  if (bytes <= json::MAX_DOCUMENT_BYTES) return;
  const std::size_t world = bytes - doc_bytes - mission_bytes;
  out.push_back(head + " could write saves larger than a save may be: " + std::to_string(doc_bytes >> 10) +
                " KiB of document, " + std::to_string(mission_bytes >> 10) + " KiB of mission and " +
                std::to_string(world >> 10) + " KiB its world may hold and grow by, more than " +
                std::to_string(json::MAX_DOCUMENT_BYTES >> 10) + " KiB");
}

void check_mission(std::vector<std::string>& out, const KeySet& all, const MissionDoc& m, KeySet& keys,
                   std::optional<std::size_t> doc_bytes) {
  const std::string head = "mission " + shown_text(m.key);
  if (!valid_campaign_key(m.key)) {
    out.push_back("invalid mission key: " + quoted_text(shown_text(m.key)));
  } else if (!keys.insert(m.key).second) {
    out.push_back("duplicate mission key: " + m.key);
  }
  if (blank(m.title)) out.push_back(head + " has no title");
  // Its texts and lists within the table of bounds (savegame/doc_bounds.h).
  for (std::string& refusal : mission_bounds_refusals(head, m)) out.push_back(std::move(refusal));
  const auto [w, h] = m.size;
  if (w < 32 || w > 512 || h < 32 || h > 512)
    out.push_back(head + " has an out-of-range size: " + std::to_string(w) + "x" + std::to_string(h));
  // Scripts and zones too large on their own are the scripts' refusal.
  if (const std::size_t scripts = mission_scripts_save_bytes(m.zones, m.scripts); scripts <= MAX_MISSION_SAVE_BYTES) {
    const std::size_t bytes = mission_save_bytes(m, scripts);
    if (bytes > MAX_MISSION_SAVE_BYTES)
      out.push_back(head + " holds too much to be saved: " + std::to_string(bytes >> 20) +
                    " MiB of scripts, zones and map");
    else if (doc_bytes)
      check_room(out, head, m, *doc_bytes, bytes);
  }
  for (const std::string& g : m.goals)
    if (!parse_goal(g)) out.push_back(head + " has an unknown goal: " + shown_text(g));
  if (m.next) {
    if (!valid_campaign_key(*m.next)) out.push_back(head + " has an invalid next mission: " + quoted_text(shown_text(*m.next)));
    if (!has_key(all, *m.next)) out.push_back(head + " has an unknown next mission: " + shown_text(*m.next));
  }
  check_scripts(out, head, m.zones, m.scripts);
  check_branches(out, all, m);
}

// What a running game can hold between two runs of its scripts, beyond the scripts
// themselves: the variables its statements set, a queue of one run's events, threads
// whose frames follow the scripts' nesting, a log of trigger names. A save holding more
// was not written by the game, and reading it could cost what no game run does.
void check_running_state(std::vector<std::string>& out, const std::string& head, const ScriptState& state) {
  const std::vector<std::string> set = assigned_vars(state.scripts);
  const std::unordered_set<std::string_view> settable(set.begin(), set.end());
  for (const auto& [name, value] : state.vars) {
    if (settable.contains(name)) continue;
    out.push_back(head + " holds a variable its scripts never set: " + quoted_text(utf8_prefix(name, 24)));
    break;
  }
  if (state.events.size() > SCRIPT_EVENT_MAX)
    out.push_back(head + " holds more queued script events than a game keeps: " + std::to_string(state.events.size()));
  for (const ScriptEvent& e : state.events) {
    if (e.spell.size() <= SCRIPT_NAME_MAX) continue;
    out.push_back(head + " holds a queued spell event with too long a name");
    break;
  }
  for (const Thread& t : state.threads) {
    // Frame k of a thread is k lists deep: its path holds k (statement, branch) pairs.
    bool nested = t.frames.size() <= SCRIPT_FRAME_MAX;
    for (std::size_t k = 0; nested && k < t.frames.size(); ++k) nested = t.frames[k].lp.size() == 2 * k;
    if (nested) continue;
    out.push_back(head + " holds a script thread deeper than its scripts nest");
    break;
  }
  for (const auto& [time, text] : state.log) {
    if (text.size() <= SCRIPT_NAME_MAX) continue;
    out.push_back(head + " holds a script log entry longer than a trigger name");
    break;
  }
}

// What a running game remembers of its world between two runs of its scripts: units
// (`alive`, the Spawn labels in `names`, the units in a zone or beside a line of each
// trigger that follows them), towers and room counts. Each list of units holds units
// the world held at the last run, once each, and no world holds more than
// WORLD_UNIT_MAX: a bound by the units it holds now would not hold once some of them
// died, and the next save would be refused. So each costs a run no more than a full
// world's units do.
void check_memories(std::vector<std::string>& out, const std::string& head, const ScriptState& state,
                    const Game& world) {
  const std::size_t triggers = state.scripts.triggers.size();
  if (state.enabled.size() > triggers || state.done.size() > triggers || state.inside.size() > triggers ||
      state.sides.size() > triggers || state.last.size() > triggers)
    out.push_back(head + " remembers more triggers than its scripts hold");
  const std::size_t units = WORLD_UNIT_MAX;
  const auto too_many = [&](std::string_view what, std::size_t n) {
    out.push_back(head + " remembers more " + std::string(what) + " than its world could have made: " +
                  std::to_string(n) + ", more than " + std::to_string(units));
  };
  if (state.alive.size() > units) too_many("units", state.alive.size());
  if (state.names.size() > units) too_many("units spawned with a name", state.names.size());
  for (const auto& [label, id] : state.names) {
    if (label.size() <= SCRIPT_NAME_MAX) continue;
    out.push_back(head + " remembers a unit spawned with a name longer than a Spawn gives");
    break;
  }
  // A trigger that follows no units keeps no list of them.
  for (std::size_t i = 0; i < state.inside.size() || i < state.sides.size(); ++i) {
    const TriggerKind* kind = i < triggers ? &state.scripts.triggers[i].kind : nullptr;
    const bool zone = kind && (std::holds_alternative<trig::ZoneEnter>(kind->t) ||
                               std::holds_alternative<trig::ZoneLeave>(kind->t));
    const bool line = kind && std::holds_alternative<trig::LineCross>(kind->t);
    const std::size_t in = i < state.inside.size() ? state.inside[i].size() : 0;
    const std::size_t beside = i < state.sides.size() ? state.sides[i].size() : 0;
    if ((in > 0 && !zone) || (beside > 0 && !line)) {
      out.push_back(head + " remembers units for a trigger that follows none: trigger " + std::to_string(i));
      break;
    }
    if (in > units || beside > units) {
      too_many("units for a trigger", std::max(in, beside));
      break;
    }
  }
  if (state.towers.size() > world.map.t.size())
    out.push_back(head + " remembers more towers than its map has tiles: " + std::to_string(state.towers.size()) +
                  ", more than " + std::to_string(world.map.t.size()));
  if (state.rooms.size() > ROOM_TILE_KINDS.size())
    out.push_back(head + " remembers more kinds of room than there are: " + std::to_string(state.rooms.size()));
}

}  // namespace

std::vector<std::string> validate_saved_scripts(const Game& world) {
  if (!world.script) return {};
  std::vector<std::string> out = validate_script_state(*world.script);
  check_memories(out, "the saved mission", *world.script, world);
  // And every other list of the running state within the table of bounds.
  if (out.empty())
    if (auto past = bounds_refusal(world, BoundsOf::Scripts)) out.push_back("the saved mission holds " + *past);
  return out;
}

bool valid_campaign_key(std::string_view key) {
  if (key.empty() || key.size() > CAMPAIGN_KEY_BYTES_MAX) return false;
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::vector<std::string> validate_script_state(const ScriptState& state) {
  std::vector<std::string> out;
  const std::string head = "the saved mission";
  check_scripts(out, head, state.zones, state.scripts);
  // A running game keeps no more than these between two runs of its scripts.
  if (state.threads.size() > SCRIPT_THREAD_MAX)
    out.push_back(head + " holds more script threads than a game keeps: " + std::to_string(state.threads.size()));
  if (state.log.size() > SCRIPT_LOG_MAX) out.push_back(head + " holds a longer script log than a game keeps: " + std::to_string(state.log.size()));
  check_running_state(out, head, state);
  // Only a Terrain or Reveal is cut in parts, and a thread waits at it in its innermost
  // list.
  for (const Thread& t : state.threads)
    for (std::size_t i = 0; i < t.frames.size(); ++i) {
      const Frame& f = t.frames[i];
      if (f.tiles_done == 0) continue;
      const BlockList* root = thread_root(state.scripts, t.src);
      const BlockList* list = root ? resolve_block_path(*root, f.lp.data(), f.lp.size()) : nullptr;
      const bool cut = i + 1 == t.frames.size() && list && f.idx < list->size() &&
                       (std::holds_alternative<blk::Terrain>((*list)[f.idx].b) ||
                        std::holds_alternative<blk::Reveal>((*list)[f.idx].b));
      if (!cut) {
        out.push_back(head + " holds a script thread part way through a statement that is never cut in parts");
        return out;
      }
    }
  return out;
}

namespace {

std::vector<std::string> validate_missions(const std::vector<MissionDoc>& missions,
                                           std::optional<std::size_t> doc_bytes) {
  if (missions.empty()) return {"campaign has no missions"};
  std::vector<std::string> out;
  const KeySet all = all_keys(missions);
  KeySet keys;
  std::size_t triggers = 0, zones = 0;
  for (const MissionDoc& m : missions) {
    check_mission(out, all, m, keys, doc_bytes);
    triggers += m.scripts.triggers.size();
    zones += m.zones.size();
  }
  if (triggers > CAMPAIGN_TRIGGER_MAX)
    out.push_back("campaign has more than " + std::to_string(CAMPAIGN_TRIGGER_MAX) + " triggers: " + std::to_string(triggers));
  if (zones > CAMPAIGN_ZONE_MAX)
    out.push_back("campaign has more than " + std::to_string(CAMPAIGN_ZONE_MAX) + " zones: " + std::to_string(zones));
  for (const MissionDoc& m : missions)
    if (m.next && !has_key(all, *m.next))
      out.push_back("mission " + shown_text(m.key) + " next mission does not exist: " + shown_text(*m.next));
  return out;
}

}  // namespace

std::vector<std::string> validate_campaign(const std::vector<MissionDoc>& missions) {
  std::vector<std::string> out = validate_missions(missions, std::nullopt);
  // What the reader takes from a file; a list built in the editor is held to it too.
  if (const DocBound& row = *doc_bound("missions"); missions.size() > row.max)
    out.push_back(doc_bound_refusal("the campaign", row, missions.size()));
  return out;
}

std::vector<std::string> validate_campaign(const CampaignDoc& doc) {
  // The document's own texts and its missions, as the editor makes them: the menus draw
  // the texts on every page that names the campaign.
  std::vector<std::string> out = campaign_bounds_refusals(doc);
  for (std::string& p : validate_missions(doc.missions, campaign_save_bytes(doc))) out.push_back(std::move(p));
  return out;
}

std::size_t mission_room_bytes(const MissionDoc& m, std::size_t doc_bytes) {
  return room_bytes(m, doc_bytes, mission_save_bytes(m, mission_scripts_save_bytes(m.zones, m.scripts)));
}

std::size_t campaign_save_bytes(const CampaignDoc& doc) {
  // The run through the document goes with it: a done flag and the branch chosen, a key
  // at its longest, for each mission.
  constexpr std::size_t RUN_MISSION_BYTES_MAX = 64;
  json::Writer w(false, 128);
  write_json(w, doc);
  return w.text().size() + doc.missions.size() * RUN_MISSION_BYTES_MAX;
}

std::string shown_problem(std::string_view text) {
  const std::string_view start = utf8_prefix(text, TITLE_CHARS_MAX);
  return start.size() < text.size() ? std::string(start) + "..." : std::string(text);
}

std::string joined_problems(const std::vector<std::string>& problems) {
  std::string out;
  const std::size_t shown = std::min(problems.size(), PROBLEMS_SHOWN);
  for (std::size_t i = 0; i < shown; ++i) out += (i == 0 ? "" : " | ") + shown_text(problems[i]);
  if (problems.size() > shown) out += " | " + std::to_string(problems.size() - shown) + " more";
  return out;
}

std::vector<std::string> campaign_problem_lines(const CampaignDoc& doc) {
  std::vector<std::string> lines = validate_campaign(doc);
  for (const MissionDoc& m : doc.missions)
    for (const std::string& line : script_block_lines(m)) lines.push_back(shown_text(m.key) + " " + line);
  return lines;
}

}  // namespace vt
