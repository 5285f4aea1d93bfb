#pragma once
// How deep a JSON text nests, as the reader counts it (json::kMaxDepth).
#include <cstddef>
#include <string_view>

namespace vt::json {

// The most arrays and objects open at once in the text; strings are skipped whole.
std::size_t text_depth(std::string_view text);

}  // namespace vt::json
