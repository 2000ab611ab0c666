#!/usr/bin/env python3
# Writes the sprite-catch example's pictures into pictures/: the sky, a piece of hills and a piece
# of ground (both keyed on their magenta pixel (0, 0), and each the same height at both ends, so
# that copies side by side meet without a seam), and the two sprite sheets, see-through by their
# own alpha channel (fully opaque or fully clear, nothing between):
#   cart.png  4 x 4 tiles of 96 x 64: column c has the wheels turned c eighths of a spoke gap, row r
#             carries r gems above the rim. The body is the same in every tile.
#   gem.png   8 x 3 tiles of 32 x 32: column c is the gem turned c eighths of a half turn, row r its
#             colour. The middle of the gem is its own colour in every turn.
#   python3 examples/sprite_catch/make_pictures.py
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
sys.dont_write_bytecode = True  # no cache folder left in the source tree
from pictures import MAGENTA, Canvas, inside_polygon, mix  # noqa: E402

out = os.path.join(here, "pictures")

CART_W, CART_H = 96, 64
GEM = 32
# Each gem row: the body, the lit facet, the shaded facet.
GEM_COLOURS = [
    ((220, 40, 60), (255, 150, 160), (140, 20, 40)),
    ((40, 200, 90), (160, 255, 190), (20, 120, 50)),
    ((60, 110, 230), (170, 200, 255), (30, 60, 150)),
]
BODY = (170, 96, 48)
RIM = (110, 60, 30)
LOAD = (250, 210, 60)


def sky():
    # Bands of 8 rows, from deep blue at the top to pale near the horizon.
    c = Canvas(640, 480)
    for band in range(60):
        c.rect(0, 8 * band, 640, 8 * band + 8, mix((40, 70, 140), (180, 210, 240), band / 59))
    c.save(os.path.join(out, "sky.png"))


def hills():
    # Two waves in 640 pixels: the piece repeats without a seam.
    c = Canvas(640, 180, MAGENTA)
    c.below(lambda x: 50 + 30 * math.cos(2 * math.pi * 2 * x / 640), (70, 130, 80))
    c.below(lambda x: 110 + 14 * math.cos(2 * math.pi * 3 * x / 640 + 1.0), (56, 110, 64))
    c.save(os.path.join(out, "hills.png"))


def ground():
    c = Canvas(640, 80, MAGENTA)
    c.rect(0, 6, 640, 18, (60, 160, 50))
    c.rect(0, 18, 640, 80, (130, 90, 50))
    for x in range(16, 640, 32):  # tufts; none at x 0, which holds the key
        c.polygon([(x - 5, 6), (x, 0), (x + 5, 6)], (60, 160, 50))
    for x, y, r in [(60, 44, 6), (200, 64, 8), (330, 36, 5), (470, 58, 7), (590, 40, 5)]:
        c.disc(x, y, r, (104, 70, 40))
    c.save(os.path.join(out, "ground.png"))


def cart():
    sheet = Canvas(4 * CART_W, 4 * CART_H, (0, 0, 0), 0)
    for row in range(4):
        for column in range(4):
            left, top = CART_W * column, CART_H * row
            # The gems it carries show above the rim, spread evenly over its middle.
            for offset in ((), (0,), (-12, 12), (-22, 0, 22))[row]:
                cx = left + 48 + offset
                sheet.polygon([(cx - 8, top + 14), (cx, top + 2), (cx + 8, top + 14)], LOAD)
            # The basket: a rim, then a body narrowing downwards.
            sheet.rect(left + 4, top + 12, left + 92, top + 18, RIM)
            sheet.polygon([(left + 8, top + 18), (left + 88, top + 18), (left + 80, top + 48),
                           (left + 16, top + 48)], BODY)
            for x in range(left + 24, left + 80, 16):  # its slats
                sheet.rect(x, top + 20, x + 2, top + 46, RIM)
            for wx in (24, 72):
                cx, cy = left + wx, top + 52
                sheet.disc(cx, cy, 11.5, (40, 40, 46))
                sheet.disc(cx, cy, 8, (150, 150, 160))
                for spoke in range(3):  # three spokes, 60 degrees apart; a column turns them 7.5
                    a = math.pi * (spoke / 3 + column / 24)
                    ux, uy = math.cos(a), math.sin(a)
                    sheet.shape(lambda x, y: abs((x - cx) * uy - (y - cy) * ux) <= 1.2 and
                                math.hypot(x - cx, y - cy) <= 8, (40, 40, 46),
                                box=(cx - 9, cy - 9, cx + 10, cy + 10))
                sheet.disc(cx, cy, 2.5, RIM)
    sheet.save(os.path.join(out, "cart.png"), with_alpha=True)


def gems():
    sheet = Canvas(8 * GEM, 3 * GEM, (0, 0, 0), 0)
    for row, (body, lit, shade) in enumerate(GEM_COLOURS):
        for column in range(8):
            left, top = GEM * column, GEM * row
            cx = left + 16
            half = max(4.0, 13 * abs(math.cos(math.pi * column / 8)))  # narrow when seen edge on
            outline = [(cx - half, top + 11), (cx, top + 2), (cx + half, top + 11), (cx, top + 30)]
            # The facets left and right of the middle take the light in turn; the middle keeps the
            # body's colour, and the crown above the girdle is a shade lighter.
            near, far = (lit, shade) if column < 4 else (shade, lit)

            def colour(x, y):
                tone = body if abs(x - cx) < 2 else (near if x < cx else far)
                return mix(tone, (255, 255, 255), 0.3) if y < top + 11 else tone

            for y in range(top, top + GEM):
                for x in range(left, left + GEM):
                    if inside_polygon(outline, x + 0.5, y + 0.5):
                        sheet.put(x, y, colour(x + 0.5, y + 0.5))
    sheet.save(os.path.join(out, "gem.png"), with_alpha=True)


if __name__ == "__main__":
    os.makedirs(out, exist_ok=True)
    for make in (sky, hills, ground, cart, gems):
        make()
