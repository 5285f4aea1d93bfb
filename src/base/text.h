#pragma once
// Small text helpers shared by the parsers of language files, name lists, map
// records and tool arguments.
#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

namespace vt {

// The ASCII white-space characters.
inline constexpr std::string_view ASCII_WHITE_SPACE = " \t\n\r\f\v";

// The text without ASCII white space at either end.
constexpr std::string_view trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(ASCII_WHITE_SPACE);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(ASCII_WHITE_SPACE);
  return s.substr(first, last - first + 1);
}

// A whole text of decimal digits as an unsigned number: no sign, no white
// space, nothing after the digits, and a value that fits T; none otherwise.
template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>)
std::optional<T> parse_decimal(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  T value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace vt
