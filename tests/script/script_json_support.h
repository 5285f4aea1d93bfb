#pragma once
// Helpers of the script-record tests: read a document as a record and say what came
// back, as the compact text of the record or as the reader's error.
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

}  // namespace vt::testing
