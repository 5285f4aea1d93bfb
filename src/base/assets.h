#pragma once
// Files from assets/ compiled into the executable; nothing is read from disk.
#include <cstdint>
#include <span>
#include <string_view>

namespace vt {

struct EmbeddedAsset {
  std::string_view path;  // relative to assets/, e.g. "lang/en.txt"
  std::span<const std::uint8_t> bytes;
};

// Every embedded file, sorted by path.
std::span<const EmbeddedAsset> embedded_assets();

// The bytes of one embedded file, or an empty span when there is none.
std::span<const std::uint8_t> embedded_asset(std::string_view path);

}  // namespace vt
