#!/usr/bin/env python3
"""Converts a screen dump of xwd (ZPixmap, 24 or 32 bits per pixel, true
colour) into a PNG picture, with the standard library only.

    xwd2png.py SCREEN.xwd SCREEN.png
"""
import struct
import sys
import zlib


def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, depth, width, height, _xoffset, byte_order,
     _bitmap_unit, _bitmap_bit_order, _bitmap_pad, bits_per_pixel, bytes_per_line,
     _visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb, _colormap_entries,
     ncolors) = fields[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("only ZPixmap dumps of 24 or 32 bits per pixel are supported")
    start = header_size + 12 * ncolors
    if len(data) - start < bytes_per_line * height:
        raise ValueError("the dump is shorter than its picture")
    step = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        s = 0
        while mask and not mask & 1:
            mask >>= 1
            s += 1
        return s

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    masks = (red_mask, green_mask, blue_mask)
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        out = bytearray(b"\x00")  # filter type 0
        for x in range(width):
            chunk = line[x * step:(x + 1) * step]
            if step == 3:
                chunk += b"\x00" if order == "<" else b""
                chunk = chunk if order == "<" else b"\x00" + chunk
            (pixel,) = struct.unpack(order + "I", chunk)
            out += bytes(((pixel & m) >> s) & 0xFF for m, s in zip(masks, shifts))
        rows.append(bytes(out))
    return width, height, b"".join(rows)


def png(width, height, raw):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        width, height, raw = read_xwd(f.read())
    with open(argv[2], "wb") as f:
        f.write(png(width, height, raw))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
