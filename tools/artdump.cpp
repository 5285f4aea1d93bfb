// artdump DIR [SCALE]: writes every procedurally painted image as a PNG into DIR, so
// the art can be looked at (and diffed) without starting the game. SCALE (1..16,
// default 1) blows every pixel up to a SCALE x SCALE block for easier viewing.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/cursor_sheet.h"
#include "gfx/font_atlas.h"
#include "gfx/icon_atlas.h"
#include "gfx/terrain_atlas.h"
#include "gfx/unit_sheet.h"
#include "platform/os.h"
#include "platform/png.h"

namespace {

struct PaintedImage {
  const char* file_name;
  // A plain function pointer, so a lambda in the table must capture nothing; the font entry uses
  // one to pick the atlas out of a larger result.
  vt::RgbaImage (*paint)();
};

const PaintedImage IMAGES[] = {
    {"terrain_atlas.png", vt::terrain_atlas},
    {"unit_sheet.png", vt::unit_sprites},
    {"font_atlas.png", [] { return vt::build_font_atlas().atlas; }},
    {"cursor_sheet.png", vt::paint_cursor_sheet},
    {"icon_atlas.png", vt::build_icon_atlas},
};

// Integer division sends each output pixel back to its source pixel without blending: at scale 3,
// output columns 3 to 5 all read source column 1.
vt::RgbaImage scaled(const vt::RgbaImage& image, int scale) {
  vt::RgbaImage out{image.width * scale, image.height * scale, {}};
  // Four channels per pixel; casting the first factor makes the whole product std::size_t instead
  // of int.
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int ch = 0; ch < 4; ++ch)
        out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4 + ch] =
            image.pixels[(static_cast<std::size_t>(y / scale) * image.width + x / scale) * 4 + ch];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1;
  if (argc == 3) {
    const std::string_view arg = argv[2];
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), scale);
    // from_chars stops at the first character it cannot use, so "8x" parses as 8 and only the end
    // check rejects it, while "-3" parses whole and fails the range.
    if (ec != std::errc() || end != arg.data() + arg.size() || scale < 1 || scale > 16) {
      vt::os::stderr_line("artdump: SCALE must be a number from 1 to 16");
      return 2;
    }
  }
  if (argc < 2 || argc > 3) {
    vt::os::stderr_line("usage: artdump DIR [SCALE]");
    return 2;
  }
  const std::string dir = argv[1];
  // From here on a failure exits with 1; bad arguments exit with 2.
  if (auto made = vt::os::make_dirs(dir); !made) {
    vt::os::stderr_line("artdump: cannot create " + dir + ": " + made.error());
    return 1;
  }
  for (const PaintedImage& image : IMAGES) {
    const vt::RgbaImage pixels = image.paint();
    const std::string path = dir + "/" + image.file_name;
    const std::vector<std::uint8_t> png = vt::encode_png(scale == 1 ? pixels : scaled(pixels, scale));
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    // The first failed write ends the run, and images already written stay in DIR.
    if (auto written = vt::os::write_file_synced(path, bytes); !written) {
      vt::os::stderr_line("artdump: cannot write " + path + ": " + written.error());
      return 1;
    }
    // The size shown is the painted one, before scaling: 64 x 64 at SCALE 4 is still reported as
    // 64 x 64.
    vt::os::stderr_line(path + " (" + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) + ")");
  }
  return 0;
}
