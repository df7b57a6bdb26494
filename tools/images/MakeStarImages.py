#!/usr/bin/env python3
"""Writes resources/StarImages.bmp: the star field's six stars, 16 x 16 pixels each, 24-bit,
transparent where the colour is RGB(0, 128, 128): a rising (red), falling (green) and level
(white) star, then the same three selected (on a yellow ring)."""
import math
import os
import struct

SIZE = 16
MASK = (0, 128, 128)
COLOURS = [(255, 60, 60), (0, 220, 0), (235, 235, 235)]
RING = (255, 220, 0)


def inside_star(x, y, outer, inner):
    """Whether the pixel centre lies in a five-pointed star centred in the image."""
    cx = cy = (SIZE - 1) / 2.0
    points = []
    for k in range(10):
        angle = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    crossings = 0
    for i in range(10):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            crossings += 1
    return crossings % 2 == 1


def pixel(image, x, y):
    colour = COLOURS[image % 3]
    selected = image >= 3
    if selected:
        d = math.hypot(x - 7.5, y - 7.5)
        if 6.5 <= d <= 7.9:
            return RING
        if inside_star(x, y, 6.0, 2.5):
            return colour
        return MASK
    if inside_star(x, y, 5.0, 2.0):
        return colour
    return MASK


def main():
    count = 6
    width = count * SIZE
    row_bytes = (width * 3 + 3) & ~3
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x // SIZE, x % SIZE, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "resources", "StarImages.bmp")
    with open(out, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
