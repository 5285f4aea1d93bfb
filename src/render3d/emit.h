#pragma once
// Where the passes of the 3D frame send what they draw. Every solid box, sphere,
// figure (line quad, disc, polygon fan) and triangle list of a pass goes through
// the emit functions below. By default they hand it straight to the drawing
// layer. While a ShapeRecorder is installed on the thread (RecordShapes) they
// record it instead and touch no graphics state at all, so a test can run a pass
// without a window and check what it drew, and a tool can count a frame's work.
//
// A record keeps what the pass asked for, not just the triangles:
//   kind    a                 b             radius   vertices/indices
//   Box     centre            full size     -        none (the drawing layer builds it)
//   Sphere  centre            -             radius   none
//   Line    start             end           width    the 4 corners, 6 indices
//   Disc    centre            -             radius   centre + rim, the fan
//   Fan     origin            axis          -        the polygon's points, the fan
//   Mesh    -                 -             -        the whole list, with its texture
//   Plane   centre            full size     -        none (a flat horizontal rectangle, x and z of b)
// plus the colour (Box, Sphere and the figures; a Mesh carries colours per vertex).
// The vertices and indices of all records share the recorder's two lists; a
// record names its range there (`vertices_of`, `indices_of`), indices local to
// the record as they were emitted.
//
// Writing a new pass (models, props, furniture): call emit_box, emit_sphere,
// emit_mesh or the figures of figures.h, never the drawing layer's shapes, and the
// pass is testable through this seam. Recorders nest: a new RecordShapes hides
// the outer recorder until it ends. The seam is per thread, like the drawing layer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/batch.h"
#include "platform/gl_texture.h"

namespace vt {

enum class ShapeKind : std::uint8_t { Box, Sphere, Line, Disc, Fan, Mesh, Plane };

struct RecordedShape {
  ShapeKind kind = ShapeKind::Mesh;
  glm::vec3 a{0.0f};  // see the table above
  glm::vec3 b{0.0f};
  float radius = 0.0f;
  Color colour = WHITE;
  std::uint32_t texture = 0;  // Mesh: the GL name of its texture, 0 untextured
  std::uint32_t segments = 0;  // Disc: rim points; Fan: polygon points
  std::uint32_t first_vertex = 0, vertex_count = 0;
  std::uint32_t first_index = 0, index_count = 0;
};

struct ShapeRecorder {
  std::vector<RecordedShape> shapes;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;

  std::span<const MeshVertex> vertices_of(const RecordedShape& shape) const;
  std::span<const std::uint16_t> indices_of(const RecordedShape& shape) const;
  std::size_t count(ShapeKind kind) const;
  // The records of one kind, in emitting order.
  std::vector<RecordedShape> of_kind(ShapeKind kind) const;
  void clear();
};

// Installs a recorder on this thread for its lifetime.
class RecordShapes {
 public:
  explicit RecordShapes(ShapeRecorder& recorder);
  ~RecordShapes();
  RecordShapes(const RecordShapes&) = delete;
  RecordShapes& operator=(const RecordShapes&) = delete;

 private:
  ShapeRecorder* outer_;
};

// Whether a recorder is installed (passes may skip work only the screen needs).
bool recording_shapes();

void emit_box(glm::vec3 centre, glm::vec3 size, Color colour);
void emit_sphere(glm::vec3 centre, float radius, Color colour);
// An untextured horizontal rectangle of the full size (x, z) around `centre`.
void emit_plane(glm::vec3 centre, float size_x, float size_z, Color colour);
// A triangle list drawn at once, with an optional texture.
void emit_mesh(std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices,
               const Texture* texture = nullptr);
// A figure built on the processor: `shape` names it (kind, a, b, radius, colour,
// segments); the triangles are drawn untextured or recorded with it.
void emit_figure(const RecordedShape& shape, std::span<const MeshVertex> vertices,
                 std::span<const std::uint16_t> indices);

}  // namespace vt
