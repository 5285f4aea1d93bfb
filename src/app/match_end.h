#pragma once
// The end of a match, booked once: the built-in campaign's progress with the carry
// of a win, a played document's own run, the co-op run's stored progress. And the
// end screen: what kind of match it shows, its Retry and Leave.
#include "app/app_state.h"

namespace vt {

// Books the end of the running match once (nothing while it runs or once booked).
// A free game and a built-in mission played as a match book nothing here.
void book_match_end(AppState& app);

// The end screen's view of the match, set every frame before drawing: solo or the
// co-op role, whether the co-op run leads on, whether the mission is one of the
// built-in campaign (its last one ends with the epilogue). A match that has ended
// closes the panels that showed it.
void set_end_screen_fields(AppState& app);

// The end screen's buttons.
void end_retry(AppState& app);
void end_leave(AppState& app);

// Clears the bookkeeping of the match being replaced: the end flag, the flags of
// what kind of match it was and the played document.
void reset_match_records(AppState& app);

}  // namespace vt
