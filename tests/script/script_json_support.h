#pragma once
// Helpers of the script-record tests: read a document as a record and say what came
// back, as the compact text of the record or as the reader's error.
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "json/json.h"

namespace vt::testing {

// The record read from `doc` and written back compactly, or the error text.
template <class T>
std::string reread(std::string_view doc, json::Input input = json::Input::Text) {
  auto r = json::read<T>(doc, input);
  return r ? json::write(*r) : r.error();
}

// A value nested `depth` containers deep: `open` repeated depth - 1 times around `leaf`.
inline std::string nested(int depth, std::string_view open, std::string_view leaf, char close) {
  std::string s;
  for (int i = 1; i < depth; ++i) s += open;
  s += leaf;
  s.append(static_cast<std::size_t>(depth - 1), close);
  return s;
}

// Edits of a JSON text that keep much of its structure, for the readers' fuzz tests:
// bytes changed, inserted or dropped, runs copied elsewhere (which builds deeper
// nesting and repeated keys), and the value after a colon swapped for one of `values`.
inline void damage_json(std::string& s, std::mt19937& rng, std::span<const char* const> values) {
  static constexpr char kBytes[] = "{}[],:\"\\-.019eEtrufalsn \xc3\xa9\xff";
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const std::size_t at = s.empty() ? 0 : pick(s.size());
  switch (pick(5)) {
    case 4: {
      const std::size_t colon = s.find(':', at);
      if (colon == std::string::npos) break;
      const std::size_t end = s.find_first_of(",]}", colon + 1);
      s.replace(colon + 1, (end == std::string::npos ? s.size() : end) - colon - 1, values[pick(values.size())]);
      break;
    }
    case 0:
      if (!s.empty()) s[at] = kBytes[pick(sizeof kBytes - 1)];
      break;
    case 1: s.insert(at, 1, kBytes[pick(sizeof kBytes - 1)]); break;
    case 2:
      if (!s.empty()) s.erase(at, 1 + pick(6));
      break;
    default: s.insert(pick(s.size() + 1), s.substr(at, 1 + pick(40))); break;
  }
}

}  // namespace vt::testing
