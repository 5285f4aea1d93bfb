/*
 * Finds an embedded file by binary search on its path, which works only while embedded_assets()
 * stays sorted by path.
 */
#include "base/assets.h"

#include <algorithm>

namespace vt {

std::span<const std::uint8_t> embedded_asset(std::string_view path) {
  auto all = embedded_assets();
  auto it = std::lower_bound(all.begin(), all.end(), path,
                             [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  if (it == all.end() || it->path != path) return {};
  return it->bytes;
}

}  // namespace vt
