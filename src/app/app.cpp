#include "app/app.h"

#include <cmath>

#include "app/window_icon.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/os.h"
#include "platform/shapes.h"
#include "platform/window.h"

namespace vt {

namespace {

constexpr Color TITLE_COLOR{0.08f, 0.05f, 0.11f, 1.0f};

WindowConfig window_config() {
  WindowConfig config;
  config.title = "Vellorinthas";
  config.width = 1280;
  config.height = 800;
  config.high_dpi = true;
  config.resizable = true;
  config.samples = 1;
  for (int size : {16, 32, 64}) config.icons.push_back(paint_window_icon(size));
  config.batch_vertices = 40000;
  config.batch_indices = 60000;
  return config;
}

// The default material has no lighting: edges make the box readable.
void draw_box_edges(glm::vec3 center, float size, Color color) {
  float h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float a : {-h, h}) {
      for (float b : {-h, h}) {
        glm::vec3 from{0.0f}, to{0.0f};
        from[axis] = -h;
        to[axis] = h;
        from[(axis + 1) % 3] = to[(axis + 1) % 3] = a;
        from[(axis + 2) % 3] = to[(axis + 2) % 3] = b;
        draw_line_3d(center + from, center + to, color);
      }
    }
  }
}

// A small picture that shows the drawing layer at work until the game's own
// frame takes over: a turning box over a floor, then a few 2D shapes.
void draw_test_picture(const Input& in) {
  auto t = static_cast<float>(in.time);
  Camera3D camera;
  camera.position = {4.0f * std::sin(t * 0.5f), 3.0f, 4.0f * std::cos(t * 0.5f)};
  camera.target = {0.0f, 0.5f, 0.0f};
  set_camera(camera);
  draw_plane({0.0f, 0.0f, 0.0f}, {4.0f, 4.0f}, {0.25f, 0.2f, 0.3f, 1.0f});
  draw_box({0.0f, 0.6f, 0.0f}, {1.2f, 1.2f, 1.2f}, {0.75f, 0.2f, 0.2f, 1.0f});
  draw_box_edges({0.0f, 0.6f, 0.0f}, 1.21f, {1.0f, 0.8f, 0.7f, 1.0f});
  draw_sphere({1.4f, 0.4f, 0.6f}, 0.4f, {0.9f, 0.7f, 0.2f, 1.0f});
  for (int i = -2; i <= 2; ++i) {
    auto f = static_cast<float>(i);
    draw_line_3d({f, 0.01f, -2.0f}, {f, 0.01f, 2.0f}, {0.6f, 0.55f, 0.7f, 1.0f});
    draw_line_3d({-2.0f, 0.01f, f}, {2.0f, 0.01f, f}, {0.6f, 0.55f, 0.7f, 1.0f});
  }

  set_default_camera();
  draw_rect(40.0f, 40.0f, 220.0f, 60.0f, {0.3f, 0.5f, 0.8f, 1.0f});
  draw_rect_lines(30.0f, 30.0f, 240.0f, 80.0f, 4.0f, {0.9f, 0.85f, 0.6f, 1.0f});
  draw_line(40.0f, 140.0f, 260.0f, 200.0f, 6.0f, {0.2f, 0.8f, 0.4f, 1.0f});
  draw_triangle({40.0f, 300.0f}, {150.0f, 220.0f}, {260.0f, 300.0f}, {0.8f, 0.4f, 0.9f, 1.0f});
  draw_circle(150.0f, 380.0f, 50.0f, {1.0f, 0.6f, 0.2f, 0.8f});
  draw_circle(in.mouse_x, in.mouse_y, 6.0f, {1.0f, 1.0f, 1.0f, 0.7f});
}

void app_frame(const Input& in) {
  clear(TITLE_COLOR);
  draw_test_picture(in);
}

}  // namespace

int run_app() {
  auto opened = open_window(window_config());
  if (!opened) {
    os::stderr_line("Vellorinthas: " + opened.error());
    return 1;
  }
  while (poll_frame()) {
    app_frame(input());
    present_frame();
  }
  close_window();
  return 0;
}

}  // namespace vt
