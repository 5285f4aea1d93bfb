#pragma once
// The interface pass: a 2D camera over the virtual screen of UI pixels. With the
// pixel look on, the pass draws into an off-screen UI target that end_ui_pass
// enlarges by a whole factor (crisp pixels) and then fits to the window (smooth).
namespace vt {

// Makes the virtual screen the drawing space. May be called several times a frame;
// only the first call of a frame clears the UI target.
void begin_ui_pass();

// Called once at the end of every frame: presents the pixel pass if there was one
// and always leaves the default camera set.
void end_ui_pass();

// Drops the cached targets and blit material (their context is about to close).
void release_ui_pass();

}  // namespace vt
