/*
 * Resolves the name to a kind first and builds the text key from the table's spelling, so the key
 * does not depend on how the script wrote the name.
 */
#include "editor/kind_label.h"

#include "i18n/i18n.h"
#include "script/words.h"

namespace vt {

std::string unit_kind_label(std::string_view name) {
  if (name.empty()) return tr("ed.any_kind");
  const std::uint8_t kind = creature_kind_by_name(name);
  for (const ScriptKindName& k : SCRIPT_KIND_NAMES)
    if (static_cast<std::uint8_t>(k.kind) == kind) {
      std::string key = "unit.";
      for (char c : k.name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return tr(key);
    }
  return std::string(name);
}

}  // namespace vt
