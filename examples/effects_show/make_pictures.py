#!/usr/bin/env python3
# Writes the effects show's pictures into pictures/:
#   slider_back.png   120 x 50, the slider: a grey body with the previous area (left, x 0-29) in
#                     amber and the next area (right, x 90-119) in teal; the window (x 40-79,
#                     y 5-44) shows an item.
#   slider_items.png  40 x 120, three items of 40 x 40 one below the other: red, green and blue,
#                     each with a border of half its brightness.
# Standard library only, fixed compression: the same picture gives the same file on any machine.
#   python3 examples/effects_show/make_pictures.py
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "pictures")

BODY = (90, 90, 90)
PREV = (200, 160, 40)
NEXT = (40, 180, 180)
ITEM = 40
ITEMS = [(220, 40, 40), (40, 200, 60), (40, 80, 220)]


def save_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def slider_back(x, y):
    if x < 30:
        return PREV
    if x >= 90:
        return NEXT
    return BODY


def slider_items(x, y):
    colour = ITEMS[y // ITEM]
    edge = x in (0, ITEM - 1) or y % ITEM in (0, ITEM - 1)
    return tuple(c // 2 for c in colour) if edge else colour


os.makedirs(out, exist_ok=True)
save_png(os.path.join(out, "slider_back.png"), 120, 50, slider_back)
save_png(os.path.join(out, "slider_items.png"), ITEM, ITEM * len(ITEMS), slider_items)
