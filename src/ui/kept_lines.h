#pragma once
// Wrapped text kept between frames, wrapped again only when what it is made of changes.
//
// Word-wrapping costs a few nanoseconds a byte, and a text from a save or a document
// (an objective, a mission's story) may be megabytes: wrapped in every frame, it held
// the window for milliseconds to seconds. Each frame still hands over what the text is
// made of, and the lines are kept while that is byte for byte what they were made from
// and the width is the same. The key is the content itself, never an address or a
// size alone: a text replaced by another of the same length, at the same address, is
// wrapped afresh. Comparing runs at memory speed, a hundred times faster than wrapping.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// One text, as a panel or page shows one: the lines `make` returns for `parts` (all the
// text is made of, e.g. a translated pattern and what fills it) at `width`, made again
// only when a part or the width differs from the last call's.
class KeptLines {
 public:
  const std::vector<std::string>& get(std::initializer_list<std::string_view> parts, std::size_t width,
                                      const std::function<std::vector<std::string>()>& make);
  // How many times the lines were made: a test's view of the cache.
  std::size_t made() const { return made_; }

 private:
  std::vector<std::string> parts_;
  std::size_t width_ = 0;
  bool kept_ = false;
  std::size_t made_ = 0;
  std::vector<std::string> lines_;
};

// Many short texts, as the message feed and the tooltips show them: word_wrap of `text`
// at `width`, kept by content and width on this thread. The store is emptied when it
// holds KEPT_WRAPS_MAX texts, so texts no longer shown do not pile up; a reference stays
// good until the next call.
inline constexpr std::size_t KEPT_WRAPS_MAX = 1024;
const std::vector<std::string>& kept_wrap(std::string_view text, std::size_t width);

}  // namespace vt
