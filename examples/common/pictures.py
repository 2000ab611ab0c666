# The examples' picture maker: a small RGBA canvas with the few shapes the examples draw, saved as
# PNG with nothing but the standard library, so that every example's make_pictures.py renews its
# pictures byte for byte on any machine with Python 3.
import math
import struct
import zlib

MAGENTA = (255, 0, 255)  # the examples' colour key: never used in a picture's own colours


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0), alpha=255):
        self.width = width
        self.height = height
        self.pixels = [[(*colour, alpha) for _ in range(width)] for _ in range(height)]

    def put(self, x, y, colour, alpha=255):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = (*colour, alpha)

    def rect(self, left, top, right, bottom, colour, alpha=255):
        """Fills [left, right) x [top, bottom)."""
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = (*colour, alpha)

    def shape(self, inside, colour, alpha=255, box=None):
        """Fills every pixel whose centre inside(x, y) accepts, within box (left, top, right, bottom)
        when given."""
        left, top, right, bottom = box or (0, 0, self.width, self.height)
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = (*colour, alpha)

    def below(self, top_of, colour):
        """Fills each column x from top_of(x) down to the bottom edge."""
        for x in range(self.width):
            for y in range(max(int(round(top_of(x))), 0), self.height):
                self.pixels[y][x] = (*colour, 255)

    def polygon(self, points, colour, alpha=255):
        self.shape(lambda x, y: inside_polygon(points, x, y), colour, alpha)

    def disc(self, cx, cy, radius, colour, alpha=255):
        box = (int(cx - radius) - 1, int(cy - radius) - 1, int(cx + radius) + 2, int(cy + radius) + 2)
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius, colour, alpha, box)

    def save(self, path, with_alpha=False):
        """RGB, or RGBA with with_alpha; fixed compression, so the same picture gives the same file."""
        channels = 4 if with_alpha else 3
        rows = bytearray()
        for row in self.pixels:
            rows.append(0)  # no filter
            for pixel in row:
                rows.extend(pixel[:channels])
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6 if with_alpha else 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            for kind, data in ((b"IHDR", header), (b"IDAT", zlib.compress(bytes(rows), 9)), (b"IEND", b"")):
                out.write(struct.pack(">I", len(data)) + kind + data)
                out.write(struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def star_points(cx, cy, outer, inner, count=5):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi * i / count - math.pi / 2
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


# A 5 x 7 capital font, for captions baked into backdrops. Only the characters the examples write.
GLYPHS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    " ": ["     "] * 7,
}


def text_width(text, scale=2):
    return len(text) * 6 * scale - scale


def text(canvas, x, y, words, colour, scale=2):
    """Writes words with its top-left corner at (x, y), each font pixel scale x scale."""
    for i, char in enumerate(words):
        for row, line in enumerate(GLYPHS[char]):
            for column, bit in enumerate(line):
                if bit == "#":
                    left = x + (i * 6 + column) * scale
                    canvas.rect(left, y + row * scale, left + scale, y + (row + 1) * scale, colour)


def mix(a, b, t):
    """The colour t of the way from a to b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
