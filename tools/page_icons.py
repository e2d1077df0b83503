#!/usr/bin/env python3
"""Draws the web page's icons into a folder: icon.svg and a PNG for each size
a home screen asks for (icon-192.png, icon-512.png).

The one source of the picture is SHAPES below: the page's favicon drawn on a
grid of 16 by 16, the form's blue filled by an L in its bright green, as
rectangles. Each PNG is those rectangles scaled to a whole number of pixels
for each unit (the sizes are multiples of 16), so that every edge falls on a
pixel and the picture is sharp at every size.
  usage: page_icons.py FOLDER
"""
import struct
import sys
import zlib
from pathlib import Path

GRID = 16
BLUE = (0x00, 0x00, 0xAA)  # the form's background
GREEN = (0x55, 0xFF, 0x55)  # the form's bright green
# (x, y, width, height, colour) on the grid, later ones drawn over earlier.
SHAPES = [
    (0, 0, 16, 16, BLUE),
    (2, 3, 2, 11, GREEN),  # the L's upright
    (2, 12, 7, 2, GREEN),  # and its foot
]
SIZES = [192, 512]


def svg():
    rects = "".join(
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#{c[0]:02x}{c[1]:02x}{c[2]:02x}"/>'
        for x, y, w, h, c in SHAPES)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {GRID} {GRID}">'
            f'{rects}</svg>\n')


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(size):
    """An 8-bit RGB PNG of SHAPES at size by size pixels."""
    if size % GRID:
        raise ValueError(f"{size} px is not a whole number of pixels for each unit")
    unit = size // GRID
    cells = [[None] * GRID for _ in range(GRID)]
    for x, y, w, h, colour in SHAPES:
        for row in range(y, y + h):
            for column in range(x, x + w):
                cells[row][column] = colour
    rows = bytearray()
    for row in range(GRID):
        line = b"".join(bytes(colour) * unit for colour in cells[row])
        for _ in range(unit):
            rows += b"\0" + line  # each row unfiltered
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: page_icons.py FOLDER")
    folder = Path(sys.argv[1])
    (folder / "icon.svg").write_text(svg(), encoding="ascii")
    for size in SIZES:
        (folder / f"icon-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
