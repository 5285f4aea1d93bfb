/*
 * Applies one frame of typing to the chat line in a fixed order: typed characters first, then
 * Backspace, then Enter. Lengths are counted in characters, not bytes.
 */
#include "app/chat_input.h"

#include "base/utf8.h"

namespace vt {

namespace {

bool control_char(char32_t c) { return c < 32 || (c >= 127 && c <= 159); }

void drop_last_char(std::string& line) {
  while (!line.empty()) {
    const auto byte = static_cast<unsigned char>(line.back());
    line.pop_back();
    if ((byte & 0xC0u) != 0x80u) break;  // stop after the lead byte
  }
}

}  // namespace

std::optional<std::string> type_chat(std::string& line, const ChatKeys& keys) {
  std::size_t count = utf8_length(line);
  for (std::size_t pos = 0; pos < keys.typed.size();) {
    const char32_t c = utf8_next(keys.typed, pos);
    if (control_char(c) || count >= CHAT_MAX_CHARS) continue;
    utf8_append(line, c);
    ++count;
  }
  // Typing "ab" with Backspace in the same frame therefore adds only "a".
  if (keys.backspace) drop_last_char(line);
  if (!keys.enter) return std::nullopt;
  std::string sent(utf8_prefix(line, CHAT_MAX_CHARS));
  line.clear();
  return sent;
}

}  // namespace vt
