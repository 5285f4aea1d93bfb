#include "savegame/store_bounds.h"

#include <algorithm>

#include "base/check.h"
#include "base/utf8.h"

namespace vt {

bool is_profile_total(std::string_view name) {
  return std::ranges::find(STAT_NAMES, name) != STAT_NAMES.end() ||
         std::ranges::find(PROFILE_OWN_TOTALS, name) != PROFILE_OWN_TOTALS.end();
}

const DocBound* store_bound(std::string_view list) {
  for (const DocBound& row : STORE_BOUNDS)
    if (row.list == list) return &row;
  return nullptr;
}

namespace {

// A reader names only rows of the table.
const DocBound& row_of(std::string_view row) {
  const DocBound* bound = store_bound(row);
  VT_CHECK(bound != nullptr);
  return *bound;
}

}  // namespace

void StoreHeld::list(std::string_view row, std::size_t n) {
  const DocBound* bound = &row_of(row);
  if (first.empty() && n > bound->max) first = doc_bound_refusal(head, *bound, n);
}

void StoreHeld::text(std::string_view row, std::string_view s) {
  const DocBound* bound = &row_of(row);
  if (!first.empty() || s.size() <= bound->max) return;
  // Characters only where the row counts them, and only when the bytes are too many.
  const std::size_t n = bound->unit == DocUnit::Chars ? utf8_length(s) : s.size();
  if (n > bound->max) first = doc_bound_refusal(head, *bound, n);
}

void StoreHeld::refuse(std::string why) {
  if (first.empty()) first = std::string(head) + " holds " + why;
}

}  // namespace vt
