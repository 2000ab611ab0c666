#!/usr/bin/env python3
# Writes every picture and sound the demo uses into pictures/ and sounds/, with nothing but the
# standard library and no randomness, so that the same files come out byte for byte on any machine:
#   sky.png        640 x 480, the still sky: a gradient with a moon and a few stars
#   mountains.png  640 x 200 piece of far mountains, keyed on its magenta pixel (0, 0)
#   hills.png      640 x 160 piece of nearer hills, keyed the same way
#   ground.png     640 x 80 piece of ground, keyed the same way
#   (every piece is the same height at both ends, so copies side by side meet without a seam)
#   ship.png       4 x 1 tiles of 64 x 40: the player's ship, its flame flickering
#   mine.png       8 x 1 tiles of 40 x 40: a spiked mine turning
#   bird.png       4 x 1 tiles of 48 x 32: a bird beating its wings
#   star.png       6 x 1 tiles of 32 x 32: a star twinkling
#   coin.png       8 x 1 tiles of 28 x 28: a coin turning
#   button_*.png   1 x 3 tiles of 176 x 44: a labelled button up, down and highlighted
#   volume.png     240 x 44: the music volume slider, arrows at both ends around its window
#   volume_levels.png  1 x 5 rows of 152 x 36: a speaker and 0 to 4 bars, the volume's steps
#   click.wav, hover.wav, pickup.wav, coin.wav, hit.wav: the effects; music.wav: a loop of music
# The sprite sheets are see-through by their own alpha channel (fully opaque or fully clear).
#   python3 examples/demo/make_assets.py
import math
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
pictures = os.path.join(here, "pictures")
sounds = os.path.join(here, "sounds")

MAGENTA = (255, 0, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    """RGBA pixels in rows, with the few shapes the demo draws."""

    def __init__(self, width, height, colour=(0, 0, 0), alpha=255):
        self.width, self.height = width, height
        self.pixels = [[(*colour, alpha)] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = (*colour, 255)

    def fill(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.pixels[y]
            for x in range(max(left, 0), min(right, self.width)):
                row[x] = (*colour, 255)

    def where(self, inside, colour, box=None):
        left, top, right, bottom = box or (0, 0, self.width, self.height)
        for y in range(max(int(top), 0), min(int(bottom) + 1, self.height)):
            for x in range(max(int(left), 0), min(int(right) + 1, self.width)):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = (*colour, 255)

    def disc(self, cx, cy, r, colour):
        self.where(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                   (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.where(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour,
                   (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.where(lambda x, y: inside_polygon(points, x, y), colour, (min(xs), min(ys), max(xs), max(ys)))

    def below(self, top_of, colour):
        for x in range(self.width):
            for y in range(max(int(round(top_of(x))), 0), self.height):
                self.pixels[y][x] = (*colour, 255)

    def save(self, name, alpha=False):
        channels = 4 if alpha else 3
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for pixel in row:
                raw.extend(pixel[:channels])

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6 if alpha else 2, 0, 0, 0)
        with open(os.path.join(pictures, name), "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def inside_polygon(points, x, y):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def mix(a, b, t):
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


# --- The landscape.

def sky():
    c = Canvas(640, 480)
    for band in range(48):
        c.fill(0, 10 * band, 640, 10 * band + 10, mix((16, 20, 60), (230, 150, 110), band / 47))
    # A crescent: the moon's disc less a disc beside it.
    c.where(lambda x, y: (x - 500) ** 2 + (y - 90) ** 2 <= 34 * 34 and (x - 516) ** 2 + (y - 80) ** 2 > 30 * 30,
            (250, 240, 200), (460, 50, 540, 130))
    for i in range(40):
        x, y = (i * 167 + 31) % 640, (i * 53 + 7) % 200
        c.put(x, y, (255, 255, 230))
    c.save("sky.png")


def mountains():
    c = Canvas(640, 200, MAGENTA)
    c.below(lambda x: 70 + 40 * math.cos(2 * math.pi * 3 * x / 640) + 20 * math.cos(2 * math.pi * 7 * x / 640),
            (70, 60, 110))
    c.save("mountains.png")


def hills():
    c = Canvas(640, 160, MAGENTA)
    c.below(lambda x: 60 + 25 * math.cos(2 * math.pi * 2 * x / 640 + 0.5), (50, 100, 70))
    c.below(lambda x: 110 + 12 * math.cos(2 * math.pi * 5 * x / 640), (40, 80, 56))
    c.save("hills.png")


def ground():
    c = Canvas(640, 80, MAGENTA)
    c.fill(0, 8, 640, 20, (80, 170, 60))
    c.fill(0, 20, 640, 80, (120, 84, 50))
    for x in range(20, 640, 40):
        c.polygon([(x - 6, 8), (x, 0), (x + 6, 8)], (80, 170, 60))
    for x, y, r in [(70, 46, 7), (230, 62, 9), (350, 36, 5), (490, 58, 8), (600, 42, 6)]:
        c.disc(x, y, r, (96, 66, 40))
    c.save("ground.png")


# --- The sprites.

def ship():
    w, h = 64, 40
    c = Canvas(4 * w, h, alpha=0)
    for frame in range(4):
        left = w * frame
        flame = 10 + 4 * (frame % 2) + 2 * (frame // 2)
        c.polygon([(left + 14, 16), (left + 14 - flame, 20), (left + 14, 24)], (255, 170, 40))
        c.polygon([(left + 14, 18), (left + 14 - flame // 2, 20), (left + 14, 22)], (255, 240, 140))
        c.ellipse(left + 36, 20, 24, 10, (200, 210, 230))
        c.ellipse(left + 42, 16, 9, 6, (90, 170, 240))
        c.polygon([(left + 20, 26), (left + 34, 26), (left + 22, 38)], (220, 60, 60))
        c.polygon([(left + 20, 14), (left + 34, 14), (left + 22, 2)], (220, 60, 60))
    c.save("ship.png", alpha=True)


def mine():
    s = 40
    c = Canvas(8 * s, s, alpha=0)
    for frame in range(8):
        cx, cy = s * frame + 20, 20
        for spike in range(8):
            a = 2 * math.pi * spike / 8 + math.pi / 4 * frame / 8
            tip = (cx + 19 * math.cos(a), cy + 19 * math.sin(a))
            l = (cx + 10 * math.cos(a - 0.35), cy + 10 * math.sin(a - 0.35))
            r = (cx + 10 * math.cos(a + 0.35), cy + 10 * math.sin(a + 0.35))
            c.polygon([l, tip, r], (150, 150, 160))
        c.disc(cx, cy, 11, (60, 60, 70))
        c.disc(cx - 3, cy - 3, 3, (220, 60, 50) if frame % 4 < 2 else (120, 30, 30))
    c.save("mine.png", alpha=True)


def bird():
    w, h = 48, 32
    c = Canvas(4 * w, h, alpha=0)
    for frame in range(4):
        left = w * frame
        lift = [-12, -4, 6, -4][frame]
        c.ellipse(left + 24, 18, 14, 6, (40, 30, 30))
        c.disc(left + 10, 15, 5, (40, 30, 30))
        c.polygon([(left + 5, 15), (left - 0.5 + 1, 17), (left + 6, 18)], (240, 190, 40))
        c.polygon([(left + 18, 16), (left + 32, 16), (left + 28, 16 + lift)], (70, 50, 50))
        c.polygon([(left + 36, 16), (left + 47, 12), (left + 46, 22)], (40, 30, 30))
        c.put(left + 9, 14, (255, 255, 255))
    c.save("bird.png", alpha=True)


def star():
    s = 32
    c = Canvas(6 * s, s, alpha=0)
    for frame in range(6):
        cx, cy = s * frame + 16, 16
        outer = 14 - abs(3 - frame)
        points = []
        for k in range(10):
            r = outer if k % 2 == 0 else outer * 0.45
            a = -math.pi / 2 + math.pi * k / 5
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        c.polygon(points, (255, 220, 60))
        c.disc(cx, cy, 3, (255, 255, 200))
    c.save("star.png", alpha=True)


def coin():
    s = 28
    c = Canvas(8 * s, s, alpha=0)
    for frame in range(8):
        cx, cy = s * frame + 14, 14
        rx = max(2.0, 12 * abs(math.cos(math.pi * frame / 8)))
        c.ellipse(cx, cy, rx, 12, (200, 140, 30))
        c.ellipse(cx, cy, max(1.0, rx - 3), 9, (250, 200, 60))
    c.save("coin.png", alpha=True)


# --- The buttons: a 5 x 7 dot font for their labels, each dot 3 x 3 pixels.

GLYPHS = {
    "P": ["1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."],
    "L": ["1....", "1....", "1....", "1....", "1....", "1....", "11111"],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "Y": ["1...1", "1...1", ".1.1.", "..1..", "..1..", "..1..", "..1.."],
    "Q": [".111.", "1...1", "1...1", "1...1", "1.1.1", "1..1.", ".11.1"],
    "U": ["1...1", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
    "I": ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "11111"],
    "T": ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "..1.."],
    "R": ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "S": [".1111", "1....", "1....", ".111.", "....1", "....1", "1111."],
    "M": ["1...1", "11.11", "1.1.1", "1.1.1", "1...1", "1...1", "1...1"],
}


def label(c, text, cx, cy, colour):
    dot, advance = 3, 6 * 3
    left = cx - (len(text) * advance - dot) // 2
    top = cy - 7 * dot // 2
    for i, ch in enumerate(text):
        for row, bits in enumerate(GLYPHS.get(ch, [])):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x, y = left + i * advance + col * dot, top + row * dot
                    c.fill(x, y, x + dot, y + dot, colour)


def button(name, text):
    w, h = 176, 44
    c = Canvas(w, 3 * h, alpha=0)
    looks = [((60, 70, 120), (150, 170, 230), 0), ((40, 46, 80), (110, 120, 170), 2), ((90, 110, 190), (220, 230, 255), 0)]
    for row, (face, rim, shift) in enumerate(looks):
        top = h * row
        c.fill(0, top, w, top + h, rim)
        c.fill(3, top + 3, w - 3, top + h - 3, face)
        label(c, text, w // 2 + shift, top + h // 2 + shift, (255, 255, 255))
    c.save("button_%s.png" % name, alpha=True)


def volume():
    w, h = 240, 44
    c = Canvas(w, h, (150, 170, 230))
    c.fill(3, 3, w - 3, h - 3, (60, 70, 120))
    c.fill(44, 4, 196, 40, (20, 24, 44))  # the window the steps show in
    c.polygon([(30, 8), (30, 36), (10, 22)], (255, 255, 255))
    c.polygon([(210, 8), (210, 36), (230, 22)], (255, 255, 255))
    c.save("volume.png")
    steps = 5
    c = Canvas(152, 36 * steps, (20, 24, 44))
    for step in range(steps):
        top = 36 * step
        c.fill(14, top + 13, 24, top + 23, (230, 230, 240))  # the speaker
        c.polygon([(24, top + 13), (36, top + 5), (36, top + 31), (24, top + 23)], (230, 230, 240))
        for bar in range(4):
            left, height = 52 + bar * 24, 8 + bar * 6
            colour = (255, 208, 64) if bar < step else (70, 76, 110)
            c.fill(left, top + 30 - height, left + 16, top + 30, colour)
    c.save("volume_levels.png")


# --- The sounds: 8-bit mono at 11025 Hz.

RATE = 11025


def wave(name, samples):
    data = bytes(max(0, min(255, int(round(128 + 110 * s)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + \
        struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8) + b"data" + struct.pack("<I", len(data))
    with open(os.path.join(sounds, name), "wb") as out:
        out.write(header + data)


def tone(seconds, freq_at, shape=lambda phase: math.sin(phase), decay=0.0):
    out, phase = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * freq_at(t) / RATE
        out.append(shape(phase) * math.exp(-decay * t) * min(1.0, (n - i) / 80))
    return out


def square(phase):
    return 0.6 if math.sin(phase) >= 0 else -0.6


def noise(seconds, decay):
    out, state = [], 12345
    for i in range(int(seconds * RATE)):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(((state >> 16) / 16383.5 - 1.0) * math.exp(-decay * i / RATE))
    return out


def music():
    # Four bars of a melody over a bass line, 8 beats a bar at 120 beats a minute.
    notes = [0, 4, 7, 4, 9, 7, 4, 2, 0, 4, 7, 12, 11, 7, 4, 7, 5, 9, 12, 9, 7, 4, 2, 4, 0, 2, 4, 7, 4, 2, 0, -1]
    bass = [0, 0, 5, 7]
    beat = RATE // 4
    out = []
    for i, n in enumerate(notes):
        f = 440 * 2 ** ((n - 9) / 12)
        fb = 110 * 2 ** ((bass[i // 8] - 9) / 12)
        for k in range(beat):
            t = k / RATE
            env = math.exp(-6 * t)
            s = 0.35 * square(2 * math.pi * f * (i * beat + k) / RATE) * env
            s += 0.3 * math.sin(2 * math.pi * fb * (i * beat + k) / RATE)
            out.append(s)
    return out


def sounds_all():
    wave("click.wav", tone(0.05, lambda t: 900, square, 30))
    wave("hover.wav", tone(0.03, lambda t: 1400, decay=40))
    wave("pickup.wav", tone(0.18, lambda t: 700 + 2400 * t, square, 8))
    wave("coin.wav", tone(0.2, lambda t: 988 if t < 0.06 else 1319, square, 6))
    wave("hit.wav", [0.8 * a + 0.4 * b for a, b in zip(noise(0.35, 9), tone(0.35, lambda t: 120 - 200 * t))])
    wave("music.wav", music())


if __name__ == "__main__":
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(sounds, exist_ok=True)
    for make in (sky, mountains, hills, ground, ship, mine, bird, star, coin):
        make()
    for name, text in (("play", "PLAY"), ("quit", "QUIT"), ("resume", "RESUME"), ("title", "TITLE")):
        button(name, text)
    volume()
    sounds_all()
