#pragma once
// The end of a match, booked once: campaign progress and the carry-over of a won
// built-in mission. And the end screen's Retry and Leave.
#include <cstddef>
#include <optional>

#include "app/app_state.h"
#include "campaign/progress.h"

namespace vt {

// Marks built-in mission n done with the carry of that win (a later win rewrites it).
void mark_builtin_mission_won(Progress& progress, std::size_t n, std::optional<Carry> carry);

// Books the end of the running match once (nothing while it runs or once booked).
// A free game books nothing here.
void book_match_end(AppState& app);

// The end screen's buttons.
void end_retry(AppState& app);
void end_leave(AppState& app);

// Clears the bookkeeping of the match being replaced: the end flag and the flags of
// what kind of match it was.
void reset_match_records(AppState& app);

}  // namespace vt
