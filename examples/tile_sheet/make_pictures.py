#!/usr/bin/env python3
# Writes the tile-sheet example's pictures into pictures/: the backdrop with its captions, the dial
# sheet (4 x 4 tiles of 96 x 96: tile n has its hand at n sixteenths of a turn and a hub of its own
# colour) and the gauge sheet (8 tiles of 48 x 144 in one row: tile n is filled n sevenths). The
# tiles are opaque, in the backdrop's colour, because each is drawn over the one before.
#   python3 examples/tile_sheet/make_pictures.py
import colorsys
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
sys.dont_write_bytecode = True  # no cache folder left in the source tree
from pictures import Canvas, text, text_width  # noqa: E402

out = os.path.join(here, "pictures")

BACKGROUND = (40, 44, 60)
METAL = (150, 156, 176)
DIAL = 96
GAUGE_WIDTH, GAUGE_HEIGHT = 48, 144


def hub_colour(n):
    """Tile n's own colour: sixteen hues round the colour wheel."""
    return tuple(int(round(255 * c)) for c in colorsys.hsv_to_rgb(n / 16, 0.75, 1.0))


def backdrop():
    c = Canvas(640, 480, BACKGROUND)
    captions = [
        (80, 182, ["LOOP", "0 MS"]), (240, 182, ["BACKWARDS", "100 MS"]),
        (400, 182, ["SET 0 4 8 12", "200 MS"]), (560, 182, ["BY HAND", "ARROW KEYS"]),
        (240, 410, ["ONCE", "80 MS"]), (400, 410, ["ONCE BACKWARDS", "80 MS"]),
    ]
    for centre, top, lines in captions:
        for i, line in enumerate(lines):
            text(c, centre - text_width(line) // 2, top + 22 * i, line, (230, 232, 240) if i == 0 else METAL)
    c.save(os.path.join(out, "backdrop.png"))


def dials():
    sheet = Canvas(4 * DIAL, 4 * DIAL, BACKGROUND)
    for n in range(16):
        left, top = DIAL * (n % 4), DIAL * (n // 4)
        cx, cy = left + 48, top + 48

        tile = (left, top, left + DIAL, top + DIAL)
        sheet.shape(lambda x, y: 38 <= math.hypot(x - cx, y - cy) <= 44, METAL, box=tile)
        for tick in range(16):  # a mark for each position the hand can take
            a = tick * math.pi / 8
            sheet.disc(cx + 33 * math.sin(a), cy - 33 * math.cos(a), 1.6, METAL)
        a = n * math.pi / 8
        ux, uy = math.sin(a), -math.cos(a)

        def on_hand(x, y):
            along = (x - cx) * ux + (y - cy) * uy
            across = abs((x - cx) * uy - (y - cy) * ux)
            return 0 <= along <= 36 and across <= 3

        sheet.shape(on_hand, (230, 232, 240), box=tile)
        sheet.disc(cx, cy, 14, hub_colour(n))
    sheet.save(os.path.join(out, "dial.png"))


def gauges():
    sheet = Canvas(8 * GAUGE_WIDTH, GAUGE_HEIGHT, METAL)
    inner = GAUGE_HEIGHT - 8
    for n in range(8):
        left = GAUGE_WIDTH * n
        sheet.rect(left + 4, 4, left + GAUGE_WIDTH - 4, GAUGE_HEIGHT - 4, (24, 26, 36))
        filled = round(inner * n / 7)
        right, bottom = left + GAUGE_WIDTH - 4, GAUGE_HEIGHT - 4
        sheet.rect(left + 4, bottom - filled, right, bottom, (80, 200, 90))
    sheet.save(os.path.join(out, "gauge.png"))


if __name__ == "__main__":
    os.makedirs(out, exist_ok=True)
    for make in (backdrop, dials, gauges):
        make()
    if "--hub-colours" in sys.argv:  # the colours a test looks for
        for n in range(16):
            print(n, "%02X%02X%02X" % hub_colour(n))
