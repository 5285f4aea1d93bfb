/*
 * Works on the world's saved text, either to hash it or to find a float that is NaN or infinite.
 * The writer reports a bad float only as a byte offset, so json_path_at walks the same text up to
 * that offset to rebuild the key path.
 */
#include "savegame/world_check.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "base/hash.h"
#include "json/writer.h"
#include "savegame/game_json.h"

namespace vt {

// The hash covers the text, not the memory, so a change to the order or form of the saved fields
// changes it for an unchanged world.
std::uint64_t world_hash(const Game& game) {
  const std::string text = game_to_json(game);
  return fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> first_non_finite(const Game& game) {
  // The tiles are saved packed, out of the writer's sight; the map comes first.
  for (std::size_t i = 0; i < game.map.t.size(); ++i) {
    const Tile& t = game.map.t[i];
    if (!std::isfinite(t.h)) return "map.t[" + std::to_string(i) + "].h";
    if (!std::isfinite(t.f)) return "map.t[" + std::to_string(i) + "].f";
  }
  json::Writer w(false, 1 << 16);
  write_game(w, game);
  // The offset counts bytes of this writer's own text, so the path must be built from that same
  // text.
  if (const std::optional<std::size_t> at = w.first_non_finite()) return json_path_at(w.text(), *at);
  return std::nullopt;
}

// Expects well-formed JSON with balanced brackets. For {"a":[1,2]} and offset 8 the walk stops
// before the 2, with key "a" on the object and index 1 on the array, which gives "a[1]".
std::string json_path_at(std::string_view text, std::size_t offset) {
  // One frame per open container: an object's current key, or an array's index.
  struct Frame {
    bool object;
    std::string key;
    std::size_t index = 0;
  };
  std::vector<Frame> frames;
  std::string pending_key;
  bool reading_key = false;
  for (std::size_t i = 0; i < text.size() && i < offset; ++i) {
    const char c = text[i];
    if (c == '"') {
      // Strings are consumed whole, so brackets, colons and commas inside them never touch the
      // frames.
      std::string s;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;  // an escaped quote does not end the string
        if (i < text.size()) s += text[i];
      }
      // A string that is a value is dropped here; only one read in key position may name the
      // member.
      if (!frames.empty() && frames.back().object && reading_key) pending_key = std::move(s);
      continue;
    }
    switch (c) {
      case '{':
        frames.push_back({true, {}});
        reading_key = true;
        break;
      case '[': frames.push_back({false, {}}); break;
      case '}':
      case ']': frames.pop_back(); break;
      case ':':
        if (!frames.empty()) frames.back().key = pending_key;
        reading_key = false;
        break;
      case ',':
        if (frames.empty()) break;
        if (frames.back().object) {
          reading_key = true;
        } else {
          // The index counts the commas passed at this level, so it is that of the element being
          // read.
          ++frames.back().index;
        }
        break;
      default: break;
    }
  }
  std::string path;
  for (const Frame& f : frames) {
    if (f.object) {
      if (!path.empty()) path += '.';
      path += f.key;
    } else {
      path += "[" + std::to_string(f.index) + "]";
    }
  }
  return path;
}

}  // namespace vt
