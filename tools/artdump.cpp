// artdump DIR: writes every procedurally painted image as a PNG into DIR, so the
// art can be looked at (and diffed) without starting the game.
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/terrain_atlas.h"
#include "platform/os.h"
#include "platform/png.h"

namespace {

struct PaintedImage {
  const char* file_name;
  vt::RgbaImage (*paint)();
};

constexpr PaintedImage IMAGES[] = {
    {"terrain_atlas.png", vt::terrain_atlas},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artdump DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (auto made = vt::os::make_dirs(dir); !made) {
    std::fprintf(stderr, "artdump: cannot create %s: %s\n", dir.c_str(), made.error().c_str());
    return 1;
  }
  for (const PaintedImage& image : IMAGES) {
    const vt::RgbaImage pixels = image.paint();
    const std::string path = dir + "/" + image.file_name;
    const std::vector<std::uint8_t> png = vt::encode_png(pixels);
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (auto written = vt::os::write_file_synced(path, bytes); !written) {
      std::fprintf(stderr, "artdump: cannot write %s: %s\n", path.c_str(), written.error().c_str());
      return 1;
    }
    std::printf("%s (%d x %d)\n", path.c_str(), pixels.width, pixels.height);
  }
  return 0;
}
