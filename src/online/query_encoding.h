#pragma once
// The two encodings that put names and tokens into request addresses.
#include <string>
#include <string_view>

namespace vt {

// Keeps A-Z, a-z, 0-9, "-", "." and "_"; every other UTF-8 byte becomes "%XX".
// For the relay's query string.
std::string percent_encode(std::string_view text);

// The same, also keeping "~". For the paths of the cloud requests.
std::string url_encode(std::string_view text);

}  // namespace vt
