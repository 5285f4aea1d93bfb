#include "ui/draw_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "base/utf8.h"
#include "platform/shapes.h"

namespace vt {

namespace {
thread_local DrawLog* ACTIVE_LOG = nullptr;
thread_local GlyphRole ROLE = GlyphRole::Text;
thread_local ScopedFrameBounds* FRAME_BOUNDS = nullptr;

bool drawing() { return ACTIVE_LOG == nullptr || ACTIVE_LOG->draw; }
}  // namespace

ScopedDrawLog::ScopedDrawLog(DrawLog& log) : previous_(ACTIVE_LOG) { ACTIVE_LOG = &log; }
ScopedDrawLog::~ScopedDrawLog() { ACTIVE_LOG = previous_; }

DrawLog* draw_log() { return ACTIVE_LOG; }

ScopedFrameBounds::ScopedFrameBounds() : previous_(FRAME_BOUNDS) { FRAME_BOUNDS = this; }
ScopedFrameBounds::~ScopedFrameBounds() { FRAME_BOUNDS = previous_; }

ScopedGlyphRole::ScopedGlyphRole(GlyphRole role) : previous_(ROLE) { ROLE = role; }
ScopedGlyphRole::~ScopedGlyphRole() { ROLE = previous_; }

void ui_fill(ScreenRect rect, Color colour) {
  if (ACTIVE_LOG) ACTIVE_LOG->rects.push_back({rect, colour, 0.0f, ACTIVE_LOG->glyphs.size()});
  if (drawing()) draw_rect(rect.x, rect.y, rect.w, rect.h, colour);
}

void ui_outline(ScreenRect rect, float thickness, Color colour) {
  if (ACTIVE_LOG) ACTIVE_LOG->rects.push_back({rect, colour, thickness, ACTIVE_LOG->glyphs.size()});
  if (drawing()) draw_rect_lines(rect.x, rect.y, rect.w, rect.h, thickness, colour);
}

void ui_image(const Texture& texture, ScreenRect source, ScreenRect dest, Color tint, float rotation) {
  if (ACTIVE_LOG) ACTIVE_LOG->images.push_back({source, dest, tint, rotation});
  if (drawing()) draw_texture(texture, dest, tint, TextureParams{.source = source, .rotation = rotation});
}

void ui_line(float x1, float y1, float x2, float y2, float thickness, Color colour) {
  if (ACTIVE_LOG) ACTIVE_LOG->segments.push_back({x1, y1, x2, y2, thickness, colour});
  if (drawing()) draw_line(x1, y1, x2, y2, thickness, colour);
}

void ui_triangle(float ax, float ay, float bx, float by, float cx, float cy, Color colour) {
  if (drawing()) draw_triangle({ax, ay}, {bx, by}, {cx, cy}, colour);
}

void ui_disc(float x, float y, float radius, Color colour) {
  if (drawing()) draw_circle(x, y, radius, colour);
}

bool ui_drawing() { return drawing(); }

void ui_glyph_quad(char32_t code, const Texture& texture, ScreenRect source, ScreenRect dest, Color colour,
                   bool missing) {
  if (ACTIVE_LOG) ACTIVE_LOG->glyphs.push_back({code, ROLE, dest, colour, ACTIVE_LOG->frames.size(), missing});
  if (drawing()) draw_texture(texture, dest, colour, TextureParams{source});
}

void log_frame(ScreenRect rect, std::int32_t cols, std::int32_t rows, float scale, const std::string& title,
               Color fill) {
  if (ACTIVE_LOG) ACTIVE_LOG->frames.push_back({rect, cols, rows, scale, title, fill});
  if (FRAME_BOUNDS && rect.w > 0.0f && rect.h > 0.0f) {
    std::optional<ScreenRect>& b = FRAME_BOUNDS->bounds_;
    if (!b) {
      b = rect;
    } else {
      const float x0 = std::min(b->x, rect.x), y0 = std::min(b->y, rect.y);
      const float x1 = std::max(b->x + b->w, rect.x + rect.w), y1 = std::max(b->y + b->h, rect.y + rect.h);
      b = ScreenRect{x0, y0, x1 - x0, y1 - y0};
    }
  }
}

void log_button(const LoggedButton& button) {
  if (ACTIVE_LOG) ACTIVE_LOG->buttons.push_back(button);
}

std::vector<LoggedLine> logged_lines(const DrawLog& log) {
  std::vector<LoggedLine> lines;
  float next_x = 0.0f;
  for (std::size_t i = 0; i < log.glyphs.size(); ++i) {
    const LoggedGlyph& g = log.glyphs[i];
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
      lines.push_back({g.rect.x, g.rect.y, g.rect.w, "", g.colour, {}});
      line = &lines.back();
    }
    utf8_append(line->text, g.code);
    line->glyphs.push_back(i);
    next_x = g.rect.x + g.rect.w;
  }
  return lines;
}

namespace {

bool inside(const ScreenRect& inner, float x0, float y0, float x1, float y1) {
  return inner.x >= x0 && inner.y >= y0 && inner.x + inner.w <= x1 && inner.y + inner.h <= y1;
}

// Why a text glyph is out of place, or empty when it is not.
std::string glyph_fault(const DrawLog& log, const LoggedGlyph& g, float screen_w, float screen_h) {
  if (!inside(g.rect, 0.0f, 0.0f, screen_w, screen_h)) return "off the screen";
  if (g.role == GlyphRole::Overlay) return "";
  for (std::size_t f = g.frames_before; f-- > 0;) {
    const LoggedFrame& frame = log.frames[f];
    const ScreenRect& r = frame.rect;
    if (g.rect.x < r.x || g.rect.y < r.y || g.rect.x >= r.x + r.w || g.rect.y >= r.y + r.h) continue;
    const float cw = 6.0f * frame.scale, ch = 8.0f * frame.scale;
    if (inside(g.rect, r.x + cw, r.y + ch, r.x + r.w - cw, r.y + r.h - ch)) return "";
    return "on the border of " + (frame.title.empty() ? std::string("a frame") : "\"" + frame.title + "\"");
  }
  return "";
}

std::string code_point_name(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// The first glyph of a line that the font has no glyph for.
void check_missing_glyphs(const DrawLog& log, const LoggedLine& line, std::vector<TextFault>& faults) {
  for (std::size_t i : line.glyphs)
    if (const LoggedGlyph& g = log.glyphs[i]; g.missing) {
      faults.push_back({line.text, g.rect, "without a glyph for " + code_point_name(g.code)});
      return;
    }
}

// The frame that holds a glyph's top-left corner, as glyph_fault finds it.
std::optional<std::size_t> frame_of(const DrawLog& log, const LoggedGlyph& g) {
  for (std::size_t f = g.frames_before; f-- > 0;) {
    const ScreenRect& r = log.frames[f].rect;
    if (g.rect.x >= r.x && g.rect.y >= r.y && g.rect.x < r.x + r.w && g.rect.y < r.y + r.h) return f;
  }
  return std::nullopt;
}

// Box-drawing and block cells (U+2500 to U+259F): the pieces of bars and frames.
bool drawing_cell(char32_t code) { return code >= 0x2500 && code <= 0x259F; }

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A line drawn a little off another with the same text and size is its shadow (or
// the text over its shadow), which is meant to lie under it.
bool shadow_pair(const LoggedLine& a, const LoggedLine& b) {
  return a.text == b.text && a.cell_w == b.cell_w && std::abs(a.x - b.x) <= a.cell_w * 0.5f &&
         std::abs(a.y - b.y) <= a.cell_w;
}

// A line that goes on below the bottom of the frame its previous line lies in: the
// text of one block (same column, the next row down) ran out of its panel.
void check_past_bottom(const DrawLog& log, const std::vector<LoggedLine>& lines, std::vector<TextFault>& faults) {
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const LoggedLine& above = lines[i - 1];
    const LoggedLine& line = lines[i];
    const LoggedGlyph& a = log.glyphs[above.glyphs.front()];
    const LoggedGlyph& g = log.glyphs[line.glyphs.front()];
    if (a.role != GlyphRole::Text || g.role != GlyphRole::Text || line.x != above.x || line.cell_w != above.cell_w ||
        line.y <= above.y || line.y - above.y > 2.5f * a.rect.h)
      continue;
    const std::optional<std::size_t> home = frame_of(log, a);
    if (!home || frame_of(log, g) == home) continue;
    const LoggedFrame& frame = log.frames[*home];
    if (g.rect.y < frame.rect.y + frame.rect.h) continue;
    faults.push_back({line.text, g.rect,
                      "past the bottom of " + (frame.title.empty() ? std::string("a frame") : "\"" + frame.title + "\"")});
  }
}

// Only an opaque box hides what lies under it; any other lets it show through.
bool opaque(const Color& c) { return c.a >= 1.0f; }

// A fill that is a panel rather than a highlight or a field's box: at least a few
// lines of text of the glyph's size in both directions.
bool panel_sized(const LoggedRect& r, const LoggedGlyph& g) {
  return r.thickness == 0.0f && r.rect.w >= 8.0f * g.rect.w && r.rect.h >= 3.0f * g.rect.h;
}

// A panel drawn between two glyphs over the earlier one hides it: a tooltip or a
// window over other text is not text over text, as long as the panel is opaque.
// Panels are frames and panel-sized fills; a field's box over a label is no panel,
// the label is then cut and still counts.
bool covered(const DrawLog& log, std::size_t one, std::size_t other) {
  const std::size_t early_at = std::min(one, other), late_at = std::max(one, other);
  const LoggedGlyph& early = log.glyphs[early_at];
  const LoggedGlyph& late = log.glyphs[late_at];
  for (std::size_t f = early.frames_before; f < late.frames_before && f < log.frames.size(); ++f)
    if (opaque(log.frames[f].fill) && overlap(log.frames[f].rect, early.rect)) return true;
  return std::ranges::any_of(log.rects, [&](const LoggedRect& r) {
    return opaque(r.colour) && panel_sized(r, early) && r.glyphs_before > early_at && r.glyphs_before <= late_at &&
           overlap(r.rect, early.rect);
  });
}

// Text under a box drawn later that is not opaque: it shows through the box and
// mixes with whatever the box holds. A fill of less than half cover is a tint, not
// a box (a hover highlight), and one over the whole screen is a veil that dims all
// under a page or an end screen alike; frames count whatever their fill. One report
// per line and box.
void check_under_boxes(const DrawLog& log, const std::vector<LoggedLine>& lines, float screen_w, float screen_h,
                       std::vector<TextFault>& faults) {
  // Most boxes are opaque: only the others are looked at.
  std::vector<std::size_t> see_through_frames, see_through_rects;
  for (std::size_t f = 0; f < log.frames.size(); ++f)
    if (!opaque(log.frames[f].fill)) see_through_frames.push_back(f);
  for (std::size_t r = 0; r < log.rects.size(); ++r) {
    const LoggedRect& box = log.rects[r];
    const bool veil = box.rect.x <= 0.0f && box.rect.y <= 0.0f && box.rect.x + box.rect.w >= screen_w &&
                      box.rect.y + box.rect.h >= screen_h;
    if (box.thickness == 0.0f && !opaque(box.colour) && box.colour.a >= 0.5f && !veil) see_through_rects.push_back(r);
  }
  if (see_through_frames.empty() && see_through_rects.empty()) return;
  for (const LoggedLine& line : lines) {
    std::set<std::size_t> frames_met, rects_met;
    for (std::size_t i : line.glyphs) {
      const LoggedGlyph& g = log.glyphs[i];
      if ((g.role != GlyphRole::Text && g.role != GlyphRole::Caption) || g.code == U' ') continue;
      for (std::size_t f : see_through_frames) {
        const LoggedFrame& frame = log.frames[f];
        if (f < g.frames_before || !overlap(frame.rect, g.rect) || !frames_met.insert(f).second) continue;
        faults.push_back({line.text, g.rect,
                          "under " + (frame.title.empty() ? std::string("a frame") : "\"" + frame.title + "\"") +
                              " that shows it through"});
      }
      for (std::size_t r : see_through_rects) {
        const LoggedRect& box = log.rects[r];
        // A frame's own fill is the frame, reported above.
        if (!frames_met.empty() || box.glyphs_before <= i || !panel_sized(box, g) || !overlap(box.rect, g.rect) ||
            !rects_met.insert(r).second)
          continue;
        faults.push_back({line.text, g.rect, "under a box that shows it through"});
      }
    }
  }
}

// Text glyphs of two different lines drawn over each other, shadows apart. One
// report per pair of lines.
void check_overlaps(const DrawLog& log, const std::vector<LoggedLine>& lines, std::vector<TextFault>& faults) {
  struct Placed {
    std::size_t glyph, line;
  };
  std::vector<Placed> placed;
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (std::size_t i : lines[l].glyphs)
      if (log.glyphs[i].role == GlyphRole::Text || log.glyphs[i].role == GlyphRole::Caption) placed.push_back({i, l});
  std::ranges::sort(placed, {}, [&](const Placed& p) { return log.glyphs[p.glyph].rect.y; });
  std::set<std::pair<std::size_t, std::size_t>> reported;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const LoggedGlyph& a = log.glyphs[placed[i].glyph];
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const LoggedGlyph& b = log.glyphs[placed[j].glyph];
      if (b.rect.y >= a.rect.y + a.rect.h) break;
      if (placed[i].line == placed[j].line || !overlap(a.rect, b.rect) ||
          shadow_pair(lines[placed[i].line], lines[placed[j].line]) || covered(log, placed[i].glyph, placed[j].glyph))
        continue;
      // Blank cells overlap nothing that shows; bars and frames are built of block and
      // box cells laid over each other on purpose.
      if (a.code == U' ' || b.code == U' ' || (drawing_cell(a.code) && drawing_cell(b.code))) continue;
      const auto pair = std::minmax(placed[i].line, placed[j].line);
      if (!reported.insert(pair).second) continue;
      const LoggedLine& later = lines[std::max(placed[i].line, placed[j].line)];
      const LoggedLine& earlier = lines[std::min(placed[i].line, placed[j].line)];
      faults.push_back({later.text, b.rect, "over the text \"" + earlier.text + "\""});
    }
  }
}

}  // namespace

std::vector<TextFault> check_logged_text(const DrawLog& log, float screen_w, float screen_h) {
  std::vector<TextFault> faults;
  const std::vector<LoggedLine> lines = logged_lines(log);
  for (const LoggedLine& line : lines) {
    for (std::size_t i : line.glyphs) {
      const LoggedGlyph& g = log.glyphs[i];
      if (g.role != GlyphRole::Text && g.role != GlyphRole::Overlay) continue;
      if (std::string why = glyph_fault(log, g, screen_w, screen_h); !why.empty()) {
        faults.push_back({line.text, g.rect, std::move(why)});
        break;
      }
    }
    check_missing_glyphs(log, line, faults);
  }
  check_past_bottom(log, lines, faults);
  check_overlaps(log, lines, faults);
  check_under_boxes(log, lines, screen_w, screen_h, faults);
  return faults;
}

}  // namespace vt
