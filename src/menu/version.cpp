/*
 * Returns the version text set by the build, or "dev" without one.
 */
#include "menu/version.h"

#ifndef VT_BUILD_VERSION
#define VT_BUILD_VERSION "dev"
#endif

namespace vt {

std::string_view program_version() { return VT_BUILD_VERSION; }

}  // namespace vt
