// The beds and nests of a Lair or an Aerie, one model per creature kind that has
// its own and a plain bed for the rest. Each model turns by one of four hashed
// angles about the tile centre (only the centres turn; cubes stay axis-aligned),
// and goes through prop_cube / prop_line so a bed being made grows in whole.
#include <array>
#include <cmath>

#include "base/angles.h"
#include "render3d/prop_models.h"

namespace vt {

namespace {

// Pieces placed in the model's turned frame: (dx, dz) is the local offset (u, v).
void draw_turned(std::span<const PropPiece> pieces, const Turn& turn, float f) {
  for (const PropPiece& p : pieces) {
    // A piece with shade set has its colour scaled by f, so at f = 0.5 a red of 0.588 is drawn as
    // 0.294; one without it keeps its full colour however dark the tile is.
    const float k = p.shade ? f : 1.0f;
    prop_cube(turn.at(p.dx, p.dz, p.y), {p.sx, p.sy, p.sz}, {p.r * k, p.g * k, p.b * k, 1.0f});
  }
}

// A cube at angle a and radius r about the centre (around-the-ring models).
glm::vec3 on_ring(glm::vec3 p, float a, float r, float height) {
  // The height is absolute: p.y is not used, so a ring stands at the same level whatever height
  // the centre is given.
  return {p.x + r * std::cos(a), height, p.z + r * std::sin(a)};
}

// Heights here are middles and sizes are full lengths: the base fills 0 to 0.12, and the cover
// from 0.115 to 0.145 sinks 0.005 into it, so the two share no plane where they meet.
constexpr std::array<PropPiece, 2> MAGE_BED = {{
    {0.0f, 0.06f, 0.0f, 0.62f, 0.12f, 0.50f, 0.275f, 0.196f, 0.471f},
    {0.0f, 0.13f, 0.08f, 0.60f, 0.03f, 0.34f, 0.157f, 0.118f, 0.353f},
}};
// Kept out of MAGE_BED so that draped_bed can draw it after the spots. It spans v from -0.25 to
// -0.11, flush with the head end of the base and just clear of the cover, which begins at -0.09.
constexpr PropPiece MAGE_PILLOW = {0.0f, 0.15f, -0.18f, 0.30f, 0.08f, 0.14f, 0.784f, 0.745f, 0.863f};

constexpr std::array<PropPiece, 5> JAILER_BUNK = {{
    {0.0f, 0.12f, 0.0f, 0.72f, 0.06f, 0.40f, 0.353f, 0.259f, 0.173f},
    {-0.3f, 0.05f, -0.15f, 0.06f, 0.10f, 0.06f, 0.275f, 0.196f, 0.133f},
    {0.3f, 0.05f, -0.15f, 0.06f, 0.10f, 0.06f, 0.275f, 0.196f, 0.133f},
    {-0.3f, 0.05f, 0.15f, 0.06f, 0.10f, 0.06f, 0.275f, 0.196f, 0.133f},
    {0.3f, 0.05f, 0.15f, 0.06f, 0.10f, 0.06f, 0.275f, 0.196f, 0.133f},
}};

constexpr std::array<PropPiece, 2> PRAYER_MAT = {{
    {0.0f, 0.05f, 0.0f, 0.60f, 0.10f, 0.48f, 0.588f, 0.157f, 0.118f},
    {0.0f, 0.11f, 0.0f, 0.40f, 0.03f, 0.30f, 0.863f, 0.431f, 0.157f},
}};

constexpr std::array<PropPiece, 3> BROKEN_LINKS = {{
    {-0.1f, 0.03f, 0.05f, 0.08f, 0.03f, 0.04f, 0.510f, 0.510f, 0.549f},
    {0.0f, 0.03f, 0.05f, 0.08f, 0.03f, 0.04f, 0.510f, 0.510f, 0.549f},
    {0.1f, 0.03f, 0.05f, 0.08f, 0.03f, 0.04f, 0.510f, 0.510f, 0.549f},
}};

constexpr std::array<PropPiece, 3> ROOST_BAR = {{
    {-0.32f, 0.45f, 0.0f, 0.06f, 0.90f, 0.06f, 0.353f, 0.251f, 0.157f},
    {0.32f, 0.45f, 0.0f, 0.06f, 0.90f, 0.06f, 0.353f, 0.251f, 0.157f},
    {0.0f, 0.88f, 0.0f, 0.72f, 0.06f, 0.06f, 0.431f, 0.306f, 0.188f},
}};

constexpr std::array<PropPiece, 2> PLINTH = {{
    {0.0f, 0.2f, 0.0f, 0.50f, 0.40f, 0.50f, 0.431f, 0.431f, 0.463f},
    {0.0f, 0.42f, 0.0f, 0.58f, 0.06f, 0.58f, 0.510f, 0.510f, 0.541f},
}};

constexpr PropPiece OWL_POST = {0.0f, 0.3f, 0.0f, 0.08f, 0.60f, 0.08f, 0.353f, 0.251f, 0.157f};

constexpr std::array<PropPiece, 7> PLAIN_BED = {{
    {0.0f, 0.14f, 0.0f, 0.42f, 0.05f, 0.78f, 0.471f, 0.337f, 0.204f},
    {0.0f, 0.18f, 0.05f, 0.38f, 0.04f, 0.50f, 0.863f, 0.863f, 0.894f},
    {0.0f, 0.2f, -0.28f, 0.30f, 0.06f, 0.14f, 0.941f, 0.941f, 0.961f},
    {-0.18f, 0.06f, -0.35f, 0.05f, 0.12f, 0.05f, 0.392f, 0.275f, 0.173f},
    {0.18f, 0.06f, -0.35f, 0.05f, 0.12f, 0.05f, 0.392f, 0.275f, 0.173f},
    {-0.18f, 0.06f, 0.35f, 0.05f, 0.12f, 0.05f, 0.392f, 0.275f, 0.173f},
    {0.18f, 0.06f, 0.35f, 0.05f, 0.12f, 0.05f, 0.392f, 0.275f, 0.173f},
}};

void straw_pile(const Turn& turn, std::uint32_t h, float f) {
  for (std::uint32_t k = 0; k < 7; ++k) {
    // The hash scatters the straws: each offset is one of seven steps from -0.24 to 0.24. With h =
    // 10 and k = 0, u is 3 * 0.08 - 0.24 = 0 and v is 5 * 0.08 - 0.24 = 0.16. The same hash gives
    // the same pile in every frame.
    const float u = static_cast<float>((h >> (3 * k)) % 7) * 0.08f - 0.24f;
    const float v = static_cast<float>((h >> (2 * k + 1)) % 7) * 0.08f - 0.24f;
    const float tone = 0.85f + 0.08f * static_cast<float>(k % 3);
    prop_cube(turn.at(u, v, 0.04f), {0.28f, 0.06f, 0.12f}, shaded(0.784f * tone, 0.667f * tone, 0.275f * tone, f));
  }
}

void web(glm::vec3 p, float th0, float f) {
  // The web fades by its own formula, not through shaded: f = 0 leaves a dark 0.1 grey, f = 1
  // gives 0.95, 0.95, 1.0.
  const Color colour{0.1f + 0.85f * f, 0.1f + 0.85f * f, 0.1f + 0.9f * f, 0.9f};
  const glm::vec3 c{p.x, 0.05f, p.z};
  for (int k = 0; k < 8; ++k) prop_line(c, on_ring(p, th0 + static_cast<float>(k) * (PI / 4.0f), 0.45f, 0.05f), 0.015f, colour);
  // Rings at 0.14, 0.28 and 0.42 stay inside the 0.45 spokes. Their corners use the spokes'
  // angles, so the threads meet on them, and j = 7 ends a full turn on, which closes the ring.
  for (int r = 1; r <= 3; ++r) {
    const float radius = 0.14f * static_cast<float>(r);
    for (int j = 0; j < 8; ++j) {
      const float a0 = th0 + static_cast<float>(j) * (PI / 4.0f), a1 = th0 + static_cast<float>(j + 1) * (PI / 4.0f);
      prop_line(on_ring(p, a0, radius, 0.05f), on_ring(p, a1, radius, 0.05f), 0.012f, colour);
    }
  }
  for (int k = 0; k < 3; ++k) {
    const float a = th0 + 2.1f * static_cast<float>(k);
    prop_line(on_ring(p, a, 0.4f, 0.05f), on_ring(p, a, 0.15f, 0.65f), 0.012f, colour);
  }
}

void draped_bed(const Turn& turn, std::uint32_t h, float f) {
  draw_turned(MAGE_BED, turn, f);
  for (std::uint32_t k = 0; k < 4; ++k) {
    // Spots fall within u -0.2 to 0.2 and v 0 to 0.2, which keeps them on the cover and off the
    // pillow. Two may land on one place. They use plain, so f does not reach their colour.
    const float u = static_cast<float>((h >> (4 * k)) % 5) * 0.1f - 0.2f;
    const float v = static_cast<float>((h >> (4 * k + 2)) % 3) * 0.1f;
    prop_cube(turn.at(u, v, 0.15f), {0.04f, 0.02f, 0.04f}, plain(0.941f, 0.824f, 0.353f));
  }
  draw_turned(std::span(&MAGE_PILLOW, 1), turn, f);
}

void hide_pile(glm::vec3 p, const Turn& turn, float th0, float f) {
  for (int k = 0; k < 5; ++k) {
    const float a = th0 + 1.3f * static_cast<float>(k);
    prop_cube(on_ring(p, a, 0.15f, k % 2 == 0 ? 0.05f : 0.09f), {0.38f, 0.10f, 0.30f},
              shaded((110.0f + 12.0f * static_cast<float>(k)) / 255.0f, 76.0f / 255.0f, 44.0f / 255.0f, f));
  }
  prop_cube(turn.at(0.32f, 0.2f, 0.06f), {0.24f, 0.04f, 0.05f}, shaded(0.902f, 0.863f, 0.784f, f));
}

void bunk(const Turn& turn, float f) {
  draw_turned(JAILER_BUNK, turn, f);
  // Six links 0.12 apart and 0.08 long leave gaps of 0.04; v = 0.24 puts the chain on the floor
  // just outside the bunk's edge at 0.20.
  for (int k = 0; k < 6; ++k)
    prop_cube(turn.at(-0.3f + 0.12f * static_cast<float>(k), 0.24f, k % 2 == 0 ? 0.03f : 0.05f),
              {0.08f, 0.03f, 0.04f}, shaded(0.471f, 0.471f, 0.510f, f));
}

void stone_ring(glm::vec3 p, const Turn& turn, float th0, float f) {
  // The stones share the middle height 0.08, so the taller ones also go deeper: their tops stand
  // at 0.16, 0.185 and 0.21, and none leaves a gap under it.
  constexpr std::array<float, 3> HEIGHTS = {0.16f, 0.21f, 0.26f};
  for (int k = 0; k < 7; ++k) {
    // Seven steps of 0.9 radians make 6.3, almost exactly a full turn, so the ring closes evenly.
    // nest_on_post gets the same from 6 * 1.05 and rock_ring from 9 * 0.7.
    const float a = th0 + 0.9f * static_cast<float>(k);
    const float tone = k % 2 == 0 ? 0.8f : 1.0f;
    prop_cube(on_ring(p, a, 0.36f, 0.08f), {0.18f, HEIGHTS[k % 3], 0.18f},
              shaded(0.353f * tone, 0.337f * tone, 0.361f * tone, f));
  }
  draw_turned(BROKEN_LINKS, turn, f);
}

void nest_on_post(glm::vec3 p, const Turn& turn, float th0, float f) {
  draw_turned(std::span(&OWL_POST, 1), turn, f);
  for (int k = 0; k < 6; ++k) {
    const float a = th0 + 1.05f * static_cast<float>(k);
    prop_cube(on_ring(p, a, 0.16f, 0.62f), {0.16f, 0.06f, 0.05f},
              shaded((110.0f + 6.0f * static_cast<float>(k)) / 255.0f, 80.0f / 255.0f, 44.0f / 255.0f, f));
  }
}

void rock_ring(glm::vec3 p, float th0, float f) {
  constexpr std::array<float, 3> HEIGHTS = {0.18f, 0.22f, 0.26f};
  for (int k = 0; k < 9; ++k) {
    const float a = th0 + 0.7f * static_cast<float>(k);
    prop_cube(on_ring(p, a, 0.42f, 0.09f), {0.20f, HEIGHTS[k % 3], 0.20f}, shaded(0.235f, 0.173f, 0.173f, f));
  }
}

}  // namespace

void draw_prop_models(CreatureKind kind, glm::vec3 pos, std::uint32_t hash, float shade) {
  // Gives -0.6, -0.2, 0.2 or 0.6 radians. The ring models take the angle itself as their start,
  // the others take it through turn. The hash has to stay the same for a tile from frame to frame,
  // or its bed would jump.
  const float th0 = static_cast<float>(hash % 4) * 0.4f - 0.6f;
  const Turn turn{pos.x, pos.z, std::cos(th0), std::sin(th0)};
  switch (kind) {
    case CreatureKind::Kobold: straw_pile(turn, hash, shade); break;
    case CreatureKind::Spider: web(pos, th0, shade); break;
    case CreatureKind::Mage: draped_bed(turn, hash, shade); break;
    case CreatureKind::Ogre: hide_pile(pos, turn, th0, shade); break;
    case CreatureKind::Jailer: bunk(turn, shade); break;
    case CreatureKind::Priestess: draw_turned(PRAYER_MAT, turn, shade); break;
    case CreatureKind::Chainbreaker: stone_ring(pos, turn, th0, shade); break;
    case CreatureKind::Bat: draw_turned(ROOST_BAR, turn, shade); break;
    case CreatureKind::Gargoyle: draw_turned(PLINTH, turn, shade); break;
    case CreatureKind::Owl: nest_on_post(pos, turn, th0, shade); break;
    case CreatureKind::Wyrm: rock_ring(pos, th0, shade); break;
    default: draw_turned(PLAIN_BED, turn, shade); break;
  }
}

}  // namespace vt
