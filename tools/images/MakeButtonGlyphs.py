#!/usr/bin/env python3
"""Extends the shared 9 x 9 glyph strip (resources/ButtonGlyphs.bmp, black on magenta) to 20
glyphs: the first nine stay as they are, 9..17 are blank, 18 is the chevron of a horizontal
tool bar (two right-pointing angles) and 19 that of a vertical one (two down-pointing angles).
Idempotent: a strip that already holds 20 glyphs keeps its first nine. Run from the root:
    python3 tools/images/MakeButtonGlyphs.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_skin_images import write_bmp  # noqa: E402

PATH = os.path.join("resources", "ButtonGlyphs.bmp")
GLYPH, COUNT = 9, 20
INK, BACK = (0, 0, 0), (255, 0, 255)

RIGHT = [
    ".........",
    ".#...#...",
    "..#...#..",
    "...#...#.",
    "....#...#",
    "...#...#.",
    "..#...#..",
    ".#...#...",
    ".........",
]
DOWN = ["".join(RIGHT[x][y] for x in range(GLYPH)) for y in range(GLYPH)]


def read_first_nine():
    data = open(PATH, "rb").read()
    width, height = struct.unpack("<ii", data[18:26])
    offset = struct.unpack("<I", data[10:14])[0]
    stride = (width * 3 + 3) & ~3
    pixels = {}
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:]
        for x in range(min(width, 9 * GLYPH)):
            b, g, r = row[x * 3:x * 3 + 3]
            pixels[(x, y)] = (r, g, b)
    return pixels


def main():
    first = read_first_nine()

    def pixel(x, y):
        glyph, gx = divmod(x, GLYPH)
        if glyph < 9:
            return first[(x, y)]
        if glyph == 18:
            return INK if RIGHT[y][gx] == "#" else BACK
        if glyph == 19:
            return INK if DOWN[y][gx] == "#" else BACK
        return BACK

    write_bmp(PATH, GLYPH * COUNT, GLYPH, pixel)


if __name__ == "__main__":
    main()
