#!/usr/bin/env python3
"""Draws the application icon set into icons/: a purple rounded square with a white T.

Standard library only. The output is deterministic, so running it again changes nothing
unless the drawing changes.

Usage: tools/make_icons.py [output folder]
"""
import struct
import sys
import zlib
from pathlib import Path

PURPLE = (0x62, 0x2F, 0x8C)  # the offline page's accent colour
WHITE = (0xFF, 0xFF, 0xFF)
SUBSAMPLES = 4  # per axis, for smooth edges

# The drawing in units of the icon's side. The square leaves the margin that desktop icons
# keep around their body, so the mark sits well beside other applications' icons.
BODY_INSET = 0.09
BODY_RADIUS = 0.2
BAR = (0.29, 0.27, 0.71, 0.39)  # the T's cross bar: left, top, right, bottom
STEM = (0.44, 0.27, 0.56, 0.75)


def in_rounded_square(x, y):
    low, high = BODY_INSET, 1.0 - BODY_INSET
    if not (low <= x <= high and low <= y <= high):
        return False
    # Distance into the nearest corner's circle, when the point lies in a corner region.
    cx = min(max(x, low + BODY_RADIUS), high - BODY_RADIUS)
    cy = min(max(y, low + BODY_RADIUS), high - BODY_RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= BODY_RADIUS**2


def in_rect(rect, x, y):
    left, top, right, bottom = rect
    return left <= x <= right and top <= y <= bottom


def draw(size):
    """RGBA rows (bytes) of the icon at size × size pixels."""
    rows = []
    n = SUBSAMPLES
    for py in range(size):
        row = bytearray()
        for px in range(size):
            body = mark = 0
            for sy in range(n):
                y = (py + (sy + 0.5) / n) / size
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    if in_rounded_square(x, y):
                        body += 1
                        if in_rect(BAR, x, y) or in_rect(STEM, x, y):
                            mark += 1
            if body == 0:
                row += bytes(4)
                continue
            t = mark / body
            colour = [round(p * (1 - t) + w * t) for p, w in zip(PURPLE, WHITE)]
            row += bytes(colour + [round(255 * body / (n * n))])
        rows.append(bytes(row))
    return rows


def png(size):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + row for row in draw(size))  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icns(entries):
    """A macOS icon file holding PNG images under their type codes."""
    body = b"".join(kind + struct.pack(">I", 8 + len(data)) + data for kind, data in entries)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    root = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "icons"
    out.mkdir(parents=True, exist_ok=True)
    images = {size: png(size) for size in (32, 128, 256)}
    files = {
        "32x32.png": images[32],
        "128x128.png": images[128],
        "128x128@2x.png": images[256],
        # ic07: 128 × 128, ic08: 256 × 256 (the 128 point size at double density).
        "icon.icns": icns([(b"ic07", images[128]), (b"ic08", images[256])]),
    }
    for name, data in files.items():
        (out / name).write_bytes(data)
        print(f"{out / name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
