/*
 * Keeps wrapped lines so that unchanged text is not wrapped again. KeptLines remembers one text
 * with its inputs, while kept_wrap stores many, by width and then by text. Both return references
 * into what they keep, which a later call may replace.
 */
#include "ui/kept_lines.h"

#include <algorithm>
#include <unordered_map>

#include "ui/text.h"

namespace vt {

const std::vector<std::string>& KeptLines::get(std::initializer_list<std::string_view> parts, std::size_t width,
                                               const std::function<std::vector<std::string>()>& make) {
  // Without kept_, a first call with no parts and width 0 would match the empty starting state and
  // never run make.
  const bool same = kept_ && width_ == width && parts_.size() == parts.size() &&
                    std::ranges::equal(parts_, parts, [](const std::string& a, std::string_view b) { return a == b; });
  if (same) return lines_;
  parts_.assign(parts.begin(), parts.end());
  width_ = width;
  kept_ = true;
  ++made_;
  lines_ = make();
  return lines_;
}

namespace {

// A transparent hash, so that a look-up by string_view makes no string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using WrapsOfWidth = std::unordered_map<std::string, std::vector<std::string>, TextHash, std::equal_to<>>;

}  // namespace

const std::vector<std::string>& kept_wrap(std::string_view text, std::size_t width) {
  thread_local std::unordered_map<std::size_t, WrapsOfWidth> kept;
  thread_local std::size_t count = 0;
  WrapsOfWidth& at_width = kept[width];
  if (const auto it = at_width.find(text); it != at_width.end()) return it->second;
  // The count covers all widths together. Only the inner maps are cleared, because erasing from
  // `kept` would invalidate at_width, used below.
  if (count >= KEPT_WRAPS_MAX) {
    for (auto& [w, texts] : kept) texts.clear();
    count = 0;
  }
  ++count;
  return at_width.emplace(std::string(text), word_wrap(text, width)).first->second;
}

}  // namespace vt
