#include "campaign/campaign_validate.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "base/utf8.h"
#include "base/utf8_case.h"
#include "campaign/campaign_texts.h"
#include "campaign/zone_doc.h"
#include "json/json.h"
#include "map/map.h"
#include "savegame/game_json.h"
#include "script/blocks/mission_scripts.h"
#include "script/script_problems.h"
#include "script/state.h"
#include "script/threads.h"

namespace vt {

namespace {

// A value between double quotes with its special characters escaped, so that blanks,
// empty texts and control characters in a bad key can be seen in the message.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8_next(s, pos);
    switch (c) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      case U'\n': out += "\\n"; break;
      case U'\0': out += "\\0"; break;
      default:
        if (c < 0x20 || (c >= 0x7f && c < 0xa0)) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
          out += hex;
        } else {
          out.append(s.substr(start, pos - start));
        }
    }
  }
  return out + "\"";
}

bool blank(std::string_view s) { return utf8_trim_space(s).empty(); }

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

// "unnamed or duplicate" names of one kind within a mission, in list order.
template <class List, class NameOf>
void check_names(std::vector<std::string>& out, const std::string& head, std::string_view what, const List& list,
                 NameOf name_of) {
  std::unordered_set<std::string_view> seen;
  for (const auto& item : list) {
    const std::string& name = name_of(item);
    if (!script_name_fits(name)) {
      // The name itself may be megabytes long: its start is enough to find it.
      out.push_back(head + " has a " + std::string(what) + " name longer than " + std::to_string(SCRIPT_NAME_MAX) +
                    " bytes: " + quoted(utf8_prefix(name, 24)) + "...");
    } else if (blank(name) || !seen.insert(name).second) {
      out.push_back(head + " has an unnamed or duplicate " + std::string(what) + ": " + quoted(name));
    }
  }
}

// The rules for a mission's zones and scripts, which a save's running scripts meet too.
void check_scripts(std::vector<std::string>& out, const std::string& head, const std::vector<ZoneDoc>& zones,
                   const MissionScripts& scripts) {
  check_names(out, head, "zone", zones, [](const ZoneDoc& z) -> const std::string& { return z.name; });
  check_names(out, head, "trigger", scripts.triggers, [](const TriggerDoc& t) -> const std::string& { return t.name; });
  // A trigger that follows units remembers every unit it saw, and a save keeps them all:
  // thousands of them fill a save past what can be read back.
  const std::size_t following = unit_following_triggers(scripts);
  if (following > UNIT_TRIGGER_MAX)
    out.push_back(head + " has more than " + std::to_string(UNIT_TRIGGER_MAX) +
                  " triggers that follow units (ZoneEnter, ZoneLeave, LineCross): " + std::to_string(following));
  for (const ZoneDoc& z : zones)
    if (!zone_tiles_fit(z))
      out.push_back(head + " has a zone listing more tiles than a map holds (" + std::to_string(ZONE_TILES_MAX) +
                    "): " + quoted(utf8_prefix(z.name, 24)) + " lists " + std::to_string(z.tiles->size()));
  for (const ScriptProblemCount& p : mission_script_problems(zones, scripts)) {
    // A trigger's label holds its name, which may be too long to show.
    const std::string label = p.script.size() > 8 + SCRIPT_NAME_MAX ? std::string(utf8_prefix(p.script, 32)) + "..." : p.script;
    out.push_back(head + " " + label + ": " + std::to_string(p.count) + " problem(s)");
  }
}

void check_branches(std::vector<std::string>& out, const KeySet& all, const MissionDoc& m) {
  const std::string head = "mission " + m.key;
  for (const BranchDoc& b : m.branches) {
    if (!valid_campaign_key(b.id)) out.push_back(head + " has an invalid branch id: " + quoted(b.id));
    if (!parse_goal(b.goal)) out.push_back(head + " branch " + b.id + " has an unknown goal: " + b.goal);
    if (!valid_campaign_key(b.next)) {
      out.push_back(head + " branch " + b.id + " has an invalid next mission: " + quoted(b.next));
    } else if (!has_key(all, b.next)) {
      out.push_back(head + " branch " + b.id + " points to an unknown mission: " + b.next);
    }
  }
}

// What a mission brings into the world it starts, as the world's save writes it: its
// block scripts and zones (kept in the script state), its texts, and its fixed map read
// and written again (a short positional form can stand for a far longer record).
std::size_t mission_save_bytes(const MissionDoc& m) {
  json::Writer w(false, 128);
  w.begin_object();
  write_mission_scripts(w, m.scripts);
  write_zones(w, m.zones);
  w.end_object();
  std::size_t bytes = w.take().size() + m.title.size() + m.story.size();
  if (m.map.kind == MapDoc::Kind::Fixed) {
    const MapSize before = map_size();  // reading a world sets the thread's map size
    if (const auto world = game_from_json(m.map.game)) bytes += game_to_json(*world).size();
    set_map_size(before.w, before.h);
  }
  return bytes;
}

void check_mission(std::vector<std::string>& out, const KeySet& all, const MissionDoc& m, KeySet& keys) {
  const std::string head = "mission " + m.key;
  if (!valid_campaign_key(m.key)) {
    out.push_back("invalid mission key: " + quoted(m.key));
  } else if (!keys.insert(m.key).second) {
    out.push_back("duplicate mission key: " + m.key);
  }
  if (blank(m.title)) out.push_back(head + " has no title");
  const auto [w, h] = m.size;
  if (w < 32 || w > 512 || h < 32 || h > 512)
    out.push_back(head + " has an out-of-range size: " + std::to_string(w) + "x" + std::to_string(h));
  if (const std::size_t bytes = mission_save_bytes(m); bytes > MAX_MISSION_SAVE_BYTES)
    out.push_back(head + " holds too much to be saved: " + std::to_string(bytes >> 20) + " MiB of scripts, zones and map");
  for (const std::string& g : m.goals)
    if (!parse_goal(g)) out.push_back(head + " has an unknown goal: " + g);
  if (m.next) {
    if (!valid_campaign_key(*m.next)) out.push_back(head + " has an invalid next mission: " + quoted(*m.next));
    if (!has_key(all, *m.next)) out.push_back(head + " has an unknown next mission: " + *m.next);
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
    out.push_back(head + " holds a variable its scripts never set: " + quoted(utf8_prefix(name, 24)));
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

}  // namespace

bool valid_campaign_key(std::string_view key) {
  if (key.empty() || key.size() > 48) return false;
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
  json::Writer w(false, 128);
  w.begin_object();
  write_mission_scripts(w, state.scripts);
  write_zones(w, state.zones);
  w.end_object();
  if (const std::size_t bytes = w.text().size(); bytes > MAX_MISSION_SAVE_BYTES)
    out.push_back(head + " holds too much to be saved: " + std::to_string(bytes >> 20) + " MiB of scripts and zones");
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

std::vector<std::string> validate_campaign(const std::vector<MissionDoc>& missions) {
  if (missions.empty()) return {"campaign has no missions"};
  std::vector<std::string> out;
  const KeySet all = all_keys(missions);
  KeySet keys;
  for (const MissionDoc& m : missions) check_mission(out, all, m, keys);
  for (const MissionDoc& m : missions)
    if (m.next && !has_key(all, *m.next))
      out.push_back("mission " + m.key + " next mission does not exist: " + *m.next);
  return out;
}

std::string joined_problems(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += (out.empty() ? "" : " | ") + p;
  return out;
}

std::vector<std::string> campaign_problem_lines(const std::vector<MissionDoc>& missions) {
  std::vector<std::string> lines = validate_campaign(missions);
  for (const MissionDoc& m : missions)
    for (const std::string& line : script_problem_lines(m)) lines.push_back(m.key + " " + line);
  return lines;
}

}  // namespace vt
