/*
 * Keeps the current destination, camera and material in one shared DrawState and turns queued
 * shapes into GL draw calls. A full batch or a changed key reaches flush_to_gl, which uploads and
 * draws through draw_streamed and prepare_gl_draw. Those read the state at the moment of the
 * flush, so functions that change the camera, destination or material flush first. init_drawing
 * has to run before anything is drawn, and begin_drawing_frame sets the window sizes that the
 * default camera relies on.
 */
#include "platform/draw.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/geometric.hpp>

#include "base/check.h"
#include "platform/gl_draw.h"

namespace vt {

namespace {

// The default material is written in GLSL ES 1.00 like the game's own shaders.
constexpr const char* DEFAULT_VERTEX_SOURCE = R"(#version 100
attribute vec3 position;
attribute vec2 texcoord;
attribute vec4 color0;
varying lowp vec4 color;
varying mediump vec2 uv;
uniform mat4 Model;
uniform mat4 Projection;
void main() {
  gl_Position = Projection * Model * vec4(position, 1.0);
  color = color0 / 255.0;
  uv = texcoord;
}
)";

// Untextured shapes use this shader too: the white texture samples as 1.0, so the vertex colour
// comes through unchanged.
constexpr const char* DEFAULT_FRAGMENT_SOURCE = R"(#version 100
varying lowp vec4 color;
varying mediump vec2 uv;
uniform sampler2D Texture;
void main() {
  gl_FragColor = color * texture2D(Texture, uv);
}
)";

struct DrawState {
  DrawBatch batch;
  GLuint vertex_array = 0;
  GLuint stream_vertices = 0;
  GLuint stream_indices = 0;
  Texture white;
  Material default_material;
  Material material;
  glm::mat4 camera{1.0f};
  GLuint framebuffer = 0;  // destination; 0 is the window
  int dest_width = 1, dest_height = 1;
  float window_width = 1.0f, window_height = 1.0f;
  int window_pixel_width = 1, window_pixel_height = 1;
  DrawStats stats;
  GLuint bound_texture = 0;  // the last texture handed to GL, for counting changes
};

// Created on first use and shared by all functions here; shutdown_drawing puts it back to its
// defaults.
DrawState& state() {
  static DrawState s;
  return s;
}

void flush_to_gl(const DrawBatch& batch, void*) {
  detail::draw_streamed(batch.key.texture, batch.key.primitive, batch.vertices, batch.indices);
}

void set_destination(const RenderTarget* target) {
  DrawState& s = state();
  // Must come before the fields change: the queued shapes belong to the old destination, and the
  // camera is replaced only after this function returns.
  flush_drawing();
  s.framebuffer = target ? target->framebuffer : 0;
  s.dest_width = target ? target->texture.width : s.window_pixel_width;
  s.dest_height = target ? target->texture.height : s.window_pixel_height;
  detail::rebind_destination();
}

void apply_pipeline(const PipelineState& p) {
  // Stays enabled even for DepthTest::Always, because GL also stops writing depth when the test is
  // disabled. GL_ALWAYS lets every fragment pass and keeps depth_write effective.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(p.depth_test == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
  glDepthMask(p.depth_write ? GL_TRUE : GL_FALSE);
  if (p.alpha_blend) {
    // Colour goes over what lies beneath; coverage only ever grows, so a
    // see-through shape never leaves a hole in an opaque destination (the world
    // target, a screenshot, a window with an alpha channel).
    glEnable(GL_BLEND);
    // Alpha 0.5 over an opaque pixel gives 0.5 * 1 + 1 * (1 - 0.5) = 1. With GL_SRC_ALPHA as the
    // alpha factor it would be 0.25 + 0.5 = 0.75, a see-through spot.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

}  // namespace

namespace detail {

std::expected<void, std::string> init_drawing(std::uint32_t max_vertices, std::uint32_t max_indices) {
  DrawState& s = state();
  s.batch = make_draw_batch(max_vertices, max_indices, flush_to_gl, nullptr);
  glGenVertexArrays(1, &s.vertex_array);
  glBindVertexArray(s.vertex_array);  // core profile draws need one; it stays bound
  glGenBuffers(1, &s.stream_vertices);
  glGenBuffers(1, &s.stream_indices);
  const std::uint8_t white_pixel[4] = {255, 255, 255, 255};
  s.white = create_texture(1, 1, white_pixel);
  auto material = create_material(DEFAULT_VERTEX_SOURCE, DEFAULT_FRAGMENT_SOURCE, PipelineState{});
  if (!material) return std::unexpected("default material: " + material.error());
  s.default_material = *material;
  s.material = s.default_material;
  glDisable(GL_CULL_FACE);
  return {};
}

// Needs the GL context to be still current. Queued shapes are dropped, not drawn, and the final
// reset comes last because the state holds the only ids to delete by.
void shutdown_drawing() {
  DrawState& s = state();
  s.batch.vertices.clear();
  s.batch.indices.clear();
  destroy_texture(s.white);
  destroy_material(s.default_material);
  glDeleteBuffers(1, &s.stream_vertices);
  glDeleteBuffers(1, &s.stream_indices);
  glDeleteVertexArrays(1, &s.vertex_array);
  s = DrawState{};
}

// The logical size spans the default camera and the pixel size sets the viewport, so on a window
// of 800 units and 1600 pixels one unit covers two pixels. Both must be stored before
// set_default_camera reads them.
void begin_drawing_frame(float width, float height, int pixel_width, int pixel_height) {
  DrawState& s = state();
  s.window_width = width;
  s.window_height = height;
  s.window_pixel_width = pixel_width;
  s.window_pixel_height = pixel_height;
  set_default_camera();
  use_default_material();
}

DrawBatch& draw_batch() { return state().batch; }

std::uint32_t white_texture() { return state().white.id; }

void prepare_gl_draw(std::uint32_t texture, const glm::mat4& model, std::uint32_t vertex_buffer,
                     std::uint32_t index_buffer) {
  DrawState& s = state();
  const Material& m = s.material;
  // The glUniform calls below write to the program in use, so it has to be selected first.
  glUseProgram(m.program);
  apply_pipeline(m.pipeline);
  glUniformMatrix4fv(m.model_location, 1, GL_FALSE, &model[0][0]);
  glUniformMatrix4fv(m.projection_location, 1, GL_FALSE, &s.camera[0][0]);
  glActiveTexture(GL_TEXTURE0);
  const GLuint bound = texture ? texture : s.white.id;
  // The comparison only feeds the statistics. The bind itself is done every time, so a texture
  // bound elsewhere in the meantime does no harm.
  if (bound != s.bound_texture) ++s.stats.texture_binds;
  s.bound_texture = bound;
  glBindTexture(GL_TEXTURE_2D, bound);
  glUniform1i(m.texture_location, 0);

  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the call, so the
  // binding must precede the loop. The offsets are then byte positions inside that buffer, passed
  // as pointers.
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
  constexpr GLsizei stride = sizeof(MeshVertex);
  struct Layout {
    GLint size;
    GLenum type;
    std::size_t offset;
  };
  // The colour bytes are handed over unnormalised: shaders see 0..255.
  const Layout layout[VERTEX_ATTRIBUTE_COUNT] = {{3, GL_FLOAT, offsetof(MeshVertex, position)},
                                                 {2, GL_FLOAT, offsetof(MeshVertex, uv)},
                                                 {4, GL_UNSIGNED_BYTE, offsetof(MeshVertex, color)},
                                                 {4, GL_FLOAT, offsetof(MeshVertex, normal)}};
  for (GLuint i = 0; i < VERTEX_ATTRIBUTE_COUNT; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, layout[i].size, layout[i].type, GL_FALSE, stride,
                          reinterpret_cast<const void*>(layout[i].offset));
  }
}

void draw_streamed(std::uint32_t texture, Primitive primitive, std::span<const MeshVertex> vertices,
                   std::span<const std::uint16_t> indices) {
  DrawState& s = state();
  // Binds the streaming buffers that the glBufferData calls below fill, so it cannot move after
  // them. The model matrix is the identity because batched vertices are already in the camera's
  // coordinates.
  prepare_gl_draw(texture, glm::mat4(1.0f), s.stream_vertices, s.stream_indices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
               GL_STREAM_DRAW);
  count_draw(vertices.size(), indices.size());
  GLenum mode = primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES;
  // The null pointer is offset 0 in the bound index buffer.
  glDrawElements(mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
}

void count_draw(std::size_t vertices, std::size_t indices) {
  DrawStats& stats = state().stats;
  ++stats.draw_calls;
  stats.vertices += vertices;
  stats.indices += indices;
}

// A row's length is the most that clip x or y can change per world unit. Half the destination size
// turns that into pixels, and dividing by w adds perspective. With a 90 degree field of view on a
// 600 by 600 target, a radius of 2 at distance 10 gives 2 * 300 / 10 = 60 pixels.
float projected_pixels(glm::vec3 centre, float radius) {
  const DrawState& s = state();
  const glm::mat4& m = s.camera;
  // Rows of the view-projection: x and y in clip space, and w.
  const glm::vec3 row_x{m[0][0], m[1][0], m[2][0]};
  const glm::vec3 row_y{m[0][1], m[1][1], m[2][1]};
  const float w = m[0][3] * centre.x + m[1][3] * centre.y + m[2][3] * centre.z + m[3][3];
  // Written as a negation so that a NaN w also takes this way out.
  if (!(w > 1e-6f)) return 1e9f;
  const float across = glm::length(row_x) * 0.5f * static_cast<float>(s.dest_width);
  const float up = glm::length(row_y) * 0.5f * static_cast<float>(s.dest_height);
  return radius * std::fmax(across, up) / w;
}

void rebind_destination() {
  DrawState& s = state();
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  glViewport(0, 0, s.dest_width, s.dest_height);
}

void forget_framebuffer(std::uint32_t framebuffer) {
  // Shapes queued for this framebuffer have to be drawn while it still exists.
  flush_drawing();
  if (state().framebuffer == framebuffer) set_default_camera();
}

}  // namespace detail

void set_camera(const Camera2D& camera, const RenderTarget* target) {
  set_destination(target);
  state().camera = camera_matrix(camera);
}

void set_camera(const Camera3D& camera, const RenderTarget* target) {
  set_destination(target);
  DrawState& s = state();
  // The aspect uses the size that set_destination has just stored, so the order matters: a 1280 by
  // 720 target gives about 1.78. The height must not be zero.
  s.camera = camera_matrix(camera, static_cast<float>(s.dest_width) / static_cast<float>(s.dest_height));
}

void set_default_camera() {
  DrawState& s = state();
  set_camera(Camera2D{ScreenRect{0.0f, 0.0f, s.window_width, s.window_height}}, nullptr);
}

glm::mat4 current_camera_matrix() { return state().camera; }

DrawStats draw_stats() { return state().stats; }

// bound_texture is kept, so the first draw after a reset counts a bind only if its texture differs
// from the last one.
void reset_draw_stats() { state().stats = DrawStats{}; }

// Keeps a copy of the material, and flushes first so that shapes already queued are drawn with the
// previous one.
void use_material(const Material& material) {
  flush_drawing();
  state().material = material;
}

void use_default_material() { use_material(state().default_material); }

const Material& default_material() { return state().default_material; }

void clear(Color color) {
  // Queued shapes are drawn now and then wiped; left in the batch, they would appear on top of the
  // cleared picture.
  flush_drawing();
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);  // the depth mask also masks clearing
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clear_depth() {
  flush_drawing();
  // A material without depth writes may have left the mask off, which would turn the clear into a
  // no-op. The next prepare_gl_draw sets the mask again for its material.
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void flush_drawing() { flush_batch(state().batch); }

void finish_drawing() {
  flush_drawing();
  glFinish();
}

RgbaImage read_pixels(const RenderTarget* target) {
  DrawState& s = state();
  flush_drawing();
  RgbaImage image;
  image.width = target ? target->texture.width : s.window_pixel_width;
  image.height = target ? target->texture.height : s.window_pixel_height;
  std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> bottom_up(row * image.height);
  // This replaces the drawing destination as well, hence the rebind after reading. The stored
  // destination and camera are untouched, so drawing carries on where it was.
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  detail::rebind_destination();
  // OpenGL's rows start at the bottom; images start at the top.
  image.pixels.resize(bottom_up.size());
  // Copies the rows in reverse: with a height of 3, image row 0 comes from GL row 2 and row 2 from
  // GL row 0.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.pixels.data() + row * y, bottom_up.data() + row * (image.height - 1 - y), row);
  return image;
}

}  // namespace vt
