/*
 * Turns goals, branches and campaign names into text and goal text back into goals, and appends
 * fresh missions to a document. Parsing and writing goals walk the same two name tables, so a new
 * goal kind needs a row in one of them to work in both directions. Input that cannot be used gives
 * an empty result or a fallback name instead of an error.
 */
#include "campaign/campaign_texts.h"

#include <array>
#include <cstdio>
#include <span>

#include "base/hash.h"
#include "base/text.h"
#include "base/utf8_case.h"

namespace vt {

namespace {

struct GoalName {
  std::string_view name;
  GoalKind kind;
};

// These take no argument: the whole trimmed text must equal the name, and the goal's argument is
// 0.
constexpr std::array<GoalName, 5> kPlainGoals{{
    {"Shards", GoalKind::Shards},
    {"Heart", GoalKind::Heart},
    {"KillAll", GoalKind::KillAll},
    {"Towers", GoalKind::Towers},
    {"Rivals", GoalKind::Rivals},
}};

constexpr std::array<GoalName, 4> kCountedGoals{{
    {"Loot", GoalKind::Loot},
    {"Survive", GoalKind::Survive},
    {"Springs", GoalKind::Springs},
    {"Freed", GoalKind::Freed},
}};

// An optional "+" and the digits of a u32.
std::optional<std::uint32_t> parse_goal_argument(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  return parse_decimal<std::uint32_t>(text);
}

std::string mission_key(std::size_t number) {
  std::string digits = std::to_string(number);
  return "m" + (digits.size() < 2 ? "0" + digits : digits);
}

}  // namespace

std::optional<Goal> parse_goal(std::string_view text) {
  const std::string_view t = utf8_trim_space(text);
  for (const GoalName& g : kPlainGoals)
    if (t == g.name) return Goal{g.kind, 0};
  for (const GoalName& g : kCountedGoals) {
    // The length test comes first so that the character after the name exists, and it leaves room
    // for both brackets: "Loot(" has 5 characters and is skipped here.
    if (t.size() <= g.name.size() + 1 || !t.starts_with(g.name) || t[g.name.size()] != '(' || !t.ends_with(')'))
      continue;
    // For "Loot(2000)" this takes 10 - 4 - 2 = 4 characters from position 5: "2000".
    const std::string_view inner = t.substr(g.name.size() + 1, t.size() - g.name.size() - 2);
    if (const auto arg = parse_goal_argument(utf8_trim_space(inner))) return Goal{g.kind, *arg};
  }
  return std::nullopt;
}

std::vector<Goal> parse_goals(const std::vector<std::string>& texts) {
  std::vector<Goal> goals;
  for (const std::string& t : texts)
    if (const auto g = parse_goal(t)) goals.push_back(*g);
  return goals;
}

std::string goal_to_text(const Goal& goal) {
  for (const GoalName& g : kPlainGoals)
    if (goal.kind == g.kind) return std::string(g.name);
  for (const GoalName& g : kCountedGoals)
    if (goal.kind == g.kind) return std::string(g.name) + "(" + std::to_string(goal.arg) + ")";
  return {};
}

std::optional<std::string> branches_text(const MissionDoc* mission) {
  if (mission == nullptr) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < mission->branches.size(); ++i) {
    const BranchDoc& b = mission->branches[i];
    if (i > 0) out += "; ";
    out += b.id + ":" + b.goal + ":" + b.next;
    // A title needs a priority before it to keep its place, so a missing one is written as 0:
    // "b1:Heart:m02:0:Easy".
    if (b.priority || !b.title.empty()) out += ":" + std::to_string(b.priority.value_or(0));
    if (!b.title.empty()) out += ":" + b.title;
  }
  return out;
}

std::size_t add_mission(CampaignDoc& doc) {
  const std::size_t n = doc.missions.size();
  if (n >= CAMPAIGN_MISSION_MAX) return n;
  // The search ends because n missions hold at most n keys. With 3 missions, one of them "m04",
  // the new key is "m05" and the seed 101 * 5 = 505, while the title, which follows the count, is
  // "Mission 4".
  std::size_t k = n + 1;
  const auto taken = [&](const std::string& key) {
    for (const MissionDoc& m : doc.missions)
      if (m.key == key) return true;
    return false;
  };
  while (taken(mission_key(k))) ++k;

  MissionDoc m;
  m.key = mission_key(k);
  m.title = "Mission " + std::to_string(n + 1);
  m.seed = static_cast<std::uint32_t>(101u * static_cast<std::uint32_t>(k));
  m.goals = {"KillAll"};
  // Cards fill rows of five: with 7 missions present the new one goes to column 2, row 1, at (480,
  // 180).
  m.pos = {static_cast<float>(n % 5) * 220.0f + 40.0f, static_cast<float>(n / 5) * 140.0f + 40.0f};
  doc.missions.push_back(std::move(m));
  return n + 1;
}

std::string campaign_file_name(std::string_view name) {
  std::string kept;
  for (const char c : name) {
    const bool ascii_alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (ascii_alnum || c == '-' || c == '_') kept += c;
  }
  if (kept.empty() && !utf8_trim_space(name).empty()) {
    // Nothing of a name written in another script survives; its bytes still tell it
    // apart from every other such name. The low 32 bits of FNV-1a keep the name short.
    const std::uint64_t h =
        fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    // Eight hex digits and the terminating zero.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(h & 0xffffffffu));
    kept = std::string("campaign-") + hex;
  }
  if (kept.empty()) kept = "campaign";
  return kept + ".vtcamp";
}

}  // namespace vt
