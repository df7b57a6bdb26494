#!/usr/bin/env python3
"""Writes the login dialog's face into resources/Setting/: login.bmp and, for each of its seven
picture buttons, the hover picture (NAME.bmp) and the normal picture (NAME.bmp.bmp, as the
button reads them). Each button carries a simple glyph of its role, so the face reads without
text. The output is the same byte for byte on every run. Run from the repository root:
    python3 tools/images/MakeLoginImages.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_skin_images import write_bmp  # noqa: E402

OUT = "resources/Setting"
FACE_W, FACE_H = 480, 260


def face(x, y):
    # A dark blue band on top, a light panel below with sunken fields where the edits go.
    if y < 44:
        t = y / 44.0
        return (int(20 + 30 * t), int(50 + 40 * t), int(110 + 60 * t))
    if y == 44:
        return (200, 160, 40)
    for (l, t, w, h) in ((148, 58, 204, 28), (148, 98, 204, 26), (148, 128, 204, 26)):
        if l <= x < l + w and t <= y < t + h:
            return (120, 130, 150) if x in (l, l + w - 1) or y in (t, t + h - 1) else (250, 250, 252)
    g = 236 - (y - 45) // 12
    return (g, g, min(255, g + 8))


def glyph_arrow(u, v):
    return abs(v) <= 0.12 and -0.45 <= u <= 0.25 or (u > 0.05 and abs(v) <= 0.45 - (u - 0.05) and u <= 0.5)


def glyph_cross(u, v):
    return (abs(u - v) < 0.12 or abs(u + v) < 0.12) and abs(u) < 0.45 and abs(v) < 0.45


def glyph_person(u, v):
    return (u * u + (v + 0.25) ** 2 < 0.04) or (v > 0.05 and u * u + (v - 0.5) ** 2 < 0.16 and v < 0.48)


def glyph_gear(u, v):
    r = math.hypot(u, v)
    a = math.atan2(v, u)
    edge = 0.38 + (0.08 if math.cos(8 * a) > 0 else 0)
    return 0.15 < r < edge


def glyph_bars(u, v):
    for i, h in enumerate((0.3, 0.55, 0.8)):
        x0 = -0.45 + i * 0.33
        if x0 <= u < x0 + 0.22 and v > 0.45 - h:
            return True
    return False


def glyph_ring(u, v):
    r = math.hypot(u, v)
    return 0.26 < r < 0.42 or (u > 0.15 and abs(u - v) < 0.1 and r < 0.55)


def glyph_eye(u, v):
    return u * u / 0.2 + v * v / 0.06 < 1 and not (u * u + v * v < 0.03)


BUTTONS = [
    # name, width, height, colour, glyph
    ("Load.bmp", 70, 26, (30, 120, 200), glyph_arrow),
    ("Concle.bmp", 70, 26, (150, 150, 160), glyph_cross),
    ("youke.bmp", 70, 24, (60, 150, 90), glyph_person),
    ("Set.bmp", 70, 24, (110, 110, 140), glyph_gear),
    ("first.bmp", 70, 24, (200, 130, 30), glyph_bars),
    ("qq.bmp", 80, 24, (20, 150, 210), glyph_ring),
    ("weibo.bmp", 80, 24, (210, 60, 50), glyph_eye),
]


def button(width, height, colour, glyph, hover):
    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return (60, 60, 70)
        u = (x - width / 2.0) / (height * 0.5)
        v = (y - height / 2.0) / (height * 0.5)
        if glyph(u, v):
            return (255, 255, 255)
        k = 1.15 if hover else 1.0
        shade = 1.0 - 0.25 * y / height
        return tuple(min(255, int(c * k * shade)) for c in colour)
    return pixel


if __name__ == "__main__":
    write_bmp(os.path.join(OUT, "login.bmp"), FACE_W, FACE_H, face)
    for name, w, h, colour, glyph in BUTTONS:
        write_bmp(os.path.join(OUT, name), w, h, button(w, h, colour, glyph, True))
        write_bmp(os.path.join(OUT, name + ".bmp"), w, h, button(w, h, colour, glyph, False))
