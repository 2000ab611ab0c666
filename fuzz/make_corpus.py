#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora: a few tiny images of every format and kind the imaging library
reads, and damaged ones (files cut short, small files claiming large pictures); and hives for the
hive fuzzer: real ones in both written forms, damaged ones, and a few large or deep ones of the kind
a hostile file would be.

Run from anywhere; the files land in corpus/<fuzzer>/ beside this script."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_seeds(fuzzer, seeds):
    folder = os.path.join(HERE, "corpus", fuzzer)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def png(width, height, colour_type, rows, extra_chunks=()):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    body = chunk(b"IHDR", ihdr)
    for kind, data in extra_chunks:
        body += chunk(kind, data)
    return b"\x89PNG\r\n\x1a\n" + body + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def bmp(width, height, bits, rows):
    stride = (width * bits // 8 + 3) & ~3
    pixels = b"".join(row.ljust(stride, b"\0") for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def bmp_core(width, height):
    row = b"\x00\x00\xff" * width
    stride = (len(row) + 3) & ~3
    pixels = row.ljust(stride, b"\0") * height
    info = struct.pack("<IHHHH", 12, width, height, 1, 24)
    return struct.pack("<2sIHHI", b"BM", 26 + len(pixels), 0, 0, 26) + info + pixels


def bmp_runs(width, height, codes):
    palette = b"\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00"
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(codes), 2835, 2835, 4, 0)
    offset = 14 + len(info) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(codes), 0, 0, offset) + info + palette + codes


def gif_2x1(transparent):
    ext = b"\x21\xf9\x04\x01\x00\x00\x01\x00" if transparent else b""
    return (b"GIF89a" + struct.pack("<HHBBB", 2, 1, 0x80, 0, 0) + b"\xff\x00\x00\x00\x00\xff" + ext +
            b"\x2c" + struct.pack("<HHHHB", 0, 0, 2, 1, 0) + b"\x02\x02\x44\x0a\x00\x3b")


def jpeg_head():
    # Markers up to the frame header of an 8 x 8 grey image, then the end: the size reads, the
    # decode fails.
    return (b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
            b"\xff\xc0\x00\x0b\x08\x00\x08\x00\x08\x01\x01\x11\x00\xff\xd9")


# 16 x 8, half red and half blue, as SDL2_image's IMG_SaveJPG wrote it (quality 50).
JPEG_16X8 = bytes.fromhex(
    "ffd8ffe000104a46494600010100000100010000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123"
    "251d283a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffdb0043011112"
    "121815182f1a1a2f63423842636363636363636363636363636363636363636363636363636363636363636363636363"
    "6363636363636363636363636363ffc00011080008001003012200021101031101ffc4001f0000010501010101010100"
    "000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d010203000411051221"
    "31410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a"
    "434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596979899"
    "9aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1"
    "f2f3f4f5f6f7f8f9faffc4001f0100030101010101010101010000000000000102030405060708090a0bffc400b51100"
    "020102040403040705040400010277000102031104052131061241510761711322328108144291a1b1c109233352f015"
    "6272d10a162434e125f11718191a262728292a35363738393a434445464748494a535455565758595a63646566676869"
    "6a737475767778797a82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4"
    "c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f00c5"
    "ac7a28af53877fe5efcbf53d9cfbfe5dfcff0043ffd9")

# The same picture stored as ink by libjpeg's compressor with Adobe markers (inverted CMYK, and
# YCCK), and coded arithmetically.
JPEG_ADOBE_CMYK = bytes.fromhex(
    "ffd8ffee000e41646f626500640000000000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123251d"
    "283a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffc000140800100010"
    "044311004d11005911004b1100ffc4001f0000010501010101010100000000000000000102030405060708090a0bffc4"
    "00b5100002010303020403050504040000017d01020300041105122131410613516107227114328191a1082342b1c115"
    "52d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a535455565758595a63646566"
    "6768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2"
    "c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffda000e0443004d005900"
    "4b00003f00f40ae62aed7495e215e895d9d5aaf6faddacfab55ca54d5e575e695fffd9")
JPEG_ADOBE_YCCK = bytes.fromhex(
    "ffd8ffee000e41646f626500640000000002ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123251d"
    "283a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffdb00430111121218"
    "15182f1a1a2f634238426363636363636363636363636363636363636363636363636363636363636363636363636363"
    "636363636363636363636363ffc00014080010001004011100021101031101041100ffc4001f00000105010101010101"
    "00000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d0102030004110512"
    "2131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a343536373839"
    "3a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798"
    "999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9ea"
    "f1f2f3f4f5f6f7f8f9faffc4001f0100030101010101010101010000000000000102030405060708090a0bffc400b511"
    "00020102040403040705040400010277000102031104052131061241510761711322328108144291a1b1c109233352f0"
    "156272d10a162434e125f11718191a262728292a35363738393a434445464748494a535455565758595a636465666768"
    "696a737475767778797a82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3"
    "c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000e04010002110311040000"
    "3f0075739f2674954abcb3f522d571f5f447cb16ab4ebe88ef3cd2bfffd9")
JPEG_ARITHMETIC = bytes.fromhex(
    "ffd8ffe000104a46494600010100000100010000ffdb004300100b0c0e0c0a100e0d0e1211101318281a181616183123"
    "251d283a333d3c3933383740485c4e404457453738506d51575f626768673e4d71797064785c656763ffdb0043011112"
    "121815182f1a1a2f63423842636363636363636363636363636363636363636363636363636363636363636363636363"
    "6363636363636363636363636363ffc90011080010001003011100021101031101ffcc000a0010100501101105ffda00"
    "0c03010002110311003f00fe401da6de3572eab254ba9b9607d5e3d8ffd9")


def odd(data):
    """TGA seeds must be odd-sized to be offered as TGA; the decoder ignores a trailing byte."""
    return data if len(data) % 2 else data + b"\0"


def tga_any(image_type, width, height, depth, data, descriptor=0x20, cmap=b"", cmap_entries=0, cmap_depth=0):
    head = struct.pack("<BBBHHBHHHHBB", 0, 1 if cmap_entries else 0, image_type, 0, cmap_entries, cmap_depth,
                       0, 0, width, height, depth, descriptor)
    return odd(head + cmap + data)


def png_cuts():
    """A palette PNG with every ancillary chunk a cut may fall in, cut inside each and on a chunk
    header: the cuts that made SDL2_image's loader spin."""
    whole = png(2, 1, 3, [b"\x00\x01"], [
        (b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)),
        (b"PLTE", b"\xff\x00\x00\x00\x00\xff"), (b"tRNS", b"\x80"), (b"bKGD", b"\x00"),
        (b"pHYs", struct.pack(">IIB", 2835, 2835, 1)), (b"tEXt", b"Comment\0cut"),
        (b"tIME", b"\x07\xea\x0c\x17\x15\x28\x0a")])
    cuts = {}
    for kind in (b"cHRM", b"tRNS", b"bKGD", b"pHYs", b"tEXt", b"tIME"):
        at = whole.index(kind)
        cuts["cut_in_%s.png" % kind.decode()] = whole[:at + 6]
    cuts["cut_on_chunk_header.png"] = whole[:whole.index(b"IDAT") - 2]
    return cuts


def with_size(data, offset, fmt, *size):
    return data[:offset] + struct.pack(fmt, *size) + data[offset + struct.calcsize(fmt):]


def sof_at(jpeg):
    return jpeg.index(b"\xff\xc0")


# Small files that claim large pictures: each cost hundreds of megabytes when a decoder allocated
# the claim before reading the data.
CLAIMS = {
    "claims_16000.png": png(16000, 16000, 6, [b"\0" * 16]),
    "claims_16384.jpg": with_size(JPEG_16X8, sof_at(JPEG_16X8) + 5, ">HH", 16384, 16384),
    "claims_16384_runs.tga": tga_any(10, 16384, 16384, 24, b"\xff\x20\x40\x60" * 4),
    "claims_8000.gif": with_size(gif_2x1(False), 19 + 5, "<HH", 8000, 8000),
}

SEEDS = {
    "rgba_2x2.png": png(2, 2, 6, [b"\xff\x00\x00\xff\x00\xff\x00\x80", b"\x00\x00\xff\x00\xff\xff\xff\xff"]),
    "rgb_1x1.png": png(1, 1, 2, [b"\x10\x20\x30"]),
    "palette_trns_2x1.png": png(2, 1, 3, [b"\x00\x01"], [(b"PLTE", b"\xff\x00\x00\x00\x00\xff"), (b"tRNS", b"\x00")]),
    "grey_1x2.png": png(1, 2, 0, [b"\x00", b"\xff"]),
    "rgb24_2x2.bmp": bmp(2, 2, 24, [b"\x00\x00\xff\x00\xff\x00", b"\xff\x00\x00\xff\xff\xff"]),
    "rgb32_1x1.bmp": bmp(1, 1, 32, [b"\x10\x20\x30\x40"]),
    "core_2x1.bmp": bmp_core(2, 1),
    "two_2x1.gif": gif_2x1(False),
    "keyed_2x1.gif": gif_2x1(True),
    "rgb_2x1.tga": tga_any(2, 2, 1, 24, b"\x10\x80\xf0" * 2, 0),
    "frame_8x8.jpg": jpeg_head(),
    "halves_16x8.jpg": JPEG_16X8,
    "adobe_cmyk_16x16.jpg": JPEG_ADOBE_CMYK,
    "adobe_ycck_16x16.jpg": JPEG_ADOBE_YCCK,
    "arithmetic_16x16.jpg": JPEG_ARITHMETIC,
    # TGA kinds that were refused or misread: right-to-left rows, grey with alpha, a 32-bit map,
    # run-length packets of each, and runs whose pixel data is missing.
    "top_right_2x2.tga": tga_any(2, 2, 2, 24, b"\x10\x80\xf0\x00\x00\xff\x00\xff\x00\xff\x00\x00", 0x30),
    "grey_alpha_2x1.tga": tga_any(3, 2, 1, 16, b"\x80\xff\x20\x40", 0x28),
    "map32_2x1.tga": tga_any(1, 2, 1, 8, b"\x00\x01", 0x28, b"\x00\x00\xff\xff\xff\x00\x00\x80", 2, 32),
    "runs_map32_4x1.tga": tga_any(9, 4, 1, 8, b"\x82\x01\x00\x00", 0x28, b"\x00\x00\xff\xff\xff\x00\x00\x80", 2, 32),
    "runs_grey_alpha_3x1.tga": tga_any(11, 3, 1, 16, b"\x81\x80\xff\x00\x20\x40", 0x38),
    "runs_cut_4x4.tga": tga_any(10, 4, 4, 24, b"\x83\x10\x80\xf0"),
    # A run-length BMP, whole and cut before its end-of-bitmap code.
    "runs_4x2.bmp": bmp_runs(4, 2, b"\x04\x01\x00\x00\x02\x02\x02\x03\x00\x01"),
    "runs_cut_4x2.bmp": bmp_runs(4, 2, b"\x04\x01\x00\x00\x02\x02"),
}
SEEDS.update(png_cuts())
SEEDS.update(CLAIMS)

for fuzzer in ("image_load", "image_dimensions"):
    write_seeds(fuzzer, SEEDS)


# --- Hives ---------------------------------------------------------------------------------------


def quoted(text):
    out = b'"'
    for byte in text:
        if byte in b'"\\':
            out += b"\\" + bytes([byte])
        elif byte < 0x20 or byte > 0x7E:
            out += b"\\x%02x" % byte
        else:
            out += bytes([byte])
    return out + b'"'


# (path, [(name, kind, data)]) in tree order; kind is "sz", "dword", "binary" or a type number.
SETTINGS = [
    ((), [(b"", "sz", b"default")]),
    ((b"Software",), []),
    ((b"Software", b"Morvane"), []),
    ((b"Software", b"Morvane", b"First Game"), [(b"LogDir", "sz", b"Log\\")]),
    ((b"Software", b"Morvane", b"First Game", b"Vantor"),
     [(b"EnableSafeLogging", "dword", 0), (b"Windowed", "dword", 1), (b"Engine", "dword", 0)]),
    ((b"Software", b"Morvane", b"Warnings"), [(b"IntelWarning", "dword", 1)]),
    ((b"Software", b"Vantor Test"),
     [(b"Player", "sz", b'Lisa "the" \\great\\\n\t\xe9'), (b"Blob", "binary", bytes(range(16))),
      (b"Nothing", "binary", b""), (b"Odd type", 7, b"a\0b\0\0"), (b"Count", "dword", 0xFFFFFFFF)]),
    ((b"SYSTEM",), []),
    ((b"SYSTEM", b"CurrentControlSet"), []),
    ((b"SYSTEM", b"CurrentControlSet", b"Services"), []),
    ((b"SYSTEM", b"CurrentControlSet", b"Services", b"vga"), [(b"Group", "sz", b"Video")]),
    ((b"SYSTEM", b"CurrentControlSet", b"Services", b"vga", b"Device0"),
     [(b"Device Description", "sz", b"Standard VGA")]),
]


def value_line(name, kind, data):
    line = b"value " + quoted(name)
    if kind == "sz":
        return line + b" sz " + quoted(data) + b"\n"
    if kind == "dword":
        return line + b" dword %d\n" % data
    if kind == "binary":
        return line + b' binary "' + data.hex().encode() + b'"\n'
    return line + b' type %d "' % kind + data.hex().encode() + b'"\n'


def hive(keys, first_form=False):
    out = b"VANTOR-REGISTRY 1\n" if first_form else b"VANTOR-REGISTRY 2\n"
    for path, values in keys:
        if first_form:
            out += b"key" + b"".join(b" " + quoted(part) for part in path) + b"\n"
        else:
            out += b"key %d" % len(path) + (b" " + quoted(path[-1]) if path else b"") + b"\n"
        out += b"".join(value_line(*value) for value in values)
    return out + b"end\n"


WRITTEN = hive(SETTINGS)
FIRST_FORM = hive(SETTINGS, first_form=True)
CUT = WRITTEN.index(b"Standard") + 4

HIVE_SEEDS = {
    "settings.reg": WRITTEN,
    "settings_first_form.reg": FIRST_FORM,
    "crlf_first_form.reg": FIRST_FORM.replace(b"\n", b"\r\n"),
    "no_final_newline.reg": WRITTEN[:-1],
    "cut_inside_a_line.reg": WRITTEN[:CUT],
    "cut_before_the_end.reg": WRITTEN[: WRITTEN.rindex(b"end")],
    "text_after_the_end.reg": WRITTEN + b'key 1 "Extra"\n',
    "bad_escape.reg": WRITTEN.replace(b"Video", b"Vi\\qdeo"),
    "key_below_no_parent.reg": WRITTEN.replace(b'key 2 "Morvane"', b'key 3 "Morvane"'),
    "namesakes_first_form.reg": b"VANTOR-REGISTRY 1\nkey \"b\"\nvalue \"x\" dword 1\nkey \"A\"\nkey \"B\"\n"
    b'value "X" dword 3\nkey "B" "child"\nkey "a" "z"\nend\n',
    # Past the depth bound: 600 levels, and one key line 10,000 levels deep (40 kB, whose every
    # subkey line a writer of full paths would repeat: 200 MB).
    "deep_written_form.reg": hive([(tuple([b"k"] * depth), []) for depth in range(601)]),
    "deep_first_form.reg": b"VANTOR-REGISTRY 1\nkey" + b' "k"' * 10000 + b"\nend\n",
    # Many entries of one key: a reader that searches per value or inserts per subkey is
    # quadratic in them.
    "many_values_first_form.reg": b"VANTOR-REGISTRY 1\nkey\n"
    + b"".join(b'value "v%05d" dword %d\n' % (i, i) for i in range(10000)) + b"end\n",
    "many_subkeys_reversed_first_form.reg": b"VANTOR-REGISTRY 1\nkey\n"
    + b"".join(b'key "k%05d"\n' % i for i in reversed(range(10000))) + b"end\n",
}

write_seeds("hive", HIVE_SEEDS)
