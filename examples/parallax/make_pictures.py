#!/usr/bin/env python3
# Writes the parallax example's pictures into pictures/: the sky, three far mountain pieces, two
# clouds, three hill pieces, the ground and two trees. The keyed ones have a magenta background
# (the game keys them on their pixel (0, 0)); the clouds carry their own alpha channel. Each
# layer's pieces meet at the same height, so the layer repeats without a seam.
#   python3 examples/parallax/make_pictures.py
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
sys.dont_write_bytecode = True  # no cache folder left in the source tree
from pictures import MAGENTA, Canvas, mix  # noqa: E402

out = os.path.join(here, "pictures")


def sky():
    c = Canvas(640, 480)
    for y in range(480):
        c.rect(0, y, 640, y + 1, mix((30, 50, 110), (170, 200, 235), y / 479))
    c.save(os.path.join(out, "sky.png"))


def ridge(peaks, width, edge):
    """A line through (0, edge), the peaks and (width, edge)."""
    points = [(0, edge)] + peaks + [(width, edge)]

    def top(x):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return edge
    return top


# The far layer: each piece a shade of its own, too close to see but not to measure, so that a test
# can tell which piece is where.
MOUNTAINS = [
    ((104, 112, 150), [(40, 100), (90, 30), (150, 105), (220, 70), (280, 115)]),
    ((100, 108, 146), [(60, 80), (110, 100), (170, 20), (230, 95), (270, 60)]),
    ((108, 116, 154), [(50, 110), (120, 45), (190, 100), (250, 90), (300, 120)]),
]


def mountains():
    for i, (colour, peaks) in enumerate(MOUNTAINS):
        c = Canvas(320, 200, MAGENTA)
        top = ridge(peaks, 320, 130)
        c.below(top, colour)
        # Snow on the high peaks.
        for x in range(320):
            c.rect(x, int(round(top(x))), x + 1, 62, (236, 240, 250))
        c.save(os.path.join(out, f"mountains_{i}.png"))


def clouds():
    for i, blobs in enumerate([[(50, 38, 24), (82, 30, 28), (116, 40, 20)],
                               [(40, 40, 18), (70, 34, 24), (100, 30, 22), (128, 42, 16)]]):
        c = Canvas(160, 64, (250, 250, 255), 0)
        for y in range(64):
            for x in range(160):
                cover = max(min(1.0, (r - math.hypot(x + 0.5 - bx, y + 0.5 - by)) / 6) for bx, by, r in blobs)
                if cover > 0:
                    c.put(x, y, (250, 250, 255), int(round(220 * cover)))
        c.save(os.path.join(out, f"cloud_{i}.png"), with_alpha=True)


HILLS = [2, 3, 1]  # waves per piece


def hills():
    for i, waves in enumerate(HILLS):
        c = Canvas(640, 200, MAGENTA)
        c.below(lambda x: 60 + 22 * math.sin(2 * math.pi * waves * x / 640), (72, 140, 60))
        c.save(os.path.join(out, f"hills_{i}.png"))


def ground():
    c = Canvas(640, 120, MAGENTA)
    c.rect(0, 14, 640, 26, (52, 150, 40))
    c.rect(0, 26, 640, 120, (120, 82, 46))
    for x in range(20, 640, 40):  # tufts of grass; none at x 0, which holds the key
        c.polygon([(x - 6, 14), (x, 4), (x + 6, 14)], (52, 150, 40))
    for x, y, r in [(70, 60, 7), (230, 90, 9), (400, 50, 6), (520, 96, 8)]:
        c.disc(x, y, r, (98, 66, 38))
    c.save(os.path.join(out, "ground.png"))


def trees():
    c = Canvas(96, 160, MAGENTA)
    c.rect(42, 120, 54, 160, (90, 60, 30))
    for top, half in [(4, 26), (34, 36), (66, 46)]:
        c.polygon([(48 - half, top + 60), (48, top), (48 + half, top + 60)], (30, 100, 40))
    c.save(os.path.join(out, "tree_0.png"))
    c = Canvas(96, 160, MAGENTA)
    c.rect(44, 100, 52, 160, (90, 60, 30))
    for x, y, r in [(48, 52, 38), (26, 80, 22), (70, 80, 22)]:
        c.disc(x, y, r, (60, 140, 50))
    c.save(os.path.join(out, "tree_1.png"))


if __name__ == "__main__":
    os.makedirs(out, exist_ok=True)
    for make in (sky, mountains, clouds, hills, ground, trees):
        make()
