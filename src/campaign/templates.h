#pragma once
// Two campaign documents built in code, never stored: the demo "every trigger"
// campaign the editor offers as a template, and the tutorial the main menu starts.
// Their texts are taken in the current language when they are built; the first
// mission of each keeps a pre-made map as a Fixed world text, so every run starts
// from the same ground. Both leave MAP_SIZE as they found it.
#include <optional>
#include <string_view>

#include "campaign/campaign_doc.h"

namespace vt {

CampaignDoc demo_campaign();
CampaignDoc tutorial_campaign();

// The built document of that name, "demo" or "tutorial", for tools and tests that
// play them as the game does; none for any other name.
std::optional<CampaignDoc> built_campaign_named(std::string_view name);

}  // namespace vt
