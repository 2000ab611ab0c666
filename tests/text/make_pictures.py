#!/usr/bin/env python3
# Writes the font pictures the text tests read into pictures/:
#   ruler_abc.png  a bitmap font of 40 x 10 for the characters a, b, c: the ruler row carries red at
#                  columns 0-9, blue at 10-24 and red again at 25-39; below it each glyph is a block
#                  of its own colour (green, yellow, cyan) on magenta, two columns in from its edges.
#   mono_ab.png    a one-colour font mask of 15 x 12 for a, space, b: white blocks at columns 0-4 and
#                  10-14, rows 2-9, black (clear) elsewhere; the last glyph ends at the right edge.
#   python3 tests/text/make_pictures.py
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


RED, BLUE, MAGENTA = (255, 0, 0), (0, 0, 255), (255, 0, 255)
GLYPHS = [(0, 10, (0, 255, 0)), (10, 25, (255, 255, 0)), (25, 40, (0, 255, 255))]


def ruler(x, y):
    for left, right, colour in GLYPHS:
        if left <= x < right:
            if y == 0:
                return BLUE if left == 10 else RED
            return colour if left + 2 <= x < right - 2 and 2 <= y < 8 else MAGENTA


def mono(x, y):
    ink = (0 <= x < 5 or 10 <= x < 15) and 2 <= y < 10
    return (255, 255, 255) if ink else (0, 0, 0)


os.makedirs(out, exist_ok=True)
save_png(os.path.join(out, "ruler_abc.png"), 40, 10, ruler)
save_png(os.path.join(out, "mono_ab.png"), 15, 12, mono)
print("wrote", out)
