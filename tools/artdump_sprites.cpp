// artdump_sprites DIR [SCALE]: writes the generated unit sheet, font atlas, cursor sheet
// and achievement icon atlas as PNG files into DIR, to look at them outside the game.
// SCALE (1..16, default 1) blows every pixel up to a SCALE x SCALE block.
#include <string>
#include <string_view>

#include "gfx/cursor_sheet.h"
#include "gfx/font_atlas.h"
#include "gfx/icon_atlas.h"
#include "gfx/unit_sheet.h"
#include "platform/os.h"
#include "platform/png.h"

namespace {

// Output pixel (x, y) copies source pixel (x / scale, y / scale), so at scale 2 output (5, 3)
// takes source (2, 1). The scale must be at least 1, which main checks before setting g_scale.
vt::RgbaImage scaled(const vt::RgbaImage& image, int scale) {
  vt::RgbaImage out{image.width * scale, image.height * scale, {}};
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int ch = 0; ch < 4; ++ch)
        out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 4 + ch] =
            image.pixels[(static_cast<std::size_t>(y / scale) * image.width + x / scale) * 4 + ch];
  return out;
}

// Changed at most once, in main before the first dump, because dump reads it for each image.
int g_scale = 1;

// A failed write is reported and returned as false instead of ending the program, so main can go
// on to the next image.
bool dump(const std::string& dir, const char* name, const vt::RgbaImage& image) {
  const std::vector<std::uint8_t> png = vt::encode_png(g_scale == 1 ? image : scaled(image, g_scale));
  const std::string path = dir + "/" + name;
  auto written = vt::os::write_file_synced(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  if (!written) {
    vt::os::stderr_line(path + ": " + written.error());
    return false;
  }
  vt::os::stderr_line(path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    vt::os::stderr_line("usage: artdump_sprites DIR [SCALE]");
    return 2;
  }
  if (argc == 3) {
    const std::string_view arg = argv[2];
    // The order matters: once the text is known to be one or two digits, std::stoi cannot throw.
    // "016" is refused for its length, "00" for its value.
    if (arg.size() > 2 || arg.empty() || arg.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(arg)) < 1 || std::stoi(std::string(arg)) > 16) {
      vt::os::stderr_line("SCALE must be a number from 1 to 16");
      return 2;
    }
    g_scale = std::stoi(std::string(arg));
  }
  const std::string dir = argv[1];
  if (auto made = vt::os::make_dirs(dir); !made) {
    vt::os::stderr_line(dir + ": " + made.error());
    return 1;
  }
  bool ok = dump(dir, "unit_sheet.png", vt::unit_sprites());
  // dump stands left of && so that it runs even after an earlier failure; with ok first, one
  // failed image would skip the rest.
  ok = dump(dir, "font_atlas.png", vt::build_font_atlas().atlas) && ok;
  ok = dump(dir, "cursor_sheet.png", vt::paint_cursor_sheet()) && ok;
  ok = dump(dir, "icon_atlas.png", vt::build_icon_atlas()) && ok;
  return ok ? 0 : 1;
}
