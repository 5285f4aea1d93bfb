#pragma once
// The toolkit's drawing primitives and the draw log behind them. Every glyph,
// frame, rectangle and button the toolkit draws passes through here; a test or a
// tool can switch on a per-thread log that records them (and can skip the real
// drawing), so layouts are checked without a graphics context and texts can be
// read back from where they were drawn.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/batch.h"
#include "platform/camera.h"
#include "platform/gl_texture.h"

namespace vt {

// What a glyph belongs to: running text, the border of a frame, a caption or
// marker set on a border on purpose, or a read-out laid over the whole interface
// (frames under it are not its own; it must still stay on the screen).
enum class GlyphRole : std::uint8_t { Text, Border, Caption, Overlay };

struct LoggedGlyph {
  char32_t code = 0;  // the character asked for, before any substitution
  GlyphRole role = GlyphRole::Text;
  ScreenRect rect;    // where it was drawn, in UI pixels
  Color colour;
  std::size_t frames_before = 0;  // frames logged before it (the ones it may lie in)
  bool missing = false;           // the font has no glyph for it: the fallback cell was drawn
};

struct LoggedFrame {
  ScreenRect rect;
  std::int32_t cols = 0, rows = 0;
  float scale = 1.0f;
  std::string title;  // empty for a plain frame
  Color fill;         // a fill that is not opaque lets what lies under the frame show
};

struct LoggedRect {
  ScreenRect rect;
  Color colour;
  float thickness = 0.0f;  // 0 = filled
  std::size_t glyphs_before = 0;  // glyphs logged before it (the ones it may cover)
};

struct LoggedImage {
  ScreenRect source;  // in texture pixels
  ScreenRect dest;
  Color tint;
  float rotation = 0.0f;  // radians about the centre of `dest`
};

struct LoggedSegment {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  float thickness = 0.0f;
  Color colour;
};

struct LoggedButton {
  ScreenRect rect;
  std::string label;
  bool selected = false, highlighted = false, locked = false;
};

struct DrawLog {
  bool draw = true;  // false: record only, touch no graphics state
  std::vector<LoggedGlyph> glyphs;
  std::vector<LoggedFrame> frames;
  std::vector<LoggedRect> rects;
  std::vector<LoggedButton> buttons;
  std::vector<LoggedImage> images;  // textured rectangles other than glyphs
  std::vector<LoggedSegment> segments;
};

// A log that records without drawing (layout tests, the text check of tools).
inline DrawLog record_only_log() {
  DrawLog log;
  log.draw = false;
  return log;
}

// Records into `log` while it lives (one at a time per thread).
class ScopedDrawLog {
 public:
  explicit ScopedDrawLog(DrawLog& log);
  ~ScopedDrawLog();
  ScopedDrawLog(const ScopedDrawLog&) = delete;
  ScopedDrawLog& operator=(const ScopedDrawLog&) = delete;

 private:
  DrawLog* previous_;
};

// The active log of this thread, or null.
DrawLog* draw_log();

// Glyphs drawn while it lives are logged with this role.
class ScopedGlyphRole {
 public:
  explicit ScopedGlyphRole(GlyphRole role);
  ~ScopedGlyphRole();
  ScopedGlyphRole(const ScopedGlyphRole&) = delete;
  ScopedGlyphRole& operator=(const ScopedGlyphRole&) = delete;

 private:
  GlyphRole previous_;
};

// Gathers the box around every frame drawn while it lives, logged or not: a menu
// keeps its status box off the frames of the page under it.
class ScopedFrameBounds {
 public:
  ScopedFrameBounds();
  ~ScopedFrameBounds();
  ScopedFrameBounds(const ScopedFrameBounds&) = delete;
  ScopedFrameBounds& operator=(const ScopedFrameBounds&) = delete;
  const std::optional<ScreenRect>& bounds() const { return bounds_; }

 private:
  friend void log_frame(ScreenRect, std::int32_t, std::int32_t, float, const std::string&, Color);
  std::optional<ScreenRect> bounds_;
  ScopedFrameBounds* previous_;
};

// The primitives: each draws (unless the log says otherwise) and records.
void ui_fill(ScreenRect rect, Color colour);
void ui_outline(ScreenRect rect, float thickness, Color colour);
// `rotation` turns the picture about the centre of `dest` (radians, +x towards +y).
void ui_image(const Texture& texture, ScreenRect source, ScreenRect dest, Color tint, float rotation = 0.0f);
void ui_line(float x1, float y1, float x2, float y2, float thickness, Color colour);
// Triangles and discs are drawn, not logged.
void ui_triangle(float ax, float ay, float bx, float by, float cx, float cy, Color colour);
void ui_disc(float x, float y, float radius, Color colour);
// False while a log records without drawing: graphics resources must not be touched.
bool ui_drawing();
// `missing`: the font lacks the character and `source` is the fallback cell.
void ui_glyph_quad(char32_t code, const Texture& texture, ScreenRect source, ScreenRect dest, Color colour,
                   bool missing = false);
void log_frame(ScreenRect rect, std::int32_t cols, std::int32_t rows, float scale, const std::string& title, Color fill);
void log_button(const LoggedButton& button);

// A run of glyphs read back from a log: consecutive glyphs on one baseline with the
// same size, gaps of whole cells read as spaces. Frame borders are left out.
struct LoggedLine {
  float x = 0.0f, y = 0.0f;
  float cell_w = 0.0f;  // 6 x the glyph scale
  std::string text;
  Color colour;
  std::vector<std::size_t> glyphs;  // indices into DrawLog::glyphs
};
std::vector<LoggedLine> logged_lines(const DrawLog& log);

// A text glyph off the screen, or touching the border of the frame it lies in
// (the last frame drawn before it that holds its top-left corner); an overlay
// glyph off the screen; and, apart from those, a glyph of a line (text, caption
// or overlay) drawn with the fallback cell because the font lacks its character.
// One report of each kind per line. Also a line of text that continues its block
// (same column, next row) below the frame the block lies in, text or captions
// of two lines drawn over each other (a glyph's own shadow is not counted), and
// text drawn under a box that is not opaque (a frame, or a panel-sized fill), which
// shows through it. One report per line and box.
struct TextFault {
  std::string text;  // the whole line the glyph belongs to
  ScreenRect rect;   // the glyph
  std::string why;
};
std::vector<TextFault> check_logged_text(const DrawLog& log, float screen_w, float screen_h);

}  // namespace vt
