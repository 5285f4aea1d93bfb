#pragma once
// The map record in JSON. The writer gives ten keys in this order: `w`, `h`, `t` (the
// packed "v2:" tile string), `core`, `portals`, `gate`, `treasures`, `explored` and
// `sky` (flag lists "N:base64"), `upgrades` ([side, room, level] triples).
//
// A reader also takes `portal`, the single portal of older maps (null or [x, y],
// never written), which stands between `portals` and `gate` in the positional form:
// w, h, t, core, portals, portal, gate, treasures, explored, sky, upgrades. `t`,
// `core` and `gate` are required; `w` and `h` default to 64, the rest to empty or
// none. `t` may also be a plain array of tile objects. The visibility flags are left
// empty for the fog of war to rebuild.
//
// The reader checks forms only; sizes and positions are checked by validate_map
// (validate.h) once the whole world is read. The flag counts are bounded while
// reading, so no text can ask for a giant list.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "json/json.h"
#include "map/map.h"

namespace vt {

inline constexpr std::size_t MAP_FIELD_COUNT = 11;
inline constexpr std::array<std::string_view, MAP_FIELD_COUNT> MAP_FIELDS = {
    "w", "h", "t", "core", "portals", "portal", "gate", "treasures", "explored", "sky", "upgrades",
};

// The field number of a key (in the positional order above); none for any other text.
std::optional<std::size_t> map_field_index(std::string_view key);

bool read_map(json::Reader& r, Map& out);
void write_map(json::Writer& w, const Map& map);

}  // namespace vt
