/*
 * Builds the text that stands for a unit: its name from translated comma lists, its reference as a
 * message argument, and its cause of death. A name is not stored as text but worked out from a
 * number, so the same kind, number, level and translations give the same name again.
 */
#include "economy/names.h"

#include "base/text.h"
#include "i18n/i18n.h"

namespace vt {

namespace {

// These strings complete the "names." keys, so changing one also means changing the translations.
// Kinds without a case share the human list.
std::string_view race(CreatureKind kind) {
  switch (kind) {
    case CreatureKind::Worker: return "imp";
    case CreatureKind::Kobold: return "kobold";
    case CreatureKind::Spider: return "spider";
    case CreatureKind::Mage: return "mage";
    case CreatureKind::Ogre: return "ogre";
    case CreatureKind::Jailer: return "jailer";
    case CreatureKind::Priestess: return "priestess";
    case CreatureKind::Chainbreaker: return "chainbreaker";
    case CreatureKind::Bat: return "bat";
    case CreatureKind::Gargoyle: return "gargoyle";
    case CreatureKind::Owl: return "owl";
    case CreatureKind::Wyrm: return "wyrm";
    case CreatureKind::Cogling: return "cogling";
    case CreatureKind::Revenant: return "revenant";
    case CreatureKind::CaveBear: case CreatureKind::Beetle: return "beast";
    default: return "human";
  }
}

}  // namespace

std::optional<std::string> pick_from_list(std::string_view key, std::uint32_t n) {
  std::string text = tr(key);
  // Getting the key itself back is taken to mean that no such list exists.
  if (text == key) return std::nullopt;
  std::size_t count = 1;
  for (char c : text) count += c == ',';
  // For "Ash, Bor, Cid" and n = 4, the count is 3 and 4 % 3 picks index 1, "Bor" after trimming.
  std::size_t wanted = n % count, index = 0, start = 0;
  // Runs one step past the text so that the last entry, which has no comma after it, is closed
  // too.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',') continue;
    if (index++ == wanted) return std::string(trim(std::string_view(text).substr(start, i - start)));
    start = i + 1;
  }
  return std::string();
}

std::string unit_name(CreatureKind kind, std::uint32_t seed, std::uint32_t level) {
  if (seed == 0) return {};
  auto name = pick_from_list("names." + std::string(race(kind)), seed);
  if (!name) return {};
  // Shifting the seed picks the epithet from other bits than the name's low ones. Levels 5 to 7
  // use the middle list and 8 upward the high one; below 5 the pick is discarded.
  auto epithet = pick_from_list(level > 7 ? "epithets.high" : "epithets.mid", seed >> 7);
  if (!epithet || level < 5) return *name;
  return tr_args("name.epithet", {*name, *epithet});
}

std::string kind_name_arg(CreatureKind kind) { return "@" + std::string(unit_kind_info(kind).name_key); }

std::string unit_ref_arg(const Ent& unit) {
  if (unit.name == 0) return kind_name_arg(unit.kind);
  // Packs the three inputs of unit_name: kind 3, name 300 and level 6 give "%3.300.6".
  return "%" + std::to_string(static_cast<int>(unit.kind)) + "." + std::to_string(unit.name) + "." +
         std::to_string(unit.level);
}

std::string death_cause_text(std::uint8_t code) {
  // Codes 1 to 31 are the killer's kind plus one, so the BANE_ codes must lie outside that range
  // to be reached.
  if (code >= 1 && code <= 31)
    return tr_args("cause.slain", {tr(unit_kind_info(static_cast<CreatureKind>(code - 1)).name_key)});
  switch (code) {
    case BANE_SNARE: return tr("cause.snare");
    case BANE_LIGHTNING: return tr("cause.lightning");
    case BANE_LAVA: return tr("cause.lava");
    case BANE_WATER: return tr("cause.water");
    default: return tr("cause.fell");
  }
}

}  // namespace vt
