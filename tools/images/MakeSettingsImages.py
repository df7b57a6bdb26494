#!/usr/bin/env python3
"""Writes the pictures of the settings lists and the keyboard page: resources/SettingOptions.bmp
(two 16 x 16 images, an option that is off and one that is on, red RGB(255, 0, 0) where
transparent) and resources/icons/HotKeyItem.ico (16 x 16, a key cap). The output is the same
byte for byte on every run. Run from the repository root:
    python3 tools/images/MakeSettingsImages.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_skin_images import write_bmp  # noqa: E402

MASK = (255, 0, 0)


def option(x, y):
    image, x = divmod(x, 16)
    if x < 2 or x > 13 or y < 2 or y > 13:
        return MASK
    if x in (2, 13) or y in (2, 13):
        return (64, 64, 64)
    if image == 1 and (y == x + 2 and 4 <= x <= 7 or x + y == 17 and 7 <= x <= 11 or y == x + 3 and 4 <= x <= 7
                       or x + y == 18 and 7 <= x <= 11):
        return (0, 120, 0)
    return (255, 255, 255)


def key_cap(x, y):
    """(r, g, b, a) of the icon: a grey key cap with a dark letter stroke."""
    if x < 1 or x > 14 or y < 2 or y > 14:
        return (0, 0, 0, 0)
    if x in (1, 14) or y in (2, 14):
        return (60, 60, 60, 255)
    if y >= 12:
        return (150, 150, 150, 255)
    if x in (5, 6) and 4 <= y <= 10 or (y - 4) == abs(x - 10) * -1 + 3 and 7 <= x <= 10:
        return (20, 20, 110, 255)
    return (225, 225, 225, 255)


def write_ico(path, size, pixel):
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixel(x, y)
            xor += bytes((b, g, r, a))
    and_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = 0
        row = bytearray(and_row)
        for x in range(size):
            if pixel(x, y)[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


if __name__ == "__main__":
    write_bmp(os.path.join("resources", "SettingOptions.bmp"), 32, 16, option)
    write_ico(os.path.join("resources", "icons", "HotKeyItem.ico"), 16, key_cap)
