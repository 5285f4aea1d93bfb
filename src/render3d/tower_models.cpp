/*
 * Builds the solid bodies of the towers afresh each frame from boxes and line quads.
 * draw_tower_models skips towers on tiles that are not shown, packs what a body needs into a
 * TowerFrame and hands it to one body function chosen by side and kind. Those functions measure
 * their parts from the ground at y 0 and from the top height T given by tower_top. draw_tower_tops
 * uses the same height, so bodies and glowing parts meet only while both keep the same
 * proportions. Knights' towers and rune towers get their level pips afterwards.
 */
#include "render3d/tower_models.h"

#include <array>
#include <cmath>

#include "base/angles.h"
#include "game/world.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/model_parts.h"
#include "render3d/tower_top.h"

namespace vt {

namespace {

constexpr Color rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Everything one model needs of its tower.
struct TowerFrame {
  // X and Z are the tile's centre, T is the height of the tower's top and k the brightness factor.
  // ca and sa are the cosine and sine of the aim, so (ca, sa) points forward over the ground and
  // (sa, -ca) points sideways.
  float X, Z, T, k, ca, sa;
  std::uint32_t level;
  // Shifts x and z only; y is taken as an absolute height because the towers stand on y 0.
  glm::vec3 at(float dx, float y, float dz) const { return {X + dx, y, Z + dz}; }
  // The position is the centre of the box, so a part resting on the ground needs y at half its
  // height, as the 0.14 high foot at y 0.07. The factor k is applied here, in line and in guard,
  // so callers pass plain colours.
  void box(float dx, float y, float dz, glm::vec3 size, Color c) const { emit_box(at(dx, y, dz), size, brightened(c, k)); }
  void line(glm::vec3 a, glm::vec3 b, float width, Color c) const { draw_line_quad(a, b, width, brightened(c, k)); }
  void guard(Color light, glm::vec3 offset, glm::vec3 facing) const {
    // The base stays on the ground, so offset.y is the full height of the head and not a distance
    // from the tower's top.
    draw_cube_model({X, 0.0f, Z}, brightened(light, k), offset, facing);
  }
};

constexpr Color DARK = rgb(0.227f, 0.220f, 0.251f);
constexpr Color LIGHT = rgb(0.839f, 0.800f, 0.698f);
constexpr Color RED = rgb(0.502f, 0.071f, 0.102f);
constexpr Color FOOT = rgb(0.133f, 0.110f, 0.149f);

// Signs of the four corners, to be multiplied by an offset. Each use draws separate parts per
// corner, so the order here and in RING_CORNERS changes nothing but the order of drawing.
constexpr std::array<std::array<float, 2>, 4> CORNERS = {{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
constexpr std::array<std::array<float, 2>, 4> RING_CORNERS = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

// The level shows in the height, in two more crown spikes per level and in added parts: a flag and
// a second guard from level 2, two more guards and a pair of horns from level 3.
void draw_player_arrow(const TowerFrame& f) {
  const float T = f.T;
  f.box(0, 0.07f, 0, {0.92f, 0.14f, 0.92f}, FOOT);
  f.box(0, 0.19f, 0, {0.78f, 0.10f, 0.78f}, rgb(0.157f, 0.133f, 0.173f));
  constexpr std::array<Color, 4> tiers = {rgb(0.149f, 0.125f, 0.165f), rgb(0.165f, 0.141f, 0.180f),
                                          rgb(0.180f, 0.157f, 0.196f), rgb(0.196f, 0.173f, 0.212f)};
  // The two plinths end at 0.14 and 0.24, and the rest up to T is shared by four tiers. At T = 1.0
  // a tier takes 0.19 and its box is 0.16 high, which leaves a gap of 0.03 between tiers.
  // arrow_top lays its glowing bands at these gaps, so the 0.24 and the tier widths must change in
  // both places.
  const float q = (T - 0.24f) / 4.0f;
  for (int j = 0; j < 4; ++j) {
    const float w = 0.64f - 0.04f * static_cast<float>(j);
    f.box(0, 0.24f + (static_cast<float>(j) + 0.5f) * q, 0, {w, q - 0.03f, w}, tiers[static_cast<std::size_t>(j)]);
  }
  for (const auto& [sx, sz] : CORNERS) {
    f.box(0.36f * sx, 0.35f, 0.36f * sz, {0.12f, 0.5f, 0.12f}, rgb(0.141f, 0.118f, 0.157f));
    // The corner block ends at 0.6, so a claw starting at 0.58 is rooted inside it. These heights
    // are fixed and do not grow with the level.
    f.line(f.at(0.36f * sx, 0.58f, 0.36f * sz), f.at(0.522f * sx, 0.95f, 0.522f * sz), 0.06f, LIGHT);
  }
  f.box(0, T + 0.03f, 0, {0.86f, 0.07f, 0.86f}, DARK);
  // Six spikes at level 1, eight at level 2. The count is always even, so the long and short
  // spikes chosen by i % 2 still alternate where the ring closes.
  const std::uint32_t n = 2 * f.level + 4;
  for (std::uint32_t i = 0; i < n; ++i) {
    const float th = TAU * static_cast<float>(i) / static_cast<float>(n);
    f.line(f.at(0.4f * std::cos(th), T + 0.06f, 0.4f * std::sin(th)),
           f.at(0.48f * std::cos(th), T + 0.32f + 0.06f * static_cast<float>(i % 2), 0.48f * std::sin(th)), 0.05f, LIGHT);
  }
  // The crossbow lies flat on the roof: the stock runs along the aim, and the bow crosses it at a
  // right angle 0.04 higher, using the sideways vector (sa, -ca).
  f.line(f.at(-0.25f * f.ca, T + 0.16f, -0.25f * f.sa), f.at(0.32f * f.ca, T + 0.16f, 0.32f * f.sa), 0.06f, DARK);
  f.line(f.at(-0.22f * f.sa, T + 0.2f, 0.22f * f.ca), f.at(0.22f * f.sa, T + 0.2f, -0.22f * f.ca), 0.04f,
         rgb(0.353f, 0.235f, 0.157f));
  f.guard(LIGHT, {0, 0.72f * T, 0.33f}, {0, 0, 1});
  if (f.level >= 2) {
    // The pole runs from T + 0.05 to T + 0.95. The flag's inner edge is at 0.35 and the pole's
    // outer face at 0.355, so the two touch; move them together.
    f.box(0.34f, T + 0.5f, -0.34f, {0.03f, 0.9f, 0.03f}, DARK);
    f.box(0.46f, T + 0.72f, -0.34f, {0.22f, 0.34f, 0.02f}, RED);
    f.guard(LIGHT, {0.33f, 0.72f * T, 0}, {1, 0, 0});
  }
  if (f.level >= 3) {
    f.guard(LIGHT, {0, 0.72f * T, -0.33f}, {0, 0, -1});
    f.guard(LIGHT, {-0.33f, 0.72f * T, 0}, {-1, 0, 0});
    // Each horn is two segments that share the point at 0.55 and T + 0.55: the lower one leans
    // outward, the upper one bends back in.
    for (const float s : {-1.0f, 1.0f}) {
      f.line(f.at(0.3f * s, T + 0.08f, 0), f.at(0.55f * s, T + 0.55f, 0), 0.08f, LIGHT);
      f.line(f.at(0.55f * s, T + 0.55f, 0), f.at(0.45f * s, T + 0.75f, 0), 0.05f, LIGHT);
    }
  }
}

void draw_player_cannon(const TowerFrame& f) {
  const float T = f.T, ca = f.ca, sa = f.sa;
  f.box(0, 0.07f, 0, {0.96f, 0.14f, 0.96f}, FOOT);
  // Three equal drums fill the height above the 0.14 foot. Each box is 0.02 short of its share,
  // and cannon_top places its bands at the two seams from the same formula.
  const float h = (T - 0.14f) / 3.0f;
  for (int i = 0; i < 3; ++i) {
    const float w = 0.86f - 0.04f * static_cast<float>(i);
    const float y = 0.14f + (static_cast<float>(i) + 0.5f) * h;
    // Two crossed boxes, each narrowed to 0.8 along one axis, give a drum with notched corners
    // that looks rounder than a single box.
    f.box(0, y, 0, {w, h - 0.02f, 0.8f * w}, rgb(0.173f, 0.149f, 0.188f));
    f.box(0, y, 0, {0.8f * w, h - 0.02f, w}, rgb(0.157f, 0.133f, 0.173f));
    for (int s = 0; s < 8; ++s) {
      const float a = 0.785f * static_cast<float>(s);
      f.box(0.46f * w * std::cos(a), y, 0.46f * w * std::sin(a), glm::vec3{0.045f}, DARK);
    }
  }
  f.box(0, T + 0.04f, 0, {0.66f, 0.08f, 0.66f}, DARK);
  f.box(0, T + 0.24f, 0, glm::vec3{0.34f}, DARK);
  // Each row is a distance along the aim and a cube size. The cubes do not turn, only their
  // centres do; since the 0.14 spacing is less than any size, the barrel stays joined at every
  // aim. The last cube is wider and lighter to form the mouth, and cannon_top sets its flash just
  // past it at 0.7 and at the same height.
  constexpr std::array<std::array<float, 2>, 4> barrel = {{{0.14f, 0.28f}, {0.28f, 0.26f}, {0.42f, 0.24f}, {0.56f, 0.26f}}};
  for (std::size_t b = 0; b < barrel.size(); ++b) {
    const auto [r, edge] = barrel[b];
    f.box(r * ca, T + 0.24f, r * sa, glm::vec3{edge}, b < 3 ? rgb(0.173f, 0.165f, 0.196f) : rgb(0.196f, 0.173f, 0.212f));
  }
  // Horns on either side of the gun, 0.14 from its axis at the root and 0.26 at the tip, leaning
  // backward. They are built from the aim vectors and so turn with the barrel.
  f.line(f.at(0.05f * ca + 0.14f * sa, T + 0.4f, 0.05f * sa - 0.14f * ca),
         f.at(-0.1f * ca + 0.26f * sa, T + 0.72f, -0.1f * sa - 0.26f * ca), 0.07f, LIGHT);
  f.line(f.at(0.05f * ca - 0.14f * sa, T + 0.4f, 0.05f * sa + 0.14f * ca),
         f.at(-0.1f * ca - 0.26f * sa, T + 0.72f, -0.1f * sa + 0.26f * ca), 0.07f, LIGHT);
  if (f.level >= 2) {
    // Eight links in steps of 0.785, about an eighth of a turn, so the last one ends almost where
    // the first began. Each link starts higher than it ends, which gives the ring a toothed look.
    for (int s = 0; s < 8; ++s) {
      const float a0 = 0.785f * static_cast<float>(s), a1 = 0.785f * static_cast<float>(s + 1);
      f.line(f.at(0.47f * std::cos(a0), 0.55f * T, 0.47f * std::sin(a0)),
             f.at(0.47f * std::cos(a1), 0.5f * T - 0.04f, 0.47f * std::sin(a1)), 0.035f, DARK);
    }
    f.guard(LIGHT, {0, 0.5f * T, 0.45f}, {0, 0, 1});
  }
  if (f.level >= 3) {
    for (int s = 0; s < 8; ++s) {
      // The start of 0.39 is half a step, which puts these spikes midway between the eight
      // directions used by the links above.
      const float p = 0.39f + 0.785f * static_cast<float>(s);
      f.line(f.at(0.44f * std::cos(p), 0.85f * T, 0.44f * std::sin(p)),
             f.at(0.69f * std::cos(p), 0.85f * T + 0.08f, 0.69f * std::sin(p)), 0.05f, LIGHT);
    }
    f.guard(LIGHT, {0, 0.5f * T, -0.45f}, {0, 0, -1});
  }
}

// A slim column inside a cage of curved ribs. Each level adds a rib and height; the second guard
// comes at level 3.
void draw_player_magic(const TowerFrame& f) {
  const float T = f.T;
  f.box(0, 0.06f, 0, {0.86f, 0.12f, 0.86f}, FOOT);
  f.box(0, 0.17f, 0, {0.6f, 0.1f, 0.6f}, rgb(0.165f, 0.141f, 0.180f));
  f.box(0, 0.5f * T, 0, {0.34f, T, 0.34f}, rgb(0.149f, 0.125f, 0.165f));
  f.box(0, 0.3f * T, 0, {0.44f, 0.3f * T, 0.44f}, rgb(0.173f, 0.149f, 0.188f));
  const float R = T - 0.1f;
  const std::uint32_t ribs = f.level + 2;
  constexpr std::array<float, 5> widths = {0.08f, 0.07f, 0.06f, 0.05f, 0.04f};
  for (std::uint32_t i = 0; i < ribs; ++i) {
    const float a = TAU * static_cast<float>(i) / static_cast<float>(ribs) + 0.4f;
    // Point m of 0 to 5 along one rib. The radius shrinks linearly from 0.4 to 0.18 while the sine
    // term swells the middle: m = 0 gives 0.4, m = 2 about 0.48 and m = 5 about 0.18. The height
    // climbs from 0.2 to T + 0.1.
    const auto point = [&](int m) {
      const float e = static_cast<float>(m) / 5.0f;
      const float r = 0.4f - 0.22f * e + 0.18f * std::sin(3.14f * e);
      return f.at(r * std::cos(a), 0.2f + R * e, r * std::sin(a));
    };
    for (int m = 0; m < 5; ++m) {
      // Neighbouring segments share an end point, so a rib has no breaks. It thins from 0.08 to
      // 0.04, and only its last segment has the light colour. The widths table needs one entry per
      // segment.
      f.line(point(m), point(m + 1), widths[static_cast<std::size_t>(m)], m < 4 ? rgb(0.188f, 0.165f, 0.204f) : LIGHT);
    }
  }
  // Four claws on the diagonals. Their tips reach T + 0.42, the height about which magic_top bobs
  // the player's orb, so they appear to hold it.
  for (int j = 0; j < 4; ++j) {
    const float b = 0.78f + 1.57f * static_cast<float>(j);
    f.line(f.at(0.14f * std::cos(b), T, 0.14f * std::sin(b)), f.at(0.24f * std::cos(b), T + 0.42f, 0.24f * std::sin(b)),
           0.05f, LIGHT);
  }
  f.guard(LIGHT, {0, 0.35f * T, 0.24f}, {0, 0, 1});
  if (f.level >= 3) f.guard(LIGHT, {0, 0.35f * T, -0.24f}, {0, 0, -1});
}

void draw_knights_arrow(const TowerFrame& f) {
  const float T = f.T;
  f.box(0, 0.08f, 0, {0.86f, 0.16f, 0.86f}, rgb(0.553f, 0.551f, 0.582f));
  f.box(0, 0.5f * T, 0, {0.66f, T, 0.66f}, rgb(0.703f, 0.692f, 0.683f));
  // Stone courses every 0.22. At T = 1.0 the quotient is cut to 4 and the loop draws three, at
  // 0.22, 0.44 and 0.66; starting at 1 and stopping short keeps them off the ground and the top.
  // They are 0.02 wider than the wall so that they show.
  const int courses = static_cast<int>(T / 0.22f);
  for (int i = 1; i < courses; ++i) f.box(0, 0.22f * static_cast<float>(i), 0, {0.68f, 0.025f, 0.68f}, rgb(0.509f, 0.509f, 0.552f));
  const Color slit = rgb(0.216f, 0.233f, 0.354f);
  // The wall's face is at 0.33 and a slit reaches from 0.33 to 0.35, so it stands on the surface
  // instead of being hidden in it. Width and depth swap on the x sides.
  f.box(0, 0.62f * T, 0.34f, {0.06f, 0.2f, 0.02f}, slit);
  f.box(0.34f, 0.62f * T, 0, {0.02f, 0.2f, 0.06f}, slit);
  f.box(0, 0.62f * T, -0.34f, {0.06f, 0.2f, 0.02f}, slit);
  f.box(-0.34f, 0.62f * T, 0, {0.02f, 0.2f, 0.06f}, slit);
  for (const auto& [sx, sz] : RING_CORNERS) f.box(0.36f * sx, T - 0.08f, 0.36f * sz, glm::vec3{0.12f}, rgb(0.593f, 0.589f, 0.609f));
  f.box(0, T + 0.04f, 0, {0.94f, 0.08f, 0.94f}, rgb(0.189f, 0.295f, 0.646f));
  const Color merlon = rgb(0.754f, 0.741f, 0.718f);
  for (int j = 0; j < 4; ++j) {
    // Four merlons per side, centred at -0.39, -0.13, 0.13 and 0.39.
    const float a = 0.26f * static_cast<float>(j) - 0.39f;
    f.box(a, T + 0.17f, -0.42f, {0.11f, 0.18f, 0.11f}, merlon);
    f.box(a, T + 0.17f, 0.42f, {0.11f, 0.18f, 0.11f}, merlon);
    f.box(-0.42f, T + 0.17f, a, {0.11f, 0.18f, 0.11f}, merlon);
    f.box(0.42f, T + 0.17f, a, {0.11f, 0.18f, 0.11f}, merlon);
  }
  f.box(0.3f, T + 0.45f, 0.3f, {0.03f, 0.7f, 0.03f}, rgb(0.897f, 0.875f, 0.814f));
  f.box(0.42f, T + 0.7f, 0.3f, {0.22f, 0.12f, 0.02f}, rgb(0.235f, 0.353f, 0.706f));
  // One ladder rung per full 0.15 of height: T = 1.0 gives six, the highest at 0.85. The two rails
  // below span the whole height.
  const int rungs = static_cast<int>(T / 0.15f);
  for (int i = 0; i < rungs; ++i) f.box(-0.2f, 0.1f + 0.15f * static_cast<float>(i), 0.35f, {0.2f, 0.025f, 0.03f}, rgb(0.179f, 0.278f, 0.614f));
  f.box(-0.29f, 0.5f * T, 0.35f, {0.025f, T, 0.03f}, rgb(0.170f, 0.264f, 0.588f));
  f.box(-0.11f, 0.5f * T, 0.35f, {0.025f, T, 0.03f}, rgb(0.170f, 0.264f, 0.588f));
}

void draw_knights_cannon(const TowerFrame& f) {
  const float T = f.T, ca = f.ca, sa = f.sa;
  for (int m = 0; m < 4; ++m) {
    const float w = 0.92f - 0.03f * static_cast<float>(m);
    // Centres of four equal layers: T / 8, 3T / 8 and so on. Each layer is 0.01 higher than its
    // share so that neighbours overlap and no seam opens.
    const float y = static_cast<float>(2 * m + 1) * T / 8.0f;
    f.box(0, y, 0, {w, T / 4.0f + 0.01f, 0.82f * w}, rgb(0.695f, 0.685f, 0.678f));
    f.box(0, y, 0, {0.82f * w, T / 4.0f + 0.01f, w}, rgb(0.652f, 0.644f, 0.649f));
  }
  f.box(0, 0.35f * T, 0, {0.94f, 0.05f, 0.94f}, rgb(0.417f, 0.423f, 0.490f));
  f.box(0, 0.75f * T, 0, {0.9f, 0.05f, 0.9f}, rgb(0.417f, 0.423f, 0.490f));
  f.box(0, T + 0.05f, 0, {0.62f, 0.1f, 0.62f}, rgb(0.159f, 0.247f, 0.557f));
  // The two cheeks of the carriage sit 0.14 to either side of the barrel and follow the aim.
  f.box(0.14f * sa, T + 0.17f, -0.14f * ca, {0.14f, 0.16f, 0.14f}, rgb(0.170f, 0.264f, 0.588f));
  f.box(-0.14f * sa, T + 0.17f, 0.14f * ca, {0.14f, 0.16f, 0.14f}, rgb(0.170f, 0.264f, 0.588f));
  // Five shrinking cubes form the barrel. The smallest is 0.152 and the spacing 0.13, so they
  // overlap at every aim; the full-size cube after the loop is the muzzle.
  for (int b = 0; b < 5; ++b) {
    const float r = 0.13f * static_cast<float>(b);
    f.box(r * ca, T + 0.22f, r * sa, glm::vec3{0.2f - 0.012f * static_cast<float>(b)}, rgb(0.340f, 0.351f, 0.438f));
  }
  f.box(0.58f * ca, T + 0.22f, 0.58f * sa, glm::vec3{0.2f}, rgb(0.509f, 0.509f, 0.552f));
  const Color ball = rgb(0.282f, 0.296f, 0.399f);
  f.box(0.3f, T + 0.15f, -0.28f, glm::vec3{0.07f}, ball);
  f.box(0.38f, T + 0.15f, -0.2f, glm::vec3{0.07f}, ball);
  // The third ball rests above the midpoint of the other two. The pile does not turn with the gun.
  f.box(0.34f, T + 0.23f, -0.24f, glm::vec3{0.07f}, ball);
}

void draw_knights_magic(const TowerFrame& f) {
  const float T = f.T;
  f.box(0, 0.06f, 0, {0.82f, 0.12f, 0.82f}, rgb(0.465f, 0.468f, 0.522f));
  f.box(0, 0.17f, 0, {0.62f, 0.1f, 0.62f}, rgb(0.523f, 0.523f, 0.562f));
  f.box(0, 0.5f * T, 0, {0.4f, T, 0.4f}, rgb(0.589f, 0.585f, 0.607f));
  f.box(0, 0.75f * T, 0, {0.32f, 0.5f * T, 0.46f}, rgb(0.637f, 0.630f, 0.639f));
  const Color buttress = rgb(0.512f, 0.513f, 0.555f);
  // Buttresses rise from the ground to 0.44 T on all four sides, so they grow with the tower.
  f.box(0.25f, 0.22f * T, 0, {0.1f, 0.44f * T, 0.12f}, buttress);
  f.box(-0.25f, 0.22f * T, 0, {0.1f, 0.44f * T, 0.12f}, buttress);
  f.box(0, 0.22f * T, 0.25f, {0.12f, 0.44f * T, 0.1f}, buttress);
  f.box(0, 0.22f * T, -0.25f, {0.12f, 0.44f * T, 0.1f}, buttress);
  f.box(0, T, 0, {0.58f, 0.08f, 0.58f}, rgb(0.725f, 0.713f, 0.698f));
  for (const auto& [sx, sz] : RING_CORNERS) f.box(0.24f * sx, T + 0.12f, 0.24f * sz, {0.06f, 0.18f, 0.06f}, rgb(0.776f, 0.761f, 0.733f));
}

// One shape for both sides: `knights` changes only the colours, and the bronze parts and the door
// are common to both.
void draw_rune(const TowerFrame& f, bool knights) {
  const float T = f.T;
  const auto pick = [&](Color k, Color p) { return knights ? k : p; };
  const Color bronze = rgb(0.690f, 0.439f, 0.220f);
  f.box(0, 0.07f, 0, {0.96f, 0.14f, 0.96f}, pick(rgb(0.487f, 0.489f, 0.537f), rgb(0.275f, 0.259f, 0.275f)));
  f.box(0, 0.19f, 0, {0.84f, 0.1f, 0.84f}, pick(rgb(0.567f, 0.565f, 0.592f), rgb(0.329f, 0.314f, 0.337f)));
  // Five tiers share the height above the plinths, 0.232 each at T = 1.4. rune_top repeats the
  // width formula below to keep its rings outside the walls.
  const float s = (T - 0.24f) / 5.0f;
  for (int i = 0; i < 5; ++i) {
    const float fi = static_cast<float>(i);
    const float w = 0.72f - 0.05f * fi;
    const float v = (286.0f - 4.0f * fi) / 450.0f;
    // The colours are worked out in byte units and divided by 255. For the knights v falls from
    // 286 / 450 to 270 / 450, so red goes from about 0.63 on the lowest tier to 0.60 on the
    // highest.
    const Color tier = knights ? rgb((210.0f * v + 28.0f) / 255.0f, (198.0f * v + 34.0f) / 255.0f, (142.0f * v + 72.0f) / 255.0f)
                               : rgb((96.0f - 2.0f * fi) / 255.0f, (92.0f - 2.0f * fi) / 255.0f, 98.0f / 255.0f);
    f.box(0, 0.24f + (fi + 0.5f) * s, 0, {w, s + 0.005f, w}, tier);
    f.box(0, 0.25f + fi * s, 0, {w + 0.03f, 0.035f, w + 0.03f}, bronze);
  }
  for (const auto& [sx, sz] : CORNERS) {
    f.box(0.38f * sx, 0.3f * T, 0.38f * sz, {0.14f, 0.6f * T, 0.14f}, pick(rgb(0.534f, 0.534f, 0.569f), rgb(0.306f, 0.290f, 0.314f)));
    f.box(0.38f * sx, 0.6f * T + 0.05f, 0.38f * sz, {0.17f, 0.08f, 0.17f}, bronze);
  }
  f.box(0, 0.42f, 0.37f, {0.26f, 0.4f, 0.04f}, rgb(0.471f, 0.298f, 0.157f));
  f.box(0, 0.64f, 0.38f, {0.32f, 0.06f, 0.05f}, pick(rgb(0.710f, 0.699f, 0.688f), rgb(0.431f, 0.416f, 0.439f)));
  f.box(0, T + 0.05f, 0, {0.62f, 0.1f, 0.62f}, pick(rgb(0.443f, 0.447f, 0.508f), rgb(0.235f, 0.227f, 0.251f)));
  f.box(0, T + 0.16f, 0, {0.3f, 0.12f, 0.42f}, pick(rgb(0.384f, 0.392f, 0.468f), rgb(0.188f, 0.188f, 0.212f)));
  f.box(0, T + 0.25f, 0, {0.42f, 0.08f, 0.56f}, pick(rgb(0.428f, 0.434f, 0.498f), rgb(0.220f, 0.220f, 0.243f)));
  for (const auto& [sx, sz] : RING_CORNERS) f.box(0.27f * sx, T + 0.16f, 0.27f * sz, {0.08f, 0.22f, 0.08f}, bronze);
}

void draw_level_pips(const TowerFrame& f) {
  for (std::uint32_t i = 0; i < f.level; ++i) {
    // Calls emit_box directly and so bypasses k: the pips keep their colour while the tower
    // flashes. They start at x -0.2 and step by 0.2, which centres the row at level 3.
    emit_box(f.at(-0.2f + 0.2f * static_cast<float>(i), 0.25f, 0.46f), glm::vec3{0.09f}, byte_rgb(240, 200, 70));
  }
}

}  // namespace

// The colour is used as given, so a caller that wants it brightened must do that first, as
// TowerFrame::guard does. The eyes keep a fixed dark colour.
void draw_cube_model(glm::vec3 base, Color colour, glm::vec3 offset, glm::vec3 facing) {
  const glm::vec3 head = base + offset;
  emit_box(head, {0.15f, 0.14f, 0.15f}, colour);
  // The facing turned by a quarter in the ground plane, used to set the eyes apart; facing (1, 0,
  // 0) gives (0, 0, 1).
  const glm::vec3 side{-facing.z, 0.0f, facing.x};
  // The face is 0.075 from the head's centre, so eyes at 0.076 stick out by half their size. The
  // head box itself does not turn, so this fits facings along x or z.
  const glm::vec3 eyes = head + 0.076f * facing + glm::vec3{0.0f, 0.015f, 0.0f};
  emit_box(eyes + 0.035f * side, glm::vec3{0.04f}, byte_rgb(20, 8, 10));
  emit_box(eyes - 0.035f * side, glm::vec3{0.04f}, byte_rgb(20, 8, 10));
  emit_box(head + 0.02f * facing + glm::vec3{0.0f, -0.08f, 0.0f}, {0.1f, 0.04f, 0.1f}, colour);
}

void draw_tower_models(const Game& game, const FrameView&) {
  for (const Tower& tower : game.towers) {
    if (!tile_shown(game.map, static_cast<std::size_t>(tower.tile))) continue;
    const glm::vec3 c = tile_centre(static_cast<std::size_t>(tower.tile));
    // Rune towers take the second switch whoever owns them; tower.hero then picks only their
    // colouring. That is also why the default of the first switch can stand for Magic.
    const bool knights = tower.hero || tower.kind == TowerKind::Rune;
    // A flash adds 1.5 times its value to the brightness: 0.2 lifts a player's tower from 0.8 to
    // 1.1.
    const TowerFrame f{c.x, c.z, tower_top(tower.kind, tower.level), (knights ? 0.75f : 0.8f) + 1.5f * tower.flash,
                       std::cos(tower.aim), std::sin(tower.aim), tower.level};
    if (!knights) {
      switch (tower.kind) {
        case TowerKind::Arrow: draw_player_arrow(f); break;
        case TowerKind::Cannon: draw_player_cannon(f); break;
        default: draw_player_magic(f); break;
      }
      continue;
    }
    switch (tower.kind) {
      case TowerKind::Arrow: draw_knights_arrow(f); break;
      case TowerKind::Cannon: draw_knights_cannon(f); break;
      case TowerKind::Magic: draw_knights_magic(f); break;
      case TowerKind::Rune: draw_rune(f, tower.hero); break;
    }
    draw_level_pips(f);
  }
}

}  // namespace vt
