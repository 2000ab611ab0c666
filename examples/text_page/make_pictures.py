#!/usr/bin/env python3
# Writes the text-page example's pictures into pictures/:
#   paper.png   the page, 640 x 480: dark blue to teal from top to bottom, a faint rule every 24 rows.
#   digits.png  a bitmap font for "0123456789:": the engine's built-in designs four times enlarged,
#               yellow fading to orange downwards with a brown shadow, on magenta (the game keys it
#               away); the ruler row above alternates red and blue, one run per glyph.
#   caps.png    a one-colour font mask for "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .!,:": the same
#               designs twice enlarged, white on black; a wider gap after the 9 is the space.
#   python3 examples/text_page/make_pictures.py
import os
import struct
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "src", "text", "tools"))
sys.dont_write_bytecode = True  # no cache folder left in the source tree
from make_builtin_font import G  # noqa: E402

out = os.path.join(here, "pictures")
MAGENTA = (255, 0, 255)


def save_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def ink(ch, x, y, scale):
    # The design's pixel under (x, y) of the enlarged glyph.
    gx, gy = x // scale, y // scale
    return 0 <= gx < 5 and 0 <= gy < 7 and G[ch][gy][gx] == "#"


def paper(x, y):
    c = mix((16, 24, 64), (20, 96, 104), y / 479)
    return mix(c, (255, 255, 255), 0.08) if y % 24 == 23 else c


def digits():
    chars, scale, cell = "0123456789:", 4, 24
    height = 1 + 2 + 7 * scale + 3

    def pixel(x, y):
        i, cx = divmod(x, cell)
        if y == 0:
            return (255, 0, 0) if i % 2 == 0 else (0, 0, 255)
        gy = y - 3
        ch = chars[i]
        if ink(ch, cx - 2, gy, scale):
            return mix((255, 240, 80), (240, 120, 20), gy / (7 * scale))
        if ink(ch, cx - 4, gy - 2, scale):
            return (90, 50, 20)
        return MAGENTA

    save_png(os.path.join(out, "digits.png"), cell * len(chars), height, pixel)


def caps():
    scale = 2
    places = []  # (character, left column) of each glyph drawn
    x = 1
    for ch in "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.!,:":
        places.append((ch, x))
        x += 5 * scale + 2 * scale
        if ch == "9":
            x += 8 * scale  # the space
    width, height = x, 7 * scale + 2

    def pixel(px, py):
        for ch, left in places:
            if left <= px < left + 5 * scale and ink(ch, px - left, py - 1, scale):
                return (255, 255, 255)
        return (0, 0, 0)

    save_png(os.path.join(out, "caps.png"), width, height, pixel)


os.makedirs(out, exist_ok=True)
save_png(os.path.join(out, "paper.png"), 640, 480, paper)
digits()
caps()
print("wrote", out)
