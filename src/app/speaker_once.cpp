#include "app/speaker_once.h"

#include <string_view>

#include "base/text.h"
#include "i18n/i18n.h"

namespace vt {

namespace {

// The speaker's name as a language's hint form writes it ("Crookfinger:"), or empty.
std::string speaker_in(std::string_view code) {
  const std::string form = tr_in(code, "msg.script_hint");
  const std::size_t at = form.find("{0}");
  if (at == std::string::npos) return {};
  return std::string(trim(std::string_view(form).substr(0, at)));
}

}  // namespace

void name_speaker_once(std::string& key, std::vector<std::string>& args) {
  if (key != "msg.script_hint" || args.size() != 1) return;
  const std::string_view text = trim(args[0]);
  for (std::string_view code : LANGUAGE_CODES) {
    const std::string speaker = speaker_in(code);
    if (!speaker.empty() && text.starts_with(speaker)) {
      key = "msg.script";
      return;
    }
  }
}

}  // namespace vt
