#!/usr/bin/env python3
# Writes the menu example's pictures into pictures/:
#   backdrop.png     640 x 480, a dark teal gradient from top to bottom.
#   button_*.png     48 x 144 button sheets of three rows (up, down, highlighted), each a rounded
#                    plate with an icon: add (a plus), clear (a cross), up and down (triangles).
#   list_back.png    240 x 200, the list box: dark blue with a light frame and a darker scroll
#                    track at its right edge (x 224-235, y 4-195).
#   list_select.png  210 x 22, the bar behind selected lines: a muted orange.
#   list_scroll.png  12 x 24, the scroll box: light grey with a darker edge.
#   python3 examples/menu/make_pictures.py
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "pictures")


def save_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def backdrop(x, y):
    return (10, 40 + y * 40 // 480, 50 + y * 30 // 480)


PLATES = [(60, 90, 140), (30, 50, 90), (90, 130, 200)]  # up, down, highlighted
BACK = (10, 40, 50)  # the backdrop's colour at the buttons' height, about


def icon_plus(x, y):
    return (abs(x - 24) <= 3 and 12 <= y <= 36) or (abs(y - 24) <= 3 and 12 <= x <= 36)


def icon_cross(x, y):
    return 12 <= x <= 36 and 12 <= y <= 36 and (abs(x - y) <= 3 or abs(x + y - 48) <= 3)


def icon_up(x, y):
    return 14 <= y <= 32 and abs(x - 24) <= (y - 14)


def icon_down(x, y):
    return 16 <= y <= 34 and abs(x - 24) <= (34 - y)


def sheet(icon):
    def pixel(x, y):
        row, ry = divmod(y, 48)
        dx, dy = min(x, 47 - x), min(ry, 47 - ry)
        if dx < 4 and dy < 4 and (4 - dx) ** 2 + (4 - dy) ** 2 > 17:
            return BACK  # the plate's rounded corners
        shift = 1 if row == 1 else 0  # a pressed icon sinks a little
        if icon(x - shift, ry - shift):
            return (250, 250, 230)
        return PLATES[row]
    return pixel


def list_back(x, y):
    if x in (0, 239) or y in (0, 199):
        return (150, 170, 210)
    if 224 <= x <= 235 and 4 <= y <= 195:
        return (10, 14, 40)
    return (20, 26, 70)


def scroll_box(x, y):
    return (110, 110, 120) if x in (0, 11) or y in (0, 23) else (200, 200, 210)


os.makedirs(out, exist_ok=True)
save_png(os.path.join(out, "backdrop.png"), 640, 480, backdrop)
for name, icon in (("add", icon_plus), ("clear", icon_cross), ("up", icon_up), ("down", icon_down)):
    save_png(os.path.join(out, "button_%s.png" % name), 48, 144, sheet(icon))
save_png(os.path.join(out, "list_back.png"), 240, 200, list_back)
save_png(os.path.join(out, "list_select.png"), 210, 22, lambda x, y: (170, 100, 40))
save_png(os.path.join(out, "list_scroll.png"), 12, 24, scroll_box)
print("wrote", out)
