#include "ui/draw_log.h"

#include <cmath>

#include "base/utf8.h"
#include "platform/shapes.h"

namespace vt {

namespace {
thread_local DrawLog* ACTIVE_LOG = nullptr;
thread_local GlyphRole ROLE = GlyphRole::Text;

bool drawing() { return ACTIVE_LOG == nullptr || ACTIVE_LOG->draw; }
}  // namespace

ScopedDrawLog::ScopedDrawLog(DrawLog& log) : previous_(ACTIVE_LOG) { ACTIVE_LOG = &log; }
ScopedDrawLog::~ScopedDrawLog() { ACTIVE_LOG = previous_; }

DrawLog* draw_log() { return ACTIVE_LOG; }

ScopedGlyphRole::ScopedGlyphRole(GlyphRole role) : previous_(ROLE) { ROLE = role; }
ScopedGlyphRole::~ScopedGlyphRole() { ROLE = previous_; }

void ui_fill(ScreenRect rect, Color colour) {
  if (ACTIVE_LOG) ACTIVE_LOG->rects.push_back({rect, colour, 0.0f});
  if (drawing()) draw_rect(rect.x, rect.y, rect.w, rect.h, colour);
}

void ui_outline(ScreenRect rect, float thickness, Color colour) {
  if (ACTIVE_LOG) ACTIVE_LOG->rects.push_back({rect, colour, thickness});
  if (drawing()) draw_rect_lines(rect.x, rect.y, rect.w, rect.h, thickness, colour);
}

void ui_image(const Texture& texture, ScreenRect source, ScreenRect dest, Color tint) {
  if (ACTIVE_LOG) ACTIVE_LOG->images.push_back({source, dest, tint});
  if (drawing()) draw_texture(texture, dest, tint, TextureParams{source});
}

void ui_glyph_quad(char32_t code, const Texture& texture, ScreenRect source, ScreenRect dest, Color colour) {
  if (ACTIVE_LOG) ACTIVE_LOG->glyphs.push_back({code, ROLE, dest, colour});
  if (drawing()) draw_texture(texture, dest, colour, TextureParams{source});
}

void log_frame(ScreenRect rect, std::int32_t cols, std::int32_t rows, float scale, const std::string& title) {
  if (ACTIVE_LOG) ACTIVE_LOG->frames.push_back({rect, cols, rows, scale, title});
}

void log_button(ScreenRect rect, const std::string& label) {
  if (ACTIVE_LOG) ACTIVE_LOG->buttons.push_back({rect, label});
}

std::vector<LoggedLine> logged_lines(const DrawLog& log) {
  std::vector<LoggedLine> lines;
  float next_x = 0.0f;
  for (const LoggedGlyph& g : log.glyphs) {
    if (g.role == GlyphRole::Border) continue;
    LoggedLine* line = lines.empty() ? nullptr : &lines.back();
    bool joins = false;
    if (line && line->y == g.rect.y && line->cell_w == g.rect.w && g.rect.x >= next_x) {
      const float gap = (g.rect.x - next_x) / g.rect.w;
      // Spaces are advanced over, not drawn: a gap of whole cells is that many spaces.
      if (std::abs(gap - std::round(gap)) < 0.01f && gap < 200.0f) {
        line->text.append(static_cast<std::size_t>(std::lround(gap)), ' ');
        joins = true;
      }
    }
    if (!joins) {
      lines.push_back({g.rect.x, g.rect.y, g.rect.w, "", g.colour});
      line = &lines.back();
    }
    utf8_append(line->text, g.code);
    next_x = g.rect.x + g.rect.w;
  }
  return lines;
}

}  // namespace vt
