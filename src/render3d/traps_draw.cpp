/*
 * Draws traps and doors according to their stage, split into solid bodies and glowing parts.
 * draw_traps_and_doors shows a crate where it lies or is carried, and the finished body once the
 * trap is armed. draw_trap_glows outlines building sites, marks revealed traps and adds the light
 * of armed ones, which may first have to pass a test of who owns the tile. draw_boulders draws the
 * stones already rolling. Bodies and glows share the trap's tile centre, its aim and, for doors,
 * the direction from door_spans_z, so they line up.
 */
#include "render3d/traps_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/angles.h"
#include "economy/traps.h"
#include "game/world.h"
#include "render3d/emit.h"
#include "render3d/figures.h"
#include "render3d/frame_passes.h"
#include "render3d/model_parts.h"

namespace vt {

namespace {

constexpr Color PLATE{0.275f, 0.275f, 0.306f, 1.0f};
// Shared by the boulder waiting in its trap and the rolling ones, so both look the same.
constexpr Color BOULDER{0.471f, 0.439f, 0.408f, 1.0f};

// One box of the crate; y is the height of its centre above the crate's base.
struct CratePart {
  float y;
  glm::vec3 size;
  Color colour;
};

// The body, two bands 0.02 wider than it so that they stand out, and a mark lying on the lid at
// 0.28.
constexpr std::array<CratePart, 4> CRATE = {{
    {0.14f, {0.34f, 0.28f, 0.34f}, {0.471f, 0.322f, 0.180f, 1.0f}},
    {0.04f, {0.36f, 0.035f, 0.36f}, {0.275f, 0.275f, 0.298f, 1.0f}},
    {0.24f, {0.36f, 0.035f, 0.36f}, {0.275f, 0.275f, 0.298f, 1.0f}},
    {0.29f, {0.1f, 0.02f, 0.1f}, {0.784f, 0.235f, 0.157f, 1.0f}},
}};

void draw_crate(glm::vec3 at) {
  for (const CratePart& p : CRATE) emit_box({at.x, at.y + p.y, at.z}, p.size, p.colour);
}

struct DoorColours {
  Color leaf, band;
};

// Indexed by the distance of the trap's kind from WoodDoor, so the rows must follow the order of
// the door kinds in TrapKind.
constexpr std::array<DoorColours, 3> DOOR_COLOURS = {{
    {{0.471f, 0.314f, 0.173f, 1.0f}, {0.275f, 0.267f, 0.290f, 1.0f}},
    {{0.376f, 0.384f, 0.424f, 1.0f}, {0.588f, 0.588f, 0.627f, 1.0f}},
    {{0.275f, 0.141f, 0.392f, 1.0f}, {0.118f, 0.078f, 0.157f, 1.0f}},
}};

// A box of a door written for the x-spanning leaf, turned for the z-spanning one.
struct DoorFrame {
  float cx, cz;
  bool spans_z;
  // `along` runs across the doorway and `across` through it. For a leaf spanning z both the
  // offsets and the box's x and z sizes swap, so the parts in draw_door are written once.
  void box(float along, float y, float across, glm::vec3 size, Color c) const {
    if (spans_z) {
      emit_box({cx + across, y, cz + along}, {size.z, size.y, size.x}, c);
    } else {
      emit_box({cx + along, y, cz + across}, size, c);
    }
  }
};

void draw_door(const Trap& trap, const Game& game, glm::vec3 c, float t) {
  const DoorFrame d{c.x, c.z, door_spans_z(game.map, static_cast<std::size_t>(trap.tile))};
  const DoorColours& col = DOOR_COLOURS[static_cast<std::size_t>(trap.kind) - static_cast<std::size_t>(TrapKind::WoodDoor)];
  const Color frame{0.157f, 0.125f, 0.141f, 1.0f};
  d.box(-0.44f, 0.6f, 0.0f, {0.12f, 1.2f, 0.3f}, frame);
  d.box(0.44f, 0.6f, 0.0f, {0.12f, 1.2f, 0.3f}, frame);
  d.box(0.0f, 1.22f, 0.0f, {1.0f, 0.14f, 0.32f}, frame);
  // While trap.fired is below 0.2 the leaf rattles by up to 0.02 across the doorway; frame and
  // bands stay still.
  const float j = trap.fired < 0.2f ? 0.02f * std::sin(60.0f * t) : 0.0f;
  d.box(0.0f, 0.56f, j, {0.76f, 1.1f, 0.1f}, col.leaf);
  d.box(0.0f, 0.25f, 0.0f, {0.78f, 0.06f, 0.12f}, col.band);
  d.box(0.0f, 0.85f, 0.0f, {0.78f, 0.06f, 0.12f}, col.band);
  // The bar is 0.86 long and the gap between the posts 0.76, so its ends reach into the frame. The
  // lock hangs on one side only.
  if (trap.locked) {
    d.box(0.0f, 0.6f, 0.0f, {0.86f, 0.08f, 0.16f}, {0.235f, 0.235f, 0.259f, 1.0f});
    d.box(0.0f, 0.6f, 0.09f, {0.1f, 0.12f, 0.1f}, {0.902f, 0.745f, 0.275f, 1.0f});
  }
}

void draw_armed(const Trap& trap, const Game& game, float t) {
  const glm::vec3 c = tile_centre(static_cast<std::size_t>(trap.tile));
  const float cx = c.x, cz = c.z;
  // Falls from 1 to 0 as trap.fired goes from 0 to 0.6; at 0.3 it is 0.5. The clamp holds it at 0
  // afterwards, which leaves the trap in its resting pose.
  const float k = std::clamp(1.0f - trap.fired / 0.6f, 0.0f, 1.0f);
  switch (trap.kind) {
    case TrapKind::Spikes:
      emit_box({cx, 0.02f, cz}, {0.8f, 0.04f, 0.8f}, PLATE);
      for (const float a : {-0.24f, 0.0f, 0.24f}) {
        for (const float b : {-0.24f, 0.0f, 0.24f}) {
          // Nine spikes whose tips stand at 0.09 at rest and shoot up to 0.39 when k is 1, then
          // sink back with it.
          draw_line_quad({cx + a, 0.03f, cz + b}, {cx + a, 0.09f + 0.3f * k, cz + b}, 0.05f, {0.784f, 0.784f, 0.831f, 1.0f});
        }
      }
      break;
    case TrapKind::Poison:
      emit_box({cx, 0.03f, cz}, {0.6f, 0.06f, 0.6f}, PLATE);
      for (const float dx : {-0.16f, 0.0f, 0.16f}) emit_box({cx + dx, 0.065f, cz}, {0.06f, 0.02f, 0.5f}, {0.118f, 0.157f, 0.102f, 1.0f});
      break;
    case TrapKind::Fire: {
      const float ca = std::cos(trap.aim), sa = std::sin(trap.aim);
      emit_box({cx, 0.15f, cz}, {0.36f, 0.3f, 0.36f}, {0.196f, 0.157f, 0.173f, 1.0f});
      emit_box({cx, 0.4f, cz}, {0.3f, 0.22f, 0.3f}, {0.275f, 0.22f, 0.204f, 1.0f});
      // The body does not turn; only this snout and the horns follow the aim. draw_glow puts its
      // flame at the same height, 0.24 out, just in front of the snout.
      emit_box({cx + 0.16f * ca, 0.38f, cz + 0.16f * sa}, {0.14f, 0.1f, 0.14f}, {0.118f, 0.078f, 0.078f, 1.0f});
      for (const float s : {1.0f, -1.0f}) {
        draw_line_quad({cx + s * 0.12f * sa, 0.5f, cz - s * 0.12f * ca},
                       {cx + s * 0.2f * sa - 0.08f * ca, 0.68f, cz - s * 0.2f * ca - 0.08f * sa}, 0.04f,
                       {0.839f, 0.8f, 0.698f, 1.0f});
      }
      break;
    }
    case TrapKind::Roller:
      // The stone lies in its bed when either condition holds; otherwise only the bed is drawn.
      if (trap.fired > 18.0f || trap.cd <= 0.0f) emit_sphere({cx, 0.3f, cz}, 0.3f, BOULDER);
      emit_box({cx, 0.03f, cz}, {0.8f, 0.06f, 0.8f}, {0.235f, 0.22f, 0.204f, 1.0f});
      break;
    case TrapKind::Alarm: {
      const Color wood{0.353f, 0.251f, 0.157f, 1.0f};
      emit_box({cx, 0.35f, cz}, {0.06f, 0.7f, 0.06f}, wood);
      emit_box({cx, 0.7f, cz}, {0.34f, 0.05f, 0.06f}, wood);
      // k is never above 1 and reaches 0 by 0.6, so the factor is 1 as long as trap.fired is below
      // 3 and 0 afterwards: the bell swings by a full 0.06 and then stops at once.
      const float s = std::max(k, trap.fired < 3.0f ? 1.0f : 0.0f) * 0.06f * std::sin(18.0f * t);
      emit_box({cx + s, 0.58f, cz}, glm::vec3{0.18f}, {0.863f, 0.706f, 0.275f, 1.0f});
      break;
    }
    case TrapKind::Mine: emit_box({cx, 0.015f, cz}, {0.4f, 0.03f, 0.4f}, {0.196f, 0.212f, 0.259f, 1.0f}); break;
    case TrapKind::Frost: emit_box({cx, 0.06f, cz}, {0.4f, 0.12f, 0.4f}, {0.314f, 0.353f, 0.431f, 1.0f}); break;
    // Takes each kind without a case of its own as a door. A new kind of trap needs its own case,
    // or draw_door would look up a row that DOOR_COLOURS does not have.
    default: draw_door(trap, game, c, t); break;
  }
}

// Marks the tile of a trap that is still to be built: a pulsing square and a progress bar. The
// trap's id shifts the pulse so that neighbouring sites differ.
void draw_site(const Trap& trap, float t) {
  const glm::vec3 c = tile_centre(static_cast<std::size_t>(trap.tile));
  const float i = static_cast<float>(trap.id);
  const Color edge{0.4f, 0.85f, 1.0f, 0.4f + 0.3f * std::sin(i + 3.0f * t)};
  const std::array<glm::vec3, 4> corners = {glm::vec3{c.x - 0.42f, 0.05f, c.z - 0.42f}, glm::vec3{c.x + 0.42f, 0.05f, c.z - 0.42f},
                                            glm::vec3{c.x + 0.42f, 0.05f, c.z + 0.42f}, glm::vec3{c.x - 0.42f, 0.05f, c.z + 0.42f}};
  // The remainder joins the last corner to the first and closes the square.
  for (std::size_t n = 0; n < 4; ++n) draw_line_quad(corners[n], corners[(n + 1) % 4], 0.04f, edge);
  const float work = TRAP_WORK[static_cast<std::size_t>(trap.kind) % TRAP_WORK.size()];
  // The right end of the bar, from -0.35 when empty to 0.35 when full; half the work done gives 0.
  // Stages other than Ordered show a full bar. The clamp keeps the bar inside the square.
  const float e = trap.stage == TrapStage::Ordered ? 0.7f * std::clamp(trap.progress / work, 0.0f, 1.0f) - 0.35f : 0.35f;
  draw_line_quad({c.x - 0.35f, 0.05f, c.z}, {c.x + e, 0.05f, c.z}, 0.08f, {1.0f, 0.7f, 0.3f, 0.8f});
}

void draw_glow(const Trap& trap, const Game& game, float t) {
  const glm::vec3 c = tile_centre(static_cast<std::size_t>(trap.tile));
  const float cx = c.x, cz = c.z;
  const float i = static_cast<float>(trap.id);
  // w runs from 0 to 1 and u from -1 to 1, both shared by all traps, so only glows that add the
  // trap's id are out of step.
  const float w = std::sin(6.0f * t) * 0.5f + 0.5f, u = std::sin(2.0f * t);
  switch (trap.kind) {
    case TrapKind::Poison: draw_disc({cx, 0.07f, cz}, 0.22f, {0.4f, 1.0f, 0.3f, 0.3f + 0.15f * u}, 12); break;
    case TrapKind::Fire:
      emit_sphere({cx + 0.24f * std::cos(trap.aim), 0.38f, cz + 0.24f * std::sin(trap.aim)}, 0.05f + 0.03f * w,
                  {1.0f, 0.5f, 0.1f, 0.9f});
      break;
    case TrapKind::Mine: {
      // The alpha runs from 0 to 0.8, so the mark fades out completely once per cycle.
      const Color col{0.35f, 0.8f, 1.0f, 0.4f + 0.4f * std::sin(i + 2.5f * t)};
      draw_ring({cx, 0.04f, cz}, 0.16f, 0.035f, col, 32);
      draw_line_quad({cx - 0.1f, 0.04f, cz}, {cx + 0.1f, 0.04f, cz}, 0.03f, col);
      draw_line_quad({cx, 0.04f, cz - 0.1f}, {cx, 0.04f, cz + 0.1f}, 0.03f, col);
      break;
    }
    case TrapKind::Frost:
      emit_box({cx, 0.3f, cz}, {0.12f, 0.36f * (1.0f + 0.1f * u), 0.12f}, {0.75f, 0.92f, 1.0f, 0.9f});
      emit_box({cx + 0.1f, 0.22f, cz + 0.05f}, {0.07f, 0.2f, 0.07f}, {0.7f, 0.9f, 1.0f, 0.85f});
      emit_box({cx - 0.08f, 0.2f, cz - 0.06f}, {0.07f, 0.16f, 0.07f}, {0.7f, 0.9f, 1.0f, 0.85f});
      draw_disc({cx, 0.02f, cz}, 2.5f, {0.6f, 0.85f, 1.0f, 0.06f}, 24);
      break;
    case TrapKind::MagicDoor: {
      const Color col{0.9f, 0.5f, 1.0f, 0.5f + 0.4f * (0.5f * u + 0.5f)};
      const bool spans_z = door_spans_z(game.map, static_cast<std::size_t>(trap.tile));
      // One sign on each face: the leaf's half thickness is 0.05 and these boxes reach 0.09. The
      // shift goes through the doorway, so it is along x when the leaf spans z.
      for (const float s : {-0.06f, 0.06f}) {
        const float fx = spans_z ? cx + s : cx, fz = spans_z ? cz : cz + s;
        emit_box({fx, 0.6f, fz}, {0.06f, 0.4f, 0.06f}, col);
        emit_box({fx, 0.66f, fz}, {0.22f, 0.06f, 0.06f}, col);
      }
      break;
    }
    // Kinds without a case have no light of their own.
    default: break;
  }
}

}  // namespace

// True when the tiles on both x sides can be walked through, so the passage runs along x and the
// leaf must stand across it. A solid tile or the map's edge on either side gives false, the leaf
// along x, without looking at the z neighbours.
bool door_spans_z(const Map& map, std::size_t i) {
  const TileXY p = tile_xy(i);
  const auto open = [&](std::int32_t x) {
    const std::int32_t y = static_cast<std::int32_t>(p.y);
    // Must come before the lookup: a door in column 0 asks for x = -1, which counts as closed.
    if (!in_map(x, y)) return false;
    const Tile* tile = tile_at(map.t, x, y);
    return tile != nullptr && !kind_in(SOLID_KINDS, tile->k);
  };
  const std::int32_t x = static_cast<std::int32_t>(p.x);
  return open(x - 1) && open(x + 1);
}

void draw_traps_and_doors(const Game& game, const FrameView& view) {
  for (const Trap& trap : game.traps) {
    switch (trap.stage) {
      case TrapStage::Crated: {
        const glm::vec3 c = tile_centre(static_cast<std::size_t>(trap.crate_tile));
        // Shifts the crate along the tile's diagonal by -0.2, 0 or 0.2, so that crates with
        // consecutive ids on one tile do not coincide.
        const float o = static_cast<float>(trap.id % 3u) * 0.2f - 0.2f;
        draw_crate({c.x + o, 0.0f, c.z - o});
        break;
      }
      case TrapStage::Carried: {
        // trap.carrier holds the entity's id plus one, so entity 4 is stored as 5. If no entity
        // matches, the crate is not drawn in this frame.
        const auto carrier = std::ranges::find_if(game.ents, [&](const Ent& u) { return u.id + 1 == trap.carrier; });
        if (carrier != game.ents.end()) draw_crate({carrier->spawn_pos.first, 0.42f, carrier->spawn_pos.second});
        break;
      }
      case TrapStage::Armed: draw_armed(trap, game, view.t); break;
      // The remaining stages have no solid body; draw_trap_glows may outline their site.
      default: break;
    }
  }
}

void draw_boulders(const Game& game, const FrameView&) {
  for (const Roller& r : game.rollers) {
    // The roller's y is the world's z. The centre height equals the radius, so the stone rests on
    // the ground.
    emit_sphere({r.x, 0.3f, r.y}, 0.3f, BOULDER);
    const float a = 9.0f * r.t;
    emit_box({r.x + std::abs(r.dy) * 0.22f * std::cos(a), 0.3f + 0.22f * std::sin(a), r.y + std::abs(r.dx) * 0.22f * std::cos(a)},
             glm::vec3{0.1f}, {0.314f, 0.29f, 0.275f, 1.0f});
  }
}

void draw_trap_glows(const Game& game, const FrameView& view) {
  const float t = view.t;
  for (const Trap& trap : game.traps) {
    if (trap.stage != TrapStage::Armed) {
      // Compares the stage's numeric value, so reordering or inserting entries in TrapStage
      // changes which stages get an outline.
      if (static_cast<std::uint8_t>(trap.stage) < 3) draw_site(trap, t);
      continue;
    }
    const bool door = is_door_kind(trap.kind);
    // An unsprung trap on a tile not owned by game.team shows neither glow nor marker. Doors and
    // sprung traps skip this test.
    if (!door && !trap.sprung) {
      // A tile index beyond the map gives null instead of an invalid read, and the ownership test
      // is then passed over.
      const Tile* tile = trap.tile < game.map.t.size() ? &game.map.t[static_cast<std::size_t>(trap.tile)] : nullptr;
      if (tile != nullptr && static_cast<std::uint8_t>(tile->o) != game.team) continue;
    }
    if (!door && trap.revealed) {
      const glm::vec3 c = tile_centre(static_cast<std::size_t>(trap.tile));
      // A blinking white marker floating at about 0.7; its alpha runs from 0 to 1. It is drawn in
      // addition to the trap's usual glow.
      emit_box({c.x, 0.7f + 0.05f * std::sin(3.0f * t), c.z}, {0.06f, 0.18f, 0.06f},
               {1.0f, 1.0f, 1.0f, std::sin(6.0f * t) * 0.5f + 0.5f});
    }
    draw_glow(trap, game, t);
  }
}

}  // namespace vt
