// Bark and wood textures, the striped overlay, and the hand-drawn decoration
// sprites and tool icons of the terrain atlas. Sprites are kept as 16 rows of
// letters so they stay easy to edit; a full stop is a transparent pixel.
#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/terrain_atlas.h"

namespace vt {
namespace {

// Cells 56 and 57: bark whose columns each get their own shade, darkening by one
// step every two rows.
Rgba8 bark_pixel(int x, int y, Rgb colour, std::uint32_t noise_seed, std::uint32_t column_seed) {
  // The row passed to the hash is a fixed 0, so every pixel of a column gets the same value and
  // the column reads as one strip of bark. The remainder is 0, 1 or 2, which makes the column 0, 5
  // or 10 steps darker. Passing y here would turn the strips into speckle.
  const int column_shade = 5 * static_cast<int>(hash_noise(x, 0, column_seed) % 3);
  // Integer division holds the drop for two rows at a time: rows 0 and 1 lose nothing, rows 14 and
  // 15 lose 7. In the darkest kind of column the bottom row therefore ends 17 steps below the bare
  // noise, 10 for the column and 7 for the depth.
  const int e = noise_term(x, y, noise_seed, 10.0f) - column_shade - y / 2;
  return shade(colour, e);
}

// Cell 58: the same brown and the same downward darkening as the bark of cell 56, but with no
// column strips and with gold flecks scattered over it. The fleck test and the grain use separate
// seeds, 74 and 75, so where a fleck falls isn't tied to how light the wood is there.
Rgba8 gold_fleck_wood_pixel(int x, int y) {
  // One remainder out of nine makes roughly one pixel in nine a fleck. The return comes before the
  // shading, so a fleck has the same flat gold in row 15 as in row 0.
  if (hash_noise(x, y, 74) % 9 == 0) return {200, 160, 40, 255};
  return shade({62, 42, 28}, noise_term(x, y, 75, 10.0f) - y / 2);
}

// Cell 59: a half-transparent striped frame, empty inside.
std::optional<Rgba8> stripe_overlay_pixel(int x, int y) {
  // Stripes follow the diagonals on which x + y is constant: two pixels of stripe, then four
  // without, over the whole cell. This test comes before the border test, so a border pixel on a
  // stripe takes the weaker alpha of 150. Pixel (0, 0) has sum 0 and gets 150, while (0, 2) has
  // sum 2, is on no stripe, and gets the border's 200.
  if ((x + y) % 6 < 2) return Rgba8{255, 220, 60, 150};
  if (x == 0 || y == 0 || x == 15 || y == 15) return Rgba8{255, 220, 60, 200};
  return std::nullopt;
}

// One palette slot of a sprite. Letter 0 marks a slot that isn't used: a sprite with fewer than
// six inks leaves the rest of its array at this default, and find_ink passes over those.
struct SpriteInk {
  char letter = 0;
  Rgba8 colour;
};

// One drawing and the atlas cell it goes to. Rows run from top to bottom and characters from left
// to right, so pixel (x, y) is rows[y][x]. The views point at string literals, which live as long
// as the program, so the table owns no text.
struct Sprite {
  int cell;
  std::array<SpriteInk, 6> inks;
  std::array<std::string_view, 16> rows;
};

// Letters have a meaning only inside their own entry: 'g' is yellow in cell 67 and green in cell
// 70. A new entry needs its own palette of up to six inks, since a seventh doesn't compile, and
// all sixteen rows, since rows left out become empty views that sprites_well_formed turns down.
// The extra pair of braces around inks and rows is for the plain array inside std::array. Cell
// numbers need not be consecutive; the table jumps from 71 to 80.
constexpr Sprite SPRITES[] = {
    {60,  // circular plate
     {{{'g', {150, 118, 64, 255}}, {'h', {110, 50, 60, 255}}, {'j', {200, 190, 160, 255}}}},
     {{"................",
       "................",
       "................",
       ".....gggggg.....",
       "....ggghhggg....",
       "...gghhhhhhgg...",
       "..ggjhhhhhhhgg..",
       "..gjjhhhhhhhhg..",
       "..gjjhhhhhhhhg..",
       "..gjjhhhhhhhhg..",
       "..ggjhhhhhhhgg..",
       "...gghhhhhhgg...",
       "....ggghhggg....",
       ".....gggggg.....",
       "................",
       "................"}}},
    {61,  // mushrooms
     {{{'g', {200, 40, 50, 255}}, {'h', {250, 230, 220, 255}}, {'j', {230, 220, 200, 255}}}},
     {{"................",
       "................",
       "................",
       "................",
       "...ggh....ghg...",
       "..gghgg..ggggg..",
       ".ggggggg...j....",
       "....j......j....",
       "....j...........",
       "....j..ggh......",
       "......gghgg.....",
       ".....ggggggg....",
       "........j.......",
       "........j.......",
       "........j.......",
       "................"}}},
    {62,  // training dummy
     {{{'g', {200, 170, 110, 255}}, {'h', {90, 60, 36, 255}}, {'j', {60, 40, 24, 255}}}},
     {{"................",
       "......ggg.......",
       ".....ggggg......",
       ".....ggggg......",
       ".....gghhg......",
       "......ghh.......",
       ".......hh.......",
       "...hhhhhhhhhh...",
       ".......hh.......",
       ".......hh.......",
       ".......hh.......",
       ".......hh.......",
       ".......hh.......",
       ".......hh.......",
       "....jjjhhjjj....",
       "....jjjhhjjj...."}}},
    {63,  // gold coin heap
     {{{'g', {190, 140, 30, 255}}, {'h', {255, 245, 170, 255}}, {'j', {242, 200, 60, 255}}}},
     {{"................",
       "................",
       "................",
       "................",
       "................",
       "................",
       "................",
       "....ghgggggh....",
       "..gggjjjhjhggg..",
       "..gjjjjjjhjjhg..",
       ".hgjjhjjhjjjjgg.",
       ".hgjjjjjjjjjhgh.",
       ".ggjjhjjjhjjjgg.",
       "..ghjjjjjhjjjh..",
       "..gghhjjjhjhgg..",
       "................"}}},
    {64,  // bookshelf
     {{{'g', {60, 36, 22, 255}},
       {'h', {60, 120, 60, 255}},
       {'j', {100, 60, 120, 255}},
       {'k', {40, 80, 140, 255}},
       {'m', {150, 40, 40, 255}},
       {'n', {160, 130, 50, 255}}}},
     {{"gggggggggggggggg",
       "ghjkkhhkmmkjmmng",
       "ghjkkhhkmmkjmmng",
       "ghjkkhhkmmkjmmng",
       "ghjkkhhkmmkjmmng",
       "gggggggggggggggg",
       "gkmkmkjjmkhknmhg",
       "gkmkmkjjmkhknmhg",
       "gkmkmkjjmkhknmhg",
       "gkmkmkjjmkhknmhg",
       "gggggggggggggggg",
       "................",
       "................",
       "................",
       "................",
       "................"}}},
    {65,  // dig
     {{{'g', {140, 90, 50, 255}}, {'h', {200, 205, 215, 255}}}},
     {{"................",
       "...............g",
       "..............gg",
       "..hhhhhhhhhhhhg.",
       "....hhhhhhhhhg..",
       "...........gg...",
       "..........gg....",
       ".........gg.....",
       "........gg......",
       ".......gg.......",
       "......gg........",
       ".....gg.........",
       "....gg..........",
       "...gg...........",
       "...g............",
       "................"}}},
    {66,  // hand
     {{{'g', {220, 180, 150, 255}}}},
     {{"................",
       "................",
       "....g.g.g.......",
       "....g.g.g.......",
       "....g.g.g.g.....",
       "....g.g.g.g.....",
       "....g.g.g.g..gg.",
       "...gggggggggggg.",
       "...gggggggggggg.",
       "...gggggggggggg.",
       "...gggggggggggg.",
       "...gggggggggg...",
       "...gggggggggg...",
       "...gggggggggg...",
       "...gggggggggg...",
       "................"}}},
    {67,  // sell
     {{{'g', {240, 200, 60, 255}}}},
     {{"................",
       "................",
       "........g.......",
       ".....ggggggg....",
       "....ggg.g.ggg...",
       "...gg...g...gg..",
       "...gg...g...gg..",
       "...g....g....g..",
       "..gg.ggggggg.gg.",
       "...g....g....g..",
       "...gg...g...gg..",
       "...gg...g...gg..",
       "....ggg.g.ggg...",
       ".....ggggggg....",
       "........g.......",
       "................"}}},
    {68,  // flag
     {{{'g', {180, 180, 180, 255}}, {'h', {210, 40, 40, 255}}}},
     {{"................",
       "...g............",
       "...ghhhhhhhhhh..",
       "...ghhhhhhhhhh..",
       "...ghhhhhhhhhh..",
       "...ghhhhhhhhhh..",
       "...ghhhhhhhhhh..",
       "...ghhhhhhhhhh..",
       "...ghhh...hhh...",
       "...g............",
       "...g............",
       "...g............",
       "...g............",
       "...g............",
       "...g............",
       "...g............"}}},
    {69,  // lightning
     {{{'g', {255, 240, 120, 255}}}},
     {{".........ggg....",
       ".........ggg....",
       "........ggg.....",
       "........ggg.....",
       ".......ggg......",
       ".......ggg......",
       "......ggg.......",
       ".....ggggggg....",
       ".....ggggggg....",
       ".....ggggggg....",
       ".......ggg......",
       "......ggg.......",
       "......ggg.......",
       ".....ggg........",
       ".....ggg........",
       "....ggg........."}}},
    {70,  // heal
     {{{'g', {90, 230, 110, 255}}}},
     {{"................",
       "................",
       "......gggg......",
       "......gggg......",
       "......gggg......",
       "......gggg......",
       "..gggggggggggg..",
       "..gggggggggggg..",
       "..gggggggggggg..",
       "..gggggggggggg..",
       "......gggg......",
       "......gggg......",
       "......gggg......",
       "......gggg......",
       "................",
       "................"}}},
    {71,  // summon
     {{{'g', {200, 90, 230, 255}}}},
     {{"................",
       "................",
       "........gggg....",
       ".........ggg....",
       "..........ggg...",
       "...........gg...",
       "....gggg...gg...",
       "..gggg.gg.gg....",
       "..ggg....ggg....",
       "..gg...g........",
       "..gg...g......g.",
       "..gg...ggg...gg.",
       "...g....gggggg..",
       ".........gggg...",
       "................",
       "................"}}},
    {80,  // wheel
     {{{'g', {110, 76, 44, 255}}, {'h', {70, 48, 30, 255}}}},
     {{"................",
       "....gggggggg....",
       "...ggg....ggg...",
       "..gg.......ggg..",
       "..g.g.....g..g..",
       ".gg..........gg.",
       ".gg..........gg.",
       ".gggggggggggggg.",
       ".gg..........gg.",
       ".gg..........gg.",
       "..g.g.....g..g..",
       "..gg.......ggg..",
       "...ggg....ggg...",
       "....gggggggg....",
       ".......hh.......",
       "....hhhhhhhh...."}}},
    {81,  // arrow tower
     {{{'g', {220, 220, 220, 255}}, {'h', {130, 88, 50, 255}}, {'j', {90, 60, 34, 255}}}},
     {{"................",
       "................",
       "............g...",
       "..gggggggggggg..",
       "............g...",
       "................",
       "....h.h.h.h.....",
       "....hjhhhjhh....",
       "....jhhhjhhh....",
       "....hhhjhhhj....",
       "....hhjhhhjh....",
       "....hjhhhjhh....",
       "....jhhhjhhh....",
       "....hhhjhhhj....",
       "....hhjhhhjh....",
       "....hjhhhjhh...."}}},
    {82,  // cannon tower
     {{{'g', {50, 50, 56, 255}}, {'h', {120, 80, 40, 255}}}},
     {{"................",
       "................",
       "................",
       "................",
       ".....gggggggggg.",
       ".....gggggggggg.",
       ".....gggggggggg.",
       ".....gggggggggg.",
       "....hhhhh.......",
       "....hhhhh.......",
       "...hhhhhhh......",
       "....hhhhh.......",
       "....hhhhh.......",
       "......h.........",
       "................",
       "................"}}},
    {83,  // magic tower
     {{{'g', {190, 110, 255, 255}}, {'h', {110, 110, 124, 255}}}},
     {{"................",
       "................",
       "........g.......",
       ".......ggg......",
       "......ggggg.....",
       ".....ggggggg....",
       "......ggggg.....",
       ".......ggg......",
       "........g.......",
       "......hhhh......",
       "......hhhh......",
       "......hhhh......",
       "......hhhh......",
       "......hhhh......",
       "......hhhh......",
       "......hhhh......"}}},
    {88,  // fire
     {{{'g', {255, 220, 80, 255}},
       {'h', {255, 120, 30, 255}},
       {'j', {150, 140, 150, 255}},
       {'k', {100, 92, 104, 255}}}},
     {{"................",
       "................",
       "................",
       "......ghh.......",
       "......hhg.......",
       ".....hhghh......",
       ".....hghhg......",
       "....hghhghh.....",
       "....ghhghhg.....",
       "...jjjjjjjjjj...",
       "...kkkkkkkkkk...",
       "...kkkkkkkkkk...",
       "...kkkkkkkkkk...",
       "...kkkkkkkkkk...",
       "...kkkkkkkkkk...",
       "...kkkkkkkkkk..."}}},
    {112,  // crystal
     {{{'g', {255, 170, 170, 255}},
       {'h', {160, 20, 40, 255}},
       {'j', {230, 50, 60, 255}},
       {'k', {80, 30, 40, 255}}}},
     {{"................",
       "................",
       "........g.......",
       ".......ggh......",
       "......gjghh.....",
       "....jgjjghghh...",
       "...jgjjjgghhhh..",
       "...gjjjjghhhhg..",
       "....jjjgghhhg...",
       "....jjgjghhgh...",
       ".....gjjghgh....",
       "......jjggh.....",
       "......jjghh.....",
       ".......ggh......",
       "........g.......",
       "....kkkkkkkkk..."}}},
    {113,  // banner
     {{{'g', {170, 170, 180, 255}},
       {'h', {200, 205, 220, 255}},
       {'j', {230, 232, 240, 255}},
       {'k', {240, 200, 60, 255}},
       {'m', {60, 90, 170, 255}}}},
     {{"...g............",
       "...ghjjjjhjjjj..",
       "...ghjjjjhjjjj..",
       "...ghjjjjhjjjj..",
       "...ghjjjkkkjjj..",
       "...ghjjkkkkkjj..",
       "...ghjjkkkkkjj..",
       "...ghjjkkkkkjj..",
       "...ghjjjkkkjjj..",
       "...ghjjjjhjjjj..",
       "...ghjjjjhjjjj..",
       "...gmjmjmhmjmj..",
       "...g............",
       "...g............",
       "...g............",
       "...g............"}}},
    {114,  // bridge
     {{{'g', {150, 106, 60, 255}},
       {'h', {70, 46, 26, 255}},
       {'j', {110, 76, 44, 255}},
       {'k', {120, 84, 48, 255}}}},
     {{"................",
       "................",
       "................",
       "................",
       "................",
       ".gghgghgghgghgg.",
       ".gghgghgghgghgg.",
       ".j..kkkkkkkk..j.",
       ".jkkk......kkkj.",
       ".jkk........kkj.",
       ".kk..........kk.",
       ".k............k.",
       ".k............k.",
       ".k............k.",
       ".k............k.",
       ".k............k."}}},
    {143,  // rune tower
     {{{'g', {110, 110, 124, 255}},
       {'h', {80, 80, 92, 255}},
       {'j', {190, 120, 60, 255}},
       {'k', {90, 210, 255, 255}}}},
     {{"................",
       "................",
       "................",
       "......ghgg......",
       ".....jjjjjj.....",
       ".....hggggh.....",
       ".....ggkkhg.....",
       ".....ggkkgg.....",
       ".....gkkkkg.....",
       ".....ghkkgg.....",
       ".....hgkkgh.....",
       ".....gggghg.....",
       ".....jjjjjj.....",
       ".....gghggg.....",
       ".....ghgggg.....",
       "................"}}},
    {193,  // drawbridge
     {{{'g', {150, 106, 60, 255}},
       {'h', {170, 170, 180, 255}},
       {'j', {70, 46, 26, 255}},
       {'k', {90, 90, 100, 255}},
       {'m', {110, 76, 44, 255}},
       {'n', {60, 110, 170, 255}}}},
     {{"................",
       "................",
       "...gggh.........",
       "...jjj.......k..",
       "...ggg.h.....k..",
       "...ggg.......k..",
       "...jjj..h....k..",
       "...ggg.......k..",
       "...ggg...h...k..",
       "...jjj.......k..",
       "...ggg....h..k..",
       "...ggg.......k..",
       "...jjjmmmmmmmm..",
       ".nnnnnnnnnnnnnn.",
       ".nnnnnnnnnnnhnn.",
       ".nnnnnnnnnnnnnn."}}},
};

// Goes through the slots in order, so the first match wins if a letter is listed twice. The result
// points into the sprite that was passed in and is valid only as long as that sprite is. It is
// constexpr because the build-time check and the painting at run time share it, which keeps the
// two agreed on what counts as a known letter.
constexpr const SpriteInk* find_ink(const Sprite& sprite, char letter) {
  for (const SpriteInk& ink : sprite.inks) {
    // Without the test for 0, a zero character in a row would match an unused slot and pass as a
    // known letter.
    if (ink.letter != 0 && ink.letter == letter) return &ink;
  }
  return nullptr;
}

// Every row 16 wide and every letter in the palette: a typo fails the build.
constexpr bool sprites_well_formed() {
  for (const Sprite& sprite : SPRITES) {
    for (std::string_view row : sprite.rows) {
      // paint_sprite indexes a row by column without a bounds check, so a short row would be read
      // past its end. A row that is too long fails as well, because its surplus characters would
      // never be drawn.
      if (row.size() != 16) return false;
      for (char c : row) {
        // The full stop has to be let through, since the palettes hold no ink for it. An unlisted
        // letter has to be stopped here because paint_sprite treats it just like a full stop and
        // would leave a hole in the picture.
        if (c != '.' && find_ink(sprite, c) == nullptr) return false;
      }
    }
  }
  return true;
}
// Evaluated during compilation, so the painting code can rely on the rows without testing them
// again. It covers row width and letters; picking a cell number that isn't used yet is left to
// whoever adds an entry.
static_assert(sprites_well_formed());

void paint_sprite(RgbaImage& atlas, const Sprite& sprite) {
  paint_cell(atlas, sprite.cell, [&](int x, int y) -> std::optional<Rgba8> {
    // The row index comes first and the column second. In cell 65, pixel (15, 1) reads the 'g' at
    // the end of the second row and gets {140, 90, 50, 255}, while pixel (1, 15) reads a full stop
    // and gets no colour.
    const SpriteInk* ink = find_ink(sprite, sprite.rows[y][x]);
    if (ink == nullptr) return std::nullopt;
    return ink->colour;
  });
}

}  // namespace

// Entry point for this group of cells: 56 to 59 are computed per pixel, and the rest come from the
// SPRITES table. Each call names its own cell, so the order of the calls carries no meaning as
// long as the cell numbers stay distinct.
void paint_sprite_cells(RgbaImage& atlas) {
  // The first seed is for the grain and the second for the column strips. Cells 56 and 57 use
  // different pairs, 71 with 70 and 73 with 72, so the grey bark isn't just the brown one
  // recoloured.
  paint_cell(atlas, 56, [](int x, int y) { return bark_pixel(x, y, {62, 42, 28}, 71, 70); });
  paint_cell(atlas, 57, [](int x, int y) { return bark_pixel(x, y, {54, 54, 64}, 73, 72); });
  paint_cell(atlas, 58, gold_fleck_wood_pixel);
  paint_cell(atlas, 59, stripe_overlay_pixel);
  for (const Sprite& sprite : SPRITES) paint_sprite(atlas, sprite);
}

}  // namespace vt
