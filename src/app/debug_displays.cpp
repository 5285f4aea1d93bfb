/*
 * Draws diagnostic overlays straight from the game and application state, without changing either.
 * The world part lays zones and unit paths just above the ground as thin quads and discs, and the
 * interface part puts text and bars on filled panels. Each public interface function has a twin
 * that takes the screen as an argument and does the drawing. Readouts derives its sizes from that
 * screen once, and its methods share them.
 */
#include "app/debug_displays.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "base/hash.h"
#include "base/num.h"
#include "base/utf8.h"
#include "base/utf8_case.h"
#include "game/world.h"
#include "i18n/i18n.h"
#include "map/map.h"
#include "render3d/figures.h"
#include "ui/draw_log.h"
#include "ui/hud_layout.h"
#include "ui/ui_pass.h"

namespace vt {

namespace {

// The HUD's pale text, red alarm and gold name the script lines; the title and a
// ping without a lobby take the menus' gold and muted tones.
constexpr Color TITLE_GOLD{0.95f, 0.8f, 0.4f, 1.0f};
constexpr Color DEBUG_MUTED{0.6f, 0.56f, 0.5f, 1.0f};
constexpr Color READOUT_BACK{0.0f, 0.0f, 0.0f, 1.0f};  // opaque: nothing under a read-out shows through it
constexpr Color READOUT{1.0f, 0.8f, 0.0f, 1.0f};
constexpr Color PING_GOOD{0.45f, 0.9f, 0.45f, 1.0f};
constexpr Color PING_SLOW{0.94f, 0.82f, 0.39f, 1.0f};
constexpr Color SCRIPT_PANEL{0.04f, 0.03f, 0.03f, 1.0f};
constexpr Color GRAPH_BASE{1.0f, 1.0f, 1.0f, 0.196f};

// Turns byte channels into the 0 to 1 range, with a fixed alpha of about 0.92.
constexpr Color bar_colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 235.0f / 255.0f};
}
constexpr Color BAR_FAST = bar_colour(90, 220, 120);
constexpr Color BAR_SLOW = bar_colour(240, 210, 100);
constexpr Color BAR_LATE = bar_colour(235, 90, 90);

// Path colours by the local side's number; other sides take the last entry.
constexpr std::array<std::array<float, 3>, 6> PATH_RGB = {{{1.0f, 0.85f, 0.45f},
                                                           {0.85f, 0.55f, 0.25f},
                                                           {0.35f, 0.95f, 0.4f},
                                                           {0.4f, 0.6f, 1.0f},
                                                           {0.85f, 0.75f, 0.3f},
                                                           {0.9f, 0.86f, 0.78f}}};

constexpr std::size_t SCRIPT_LINE_CHARS = 29;

// ---- In the world ----

glm::vec3 at_height(float x, float y, float h) { return {x, h, y}; }

// Half a tile is added to each coordinate so that shapes run through tile centres: a rectangle
// from tile 3 to tile 7 spans 3.5 to 7.5. A rectangle, line or tile zone without its coordinates
// draws nothing, and a shape name not listed here is drawn as a circle.
void draw_zone(const ZoneDoc& zone, const Map& map, Color colour) {
  const std::string_view shape = zone.shape;
  if (shape == "rect" || shape == "square" || shape == "rectangle") {
    if (!zone.from || !zone.to) return;
    const float x0 = zone.from->first + 0.5f, y0 = zone.from->second + 0.5f;
    const float x1 = zone.to->first + 0.5f, y1 = zone.to->second + 0.5f;
    const std::array<glm::vec3, 4> c = {at_height(x0, y0, 0.05f), at_height(x1, y0, 0.05f), at_height(x1, y1, 0.05f),
                                        at_height(x0, y1, 0.05f)};
    // The remainder joins the last corner back to the first, closing the outline.
    for (std::size_t i = 0; i < 4; ++i) draw_line_quad(c[i], c[(i + 1) % 4], 0.05f, colour);
  } else if (shape == "line" || shape == "path") {
    if (!zone.from || !zone.to) return;
    // The zone's width scales a base of 0.05: a width of 2 gives 0.1, and anything under 0.2 is
    // drawn as 0.01.
    const float width = zone.width ? 0.05f * std::max(*zone.width, 0.2f) : 0.05f;
    draw_line_quad(at_height(zone.from->first + 0.5f, zone.from->second + 0.5f, 0.05f),
                   at_height(zone.to->first + 0.5f, zone.to->second + 0.5f, 0.05f), width, colour);
  } else if (shape == "tiles") {
    if (!zone.tiles) return;
    const std::size_t n = std::min(zone.tiles->size(), DEBUG_ZONE_TILES_DRAWN);
    for (std::size_t i = 0; i < n; ++i) {
      const auto [x, y] = (*zone.tiles)[i];
      draw_disc(at_height(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.045f), 0.45f, colour, 12);
    }
  } else {
    // A circle without a tile of its own sits just off the core's corner.
    const float cx = zone.at ? zone.at->first + 0.5f : static_cast<float>(map.core.x) + 2.0f;
    const float cy = zone.at ? zone.at->second + 0.5f : static_cast<float>(map.core.y) + 2.0f;
    draw_disc(at_height(cx, cy, 0.04f), zone.radius.value_or(2.0f), colour, 48);
  }
}

void draw_zones(const Game& world, const AppState& app, double time) {
  const MissionDoc* mission = debug_zones_mission(app);
  if (!mission) return;
  // The alpha swings between 0.23 and 0.47 about every 2.5 seconds.
  float alpha = 0.35f + 0.12f * static_cast<float>(std::sin(2.5 * time));
  // A mission was returned, so debug_zones_mission has already found both the document and its
  // mission index. That is why both are dereferenced here without another test.
  const PlayedDoc& played = *app.played_doc;
  const std::uint64_t index = *played.mission;
  // The done list may be shorter than the mission list, hence the range test. A finished mission's
  // zones stay visible but fainter, with a middle alpha of 0.16 instead of 0.35.
  if (index < played.run.done.size() && played.run.done[index]) alpha *= 0.45f;
  const std::size_t n = std::min(mission->zones.size(), DEBUG_ZONES_DRAWN);
  for (std::size_t i = 0; i < n; ++i) {
    Color colour = zone_debug_colour(mission->zones[i].name);
    colour.a = alpha;
    draw_zone(mission->zones[i], world.map, colour);
  }
}

void draw_paths(const Game& world) {
  const std::array<float, 3>& rgb = PATH_RGB[std::min<std::size_t>(world.local_side, PATH_RGB.size() - 1)];
  const Color colour{rgb[0], rgb[1], rgb[2], 0.55f};
  std::size_t units = 0;
  for (const Ent& e : world.ents) {
    if (units == DEBUG_PATH_UNITS_DRAWN) break;
    if (!e.alive || e.held || e.hero || e.side != world.local_side || e.path.empty()) continue;
    // Counted only after the filter, so skipped entities do not use up the cap.
    ++units;
    // The line starts at the entity's spawn_pos, then each segment begins where the one before it
    // ended, running through tile centres.
    glm::vec3 from = at_height(e.spawn_pos.first, e.spawn_pos.second, 0.075f);
    const std::size_t n = std::min(e.path.size(), DEBUG_PATH_TILES_DRAWN);
    for (std::size_t i = 0; i < n; ++i) {
      const TileXY t = tile_xy(static_cast<std::size_t>(e.path[i]));
      const glm::vec3 to = at_height(static_cast<float>(t.x) + 0.5f, static_cast<float>(t.y) + 0.5f, 0.055f);
      draw_line_quad(from, to, 0.04f, colour);
      from = to;
    }
  }
}

// ---- Read-outs and script window ----

std::string fixed_text(double value, int decimals) {
  // The largest double has 309 digits before the point in fixed notation, hence the large buffer.
  // A result that still does not fit becomes "?".
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return r.ec == std::errc{} ? std::string(buf, r.ptr) : std::string("?");
}

// Gives the fewest digits that read back as the same value, which always fit in 64 characters, so
// the result code is not tested.
std::string shortest_text(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// A separate overload because widening first would show float noise: 0.1f would print as
// 0.10000000149011612 instead of 0.1.
std::string shortest_text(float value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string cut(std::string_view text, std::size_t chars) { return std::string(utf8_prefix(text, chars)); }

// The read-outs sit in the corners: frame rate top right, frame time bottom right
// with its graph above, ping bottom left.
struct Readouts {
  // The defaults below are computed from screen in declaration order, so s must stay before k and
  // max_chars, and k before b. The two references mean that a Readouts must not outlive the screen
  // and font it was given.
  const HudScreen& screen;
  const UiFont& font;
  float s = static_cast<float>(screen.s);
  // Text never shrinks below its base size: at a scale of 0.5, k is 1 and b is 14.
  float k = std::max(s, 1.0f);
  float b = 10.0f * k + 4.0f;  // the height of one read-out
  // At least 12 characters remain on a narrow screen. With a width of 1286 and a scale of 1 the
  // limit is 106.
  std::size_t max_chars = static_cast<std::size_t>(std::max(sat_cast<std::int64_t>(std::floor((screen.w - 6.0f) / (12.0f * s))), std::int64_t{12}));

  float width_of(std::string_view text) const { return static_cast<float>(utf8_length(text)) * 6.0f * k; }

  void fps(const AppState& app) const {
    const std::string_view backend = utf8_trim_space(app.graphics_backend);
    const std::string text =
        cut(std::to_string(sat_cast<std::int64_t>(std::round(std::max(app.fps_avg, 0.0f)))) + " FPS  " +
                std::string(backend.empty() ? "OpenGL" : backend),
            max_chars);
    // Right-aligned with a margin of 2; text wider than the screen starts at the left margin and
    // runs off the right.
    const float w = width_of(text), x = std::max(screen.w - w - 2.0f, 2.0f);
    ui_fill({x - 2.0f, 0.0f, w + 4.0f, b}, READOUT_BACK);
    draw_text(font, text, x, 2.0f, k, READOUT);
  }

  void frame_time(const AppState& app) const {
    const std::string text = fixed_text(std::max(app.ms_avg, 0.0f), 1) + " ms";
    const float y = std::max(screen.h - b - 2.0f, 12.0f);
    const float w = width_of(text), x = std::max(screen.w - w - 2.0f, 2.0f);
    ui_fill({x - 2.0f, y - 2.0f, w + 4.0f, b}, READOUT_BACK);
    draw_text(font, text, x, y, k, READOUT);
    graph(app, y);
  }

  void graph(const AppState& app, float readout_y) const {
    const float W = screen.w;
    // The graph takes 42% of the width, held between 80 and 260, then is cut to fit the screen but
    // not below 40. A width of 500 gives 210, 1920 gives 260 and 70 gives 66.
    const float gw = std::max(std::min(W - 4.0f, std::clamp(0.42f * W, 80.0f, 260.0f)), 40.0f);
    const float gh = std::clamp(30.0f * k, 20.0f, 52.0f);
    const float gx = std::max(W - gw - 2.0f, 2.0f), gy = std::max(readout_y - gh - 6.0f, 12.0f);
    ui_fill({gx - 2.0f, gy - 2.0f, gw + 4.0f, gh + 4.0f}, READOUT_BACK);
    const std::array<float, 64>& ring = app.frame_ms;
    // The scale fits the slowest stored frame, but never drops below 16.7 ms, so quick frames do
    // not look tall, and never exceeds 100 ms, so one long stall does not flatten the rest. An
    // average of 20 with a slowest frame of 30 gives 30.
    const float top = std::min(std::max({1.3f * app.ms_avg, 16.7f, *std::ranges::max_element(ring)}), 100.0f);
    const float bar_w = std::max(gw / 64.0f, 1.0f);
    for (std::size_t i = 0; i < ring.size(); ++i) {
      // Reading starts at frame_ms_index and wraps around: with an index of 60, the fifth bar
      // comes from slot 0.
      const float v = ring[(app.frame_ms_index + i) % ring.size()];
      if (!(v > 0.0f)) continue;  // a slot not yet written
      // Even a very short frame keeps a bar of 8% of the height, and one above the scale is cut at
      // full height.
      const float h = gh * std::clamp(v / top, 0.08f, 1.0f);
      // The limits are the frame times of 60 and 30 frames per second.
      const Color colour = v <= 16.7f ? BAR_FAST : v <= 33.3f ? BAR_SLOW : BAR_LATE;
      ui_fill({gx + static_cast<float>(i) * gw / 64.0f, gy + gh - h, bar_w, h}, colour);
    }
    ui_fill({gx, gy + gh, gw, 1.0f}, GRAPH_BASE);
  }

  void ping(const AppState& app) const {
    const bool connected = app.lobby.connected;
    const auto ms = static_cast<float>(app.lobby.ping_ms);
    const std::string text = cut("ping " + (connected ? shortest_text(ms) + " ms" : std::string("no match")), max_chars);
    // Connection is tested first, so a leftover ping value cannot colour the "no match" text.
    const Color colour = !connected ? DEBUG_MUTED : ms <= 120.0f ? PING_GOOD : ms <= 300.0f ? PING_SLOW : HUD_RED;
    ui_fill({0.0f, screen.h - b - 2.0f, width_of(text) + 4.0f, b}, READOUT_BACK);
    draw_text(font, text, 2.0f, screen.h - b, k, colour);
  }
};

struct ScriptLine {
  std::string text;
  Color colour;
};

// Builds the window from top to bottom: title, variables, then log entries with the newest first.
std::vector<ScriptLine> script_lines(const ScriptState& script) {
  std::vector<ScriptLine> lines;
  lines.push_back({tr("ed.debug_title"), TITLE_GOLD});
  for (const auto& [name, value] : script.vars) lines.push_back({name + " = " + shortest_text(value), HUD_GOLD});
  const std::size_t shown = std::min(script.log.size(), DEBUG_LOG_LINES);
  for (std::size_t i = 0; i < shown; ++i) {
    // New entries sit at the end of the log, so with 30 entries the first one shown is number 29,
    // counting from 0.
    const auto& [at, text] = script.log[script.log.size() - 1 - i];
    std::string seconds = fixed_text(static_cast<double>(at), 0);
    // Padding to five characters lines up the times: 42 becomes three spaces and "42".
    if (seconds.size() < 5) seconds.insert(0, 5 - seconds.size(), ' ');
    lines.push_back({seconds + "s " + text, text.starts_with('!') ? HUD_RED : HUD_PALE});
  }
  return lines;
}

}  // namespace

Color zone_debug_colour(std::string_view name) {
  std::uint64_t h = 0x811c9dc5u;
  // The cast keeps bytes above 127 from being sign-extended, so a non-ASCII name hashes alike
  // whether char is signed or not. The product wraps at 64 bits.
  for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * FNV64_PRIME;
  // Each channel uses different low bits of the hash and adds a floor to the remainder, giving red
  // 80 to 255, green 90 to 255 and blue 120 to 255.
  return {static_cast<float>(h % 176 + 80) / 255.0f, static_cast<float>((h >> 8) % 166 + 90) / 255.0f,
          static_cast<float>((h >> 16) % 136 + 120) / 255.0f, 1.0f};
}

const MissionDoc* debug_zones_mission(const AppState& app) {
  if (!app.played_doc || !app.played_doc->mission) return nullptr;
  const std::vector<MissionDoc>& missions = app.played_doc->doc.missions;
  const std::uint64_t index = *app.played_doc->mission;
  // The pointer leads into the document held by app, so it is good only while that document and
  // its mission list stay unchanged.
  return index < missions.size() ? &missions[index] : nullptr;
}

void draw_world_debug(const Game& world, const AppState& app, double time) {
  if (app.settings.debug_trigger_zones || app.test_play) draw_zones(world, app, time);
  if (app.settings.debug_path_lines) draw_paths(world);
}

void draw_debug_readouts(const AppState& app, const UiFont& font) {
  begin_ui_pass();
  draw_debug_readouts_on(current_hud_screen(), app, font);
}

void draw_debug_readouts_on(const HudScreen& screen, const AppState& app, const UiFont& font) {
  // The read-outs sit in the screen's corners over whatever the HUD drew there.
  const ScopedGlyphRole role(GlyphRole::Overlay);
  const Readouts r{screen, font};
  if (app.settings.debug_fps) r.fps(app);
  if (app.settings.debug_frame_time) r.frame_time(app);
  if (app.settings.debug_ping) r.ping(app);
}

void draw_script_debug(const Game& world, const UiFont& font) { draw_script_debug_on(current_hud_screen(), world, font); }

void draw_script_debug_on(const HudScreen& screen, const Game& world, const UiFont& font) {
  if (!world.script) return;
  const auto s = static_cast<float>(screen.s);
  const std::vector<ScriptLine> lines = script_lines(*world.script);
  const float x = screen.w - 360.0f * s - 12.0f * s, top = 208.0f * s;
  // The panel is one row taller than its text: at scale 1, five lines give a height of 96.
  ui_fill({x, top, 360.0f * s, static_cast<float>(lines.size() + 1) * 16.0f * s}, SCRIPT_PANEL);
  // Each row starts half a row down and is rounded to a whole pixel. At scale 1 the first lines
  // are at 216 and 232.
  for (std::size_t j = 0; j < lines.size(); ++j)
    draw_text(font, cut(lines[j].text, SCRIPT_LINE_CHARS), x + 6.0f * s,
              std::floor(16.0f * s * (static_cast<float>(j) + 0.5f) + top), s, lines[j].colour);
}

}  // namespace vt
