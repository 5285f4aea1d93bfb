#pragma once
// The end of a match, booked once: the built-in campaign's progress with the carry
// of a win, the co-op run's stored progress. And the end screen's Retry and Leave.
#include "app/app_state.h"

namespace vt {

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
