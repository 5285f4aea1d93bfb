#pragma once
// Typing into the open chat bar: printable characters up to 80, Backspace, and
// Enter to send.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

inline constexpr std::size_t CHAT_MAX_CHARS = 80;

struct ChatKeys {
  std::string_view typed;  // this frame's characters, UTF-8
  bool backspace = false;
  bool enter = false;
};

// Edits `line` by one frame's keys. Control characters (below 32, 127 to 159) and
// characters past the 80th are dropped. With Enter the line is taken out (cut to
// 80 characters) and returned for sending; `line` is then empty.
std::optional<std::string> type_chat(std::string& line, const ChatKeys& keys);

}  // namespace vt
