// Furniture that depends only on where the tile lies, its hash and its owner's
// shade (altars, candle stands, the spring rim, rune chests, anvils and hearths,
// headstones, weapon stands, arena posts, perches), then the grave markers and
// the chains of chained units, which are drawn without a fog test.
#include <array>
#include <cmath>

#include "base/num.h"
#include "game/world.h"
#include "render3d/prop_models.h"

namespace vt {

namespace {

// A piece lists its centre (x, height, z) relative to the tile's point, then its full size and its
// colour. The heights make pieces rest on each other: the slab spans 0.43 to 0.47 and the two
// candles on it 0.47 to 0.65. The third piece starts at z = 0.11, the front face of the block at
// -0.1 + 0.21. Changing one size means moving whatever touches it.
constexpr std::array<PropPiece, 8> TEMPLE_ALTAR = {{
    {0.0f, 0.22f, -0.1f, 0.90f, 0.44f, 0.42f, 0.275f, 0.220f, 0.282f},
    {0.0f, 0.45f, -0.1f, 0.94f, 0.04f, 0.46f, 0.353f, 0.290f, 0.361f},
    {0.0f, 0.30f, 0.12f, 0.40f, 0.30f, 0.02f, 0.627f, 0.157f, 0.157f},
    {0.0f, 0.30f, 0.13f, 0.08f, 0.08f, 0.01f, 0.902f, 0.745f, 0.314f, false},
    {-0.32f, 0.56f, -0.18f, 0.05f, 0.18f, 0.05f, 0.902f, 0.863f, 0.784f},
    {0.32f, 0.56f, -0.18f, 0.05f, 0.18f, 0.05f, 0.902f, 0.863f, 0.784f},
    {0.0f, 0.30f, 0.15f, 0.10f, 0.60f, 0.10f, 0.235f, 0.196f, 0.243f},
    {0.0f, 0.58f, 0.15f, 0.24f, 0.06f, 0.24f, 0.353f, 0.275f, 0.157f},
}};

// The pole ends at 0.40, exactly where the candle begins, so the two heights must change together.
constexpr std::array<PropPiece, 3> CANDLE_STAND = {{
    {0.0f, 0.20f, 0.0f, 0.04f, 0.40f, 0.04f, 0.588f, 0.471f, 0.235f},
    {0.0f, 0.02f, 0.0f, 0.14f, 0.04f, 0.14f, 0.588f, 0.471f, 0.235f},
    {0.0f, 0.45f, 0.0f, 0.05f, 0.10f, 0.05f, 0.902f, 0.863f, 0.784f},
}};

// Over the whole 3 x 3 block around its tile.
constexpr std::array<PropPiece, 7> GREAT_ALTAR = {{
    {0.0f, 0.08f, 0.0f, 1.60f, 0.16f, 1.20f, 0.141f, 0.118f, 0.149f},
    {0.0f, 0.32f, 0.0f, 1.00f, 0.32f, 0.60f, 0.110f, 0.094f, 0.118f},
    {0.0f, 0.49f, 0.0f, 0.80f, 0.02f, 0.10f, 0.353f, 0.039f, 0.078f},
    {-0.7f, 0.25f, -0.5f, 0.06f, 0.18f, 0.06f, 0.863f, 0.824f, 0.745f},
    {0.7f, 0.25f, -0.5f, 0.06f, 0.18f, 0.06f, 0.863f, 0.824f, 0.745f},
    {0.7f, 0.25f, 0.5f, 0.06f, 0.18f, 0.06f, 0.863f, 0.824f, 0.745f},
    {-0.7f, 0.25f, 0.5f, 0.06f, 0.18f, 0.06f, 0.863f, 0.824f, 0.745f},
}};

// Each bar is 0.10 thick around 0.38, covering 0.33 to 0.43 from the centre, which leaves an
// opening of 0.66 x 0.66. The lengths of 0.80 make the bars overlap at the corners.
constexpr std::array<PropPiece, 4> SPRING_RIM = {{
    {0.0f, 0.08f, -0.38f, 0.80f, 0.16f, 0.10f, 0.353f, 0.373f, 0.431f},
    {0.0f, 0.08f, 0.38f, 0.80f, 0.16f, 0.10f, 0.353f, 0.373f, 0.431f},
    {-0.38f, 0.08f, 0.0f, 0.10f, 0.16f, 0.80f, 0.353f, 0.373f, 0.431f},
    {0.38f, 0.08f, 0.0f, 0.10f, 0.16f, 0.80f, 0.353f, 0.373f, 0.431f},
}};

// The two bands are 0.38 deep against the lid's 0.36 and reach up to 0.40 against 0.38, so they
// stand out by 0.01 in front and 0.02 on top. With equal sizes their faces would share a plane
// with the lid's.
constexpr std::array<PropPiece, 5> RUNE_CHEST = {{
    {0.0f, 0.16f, 0.0f, 0.50f, 0.30f, 0.34f, 0.361f, 0.235f, 0.133f},
    {0.0f, 0.34f, 0.0f, 0.52f, 0.08f, 0.36f, 0.431f, 0.282f, 0.157f},
    {-0.18f, 0.20f, 0.0f, 0.05f, 0.40f, 0.38f, 0.690f, 0.439f, 0.220f},
    {0.18f, 0.20f, 0.0f, 0.05f, 0.40f, 0.38f, 0.690f, 0.439f, 0.220f},
    {0.0f, 0.22f, 0.18f, 0.08f, 0.10f, 0.03f, 0.784f, 0.667f, 0.314f},
}};

// The first three pieces stack without gaps at 0.24 and 0.32. The last overlaps the top one and
// juts out beyond its end, from x = 0.19 to 0.27.
constexpr std::array<PropPiece, 4> ANVIL = {{
    {0.0f, 0.12f, 0.0f, 0.22f, 0.24f, 0.22f, 0.275f, 0.196f, 0.141f},
    {0.0f, 0.28f, 0.0f, 0.16f, 0.08f, 0.16f, 0.220f, 0.220f, 0.243f},
    {0.0f, 0.35f, 0.0f, 0.38f, 0.06f, 0.16f, 0.298f, 0.298f, 0.329f},
    {0.22f, 0.35f, 0.0f, 0.10f, 0.04f, 0.08f, 0.298f, 0.298f, 0.329f},
}};

// The third piece starts at 0.59, just inside the second, which ends at 0.60, so no gap can show
// between them.
constexpr std::array<PropPiece, 3> HEARTH = {{
    {0.0f, 0.25f, 0.0f, 0.60f, 0.50f, 0.60f, 0.251f, 0.204f, 0.196f},
    {0.0f, 0.55f, 0.0f, 0.40f, 0.10f, 0.40f, 0.196f, 0.165f, 0.157f},
    {0.0f, 0.75f, 0.0f, 0.16f, 0.32f, 0.16f, 0.173f, 0.149f, 0.149f},
}};

// A grave marker at 0.6 of its size, about the stone's floor point.
constexpr std::array<PropPiece, 3> HEADSTONE = {{
    {0.0f, 0.12f, 0.0f, 0.144f, 0.24f, 0.048f, 0.431f, 0.424f, 0.439f},
    {0.0f, 0.252f, 0.0f, 0.096f, 0.036f, 0.048f, 0.471f, 0.463f, 0.478f},
    {0.0f, 0.168f, 0.045f, 0.036f, 0.096f, 0.006f, 0.235f, 0.227f, 0.243f},
}};

// Three legs at radius 0.12 and 0, 2.1 and 4.2 radians, a plate, a pole and its flag.
constexpr std::array<PropPiece, 6> WEAPON_STAND = {{
    {0.12f, 0.2f, 0.0f, 0.04f, 0.40f, 0.04f, 0.235f, 0.235f, 0.259f},
    {-0.0606f, 0.2f, 0.1036f, 0.04f, 0.40f, 0.04f, 0.235f, 0.235f, 0.259f},
    {-0.0588f, 0.2f, -0.1046f, 0.04f, 0.40f, 0.04f, 0.235f, 0.235f, 0.259f},
    {0.0f, 0.44f, 0.0f, 0.30f, 0.08f, 0.30f, 0.275f, 0.259f, 0.275f},
    {0.35f, 0.50f, 0.0f, 0.03f, 1.00f, 0.03f, 0.353f, 0.251f, 0.157f},
    {0.45f, 0.82f, 0.0f, 0.20f, 0.28f, 0.02f, 0.588f, 0.094f, 0.118f},
}};

constexpr std::array<PropPiece, 2> ARENA_POST = {{
    {0.0f, 0.35f, 0.0f, 0.10f, 0.70f, 0.10f, 0.431f, 0.298f, 0.173f},
    {0.12f, 0.35f, 0.0f, 0.03f, 0.60f, 0.03f, 0.588f, 0.588f, 0.627f},
}};

// The crossbar spans 0.655 to 0.705 and so covers the pole's end at 0.70.
constexpr std::array<PropPiece, 2> PERCH = {{
    {0.0f, 0.35f, 0.0f, 0.06f, 0.70f, 0.06f, 0.376f, 0.267f, 0.165f},
    {0.0f, 0.68f, 0.0f, 0.40f, 0.05f, 0.05f, 0.431f, 0.306f, 0.188f},
}};

// About the grave's tile centre; the stone, cap and inscription shift sideways by j.
constexpr PropPiece GRAVE_MOUND = {0.0f, 0.05f, 0.08f, 0.34f, 0.10f, 0.60f, 0.192f, 0.143f, 0.110f, false};
// The inscription lies against the stone's front face at z = -0.28 + 0.04 = -0.24 and stands out
// by 0.01. The colours are about 0.8 times those of HEADSTONE (0.431 becomes 0.345), so the
// darkening is already in the table.
constexpr std::array<PropPiece, 3> GRAVE_STONE = {{
    {0.0f, 0.20f, -0.28f, 0.24f, 0.40f, 0.08f, 0.345f, 0.339f, 0.351f, false},
    {0.0f, 0.42f, -0.28f, 0.16f, 0.06f, 0.08f, 0.376f, 0.370f, 0.383f, false},
    {0.0f, 0.28f, -0.235f, 0.06f, 0.16f, 0.01f, 0.188f, 0.182f, 0.195f, false},
}};

constexpr Color CHAIN_POST = {0.165f, 0.165f, 0.184f, 1.0f};
constexpr Color CHAIN_LINK = {0.282f, 0.282f, 0.306f, 1.0f};

// A hashed nudge: ((h >> shift) mod n) steps of `step`, less `back`.
float hashed_offset(std::uint32_t h, unsigned shift, std::uint32_t n, float step, float back) {
  // The offsets centre on 0 when back is half of (n - 1) steps: n = 5, step 0.1 and back 0.2 give
  // -0.2 to 0.2, and a shifted hash of 13 leaves 3, hence 0.1.
  return static_cast<float>((h >> shift) % n) * step - back;
}

}  // namespace

void draw_temple_altar(const PropTile& t) { draw_pieces(TEMPLE_ALTAR, t.X, t.Z, t.f); }

void draw_candle_stand(const PropTile& t) {
  // Different shifts let x and z vary separately. The foot reaches 0.07 to each side, so the stand
  // stays within 0.27 of the tile's point on either axis.
  draw_pieces(CANDLE_STAND, t.X + hashed_offset(t.h, 4, 5, 0.1f, 0.2f), t.Z + hashed_offset(t.h, 8, 5, 0.1f, 0.2f),
              t.f);
}

void draw_great_altar(const PropTile& t) { draw_pieces(GREAT_ALTAR, t.X, t.Z, t.f); }

void draw_spring_rim(const PropTile& t) { draw_pieces(SPRING_RIM, t.X, t.Z, t.f); }

void draw_rune_chest(const PropTile& t) { draw_pieces(RUNE_CHEST, t.X, t.Z, t.f); }

void draw_anvil(const PropTile& t) {
  draw_pieces(ANVIL, t.X + hashed_offset(t.h, 3, 3, 0.08f, 0.08f), t.Z + hashed_offset(t.h, 5, 3, 0.08f, 0.08f),
              t.f);
}

void draw_hearth(const PropTile& t) { draw_pieces(HEARTH, t.X, t.Z, t.f); }

void draw_headstone(const PropTile& t) {
  // The stone stands towards +x and -z of the tile's point, with x at 0.21, 0.25 or 0.29 from it.
  draw_pieces(HEADSTONE, t.X + 0.25f + hashed_offset(t.h, 3, 3, 0.04f, 0.04f), t.Z - 0.25f, t.f);
}

void draw_weapon_stand(const PropTile& t) { draw_pieces(WEAPON_STAND, t.X, t.Z, t.f); }

void draw_arena_post(const PropTile& t) {
  draw_pieces(ARENA_POST, t.X + hashed_offset(t.h, 4, 3, 0.2f, 0.2f), t.Z + hashed_offset(t.h, 6, 3, 0.2f, 0.2f),
              t.f);
}

void draw_perch(const PropTile& t) { draw_pieces(PERCH, t.X + hashed_offset(t.h, 4, 3, 0.12f, 0.12f), t.Z, t.f); }

void draw_grave_markers(const Game& game, const TileRect& rect) {
  for (const Grave& grave : game.graves) {
    const TileXY g = tile_xy(grave.tile);
    if (!rect.contains(g.x, g.y)) continue;
    const float X = static_cast<float>(g.x) + 0.5f, Z = static_cast<float>(g.y) + 0.5f;
    // The tile index serves as the hash, so a stone keeps its place in every frame: tile 20 gives
    // 20 >> 3 = 2 and an offset of 0.08 - 0.04 = 0.04. The mound is drawn without it.
    const float j = hashed_offset(static_cast<std::uint32_t>(grave.tile), 3, 3, 0.04f, 0.04f);
    draw_pieces(std::span(&GRAVE_MOUND, 1), X, Z, 1.0f);
    draw_pieces(GRAVE_STONE, X + j, Z, 1.0f);
  }
}

// Draws a post and six links for each living chained unit whose position falls in rect. The post
// depends only on the unit's tile, so it stays put for any position within that tile while the
// links stretch to follow.
void draw_unit_chains(const Game& game, const TileRect& rect) {
  for (const Ent& u : game.ents) {
    if (!u.alive || !u.chained) continue;
    const auto [sx, sy] = u.spawn_pos;  // where the unit is drawn
    if (!rect.contains(sat_cast<std::int32_t>(sx), sat_cast<std::int32_t>(sy))) continue;
    // The post stands near the north edge of the anchor tile.
    const float px = std::floor(sx) + 0.5f, pz = std::floor(sy) + 0.15f;
    prop_cube({px, 0.35f, pz}, {0.08f, 0.70f, 0.08f}, CHAIN_POST);
    for (int k = 0; k < 6; ++k) {
      // t runs from 0 at the post to 5/6, so the last link stops short of the unit at t = 1.
      const float t = static_cast<float>(k) / 6.0f;
      const float e = k % 2 == 0 ? 0.08f : -0.08f;
      // The sideways e is scaled by t, so the zigzag starts at nothing on the post and widens
      // towards the unit. For a unit at (4.8, 7.5) the post is at (4.5, 7.15), and link 3 with t =
      // 0.5 and e = -0.08 gets x = 4.5 + 0.22 * 0.5 = 4.61, z = 7.325 and a height of 0.125 + 0.15
      // + 0.05 = 0.325.
      const glm::vec3 link{px + (sx + e - px) * t, 0.25f * t + 0.3f * (1.0f - t) + 0.05f * std::sin(3.14f * t),
                           pz + (sy - pz) * t};
      prop_cube(link, {0.05f, 0.05f, 0.05f}, CHAIN_LINK);
    }
  }
}

}  // namespace vt
