#!/usr/bin/env python3
"""Writes the caption's and the top title bar's pictures (skins 2 and 3, resources/Setting),
the status bar's strip (resources/Face/3/images), its connection icons and
trend glyphs (resources/TrendGlyphs.bmp), the caption pictures of skin 4 (resources/Face/4/images) as 24-bit BMP files, and
the money-flow bars of skin 10 (resources/Face/10/images), the data tip's pin and close pictures (resources/DataTip*.bmp) as 16-colour BMP files, the
skinned scroll bar's cells (resources/SkinScrollBar.bmp), the list's tick boxes
(resources/ListTicks.bmp), the report list's row images (resources/ReportRows.bmp), the compile result images
(resources/CompileResults.bmp) and the dial-up dialogs' icons
(resources/dialup/*.ico).

The output is the same byte for byte on every run. Run from the repository root:
    python3 tools/make_skin_images.py
"""
import os
import struct
import sys

OUT = os.path.join("resources", "Face", "4", "images")

STRIP = (36, 62, 104)       # caption strip
STRIP_LINE = (70, 104, 150) # its lighter top line
BUTTON_W, BUTTON_H = 25, 20


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # rows bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


# The 16 colours of a 4-bit picture: the standard VGA order. Light grey (index 7) is the face
# colour the buttons load as their own face, dark grey (8) their shadow.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
       (255, 0, 255), (0, 255, 255), (255, 255, 255)]
FACE, INK, SHADE = 7, 0, 8


def write_bmp4(path, rows):
    """rows: strings, one per pixel row from the top; '#' ink, '+' shade, anything else face."""
    width, height = len(rows[0]), len(rows)
    code = {"#": INK, "+": SHADE}
    row_bytes = ((width + 1) // 2 + 3) & ~3
    data = bytearray()
    for line in reversed(rows):
        indices = [code.get(c, FACE) for c in line] + [FACE]
        row = bytearray((indices[i] << 4) | indices[i + 1] for i in range(0, width, 2))
        row += b"\0" * (row_bytes - len(row))
        data += row
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


# Pinned: the pin seen head-on, pressed in.
PIN_PINNED = [
    "...........",
    "...#####...",
    "...#+..#...",
    "...#+..#...",
    "...#+..#...",
    "..#######..",
    ".....#.....",
    ".....#.....",
    ".....#.....",
    "...........",
    "...........",
]
# Loose: the pin lying on its side, point to the left.
PIN_LOOSE = [
    "...........",
    "...........",
    "......#....",
    "......#####",
    "......#+..#",
    "#######+..#",
    "......#####",
    "......#....",
    "...........",
    "...........",
    "...........",
]
CLOSE = [
    "..........",
    "..........",
    ".##....##.",
    "..##..##..",
    "...####...",
    "....##....",
    "...####...",
    "..##..##..",
    ".##....##.",
    "..........",
    "..........",
]


def write_ico(path, pixel):
    """A 32 x 32 icon of 32-bit colour; pixel(x, y) -> (r, g, b) or None for clear."""
    size = 32
    colour = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = 0
        row_mask = bytearray()
        for x in range(size):
            p = pixel(x, y)
            if p is None:
                colour += bytes((0, 0, 0, 0))
                bits |= 0x80 >> (x % 8)
            else:
                r, g, b = p
                colour += bytes((b, g, r, 255))
            if x % 8 == 7:
                row_mask.append(bits)
                bits = 0
        mask += row_mask
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


SCREEN = (40, 110, 190)
CASE = (200, 200, 200)
EDGE = (70, 70, 70)
SPARK = (250, 200, 40)


def computer(x, y, left):
    """A small computer: a screen of 11 x 9 and its foot, at left."""
    dx = x - left
    if 0 <= dx <= 11 and 9 <= y <= 19:
        if dx in (0, 11) or y in (9, 19):
            return EDGE
        return SCREEN
    if 4 <= dx <= 7 and 20 <= y <= 21:
        return EDGE
    if 1 <= dx <= 10 and y == 22:
        return CASE
    return None


def dial_frame(step):
    """Two computers with a spark on the line between them; step 0 to 3 moves the spark."""
    def pixel(x, y):
        for left in (0, 20):
            p = computer(x, y, left)
            if p:
                return p
        spark = 12 + step * 2
        if spark <= x <= spark + 1 and 13 <= y <= 15:
            return SPARK
        if 12 <= x <= 19 and y == 14:
            return EDGE
        return None
    return pixel


def dial_icon(x, y):
    """The dial-up icon: the two computers joined, under a telephone receiver."""
    p = dial_frame(-10)(x, y)
    if p:
        return p
    if 4 <= x <= 27 and 2 <= y <= 5 and not (8 <= x <= 23 and y >= 4):
        return (30, 30, 30)
    if 12 <= x <= 19 and y == 14:
        return EDGE
    return None


def strip(x, y):
    return STRIP_LINE if y == 0 else STRIP


def button(face, glyph):
    """A rounded button face with a light glyph drawn by glyph(x, y) -> bool."""
    def pixel(x, y):
        corner = (x in (0, BUTTON_W - 1)) and (y in (0, BUTTON_H - 1))
        if corner:
            return STRIP
        if glyph(x, y):
            return (240, 240, 240)
        if x in (0, BUTTON_W - 1) or y in (0, BUTTON_H - 1):
            return tuple(min(255, c + 40) for c in face)
        return face
    return pixel


def close_glyph(x, y):
    dx, dy = x - 12, y - 10
    return abs(dx) <= 4 and abs(dy) <= 4 and abs(abs(dx) - abs(dy)) <= 0


def maximise_glyph(x, y):
    inside = 7 <= x <= 17 and 5 <= y <= 14
    edge = x in (7, 17) or y in (5, 14) or y == 6
    return inside and edge


def minimise_glyph(x, y):
    return 7 <= x <= 17 and y in (13, 14)


# The scroll bar skin: nine 13-pixel cells in a row (normal images only): vertical first arrow,
# last arrow, thumb and track, then the same four for a horizontal bar, and one unused cell.
SCROLL_CELL = 13
SCROLL_FACE = (70, 78, 92)
SCROLL_EDGE = (120, 130, 148)
SCROLL_GLYPH = (220, 226, 236)
SCROLL_TRACK = (28, 30, 36)
SCROLL_TRACK_LINE = (44, 48, 56)


def scroll_arrow(along, across, towards_start):
    """An arrow cell: a framed face with a triangle pointing to the bar's start or end."""
    last = SCROLL_CELL - 1
    if along in (0, last) or across in (0, last):
        return SCROLL_EDGE
    tip = 4 if towards_start else 8
    depth = along - tip if towards_start else tip - along
    if 0 <= depth <= 3 and abs(across - 6) <= depth:
        return SCROLL_GLYPH
    return SCROLL_FACE


def scroll_thumb(along, across):
    """The thumb: rounded 3-pixel caps at both ends, a middle that tiles along the bar."""
    last = SCROLL_CELL - 1
    if across in (0, last):
        return SCROLL_TRACK
    cap = min(along, last - along)
    if cap == 0 and across in (1, last - 1):
        return SCROLL_TRACK
    if cap == 0 or across in (1, last - 1):
        return SCROLL_EDGE
    shade = 16 - 3 * abs(across - 6)
    return tuple(min(255, c + shade) for c in SCROLL_FACE)


def scroll_track(along, across):
    return SCROLL_TRACK_LINE if across == SCROLL_CELL // 2 else SCROLL_TRACK


def scroll_cells(x, y):
    cell, at = divmod(x, SCROLL_CELL)
    vertical = cell < 4
    along, across = (y, at) if vertical else (at, y)
    kind = cell % 4 if cell < 8 else None
    if kind == 0:
        return scroll_arrow(along, across, True)
    if kind == 1:
        return scroll_arrow(along, across, False)
    if kind == 2:
        return scroll_thumb(along, across)
    if kind == 3:
        return scroll_track(along, across)
    return (0, 0, 0)


# The list's tick boxes: two 16-pixel images on white (the transparent colour), an empty box and
# a ticked one.
TICK_BOX = (90, 96, 110)
TICK_MARK = (200, 30, 30)


def tick_boxes(x, y):
    image, at = divmod(x, 16)
    if not (2 <= at <= 13 and 2 <= y <= 13):
        return (255, 255, 255)
    if at in (2, 13) or y in (2, 13):
        return TICK_BOX
    if image == 1:
        # A check mark: down from (4, 7) to (7, 10), then up to (11, 5), two pixels thick.
        low = 7 + (at - 4) if at <= 7 else 10 - (at - 7) * 5 // 4
        if 4 <= at <= 11 and low - 1 <= y <= low:
            return TICK_MARK
    return (250, 250, 250)


REPORT_MASK = (0, 128, 128)  # teal, the list's mask colour 0x808000


def report_rows(x, y):
    """The report list's row images: a formula page, a rising and a falling stock, a mark."""
    image, at = divmod(x, 16)
    if image == 0:
        if 3 <= at <= 12 and 1 <= y <= 14:
            if at in (3, 12) or y in (1, 14):
                return (0, 0, 128)
            return (0, 0, 255) if y in (5, 8, 11) and 5 <= at <= 10 else (255, 255, 255)
    elif image in (1, 2):
        colour = (220, 0, 0) if image == 1 else (0, 160, 0)
        height = at - 1 if image == 1 else 14 - at
        if 2 <= at <= 13 and 14 - height <= y <= 14 and at % 3 != 1:
            return colour
    elif (at - 7.5) ** 2 + (y - 7.5) ** 2 <= 20:
        return (240, 200, 0)
    return REPORT_MASK


def compile_results(x, y):
    """The compile result list's images: an error cross, then a pass tick."""
    image, at = divmod(x, 16)
    if image == 0:
        if 3 <= at <= 12 and 3 <= y <= 12 and (abs(at - y) <= 1 or abs(at + y - 15) <= 1):
            return (220, 0, 0)
    else:
        low = 8 + (at - 3) if at <= 6 else 11 - (at - 6)
        if 3 <= at <= 13 and low - 1 <= y <= low:
            return (0, 160, 0)
    return REPORT_MASK


def status_back(x, y):
    """The status bar's strip: dark, a lighter line on top."""
    if y == 0:
        return (72, 72, 72)
    shade = 40 - y // 2
    return (shade, shade, shade + 4)


def connection(connected):
    """A 17 x 17 plug: green when connected, red with a cross when not."""
    ink = (40, 200, 60) if connected else (220, 50, 40)

    def pixel(x, y):
        if (x - 8) ** 2 + (y - 8) ** 2 <= 49:
            if not connected and (x == y or x == 16 - y) and 3 <= x <= 13:
                return (255, 255, 255)
            if connected and 6 <= x <= 10 and 4 <= y <= 12 and (x in (6, 10) or y in (4, 12)):
                return (255, 255, 255)
            return ink
        return (36, 36, 40)  # the strip behind it
    return pixel


# The breadth trend's six 6 x 6 glyphs side by side, codes 1 to 6: rising strength
# growing, steady, fading; falling strength growing, fading, steady.
TREND = ["up", "flat_up", "down_up", "down", "up_down", "flat_down"]


def trend_glyphs(x, y):
    code, gx = x // 6, x % 6
    red, green, back = (255, 40, 40), (40, 220, 40), (0, 0, 0)
    if code == 0:
        return red if y >= 5 - gx else back
    if code == 1:
        return red if y in (2, 3) else back
    if code == 2:
        return red if y <= gx else back
    if code == 3:
        return green if y <= gx else back
    if code == 4:
        return green if y >= 5 - gx else back
    return green if y in (2, 3) else back


# The left tool bar's eleven 24 x 24 buttons: a tinted tile with a light mark of its own
# (stripes, bars, dots) so that each reads apart; grey (192) around them is transparent.
DOCK_TINTS = [(40, 90, 160), (160, 60, 40), (60, 130, 60), (120, 60, 140), (30, 120, 130), (150, 110, 30),
              (80, 80, 160), (160, 40, 100), (60, 100, 40), (140, 70, 70), (50, 70, 110)]


def dock_tool_buttons(x, y):
    n, gx = x // 24, x % 24
    if gx < 2 or gx > 21 or y < 2 or y > 21:
        return (192, 192, 192)
    tint = DOCK_TINTS[n]
    mark = (gx + y * (n + 1)) % (n + 3) == 0 or (gx - 2) // 4 == n % 5 and y > 10
    return (230, 230, 230) if mark else tint


# The caption (menu bar) and the top title bar: skin 2's menu back, skin 3's title bar back,
# the caption's middle and edge pictures of the settings folder, the [Left] strip's buttons
# (each with its hover form, name + ".bmp"), the two move buttons and the information button.
def vertical(top, bottom, height):
    def pixel(x, y):
        t = y / max(1, height - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
    return pixel


def title_edge(x, y):
    return (20, 40, 78) if x < 2 else (36, 64, 112)


def title_button(face, mark):
    def pixel(x, y):
        if x in (0, 55) or y in (0, 21):
            return (18, 30, 52)
        if mark(x, y):
            return (250, 250, 250)
        return face
    return pixel


TITLE_MARKS = [
    lambda x, y: 6 <= y <= 15 and abs(x - 28) <= (y - 6),                 # up: the report
    lambda x, y: (y - 11) ** 2 + (x - 28) ** 2 <= 25,                      # dot: the minute chart
    lambda x, y: 6 <= y <= 15 and x in (20, 26, 32, 38) and y >= 15 - (x - 18) // 2,  # bars: the K line
    lambda x, y: y in (7, 11, 15) and 18 <= x <= 38,                       # lines: the news
    lambda x, y: 6 <= y <= 15 and (x - 28) in (y - 11, 11 - y),            # cross: screening
    lambda x, y: 5 <= y <= 16 and abs(x - 28) <= 1,                        # bar: the formulas
]


def move_arrow(left, face):
    def pixel(x, y):
        d = x - 3 if left else 10 - x
        return (250, 250, 250) if 0 <= d <= 6 and abs(y - 11) <= d else face
    return pixel


def info_picture(x, y):
    if x in (0, 159) or y in (0, 21):
        return (18, 30, 52)
    return (30, 52, 96) if 4 <= x <= 155 and 4 <= y <= 17 else (52, 84, 140)


def title_pictures():
    skin2 = os.path.join("resources", "Face", "2", "images")
    skin3 = os.path.join("resources", "Face", "3", "images")
    setting = os.path.join("resources", "Setting")
    for folder in (skin2, skin3, setting):
        os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(skin2, "menu_back.bmp"), 8, 24, vertical((44, 72, 120), (24, 44, 82), 24))
    write_bmp(os.path.join(skin3, "toolbar_back.bmp"), 8, 26, vertical((70, 76, 90), (46, 50, 60), 26))
    write_bmp(os.path.join(setting, "title_Mid.bmp"), 8, 24, vertical((50, 80, 132), (28, 50, 92), 24))
    write_bmp(os.path.join(setting, "title_LeftRight.bmp"), 6, 24, title_edge)
    for i, mark in enumerate(TITLE_MARKS):
        name = os.path.join(skin3, "title_btn%d.bmp" % (i + 1))
        write_bmp(name, 56, 22, title_button((64, 96, 150), mark))
        write_bmp(name + ".bmp", 56, 22, title_button((214, 140, 40), mark))
    for name, left in (("title_left.bmp", True), ("title_right.bmp", False)):
        write_bmp(os.path.join(skin3, name), 14, 22, move_arrow(left, (60, 70, 90)))
        write_bmp(os.path.join(skin3, name + ".bmp"), 14, 22, move_arrow(left, (214, 140, 40)))
    write_bmp(os.path.join(skin3, "title_info.bmp"), 160, 22, info_picture)


def flow_bar(light, dark):
    """A bar column lit from the left: stretched to any size by the money-flow panel."""
    def pixel(x, y):
        if x == 0 or x == 15:
            return dark
        t = x / 15.0
        return tuple(int(round(light[i] + (dark[i] - light[i]) * t)) for i in range(3))
    return pixel


def money_flow_bars():
    skin10 = os.path.join("resources", "Face", "10", "images")
    os.makedirs(skin10, exist_ok=True)
    write_bmp(os.path.join(skin10, "positive.bmp"), 16, 16, flow_bar((255, 96, 80), (150, 20, 16)))
    write_bmp(os.path.join(skin10, "negative.bmp"), 16, 16, flow_bar((96, 240, 240), (0, 120, 128)))


def main():
    os.makedirs(OUT, exist_ok=True)
    title_pictures()
    money_flow_bars()
    write_bmp(os.path.join("resources", "bars", "DockToolBar.bmp"), 24 * 11, 24, dock_tool_buttons)
    skin3 = os.path.join("resources", "Face", "3", "images")
    os.makedirs(skin3, exist_ok=True)
    write_bmp(os.path.join(skin3, "toolbar_back3.bmp"), 8, 24, status_back)
    write_bmp(os.path.join(OUT, "con_sucess.bmp"), 17, 17, connection(True))
    write_bmp(os.path.join(OUT, "con_fail.bmp"), 17, 17, connection(False))
    write_bmp(os.path.join("resources", "TrendGlyphs.bmp"), 36, 6, trend_glyphs)
    write_bmp(os.path.join("resources", "ListTicks.bmp"), 32, 16, tick_boxes)
    write_bmp(os.path.join("resources", "ReportRows.bmp"), 64, 16, report_rows)
    write_bmp(os.path.join("resources", "CompileResults.bmp"), 32, 16, compile_results)
    write_bmp(os.path.join("resources", "SkinScrollBar.bmp"), 9 * SCROLL_CELL, SCROLL_CELL, scroll_cells)
    write_bmp(os.path.join(OUT, "toolbar_back.bmp"), 8, 55, strip)
    pictures = [
        ("关闭", close_glyph, (150, 52, 46), (214, 72, 60)),
        ("最大", maximise_glyph, (58, 86, 128), (92, 130, 186)),
        ("最小", minimise_glyph, (58, 86, 128), (92, 130, 186)),
    ]
    for name, glyph, normal, hot in pictures:
        write_bmp(os.path.join(OUT, name + ".bmp"), BUTTON_W, BUTTON_H, button(normal, glyph))
        write_bmp(os.path.join(OUT, name + "2.bmp"), BUTTON_W, BUTTON_H, button(hot, glyph))
    write_bmp4(os.path.join("resources", "DataTipPinned.bmp"), PIN_PINNED)
    write_bmp4(os.path.join("resources", "DataTipLoose.bmp"), PIN_LOOSE)
    write_bmp4(os.path.join("resources", "DataTipClose.bmp"), CLOSE)
    dialup = os.path.join("resources", "dialup")
    os.makedirs(dialup, exist_ok=True)
    write_ico(os.path.join(dialup, "DialUp.ico"), dial_icon)
    for step in range(4):
        write_ico(os.path.join(dialup, "Dialling%d.ico" % step), dial_frame(step))
    return 0


if __name__ == "__main__":
    sys.exit(main())
