#!/usr/bin/env python3
"""Writes resources/FormulaImages.bmp: the shared image strip of the formula trees, the information
and function trees, the tab strips and the charts: 104 images of 16 x 16 pixels (the trees use
images up to 65, the tab strips and the status bar up to 102), 24-bit, transparent where the
colour is RGB(0, 128, 128)."""
import os
import struct

COUNT, SIZE = 104, 16
MASK = (0, 128, 128)
PALETTE = [(200, 40, 40), (40, 140, 40), (40, 70, 200), (190, 150, 20), (130, 40, 160), (30, 30, 30),
           (220, 100, 20), (20, 150, 160)]


def pixel(image, x, y):
    """The colour of one pixel: a framed sheet whose colour and inner mark follow the index."""
    colour = PALETTE[image % len(PALETTE)]
    if x < 2 or x > 13 or y < 1 or y > 14:
        return MASK
    if x in (2, 13) or y in (1, 14):
        return colour
    mark = (image // len(PALETTE)) % 4  # lines, a bar chart, a cross, a block
    if mark == 0 and y in (4, 7, 10) and 4 <= x <= 11:
        return colour
    if mark == 1 and x in (4, 7, 10) and y >= 12 - (x - 2) // 2:
        return colour
    if mark == 2 and (x - 2 == y - 1 or x - 2 == 14 - y):
        return colour
    if mark == 3 and 5 <= x <= 10 and 5 <= y <= 10:
        return colour
    return (255, 255, 255)


def main():
    width = COUNT * SIZE
    row_bytes = (width * 3 + 3) & ~3
    rows = []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x // SIZE, x % SIZE, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    out = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "FormulaImages.bmp")
    with open(out, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
