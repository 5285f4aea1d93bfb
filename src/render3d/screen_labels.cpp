/*
 * Draws the flat labels over units, damaged towers and the gate. The short `draw_screen_labels`
 * gathers the font and the interface's scale and size, then calls the longer one, which works out
 * how many interface pixels a tile covers and walks the units, the towers and the gate in that
 * order. Each label starts from `label_anchor`, which projects a world point to whole pixels, and
 * is then offset in multiples of the scale. Nothing in the game is changed.
 */
#include "render3d/screen_labels.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "base/num.h"
#include "game/siege.h"
#include "game/towers.h"
#include "game/world.h"
#include "render3d/frame_passes.h"
#include "render3d/texture_set.h"
#include "render3d/tower_top.h"
#include "render3d/unit_marks.h"
#include "ui/draw_log.h"
#include "ui/rank_badge.h"
#include "ui/text.h"
#include "ui/ui_values.h"

namespace vt {

namespace {

constexpr KindTable LABEL_HEIGHT = [] {
  using enum CreatureKind;
  // The listed kinds hang their labels at 0.9; every other kind takes the default of 0.72.
  return kind_table(0.72f, {{{Ogre, Paladin, Jailer, Chainbreaker, Gargoyle, Wyrm, Giant}, 0.9f}});
}();

constexpr Color HERO_BAR{0.471f, 0.706f, 1.0f, 1.0f};
constexpr Color HEALTHY_BAR{0.353f, 0.863f, 0.353f, 1.0f};
constexpr Color HURT_BAR{0.941f, 0.784f, 0.235f, 1.0f};
constexpr Color DYING_BAR{0.902f, 0.235f, 0.196f, 1.0f};
constexpr Color GUARD_MARK{1.0f, 0.863f, 0.353f, 1.0f};
constexpr Color GOLD_MARK{0.98f, 0.824f, 0.235f, 1.0f};
constexpr Color PIP_BACK{0.078f, 0.063f, 0.078f, 1.0f};
constexpr Color TOWER_BAR{1.0f, 0.627f, 0.235f, 1.0f};
constexpr Color GATE_BAR{0.471f, 0.706f, 1.0f, 1.0f};
constexpr char32_t SUN = U'\u263C';

// Any value but 1 and 2 gets the last colour, including 0, but the caller asks only for gear above
// 0.
Color gear_colour(std::uint8_t gear) {
  if (gear == 1) return {0.667f, 0.667f, 0.706f, 1.0f};
  if (gear == 2) return {0.431f, 0.627f, 1.0f, 1.0f};
  return {0.353f, 0.941f, 1.0f, 1.0f};
}

// The limits are strict: exactly half health already shows the hurt colour, and exactly a quarter
// the dying one. A hero's bar keeps its own colour at any health.
Color health_colour(const Ent& u, float f) {
  if (u.hero) return HERO_BAR;
  if (f > 0.5f) return HEALTHY_BAR;
  if (f > 0.25f) return HURT_BAR;
  return DYING_BAR;
}

// A unit still on its way to sleep counts as awake, so it keeps its hover height and shows no "z".
bool sleeping(const Ent& u) { return u.job.kind == JobKind::Sleep && !u.moving; }

void unit_labels(const Ent& u, const UiFont& font, const FrameView& view, const LabelScreen& sc, float ppt) {
  const float s = sc.s;
  const float X = u.spawn_pos.first, Z = u.spawn_pos.second;
  // A sleeping flyer loses its lift, so its labels come down with it.
  const float lift = sleeping(u) ? 0.0f : kind_value(HOVER_HEIGHT, u.kind);
  const glm::vec2 a = label_anchor(view, sc, {X, label_height(u.kind) + lift, Z});
  const std::int32_t n = label_bar_cells(ppt, s);
  const float width = static_cast<float>(n) * static_cast<float>(GLYPH_W) * s;
  // Rounding one half down and the other up keeps whole pixels and the full width: 27 splits into
  // 13 on the left and 14 on the right.
  const float hw = std::floor(width / 2.0f), hc = std::ceil(width / 2.0f);
  const bool close = ppt >= 20.0f * s;

  // Captives get no bar even when wounded, while a hero's shows at full health too.
  if ((u.hp < u.max_hp || u.hero) && u.captive == 0) {
    // A maximum of zero would divide by zero, so it counts as an empty bar.
    const float f = u.max_hp > 0.0f ? std::clamp(u.hp / u.max_hp, 0.0f, 1.0f) : 0.0f;
    draw_bar(font, a.x - hw, a.y - 8.0f * s, n, f, health_colour(u, f), s);
  }
  if (u.guard) draw_glyph(font, SUN, std::floor(a.x - std::floor(3.0f * s)), std::floor(a.y - 16.0f * s), s, GUARD_MARK);
  // The pip and the badge are dropped when a tile covers fewer than 20 scaled pixels. The dark
  // back is one scaled pixel larger on each side, which makes the border.
  if (u.gear > 0 && close) {
    ui_fill({a.x + hc + 4.0f * s, a.y - 8.0f * s, 6.0f * s, 8.0f * s}, PIP_BACK);
    ui_fill({a.x + hc + 5.0f * s, a.y - 7.0f * s, 4.0f * s, 6.0f * s}, gear_colour(u.gear));
  }
  if (u.level > 1 && close) draw_rank_badge(a.x - hw - 24.0f * s, a.y - 16.0f * s, u.level, 2.0f * s);
  if (sleeping(u)) {
    // A "z" that rises 14 s pixels and fades, once every 1 / 1.5 s.
    const float rise = u.anim + 1.5f * view.t;
    const float q = rise - std::floor(rise);
    draw_glyph(font, U'z', std::floor(a.x + 12.0f * s), std::floor(a.y - 16.0f * s - std::floor(14.0f * s * q)), 2.0f * s,
               {0.8f, 0.85f, 1.0f, 1.0f - q});
  }
  if (u.carry > 0) {
    // The gold mark has its own anchor low on the body, without the hover lift.
    const glm::vec2 g = label_anchor(view, sc, {X, 0.35f, Z});
    draw_glyph(font, SUN, std::floor(g.x + 12.0f * s), std::floor(g.y - 8.0f * s), s, GOLD_MARK);
  }
}

}  // namespace

float label_height(CreatureKind kind) { return kind_value(LABEL_HEIGHT, kind); }

glm::vec2 label_anchor(const FrameView& view, const LabelScreen& screen, glm::vec3 world) {
  // Dividing by w gives -1 to 1 across the window, which is mapped to 0 to 1 and then to pixels.
  // Screen y grows downwards, hence the flipped sign: the middle of an 800 by 600 window lands at
  // (400, 300) when `k` is 1.
  const glm::vec4 c = view.view_proj * glm::vec4(world, 1.0f);
  return {std::floor((c.x / c.w + 1.0f) / 2.0f * screen.w * screen.k),
          std::floor((1.0f - c.y / c.w) / 2.0f * screen.h * screen.k)};
}

std::int32_t label_bar_cells(float ppt, float s) {
  return std::clamp(sat_cast<std::int32_t>(0.6f * ppt / (static_cast<float>(GLYPH_W) * s)), 3, 8);
}

void draw_screen_labels(const Game& game, const UiFont& font, const FrameView& view, const LabelScreen& screen) {
  const float s = screen.s;
  // The zoom acts as the number of tiles over the window's height: 720 units at zoom 12 with `k` =
  // 1 give 60 pixels per tile.
  const float ppt = screen.h / view.cam.zoom * screen.k;
  for (const Ent& u : game.ents) {
    if (u.alive && !u.held && unit_shown(game.map, u)) unit_labels(u, font, view, screen, ppt);
  }
  for (const Tower& tower : game.towers) {
    const float full = tower_full_hp(tower.kind, tower.level);
    if (!(tower.hp < full)) continue;
    const TileXY at = tile_xy(static_cast<std::size_t>(tower.tile));
    const glm::vec2 a = label_anchor(
        view, screen,
        {static_cast<float>(at.x) + 0.5f, tower_top(tower.kind, tower.level) + 0.9f, static_cast<float>(at.y) + 0.5f});
    draw_bar(font, a.x - 18.0f * s, a.y, 6, tower.hp / full, TOWER_BAR, s);
  }
  // The bar shows only while the gate is damaged but standing; at zero it disappears.
  if (game.gate_hp > 0.0f && game.gate_hp < GATE_FULL_HP) {
    const glm::vec2 a = label_anchor(
        view, screen, {static_cast<float>(game.map.gate.x) + 1.5f, 2.4f, static_cast<float>(game.map.gate.y) + 1.5f});
    draw_bar(font, a.x - std::floor(72.0f * s), a.y, 12, game.gate_hp / GATE_FULL_HP, GATE_BAR, 2.0f * s);
  }
}

void draw_screen_labels(const Game& game, const TextureSet& textures, const FrameView& view) {
  const UiFont font{&textures.glyphs, textures.font};
  draw_screen_labels(game, font, view,
                     LabelScreen{.s = static_cast<float>(ui_scale()), .k = ui_pixel_factor(), .w = view.screen_w,
                                 .h = view.screen_h});
}

}  // namespace vt
