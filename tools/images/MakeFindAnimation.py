#!/usr/bin/env python3
"""Writes resources/FormulaFind.avi: the formula find dialog's busy animation, a magnifier
sweeping over a sheet, 32 x 32 pixels, 8 frames, uncompressed 24-bit frames ('DIB '), no sound,
as the animation control plays it."""
import math
import os
import struct

W = H = 32
FRAMES = 8
BACK = (236, 233, 216)
SHEET = (255, 255, 255)
LINES = (150, 150, 150)
RING = (40, 60, 140)
GLASS = (190, 215, 245)


def pixel(frame, x, y):
    angle = 2 * math.pi * frame / FRAMES
    cx, cy = 14 + 6 * math.cos(angle), 13 + 5 * math.sin(angle)
    d = math.hypot(x - cx, y - cy)
    # The handle runs down-right from the ring.
    hx, hy = x - (cx + 5), y - (cy + 5)
    if 0 <= hx <= 7 and abs(hx - hy) <= 1.5:
        return RING
    if 4.5 <= d <= 6.5:
        return RING
    inside_sheet = 4 <= x <= 27 and 3 <= y <= 28
    on_line = inside_sheet and 7 <= x <= 24 and y % 4 == 0 and y >= 7
    if d < 4.5:
        return LINES if on_line else GLASS
    if on_line:
        return LINES
    return SHEET if inside_sheet else BACK


def frame_bytes(frame):
    row_bytes = (W * 3 + 3) & ~3
    out = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up
        row = bytearray()
        for x in range(W):
            r, g, b = pixel(frame, x, y)
            row += bytes((b, g, r))
        out += row + bytes(row_bytes - len(row))
    return bytes(out)


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, fourcc, data):
    return kind + struct.pack("<I", len(data) + 4) + fourcc + data


def main():
    frames = [frame_bytes(i) for i in range(FRAMES)]
    size = len(frames[0])
    usec = 125000
    avih = struct.pack("<IIIIIIIIII4I", usec, size * 8, 0, 0x10, FRAMES, 0, 1, size, W, H, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, 8, 0, FRAMES, size, 0xFFFFFFFF, 0,
                       0, 0, W, H)
    strf = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, size, 0, 0, 0, 0)
    strl = riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", strf))
    hdrl = riff_list(b"LIST", b"hdrl", chunk(b"avih", avih) + strl)
    movi_data = b"".join(chunk(b"00db", f) for f in frames)
    movi = riff_list(b"LIST", b"movi", movi_data)
    index = bytearray()
    offset = 4
    for f in frames:
        index += struct.pack("<4sIII", b"00db", 0x10, offset, len(f))
        offset += 8 + len(f) + (len(f) % 2)
    body = hdrl + movi + chunk(b"idx1", bytes(index))
    avi = b"RIFF" + struct.pack("<I", len(body) + 4) + b"AVI " + body
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "FormulaFind.avi")
    with open(out, "wb") as f:
        f.write(avi)


if __name__ == "__main__":
    main()
