#!/usr/bin/env python3
"""Writes resources/ProxyMarker.bmp: the 16 x 16 marker of the default proxy in the proxy list
(a green tick in a dark ring on white, which the list takes as transparent). The output is the
same byte for byte on every run. Run from the repository root:
    python3 tools/images/MakeProxyMarker.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_skin_images import write_bmp  # noqa: E402

WHITE = (255, 255, 255)


def marker(x, y):
    d = (x - 7.5) ** 2 + (y - 7.5) ** 2
    if 36 <= d <= 56:
        return (40, 70, 40)
    if d < 36:
        if y == x + 3 and 4 <= x <= 7 or x + y == 17 and 7 <= x <= 11 or y == x + 4 and 4 <= x <= 7 \
                or x + y == 18 and 7 <= x <= 11:
            return (0, 150, 0)
    return WHITE


if __name__ == "__main__":
    write_bmp("resources/ProxyMarker.bmp", 16, 16, marker)
