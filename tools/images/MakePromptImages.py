#!/usr/bin/env python3
"""Writes the pictures of the shell's prompt windows as 24-bit BMP files in resources/prompts:
the tip of the day's bulb (TipBulb.bmp, on white, which the dialog paints in the shadow
colour), the notifier's background (NotifierBack.bmp) and its close glyph
(NotifierClose.bmp). The output is the same byte for byte on every run. Run from the
repository root:
    python3 tools/images/MakePromptImages.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_skin_images import write_bmp  # noqa: E402

OUT = os.path.join("resources", "prompts")


def bulb(x, y):
    # A bulb of 32 x 40: a yellow glass with a lighter spot, a grey screw base.
    cx, cy, r = 16, 15, 11
    d = math.hypot(x - cx, y - cy)
    if d <= r:
        if math.hypot(x - 12, y - 11) <= 3:
            return (255, 255, 210)
        return (250, 215, 40) if d < r - 1 else (170, 130, 0)
    if 25 <= y <= 34 and 11 <= x <= 20:
        return (120, 120, 120) if y % 3 else (80, 80, 80)
    if 35 <= y <= 36 and 13 <= x <= 18:
        return (60, 60, 60)
    return (255, 255, 255)


NOTE_W, NOTE_H = 300, 126


def notifier(x, y):
    # A frame line, a blue caption strip of 32 rows fading down, a pale body.
    if x == 0 or y == 0 or x == NOTE_W - 1 or y == NOTE_H - 1:
        return (40, 70, 120)
    if y < 32:
        t = y / 31.0
        return (int(70 + 60 * t), int(120 + 60 * t), int(190 + 50 * t))
    if y == 32:
        return (90, 130, 190)
    t = (y - 33) / float(NOTE_H - 34)
    return (int(250 - 20 * t), int(252 - 14 * t), 255)


def close_glyph(x, y):
    # 16 x 16: a white cross on a red square.
    if x in (0, 15) or y in (0, 15):
        return (120, 20, 20)
    if abs(x - y) <= 1 and 3 <= x <= 12 or abs(x + y - 15) <= 1 and 3 <= x <= 12:
        return (255, 255, 255)
    return (200, 50, 50)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_bmp(os.path.join(OUT, "TipBulb.bmp"), 32, 40, bulb)
    write_bmp(os.path.join(OUT, "NotifierBack.bmp"), NOTE_W, NOTE_H, notifier)
    write_bmp(os.path.join(OUT, "NotifierClose.bmp"), 16, 16, close_glyph)
