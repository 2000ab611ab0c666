#!/usr/bin/env python3
# Writes the button tests' sheets into pictures/: one per style (button_<style bits>.png, styles 0..7),
# one column of 40 x 20 rows, a row per state in the order the button expects. Each state has a
# colour of its own, which the tests read back; a darker border marks the row's edge. Standard
# library only, fixed compression: the same sheet gives the same file on any machine.
#   python3 tests/widgets/make_pictures.py
import os
import struct
import zlib

WIDTH, HEIGHT = 40, 20
HIGHLIGHT, DISABLED, TOGGLE = 1, 2, 4

# The colour of each state (R, G, B); the tests keep the same table.
COLOURS = {
    "up": (40, 120, 200),
    "down": (20, 60, 100),
    "hl": (90, 180, 250),
    "hl up": (90, 180, 250),
    "hl down": (60, 140, 40),
    "disabled": (128, 128, 128),
}


def states(style):
    rows = ["up", "down"]
    if style & HIGHLIGHT:
        rows += ["hl up", "hl down"] if style & TOGGLE else ["hl"]
    if style & DISABLED:
        rows.append("disabled")
    return rows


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


def sheet(style):
    rows = states(style)
    pixels = []
    for state in rows:
        colour = COLOURS[state]
        edge = tuple(c // 2 for c in colour)
        for y in range(HEIGHT):
            pixels.append([edge if x in (0, WIDTH - 1) or y in (0, HEIGHT - 1) else colour for x in range(WIDTH)])
    return pixels, len(rows) * HEIGHT


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
    os.makedirs(out, exist_ok=True)
    for style in range(8):
        pixels, height = sheet(style)
        save_png(os.path.join(out, "button_%d.png" % style), pixels, WIDTH, height)
