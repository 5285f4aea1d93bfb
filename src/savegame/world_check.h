#pragma once
// Fingerprints and sanity of a whole world record, for soak runs and their tests:
// a hash over every saved field, and the first float that is not a number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/world.h"

namespace vt {

// FNV-1a 64 over the world's saved text: every saved field, nothing that is not saved.
std::uint64_t world_hash(const Game& game);

// The key path of the first saved float that is NaN or infinite, in saved order
// ("map.t[130].h", "ents[12].hp", "masters[0].gold"), or none.
std::optional<std::string> first_non_finite(const Game& game);

// The key path of the JSON value that starts at byte `offset` of a compact text.
std::string json_path_at(std::string_view text, std::size_t offset);

}  // namespace vt
