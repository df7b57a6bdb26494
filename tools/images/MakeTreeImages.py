#!/usr/bin/env python3
"""Writes the 32 x 32 pictures of the communication settings tree: resources/UserInfo1_0.bmp to
resources/UserInfo1_7.bmp (a server cabinet in the colour of its site kind) and
resources/UserInfo2.bmp (a cog wheel, the advanced page). Magenta RGB(255, 0, 255) is where they
are transparent. The output is the same byte for byte on every run. Run from the repository root:
    python3 tools/images/MakeTreeImages.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_skin_images import write_bmp  # noqa: E402

MASK = (255, 0, 255)
INK = (40, 40, 48)

# Quotes, information, futures, foreign exchange, Hong Kong, outer markets, (spare), trading.
KIND_COLOURS = [(200, 40, 40), (40, 110, 200), (220, 140, 20), (30, 150, 90), (150, 60, 170), (30, 150, 160),
                (120, 120, 120), (190, 150, 30)]


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def cabinet(colour):
    def pixel(x, y):
        if not (6 <= x <= 25 and 3 <= y <= 28):
            return MASK
        if x in (6, 25) or y in (3, 28):
            return INK
        # Three drive bays with a lamp each.
        for top in (7, 14, 21):
            if top <= y <= top + 4:
                if x in (9, 22) or y in (top, top + 4):
                    return shade(colour, 0.55)
                if 18 <= x <= 20 and top + 1 <= y <= top + 3:
                    return (120, 255, 120) if top == 7 else (250, 250, 250)
                return shade(colour, 1.25)
        return colour
    return pixel


def cog(x, y):
    dx, dy = x - 15.5, y - 15.5
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    tooth = math.cos(angle * 8) > 0.3
    outer = 14.0 if tooth else 11.0
    if r > outer:
        return MASK
    if r < 4.5:
        return MASK
    if r > outer - 1.3 or r < 5.7:
        return INK
    return (110, 120, 140) if r > 8 else (170, 180, 200)


if __name__ == "__main__":
    for kind, colour in enumerate(KIND_COLOURS):
        write_bmp(os.path.join("resources", "UserInfo1_%d.bmp" % kind), 32, 32, cabinet(colour))
    write_bmp(os.path.join("resources", "UserInfo2.bmp"), 32, 32, cog)
