#!/usr/bin/env python3
"""Writes the K-line pane's cursors: the cross-hair over the figures and the two-way arrow
over the time axis (32 x 32, monochrome .cur files)."""
import struct
import sys
from pathlib import Path

SIZE = 32


def cross(x, y):
    return (x == 15 and 4 <= y <= 26) or (y == 15 and 4 <= x <= 26)


def two_way(x, y):
    if y == 15 and 4 <= x <= 27:
        return True
    for d in range(1, 5):  # arrow heads at both ends
        if x == 4 + d and abs(y - 15) == d:
            return True
        if x == 27 - d and abs(y - 15) == d:
            return True
    return False


def cursor_bytes(shape, hot):
    rows_xor, rows_and = [], []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            on = shape(x, y)
            # Black pixels with a white rim: the rim keeps them visible on dark charts.
            rim = not on and any(shape(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            bit = 1 << (31 - x)
            if rim:
                xor_bits |= bit
            if not on and not rim:
                and_bits |= bit
        rows_xor.append(struct.pack(">I", xor_bits))
        rows_and.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(rows_xor) + b"".join(rows_and)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot[0], hot[1], len(image), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "resources/cursors")
    (out / "ChartCrossHair.cur").write_bytes(cursor_bytes(cross, (15, 15)))
    (out / "ChartTimeAxis.cur").write_bytes(cursor_bytes(two_way, (15, 15)))


if __name__ == "__main__":
    main()
