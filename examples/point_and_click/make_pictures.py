#!/usr/bin/env python3
# Writes the point-and-click example's pictures into pictures/: the backdrop (a wall and a floor)
# and three pictures, each see-through in its own way: the star keyed on its magenta pixel (0, 0),
# the moon by its own alpha channel, the ring (with a hole in the middle) by a separate mask file
# whose brightness is its opacity.
#   python3 examples/point_and_click/make_pictures.py
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
sys.dont_write_bytecode = True  # no cache folder left in the source tree
from pictures import MAGENTA, Canvas, star_points  # noqa: E402

out = os.path.join(here, "pictures")


def backdrop():
    c = Canvas(640, 480, (200, 180, 150))
    c.rect(0, 56, 640, 62, (110, 84, 60))     # the picture rail
    c.rect(0, 372, 640, 380, (110, 84, 60))   # the skirting board
    c.rect(0, 380, 640, 480, (124, 92, 62))   # the floor
    for x in range(0, 640, 80):               # its boards
        c.rect(x, 380, x + 2, 480, (104, 76, 50))
    c.save(os.path.join(out, "backdrop.png"))


def star():
    c = Canvas(160, 160, MAGENTA)
    c.polygon(star_points(80, 80, 78, 32), (250, 200, 40))
    c.polygon(star_points(80, 80, 44, 18), (255, 228, 120))
    c.save(os.path.join(out, "star.png"))


def moon():
    c = Canvas(140, 140, (210, 214, 230), 0)
    for y in range(140):
        for x in range(140):
            # Opaque inside, fading over the last 1.5 pixels of the edge.
            cover = min(1.0, max(0.0, (66 - math.hypot(x + 0.5 - 70, y + 0.5 - 70)) / 1.5))
            if cover > 0:
                c.put(x, y, (210, 214, 230), int(round(255 * cover)))
    for cx, cy, r in [(48, 52, 12), (88, 84, 16), (60, 100, 8), (94, 40, 7)]:
        c.disc(cx, cy, r, (180, 184, 204))
    c.save(os.path.join(out, "moon.png"), with_alpha=True)


def ring():
    def distance(x, y):
        return math.hypot(x - 90, y - 90)

    c = Canvas(180, 180, (40, 150, 160))
    c.shape(lambda x, y: abs(distance(x, y) - 63) <= 3, (90, 200, 210))
    c.save(os.path.join(out, "ring.png"))
    mask = Canvas(180, 180)
    mask.shape(lambda x, y: 40 <= distance(x, y) <= 86, (255, 255, 255))
    mask.save(os.path.join(out, "ring_mask.png"))


if __name__ == "__main__":
    os.makedirs(out, exist_ok=True)
    for make in (backdrop, star, moon, ring):
        make()
