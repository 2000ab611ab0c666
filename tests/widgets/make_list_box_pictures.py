#!/usr/bin/env python3
# Writes the list-box pictures the widget tests read into pictures/:
#   list_back.png         a list-box background of 120 x 100: dark blue (0, 0, 96) with a grey
#                         (128, 128, 128) frame one pixel wide.
#   list_select.png       a selection bar of 100 x 12, dark red (160, 0, 0).
#   list_scroll_box.png   a scroll box of 8 x 20, yellow (255, 255, 0).
#   python3 tests/widgets/make_list_box_pictures.py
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


def back(x, y):
    return (128, 128, 128) if x in (0, 119) or y in (0, 99) else (0, 0, 96)


os.makedirs(out, exist_ok=True)
save_png(os.path.join(out, "list_back.png"), 120, 100, back)
save_png(os.path.join(out, "list_select.png"), 100, 12, lambda x, y: (160, 0, 0))
save_png(os.path.join(out, "list_scroll_box.png"), 8, 20, lambda x, y: (255, 255, 0))
print("wrote", out)
