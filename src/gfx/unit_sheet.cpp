/*
 * Builds the unit sheet by drawing each kind, in each facing and tier, from a 10 x 10 letter
 * template. unit_sprites drives it: facing_template copies a template and turns the letters for
 * the view, palette_colour converts them into a 12 x 12 grid of optional colours, decorate adds
 * the tier's gear, and the grid is written twice, in colour and as a white silhouette. Turning
 * happens on letters because it must tell eyes, skin and outline apart, which is no longer
 * possible once they are colours. The functions share only constant tables.
 */
#include "gfx/unit_sheet.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/check.h"
#include "base/num.h"
#include "gfx/atlas_paint.h"

namespace vt {
namespace {

// 31 templates of 10 rows x 10 characters, in kind order, row 0 at the top.
// "." is empty; "e" marks an eye, "f" bare skin and "k" the dark outline.
constexpr std::string_view UNIT_TEMPLATES =
    // Worker
    "..........k..kkkk..kokkooookko.koeooeok...kooook.."
    "...kRRk..S..kRRRRkSS..kRRRRkb....kRRkb.....k..k..."
    // Kobold
    "........s...kkkk..s..kggggk.b..kgegegkb..kggggkkb."
    "..kGGkggb..kgGGGgkb..kgGGGk.b...kGkGk.....kk.kk..."
    // Spider
    ".............kkkk...k.kPPPPk.k.kPPPPPPk.kkPePPePkk"
    ".kPPPPPPk.k.kPPPPk.k.k.kkkk.k.k........k.........."
    // Mage
    "....kk.......kPPk.....kPPPPk...kkkkkkkk...kfefek.y"
    "..kPPPPk.b.kPpPPpPkb.kPPpPPPkb.kPPPPPPk...kkkkkk.."
    // Ogre
    "..kkkkkk...kcccccck..kcecceck..kcCccCck.kcccccccck"
    "kcCcccccCkkccCccCcck.kcccccck..kcCk.kCk..kkk...kk."
    // Knight
    "...kkkk.....kssssk....kSkkSk.s..kssssk.s..kuuuuk.s"
    ".ksuuuusks.kSuyyuSk...kuuuuk....kSkkSk....kk..kk.."
    // Archer
    "...kkkk..b..kGGGGkbk..kGfkfkb...kGfffkb...kgggggb."
    ".kfgggggb...kggggkbk..kBBBBk.b..kBkkBk....kk..kk.."
    // Priest
    "....yy.......kkkk.....kffffk....kfkfkk....kwwwwk.."
    ".kwwyywwk..kwwyywwk..kwwwwwwk..kwwwwwwk...kkkkkk.."
    // Dwarf
    ".............kkkk.....kSSSSk....kSSSSkS...kfkfkkSS"
    "..kooook.b.kboooobkb.kbBBBBbk...kBkkBk....kk..kk.."
    // Paladin
    "...kkkk..w..kyyyyk.w..kYkkYk.w..kyyyykkw.kwwwwwwkk"
    "kywwyywwyk.kwyyyywk...kwwwwk....kYkkYk....kk..kk.."
    // Jailer
    "...kkkk.....kCCCCk....kCkkCk....kCeeCk...kCCCCCCk."
    "kCCRRRRCCkkCCRRRRCCS.kCCCCCCkS..kCk.kCkS..kk...kk."
    // Priestess
    "....oo..y....kkkk.o...kffffk....kfkfkk....kRRRRk.."
    ".kRRooRRk..kRRooRRkf.kRRRRRRk..kRRRRRRk...kkkkkk.."
    // Chainbreaker
    "s.kkkkkk.ssskdoodkss.SkeddekS..SkdoodkS.kdddoodddk"
    "kdoddddodkSkddooddkS.kddddddk..kdok.odk..kkk..kkk."
    // Bat
    "..........k..k..k..kPk.kPPk.kPPPkPPPPkPPPPPPrPrPPP"
    "PPPPPPPPPP.PPkPPkPP...k.PP.k.......k.............."
    // Gargoyle
    "w........wCw.kkkk.wCCCkceeckCCCCkcccckCCCkcccccckC"
    "k.kcCCck.k.kcccccck..kcCkkCck..kck..kck..kk....kk."
    // Owl
    "..k....k...kBk..kBk..kbbbbbbk.kbeebbeebkkbekbbekbk"
    ".kbbyybbk.kubbbbbbukkubbwwbbuk.kubbbbuk...ky..yk.."
    // Wyrm
    "R.......kwRR....krrkRRR..krekrRRRRkrrrrk.RRrrrrok."
    "..rrooork..krrooorr.krrrrrrRk.k.rrk.rk....kk..kk.."
    // Cogling
    "........SS...kkkk.SS..kOOOOk.b.kyekkeykb..kOooOk.b"
    "...kCCk..b..kOCCOkbb..kOCCOk.....kO.Ok.....kk.kk.."
    // Revenant
    "...kkkk.....kwwwwk....kwgwgk....kwwwwk.S...kCCk..S"
    "..kCcCCk.S.kCkcCkCkb..kCcCCk....kCk.kCk...kk...kk."
    // Giant
    "...kkkk.....kffffk....kfefek.b..kffffk.b.kBBBBBBkb"
    "kfBuuuuBfbkfBuuuuBf..kBBBBBBk..kBBk.kBBk.kkk...kkk"
    // Fairy
    "..........ww.....ww.www.kk.www.wwkffkww...wkefkw.."
    "...kuuk......kuuk.......kk.......y..y............."
    // BattleMage
    "....kk...o...kuuk.oy..kuuuuk.o.kkffffk.b..kfefek.b"
    "..kwuuwk.b.kuwuuwukb.kuuwwuuk..kuuuuuuk...kkkkkk.."
    // Ram
    ".............BBBB.....BbbbbB...BbbbbbbB.SsbbbbbbB."
    "SsBBBBBBB...b.b.b.b..kBk..kBk..kck..kck...k....k.."
    // Catapult
    "......cc.......kCCk......kbk......kb.......kb....."
    "..kb.......BBBBBBBB..bkbbbbkb..kck..kck...k....k.."
    // CaveBear
    ".kk....kk.kBBk..kBBkkBBBBBBBBkkBeBBBBeBkkBBBkkBBBk"
    ".kBBffBBk.kBBBBBBBBkkBbBBBBbBk.kBBkkBBk..kkk..kkk."
    // Beetle
    "..k....k.....k..k.....kGGGGk...kGeGGeGk.kGGgGGgGGk"
    "kGgGGGGgGkkGGgGGgGGk.kGGGGGGk.k.kGGGGk.k.k.k..k.k."
    // Trader
    "...kkk......kPPPk.BB.kPfefPkBb.kPffffkBb..kPPPPkBB"
    ".kPPyPPPk.ykPPPPPPk.o.kPPPPk....kPk.kPk...kk...kk."
    // Thief
    "...kkkk.....kddddk....kdfkfk.Y..kddddkYy.kdddddkYy"
    "skdddddk...kdkdddk....kddddk....kdkkdk....kk..kk.."
    // Monk
    "...kkkk.....kffffk....kfkfkk....kffffk...kooooook."
    "kfoooooofk.kooyyook..kOooooOk..kOooooOk...kkkkkk.."
    // Ranger
    "...kkkk.b...kgGGgkkb..kGfkfk.b..kGfffk.b.kGgggggkb"
    ".kGgbbggkb.kGggggk.b..kBBBBk.b..kBkkBkb...kk..kk.."
    // Inquisitor
    "...kRRk.....kRrrRk....kRrrRk....kffffk....kfkfkk.."
    ".kwwrrwwk.kwkwrrwkek.kwwrrwwkk.kRwwwwRk...kkkkkk.."
    ;
// Each unit has to contribute exactly 100 characters, because kind k is found at offset 100 * k;
// Mage, kind 3, starts at 300.
static_assert(UNIT_TEMPLATES.size() == 100 * UNIT_SHEET_KINDS);

struct UnitRgb {
  std::uint8_t r, g, b;
};

struct PaletteEntry {
  char letter;
  UnitRgb colour;
};

// One palette serves all kinds, and case matters: where a letter has both forms, the capital is
// the darker shade, as with 'B' {92, 58, 32} and 'b' {140, 92, 52}.
constexpr PaletteEntry UNIT_PALETTE[] = {
    {'B', {92, 58, 32}},    {'C', {96, 98, 92}},    {'G', {44, 104, 44}},   {'O', {160, 72, 24}},
    {'P', {92, 40, 124}},   {'R', {130, 34, 30}},   {'S', {124, 128, 144}}, {'U', {32, 52, 124}},
    {'Y', {190, 140, 30}},  {'b', {140, 92, 52}},   {'c', {150, 152, 140}}, {'d', {44, 36, 48}},
    {'e', {255, 240, 80}},  {'f', {232, 184, 144}}, {'g', {96, 176, 64}},   {'k', {22, 16, 22}},
    {'o', {226, 124, 48}},  {'p', {176, 96, 220}},  {'r', {200, 40, 40}},   {'s', {206, 210, 220}},
    {'u', {64, 104, 204}},  {'w', {240, 240, 236}}, {'y', {250, 210, 60}},
};

// The full stop has no entry and so becomes an empty grid cell. A letter missing from the table
// would vanish the same way, so a new template letter needs an entry.
std::optional<UnitRgb> palette_colour(char letter) {
  for (const PaletteEntry& e : UNIT_PALETTE)
    if (e.letter == letter) return e.colour;
  return std::nullopt;
}

constexpr UnitRgb BRONZE{196, 126, 60};
constexpr UnitRgb SILVER{208, 214, 228};
constexpr UnitRgb GOLD{250, 206, 72};
constexpr UnitRgb HERO_CAPE{44, 74, 156};
constexpr UnitRgb OWN_CAPE{128, 22, 34};
constexpr UnitRgb PLUME{200, 40, 40};
constexpr UnitRgb HORN{232, 222, 200};
constexpr UnitRgb CROWN{255, 230, 90};

// The drawing layer holds colours as floats (byte / 255) and stores
// trunc(clamp(v * 255, 0, 255)); the dark tier colours are made in that float form.
std::uint8_t float_to_byte(float v) {
  return sat_cast<std::uint8_t>(std::clamp(v * 255.0f, 0.0f, 255.0f));
}

UnitRgb darkened(UnitRgb c) {
  auto dark = [](std::uint8_t b) { return float_to_byte(static_cast<float>(b) / 255.0f * 0.6f); };
  return {dark(c.r), dark(c.g), dark(c.b)};
}

// Knight, Archer, Priest, Dwarf, Paladin, Giant, Fairy, BattleMage, Thief, Monk,
// Ranger and Inquisitor wear the heroes' blue capes and plumes.
bool is_hero_kind(int kind) {
  // The ranges are positions in UNIT_TEMPLATES, so inserting or moving a template means adjusting
  // them.
  return (kind >= 5 && kind <= 9) || (kind >= 19 && kind <= 21) || (kind >= 27 && kind <= 30);
}

bool is_one_of(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// The most common colour letter of the template; it paints over erased eyes and skin.
char body_letter(int kind) {
  std::array<int, 128> count{};
  for (char c : UNIT_TEMPLATES.substr(100 * static_cast<std::size_t>(kind), 100)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 128 || is_one_of(c, ".efk")) continue;
    ++count[u];
  }
  char best = 'k';
  int best_count = 0;
  for (int c = 0; c < 128; ++c) {
    // A count of 0 must not win, or a template without body colours would lose the 'k' fallback.
    // On a tie a small letter beats a capital, as 'b' is 98 and 'B' is 66.
    if (count[c] > 0 && count[c] >= best_count) {  // equal counts: the greater code wins
      best = static_cast<char>(c);
      best_count = count[c];
    }
  }
  return best;
}

// Front three-quarter: each eye slides one column right, into the face.
void eye_shift(UnitTemplate& t) {
  // Columns are visited from right to left so that an eye just moved isn't met again; the other
  // way round it would slide on to the outline. It also lets a pair move together: in "kCeeCk" the
  // right eye swaps with 'C' first, which frees the place for the left one and gives "kCCeek".
  for (auto& row : t)
    for (int j = 8; j >= 0; --j)
      if (row[j] == 'e' && !is_one_of(row[j + 1], ".ek")) std::swap(row[j], row[j + 1]);
}

// Side view: of two or more eyes in a row only the rightmost ones stay visible.
void side_eyes(UnitTemplate& t, char body) {
  for (auto& row : t) {
    if (std::count(row.begin(), row.end(), 'e') < 2) continue;
    const int a = static_cast<int>(std::find(row.begin(), row.end(), 'e') - row.begin());
    // The erased eye takes the colour on its left if that is a body colour, else skin if skin is
    // on its right, else the body letter. The centred Beetle row "kGeGeGk" becomes "kGGGeGk".
    // Reading a + 1 stays inside the row because a second eye lies further right.
    if (a > 0 && !is_one_of(row[a - 1], ".efk"))
      row[a] = row[a - 1];
    else
      row[a] = row[a + 1] == 'f' ? 'f' : body;
  }
}

// Back view: mirrored, and the face continues the hair or hood above it.
void back_view(UnitTemplate& t, char body) {
  for (auto& row : t) std::reverse(row.begin(), row.end());
  // Rows must go from top to bottom, since each one reads the row above after its repainting. For
  // the Archer, hood letter 'G' is carried down two rows of face this way, while the skin under
  // the outline 'k' gets the body letter 'g'.
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) {
      if (!is_one_of(t[r][c], "ef")) continue;
      const char above = r > 0 ? t[r - 1][c] : '.';
      t[r][c] = (r > 0 && !is_one_of(above, ".efk")) ? above : body;
    }
}

// The 12 x 12 working grid of one cell; row 0 at the top.
using Grid = std::array<std::array<std::optional<UnitRgb>, UNIT_SHEET_CELL>, UNIT_SHEET_CELL>;

// First and last coloured column of a grid row, or none when the row is empty.
std::optional<std::pair<int, int>> row_span(const Grid& g, int r) {
  int first = -1, last = -1;
  for (int c = 0; c < UNIT_SHEET_CELL; ++c)
    if (g[r][c]) {
      if (first < 0) first = c;
      last = c;
    }
  if (first < 0) return std::nullopt;
  return std::pair{first, last};
}

// Gear adds up with the tier: shoulder marks from 1, helmet from 2, cape from 3, crown at 4; tier
// 0 stays plain. The cape goes first, so the row spans measured for the shoulder marks include it
// and the marks land on its outer edge.
void decorate(Grid& g, int kind, int tier) {
  if (tier == 0) return;
  const UnitRgb tier_colour = tier == 1 ? BRONZE : tier == 4 ? GOLD : SILVER;
  const UnitRgb dark = darkened(tier_colour);
  const bool hero = is_hero_kind(kind);
  constexpr int last_row = UNIT_SHEET_CELL - 1;

  // Top coloured row, found before anything is added. It stays fixed, so a plume or horn in the
  // row above isn't taken for the head later.
  int m = 1;
  for (int r = 0; r < UNIT_SHEET_CELL; ++r)
    if (row_span(g, r)) {
      m = r;
      break;
    }

  if (tier >= 3) {  // cape: widens the body by one cell on each side
    const UnitRgb cape = hero ? HERO_CAPE : OWN_CAPE;
    for (int r = m + 3; r <= std::min(m + 8, last_row); ++r) {
      const auto span = row_span(g, r);
      if (!span) continue;
      if (span->first > 0) g[r][span->first - 1] = cape;
      if (span->second < last_row) g[r][span->second + 1] = cape;
    }
  }

  {  // shoulder marks on the widest row below the head
    int best_row = -1, best_span = -1;
    // Stopping short of last_row leaves a row below the chosen one for the darker shade.
    for (int r = m + 2; r < std::min(m + 6, last_row); ++r) {
      const auto span = row_span(g, r);
      const int width = span ? span->second - span->first : 0;
      if (width >= best_span) {  // equal spans: the lower row wins
        best_row = r;
        best_span = width;
      }
    }
    const auto span = best_row >= 0 ? row_span(g, best_row) : std::nullopt;
    if (span) {
      g[best_row][span->first] = tier_colour;
      g[best_row][span->second] = tier_colour;
      if (best_row != last_row) {
        // Only cells that already have a colour are darkened, so the outline doesn't grow.
        if (g[best_row + 1][span->first]) g[best_row + 1][span->first] = dark;
        if (g[best_row + 1][span->second]) g[best_row + 1][span->second] = dark;
      }
    }
  }

  if (tier >= 2) {  // helmet, with a plume for heroes and horns for the dungeon's own
    if (const auto span = row_span(g, m)) {
      const auto [a, b] = *span;
      for (int c = a; c <= b; ++c)
        if (g[m][c]) g[m][c] = tier_colour;
      if (m > 0) {
        if (hero) {
          g[m - 1][(a + b) / 2] = PLUME;
        } else {
          // Each horn is two cells high, just outside the helmet. The tests on a and b keep the
          // columns within 0 to 11.
          if (a >= 1) g[m - 1][a - 1] = g[m][a - 1] = HORN;
          if (b <= 10) g[m][b + 1] = g[m - 1][b + 1] = HORN;
        }
      }
    }
  }

  if (tier == 4 && m > 0) {  // two crown points above the helmet
    if (const auto span = row_span(g, m)) {
      const int s = span->first + span->second;
      // For a hero whose helmet spans columns 4 to 7, s is 11: the points go to 4 and 6, on either
      // side of the plume at 5. The two conditions keep the columns from reaching -1 or 12.
      g[m - 1][s < 2 ? 0 : s / 2 - 1] = CROWN;
      if (s <= 21) g[m - 1][s / 2 + 1] = CROWN;
    }
  }
}

void put_pixel(RgbaImage& image, int x, int y, UnitRgb c) { put_opaque_pixel(image, x, y, c.r, c.g, c.b); }

}  // namespace

UnitTemplate unit_template(int kind) {
  VT_CHECK(kind >= 0 && kind < UNIT_SHEET_KINDS);
  UnitTemplate t;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) t[r][c] = UNIT_TEMPLATES[100 * static_cast<std::size_t>(kind) + 10 * r + c];
  return t;
}

// Narrows the figure by one column: the middle column d is overwritten, everything left of it
// moves one to the right, and the right half stays put. With the Jailer d is 4, so "..kCeeCk.."
// becomes "...kCeCk..". Copying from d downwards reads each letter before it is replaced.
void center_template(UnitTemplate& t) {
  int first = -1, last = -1;
  for (int c = 0; c < 10; ++c)
    for (const auto& row : t)
      if (row[c] != '.') {
        if (first < 0) first = c;
        last = c;
        break;
      }
  if (first < 0) return;
  const int d = (first + last) / 2;
  for (auto& row : t) {
    for (int c = d; c > 0; --c) row[c] = row[c - 1];
    row[0] = '.';
  }
}

UnitTemplate facing_template(int kind, int facing) {
  UnitTemplate t = unit_template(kind);
  const char body = body_letter(kind);
  switch (facing) {
    case 0: break;
    case 1: eye_shift(t); break;
    case 2:
      // Centring can remove an eye, so side_eyes counts what is left. The Jailer's one remaining
      // eye is kept and then shifted, giving "...kCCek..".
      center_template(t);
      side_eyes(t, body);
      eye_shift(t);
      break;
    case 3:
      back_view(t, body);
      center_template(t);
      break;
    case 4: back_view(t, body); break;
    default: VT_CHECK(false);
  }
  return t;
}

RgbaImage unit_sprites() {
  RgbaImage image{UNIT_SHEET_WIDTH, UNIT_SHEET_HEIGHT, {}};
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  constexpr UnitRgb flash{255, 255, 255};
  for (int kind = 0; kind < UNIT_SHEET_KINDS; ++kind)
    for (int facing = 0; facing < UNIT_SHEET_FACINGS; ++facing) {
      const UnitTemplate t = facing_template(kind, facing);
      for (int tier = 0; tier < UNIT_SHEET_TIERS; ++tier) {
        // A fresh grid for each tier, because decorate changes it in place. The template sits one
        // cell in from each edge, which leaves room for cape, horns, plume and crown.
        Grid g{};
        for (int r = 0; r < 10; ++r)
          for (int c = 0; c < 10; ++c) g[r + 1][c + 1] = palette_colour(t[r][c]);
        decorate(g, kind, tier);
        const int x0 = unit_cell_x(kind), y0 = unit_cell_y(facing, tier);
        for (int r = 0; r < UNIT_SHEET_CELL; ++r)
          for (int c = 0; c < UNIT_SHEET_CELL; ++c)
            if (g[r][c]) {
              put_pixel(image, x0 + c, y0 + r, *g[r][c]);
              // The silhouette lies one cell height below the coloured sprite, gear included, so
              // each facing and tier takes up two cells vertically. Empty grid cells are skipped
              // in both and keep the zero alpha from the initial fill.
              put_pixel(image, x0 + c, y0 + r + UNIT_SHEET_CELL, flash);
            }
      }
    }
  return image;
}

}  // namespace vt
