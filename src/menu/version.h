#pragma once
// The program's version text as the build knows it: the commit it was built from.
#include <string_view>

namespace vt {

std::string_view program_version();

}  // namespace vt
