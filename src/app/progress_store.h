#pragma once
// Campaign progress in the key-value store: the built-in campaign under
// "vt.campaign30", the co-op document campaigns under "vt.coop_editor_progress".
// Absent or unreadable progress counts as none. An unreadable stored text is first
// copied aside under its key + ".unreadable" (with one line on standard error), so the
// next save, which replaces it, loses nothing for good.
#include <string_view>

#include "campaign/progress.h"

namespace vt {

// Keeps an unreadable stored text under key + ".unreadable" and says so on standard error.
void set_aside_unreadable(std::string_view key, std::string_view text);

Progress load_campaign_progress();
void save_campaign_progress(const Progress& progress);

CoopProgressMap load_coop_progress();
// Puts the record under the campaign's name and stores the whole map again.
void save_coop_progress(std::string_view name, const CampaignProgress& progress);

}  // namespace vt
