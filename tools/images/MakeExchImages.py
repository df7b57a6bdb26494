#!/usr/bin/env python3
"""Writes resources/ExchImages.bmp: the back-test result lists' two images, 16 x 16 pixels each,
24-bit, white transparent: a green burst (a loss) and a red burst (a profit)."""
import math
import os
import struct

SIZE = 16
WHITE = (255, 255, 255)
COLOURS = [(0, 170, 0), (220, 30, 30)]
RAYS = 8


def inside_burst(x, y):
    """A star of eight rays: the radius swings between an inner and an outer circle."""
    dx, dy = x - 7.5, y - 7.5
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    swing = (math.cos(angle * RAYS) + 1.0) / 2.0
    return r <= 3.0 + 4.2 * swing


def main():
    count = len(COLOURS)
    width = count * SIZE
    row_bytes = (width * 3 + 3) & ~3
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(width):
            image, px = divmod(x, SIZE)
            r, g, b = COLOURS[image] if inside_burst(px, y) else WHITE
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "ExchImages.bmp")
    with open(out, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
