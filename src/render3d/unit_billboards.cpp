/*
 * Turns each living, unheld unit that passes the fog rule into one quad of the unit sheet. For
 * each, push_billboard combines three results: the facing picks the sheet cell and the mirror, the
 * pose bends the quad, and the colour fills its vertices. The vertex alpha then decides which of
 * two materials draws a run of quads. The batch is kept per thread and refilled on each call.
 */
#include "render3d/unit_billboards.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/angles.h"
#include "base/num.h"
#include "game/world.h"
#include "platform/draw.h"
#include "render3d/chunk_cache.h"
#include "render3d/emit.h"
#include "render3d/frame_passes.h"
#include "render3d/light_field.h"
#include "render3d/materials.h"
#include "render3d/mesh_batch.h"
#include "render3d/render_cache.h"
#include "render3d/texture_set.h"

namespace vt {

namespace {

constexpr float LYING = 1.41372f;  // a sleeper's tilt, nearly flat
// The white sheet row and the full white vertex colour both test against this one value, so they
// switch on and off together.
constexpr float FLASH_SHOWN = 0.07f;
constexpr std::size_t MAX_BATCH_VERTICES = 65536;

// The billboards of a frame and one run's indices; kept so that they do not grow
// anew each frame.
thread_local MeshBatch BILLBOARDS;
thread_local std::vector<std::uint16_t> BILLBOARD_RUN_INDICES;

// Quad q's vertex alpha leaves out the see-through checkerboard (and the liquids).
bool solid_billboard(const MeshBatch& batch, std::size_t q) { return batch.vertices[4 * q].color[3] >= SOLID_ALPHA; }

bool awake(const Ent& u) { return u.job.kind != JobKind::Sleep || u.moving; }

std::uint8_t c255(float x) { return static_cast<std::uint8_t>(255.0f * std::clamp(x, 0.0f, 1.0f)); }

std::uint8_t add_glow(std::uint8_t channel, float glow) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<float>(channel) + glow, 0.0f, 255.0f));
}

// The working animation by job: tilt with the mirror, lean, hop and squash.
void working_pose(UnitPose& p, JobKind job, float m, float e, float t, float id) {
  switch (job) {
    case JobKind::Dig:
    case JobKind::TearBridge: {
      const float w = std::sin(1.3f * e);
      // The swing is uneven: at w = 1 the tilt is -0.35 m, at w = -1 only +0.12 m, a deep stroke
      // with a short backswing. The lean follows the stroke alone.
      p.tilt = -std::max(0.35f * w, -0.12f) * m;
      p.lean = 0.07f * std::max(w, 0.0f);
      break;
    }
    case JobKind::Claim:
    case JobKind::Help: {
      const float w = std::sin(1.1f * e);
      p.hop = 0.13f * std::max(w, 0.0f);
      if (w < 0.0f) {
        p.height_scale = 1.0f + 0.14f * w;
        p.width_scale = 1.0f - 0.1f * w;
      }
      break;
    }
    case JobKind::Eat: {
      const float w = std::sin(0.8f * e);
      p.tilt = -0.12f * std::abs(w) * m;
      p.height_scale = 1.0f - 0.1f * std::abs(w);
      break;
    }
    case JobKind::Train: {
      const float w = std::sin(1.6f * e);
      p.tilt = -0.12f * w * m;
      p.lean = 0.08f * std::max(w, 0.0f);
      p.hop = 0.03f * std::abs(std::sin(3.2f * e));
      break;
    }
    case JobKind::Study:
    case JobKind::Pray:
    case JobKind::HealCore: p.tilt = 0.07f * std::sin(1.8f * t + id); break;
    case JobKind::Attack:
    case JobKind::AttackCore:
    case JobKind::AttackTower:
    case JobKind::Torment: {
      const float q = std::pow(std::max(std::sin(0.9f * e), 0.0f), 2.0f);
      p.tilt = -0.2f * q * m;
      p.lean = 0.14f * q;
      break;
    }
    case JobKind::Reinforce:
    case JobKind::Repair:
      p.tilt = -0.25f * std::max(std::sin(2.2f * e), 0.0f) * m;
      p.hop = 0.03f * std::max(std::cos(2.2f * e), 0.0f);
      break;
    default: p.tilt = 0.15f * std::sin(1.4f * e); break;
  }
}

// Ground light, weather under open sky, sleep, then the status tints.
ColorBytes unit_colour(const Ent& u, const Game& game, std::span<const float> lava_field) {
  // Returning here keeps a hit visible on dark ground: neither the tints nor the alpha of an
  // invisible unit apply during the flash.
  if (u.flash > FLASH_SHOWN) return {255, 255, 255, 255};
  const auto [sx, sz] = u.spawn_pos;
  const Map& map = game.map;
  const Tile* tile = tile_under(map, sx, sz);
  float b = tile && (tile->o == Side::Player || tile->o == Side::Rival1 || tile->o == Side::Rival2 ||
                     tile->o == Side::Rival3)
                ? 0.75f
                : 0.5f;
  if (tile) {
    // The sky list runs parallel to the tiles, so the index is won back from the pointer; that
    // needs `tile` to point into map.t.
    const auto i = static_cast<std::size_t>(tile - map.t.data());
    if (i < map.sky.size() && map.sky[i] == 1)
      b = (1.0f - 0.6f * weather_dim(game.weather.shown) * game.weather.level) * 0.95f;
  }
  if (!awake(u) || u.captive == 1) b *= 0.6f;
  const std::uint8_t a = u.invis > 0.0f ? c255(0.35f) : 255;
  ColorBytes c;
  // The first match wins, so a shielded unit with plague shows the shield's tint. With b = 0.75,
  // captive 3 gives (229, 105, 105), and its alpha stays 255 even when invisible.
  if (u.captive == 3) c = {c255(1.2f * b), c255(0.55f * b), c255(0.55f * b), 255};
  else if (u.shield > 0.0f) c = {c255(0.85f * b), c255(0.85f * b), c255(0.8f * b), a};
  else if (u.plague > 0.0f) c = {c255(0.75f * b), c255(1.15f * b), c255(0.6f * b), a};
  else c = {c255(b), c255(b), c255(b), a};
  // The lava glow is added after the tints, so it reaches dimmed units too; a sample of 0.5 adds
  // about 165, 71 and 12.
  const float g = 255.0f * lava_light_sample(lava_field, sx, sz);
  c[0] = add_glow(c[0], 1.3f * g);
  c[1] = add_glow(c[1], 0.56f * g);
  c[2] = add_glow(c[2], 0.1f * g);
  return c;
}

void push_billboard(MeshBatch& batch, const Ent& u, const Game& game, std::span<const float> lava_field,
                    const FrameView& view) {
  const float s = kind_value(UNIT_SIZE, u.kind);
  const UnitFacing f = unit_facing(view.cam.yaw, u.dir);
  const UnitPose p = unit_pose(u, f.mirror, view.t);

  // A captive takes the front row however the camera turns; only the mirror still follows the
  // view.
  const int top = sprite_row(u, u.captive != 0 ? 0 : f.facing);
  const float kind = static_cast<float>(static_cast<int>(u.kind));
  float left = UNIT_CELL * kind / UNIT_SHEET_W, right = (UNIT_CELL * kind + UNIT_CELL) / UNIT_SHEET_W;
  if (f.mirror < 0.0f) std::swap(left, right);
  const float v_top = static_cast<float>(top) / UNIT_SHEET_H;
  const float v_bottom = static_cast<float>(top + UNIT_CELL) / UNIT_SHEET_H;

  const ColorBytes colour = unit_colour(u, game, lava_field);
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  const glm::vec3 base = glm::vec3{u.spawn_pos.first, p.hop, u.spawn_pos.second} + 0.45f * view.dir +
                         (f.mirror * p.lean) * view.right;
  const float ca = std::cos(p.tilt), sa = std::sin(p.tilt);
  const float hw = 0.6f * s * p.width_scale, top_y = 1.1f * s * p.height_scale, foot = -0.1f * s * p.height_scale;
  // Tilt turns the quad about its base point in the plane of view.right and up, so a positive tilt
  // moves the head towards -view.right.
  auto corner = [&](float x, float y) { return base + (x * ca - y * sa) * view.right + (x * sa + y * ca) * up; };
  push_quad(batch, {corner(-hw, top_y), corner(hw, top_y), corner(hw, foot), corner(-hw, foot)},
            {glm::vec2{left, v_top}, glm::vec2{right, v_top}, glm::vec2{right, v_bottom}, glm::vec2{left, v_bottom}},
            {colour, colour, colour, colour}, {view.dir, view.dir, view.dir, view.dir});
}

}  // namespace

// phi is a quarter turn minus (yaw + dir), wrapped by atan2, so neither angle needs normalising. A
// sum of pi/2 gives facing 0, a sum of 0 gives facing 2, and a sum of pi gives facing 2 with the
// mirror at -1.
UnitFacing unit_facing(float yaw, float dir) {
  const float phi = std::atan2(std::cos(yaw + dir), std::sin(yaw + dir));
  const int facing = std::min(sat_cast<int>(std::round(std::abs(phi) / (PI / 4.0f))), 4);
  return {facing, phi < 0.0f ? -1.0f : 1.0f};
}

// Builds the pose in layers, where later steps overwrite earlier ones: walking, working or idling,
// then flight or sleep, then captivity, then chains. A chained captive, for example, sways by the
// chain rule but keeps the hop set before.
UnitPose unit_pose(const Ent& u, float m, float t) {
  UnitPose p;
  const float id = static_cast<float>(u.id);
  const float e = 1.7f * id + 10.0f * t;
  const bool up = awake(u);
  if (u.moving) {
    const float w = std::sin(12.0f * u.anim);
    p.hop = 0.06f * std::abs(w);
    p.tilt = 0.05f * w;
    if (u.carry > 0 || u.job.kind == JobKind::Carry) {
      p.tilt += 0.12f * m;
      p.hop *= 0.6f;
    }
  } else if (u.working && up) {
    working_pose(p, u.job.kind, m, e, t, id);
  } else {
    p.height_scale = up ? 1.0f + 0.025f * std::sin(2.4f * t + id) : 1.0f;
  }
  if (is_flyer(u.kind) && up) {
    p.hop = 0.45f + 0.06f * std::sin(3.0f * u.anim + 7.0f * t);
    p.width_scale *= 1.0f + 0.06f * std::sin(14.0f * t + id);
  } else if (!up) {
    p.tilt = LYING * m;
    p.hop = 0.04f;
  }
  if (u.captive == 1) p.tilt = PI / 2.0f;
  if (u.captive == 2) {
    p.tilt = PI / 2.0f;
    p.hop = 0.4f;
  }
  if (u.captive == 3) p.tilt = 0.08f * std::sin(u.anim + 25.0f * t);
  if (u.chained) {
    p.tilt = 0.1f * std::sin(id + 3.0f * t);
    p.lean = 0.0f;
  }
  return p;
}

// Two levels share a tier: 1 and 2 give 0, 3 and 4 give 1, 9 and up give 4. Facing 2 at level 5
// without a flash gives 12 * (2 * (10 + 2)) = 288.
int sprite_row(const Ent& u, int facing) {
  const int tier = u.level == 0 ? 0 : static_cast<int>(std::min<std::uint32_t>((u.level - 1) / 2, 4));
  const int flash = u.flash > FLASH_SHOWN ? 1 : 0;
  return UNIT_CELL * (2 * (5 * facing + tier) + flash);
}

void draw_unit_billboards(const RenderCache& cache, const Game& game, const TextureSet& textures,
                          const FrameView& view) {
  MeshBatch& batch = BILLBOARDS;
  batch.vertices.clear();
  batch.indices.clear();
  for (const Ent& u : game.ents) {
    if (batch.vertices.size() + 4 > MAX_BATCH_VERTICES) break;  // 16-bit indices
    if (u.alive && !u.held && unit_shown(game.map, u)) push_billboard(batch, u, game, cache.chunks.lava_field, view);
  }
  if (batch.vertices.empty()) return;
  if (recording_shapes()) {
    emit_mesh(batch.vertices, batch.indices, &textures.unit_sheet);
    return;
  }
  // A unit seen through needs the lit material's checkerboard; every other one is
  // solid and drawn by the solid lit material, which gives the same pixels for
  // less work. Runs of either kind keep the batch's order, so billboards standing
  // in one plane still cover each other as before.
  std::vector<std::uint16_t>& run_indices = BILLBOARD_RUN_INDICES;
  const std::size_t quads = batch.vertices.size() / 4;
  std::size_t first = 0;
  // q runs one past the last quad so that the final run is drawn too. Solid flags 1 1 0 1 1 give
  // the runs 0-1, 2 and 3-4, in that order.
  for (std::size_t q = 1; q <= quads; ++q) {
    const bool solid = solid_billboard(batch, first);
    if (q < quads && solid_billboard(batch, q) == solid) continue;
    // The run is handed over as its own slice of vertices, so its indices must start at 0: for a
    // run from quad 3, base is 12 and index 12 becomes 0.
    const auto base = static_cast<std::uint16_t>(4 * first);
    run_indices.clear();
    for (std::size_t i = 6 * first; i < 6 * q; ++i)
      run_indices.push_back(static_cast<std::uint16_t>(batch.indices[i] - base));
    use_material(solid ? cache.solid_lit : cache.lit);
    emit_mesh(std::span(batch.vertices).subspan(4 * first, 4 * (q - first)), run_indices, &textures.unit_sheet);
    first = q;
  }
  // Leaves the lit material set, whichever kind the last run was.
  use_material(cache.lit);
}

}  // namespace vt
