#pragma once
// A block script's hint is shown as the imp's words: "msg.script_hint" puts his name
// before the text. A hint text that already opens with his name (in any language,
// as documents and older saves may carry it) is shown as it stands, so the name
// appears once.
#include <string>
#include <vector>

namespace vt {

// Turns a hint whose text names the speaker into a plain script message; any other
// message is left as it is.
void name_speaker_once(std::string& key, std::vector<std::string>& args);

}  // namespace vt
