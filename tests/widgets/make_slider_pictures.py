#!/usr/bin/env python3
# Writes the slider tests' pictures into pictures/: slider_background.png, 160 x 60, a grey body
# with the previous area (left) and the next area (right) in colours of their own; and
# slider_items.png (three items) and slider_items_5.png (five), one column of 50 x 50 items, one
# below the other, each a colour of its own with a darker border. The tests and the benchmark keep
# the same table. Standard library only,
# fixed compression: the same picture gives the same file on any machine.
#   python3 tests/widgets/make_slider_pictures.py
import os
import struct
import zlib

BACKGROUND = (160, 60)
BODY = (90, 90, 90)
PREV_AREA = ((0, 0, 40, 60), (200, 200, 40))
NEXT_AREA = ((120, 0, 160, 60), (40, 200, 200))
ITEM = 50
ITEMS = [(220, 40, 40), (40, 200, 60), (40, 80, 220), (230, 150, 30), (150, 60, 200)]


def save_png(path, pixels, width, height):
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(pixels[y][x])
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        for kind, data in ((b"IHDR", header), (b"IDAT", zlib.compress(bytes(raw), 9)), (b"IEND", b"")):
            out.write(struct.pack(">I", len(data)) + kind + data)
            out.write(struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def inside(rect, x, y):
    left, top, right, bottom = rect
    return left <= x < right and top <= y < bottom


def background():
    width, height = BACKGROUND
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = BODY
            for rect, area in (PREV_AREA, NEXT_AREA):
                if inside(rect, x, y):
                    colour = area
            row.append(colour)
        rows.append(row)
    return rows, width, height


def items(count):
    rows = []
    for colour in ITEMS[:count]:
        edge = tuple(c // 2 for c in colour)
        for y in range(ITEM):
            rows.append([edge if x in (0, ITEM - 1) or y in (0, ITEM - 1) else colour for x in range(ITEM)])
    return rows, ITEM, ITEM * count


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
    os.makedirs(out, exist_ok=True)
    pictures = (("slider_background.png", background()), ("slider_items.png", items(3)), ("slider_items_5.png", items(5)))
    for name, (pixels, width, height) in pictures:
        save_png(os.path.join(out, name), pixels, width, height)
