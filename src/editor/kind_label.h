#pragma once
// The text shown for a unit-kind name as scripts write it: the unit's name in the
// current language, "any kind" for the empty name, an unknown name as written.
#include <string>
#include <string_view>

namespace vt {

std::string unit_kind_label(std::string_view name);

}  // namespace vt
