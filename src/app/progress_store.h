#pragma once
// The player's stores of progress in the key-value store: the built-in campaign under
// "vt.campaign30", the co-op document campaigns under "vt.coop_editor_progress", and the
// helpers the profile ("vt.profile") is read and stored with.
//
// A stored text its reader refuses (it does not read, or holds more than its rows in the
// table of bounds, savegame/store_bounds.h) counts as none, but is never written over:
// it is first moved aside to key + ".unreadable" (or ".unreadable.2" to ".unreadable.9"
// when that one is taken) with its reason on standard error, so the next store, which
// writes the key afresh, loses nothing. With every aside name taken it stays where it is
// and the key is not written for the rest of the run.
#include <optional>
#include <string>
#include <string_view>

#include "campaign/progress.h"

namespace vt {

// The stored text under the key, for a reader; none when nothing is stored. A file there
// the store does not read as text (larger than a document, not UTF-8) is set aside.
std::optional<std::string> stored_text(std::string_view key);
// A stored text its reader refused for `why`: set aside as above.
void set_aside_stored(std::string_view key, std::string_view why);
// Stores the text under the key, unless a refused text is held there.
void store_unless_held(std::string_view key, std::string_view text);
// Whether a record is within its rows (`why`, its refusal, empty); one past them is not
// stored, so that the reader never refuses what the game wrote (with a line on standard
// error).
bool within_bounds(std::string_view key, const std::string& why);

Progress load_campaign_progress();
// Stores the progress, unless it is past its rows (play keeps it within them).
void save_campaign_progress(const Progress& progress);

CoopProgressMap load_coop_progress();
// Puts the record under the campaign's name and stores the whole map again, unless that
// takes it past its rows: a campaign not stored yet is not added once the map holds
// COOP_CAMPAIGNS_MAX runs (with a line on standard error), the runs stored are kept.
void save_coop_progress(std::string_view name, const CampaignProgress& progress);

}  // namespace vt
