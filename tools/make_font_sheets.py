#!/usr/bin/env python3
"""Builds the two bitmap-font sheets of the game (assets/font/unicode.png and
assets/font/cp437.png) from the public-domain misc-fixed fonts of Debian's
xfonts-base. Run by hand after changing the glyph sources; the build only embeds
the committed PNG files.

    tools/make_font_sheets.py [OUTPUT_DIR]     (default: assets/font beside tools/)

Needs pcf2bdf and /usr/share/fonts/X11/misc/{5x8,5x7}.pcf.gz. Standard library only.

Glyphs come from 5x8; code points that 5x8 lacks are taken from 5x7 and moved down
one row so both fonts share the baseline (row 6 of the 8-row cell). A few letters and
digits are redrawn here (KEY_GLYPHS). Every glyph sits at the top-left of a 6 x 8 cell.
"""
import os
import struct
import subprocess
import sys
import zlib

FONT_DIR = "/usr/share/fonts/X11/misc"
CELL_W, CELL_H = 6, 8

# Unicode sheet: 80 x 48 cells in five bands of 16 columns. Each range maps a code
# point to (band's first column, offset) and the offset gives row = off // 16 and
# column = first column + off % 16.
UNICODE_RANGES = [
    (0x0000, 0x02FF, 0, 0x0000),
    (0x0310, 0x05FF, 16, 0x0310),
    (0x0600, 0x06FF, 32, 0x0600),
    (0x2000, 0x21FF, 32, 0x1F00),
    (0x2200, 0x24FF, 48, 0x2200),
    (0x2500, 0x27FF, 64, 0x2500),
]
UNICODE_INK = (37, 53, 66, 255)
CP437_INK = (172, 172, 145, 255)

# Letters and digits redrawn over 5x8's: the tool keys and every number of the HUD are
# read one glyph at a time at the smallest text size, where 5x8's U and V, O and G,
# I, 1 and l, B and D differ by a pixel shifted one place, and players read the
# Bridge's "U" as Summon's "V". The new shapes use the fifth column where a letter
# needs it (V, A, M, W, O, Q, G) and give each look-alike a part of its own: V's
# point, l's foot, 1's flag, Q's tail, J without a bar, D's rounded side. Rows 1 to
# 6 (and 7 for a tail) of the cell, columns 0 to 4; column 5 stays the gap.
KEY_GLYPHS = {
    "A": ["..#..", ".#.#.", "#...#", "#####", "#...#", "#...#"],
    "D": ["##...", "#.#..", "#..#.", "#..#.", "#.#..", "##..."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", ".####"],
    "J": ["...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", ".###."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", ".###.", "...##"],
    "V": ["#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "##.##", "#...#"],
    "l": [".#...", ".#...", ".#...", ".#...", ".#...", "..##."],
    "1": ["..#..", ".##..", "#.#..", "..#..", "..#..", ".###."],
    "6": ["..##.", ".#...", "#....", "###..", "#..#.", ".##.."],
}

# Code page 437 shows these pictographs at its control positions 1..31.
CP437_PICTOGRAPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def read_bdf(name):
    """Returns {code point: (ascent, bbx, rows of bit strings)} of one PCF font."""
    bdf = subprocess.run(["pcf2bdf", os.path.join(FONT_DIR, name)], check=True,
                         capture_output=True, text=True, encoding="latin-1").stdout
    ascent = None
    glyphs = {}
    code = bbx = None
    bitmap = None
    for line in bdf.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "FONT_ASCENT":
            ascent = int(words[1])
        elif words[0] == "ENCODING":
            code = int(words[1])
        elif words[0] == "BBX":
            bbx = tuple(int(w) for w in words[1:5])
        elif words[0] == "BITMAP":
            bitmap = []
        elif words[0] == "ENDCHAR":
            width = bbx[0]
            rows = [bin(int(h, 16))[2:].zfill(len(h) * 4)[:width] for h in bitmap]
            glyphs[code] = (bbx, rows)
            bitmap = None
        elif bitmap is not None:
            bitmap.append(words[0])
    if ascent is None:
        sys.exit(name + ": no FONT_ASCENT")
    return ascent, glyphs


def glyph_pixels(font, code, shift):
    """The (x, y) cell pixels of a glyph, clipped to the cell."""
    ascent, glyphs = font
    (w, h, xoff, yoff), rows = glyphs[code]
    top = ascent - (h + yoff) + shift
    pixels = []
    for r, bits in enumerate(rows):
        for c, bit in enumerate(bits):
            x, y = xoff + c, top + r
            if bit == "1" and 0 <= x < CELL_W and 0 <= y < CELL_H:
                pixels.append((x, y))
    return pixels


def is_control(code):
    return code < 0x20 or 0x7F <= code <= 0x9F


def write_png(path, width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def sheet(width, height):
    return bytearray(width * height * 4)


def ink(image, width, cell_x, cell_y, pixels, colour):
    for x, y in pixels:
        i = ((cell_y * CELL_H + y) * width + cell_x * CELL_W + x) * 4
        image[i:i + 4] = bytes(colour)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "font")
    primary = read_bdf("5x8.pcf.gz")
    fallback = read_bdf("5x7.pcf.gz")

    def glyph(code):
        if chr(code) in KEY_GLYPHS:
            return [(x, y + 1) for y, row in enumerate(KEY_GLYPHS[chr(code)]) for x, c in enumerate(row) if c == "#"]
        if code in primary[1]:
            return glyph_pixels(primary, code, 0)
        if code in fallback[1]:
            return glyph_pixels(fallback, code, 1)
        return []

    uw, uh = 80 * CELL_W, 48 * CELL_H
    uni = sheet(uw, uh)
    present = 0
    for first, last, column, base in UNICODE_RANGES:
        for code in range(first, last + 1):
            if is_control(code):
                continue
            pixels = glyph(code)
            if pixels:
                off = code - base
                ink(uni, uw, column + off % 16, off // 16, pixels, UNICODE_INK)
                present += 1

    cw, ch = 16 * CELL_W, 16 * CELL_H
    cp = sheet(cw, ch)
    cp_present = 0
    for cell in range(256):
        if cell in (0, 32, 255):
            continue  # NUL, space and no-break space are blank
        if 1 <= cell <= 31:
            code = ord(CP437_PICTOGRAPHS[cell - 1])
        elif cell == 127:
            code = 0x2302
        elif cell == 148:
            code = 0x00F2  # this sheet swaps cells 148 and 149 against the code page
        elif cell == 149:
            code = 0x00F6
        else:
            code = ord(bytes([cell]).decode("cp437"))
        pixels = glyph(code)
        if pixels:
            ink(cp, cw, cell % 16, cell // 16, pixels, CP437_INK)
            cp_present += 1
        else:
            print("cp437 cell %d (U+%04X): no glyph" % (cell, code))

    os.makedirs(out_dir, exist_ok=True)
    write_png(os.path.join(out_dir, "unicode.png"), uw, uh, uni)
    write_png(os.path.join(out_dir, "cp437.png"), cw, ch, cp)
    print("unicode sheet: %d glyph cells; cp437 sheet: %d glyph cells" % (present, cp_present))


if __name__ == "__main__":
    main()
