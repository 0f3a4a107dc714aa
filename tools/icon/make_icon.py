#!/usr/bin/env python3
"""Draws the game's icon: a small car on a road in a rounded square, as PNG
files at the sizes desktops look for (app/desktop/icons/kerbside-N.png).

Every shape is a signed distance in icon units (0..1 across, y down),
coloured by the parameters below and smoothed by supersampling, so the
output is the same on every machine. Change a colour or a shape here and
run it again; --check exits 1 when a committed file is out of date.
"""

import argparse
import math
import pathlib
import struct
import sys
import zlib

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
SUPERSAMPLE = 4  # samples per pixel along each axis

# Colours, RGBA 0..255.
SKY = (54, 132, 214, 255)
SKY_LOW = (126, 190, 240, 255)
ROAD = (52, 56, 64, 255)
ROAD_LINE = (245, 245, 240, 255)
BODY = (232, 62, 48, 255)
CABIN = (196, 44, 36, 255)
WINDOW = (200, 232, 250, 255)
TYRE = (24, 24, 28, 255)
HUB = (190, 196, 204, 255)
LAMP = (255, 214, 90, 255)

# Shapes, in icon units.
CORNER = 0.2            # the rounded square's corner radius
ROAD_TOP = 0.70
ROAD_DASHES = [(0.08, 0.26), (0.40, 0.60), (0.74, 0.92)]
ROAD_LINE_Y, ROAD_LINE_HALF = 0.84, 0.025
BODY_BOX = (0.12, 0.46, 0.88, 0.66, 0.06)      # left, top, right, bottom, corner
CABIN_POLY = [(0.28, 0.47), (0.38, 0.28), (0.64, 0.28), (0.76, 0.47)]
WINDOWS = [[(0.33, 0.45), (0.405, 0.315), (0.495, 0.315), (0.495, 0.45)],
           [(0.525, 0.45), (0.525, 0.315), (0.62, 0.315), (0.70, 0.45)]]
WHEELS = [(0.30, 0.66), (0.70, 0.66)]
WHEEL_R, HUB_R = 0.10, 0.045
LAMP_BOX = (0.82, 0.50, 0.88, 0.55, 0.01)

OUT = pathlib.Path(__file__).resolve().parents[2] / "app" / "desktop" / "icons"


def rounded_box(x, y, box):
    left, top, right, bottom, r = box
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - r, (bottom - top) / 2 - r
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0), max(dy, 0))
    return outside + min(max(dx, dy), 0) - r


def circle(x, y, centre, r):
    return math.hypot(x - centre[0], y - centre[1]) - r


def convex_polygon(x, y, points):
    """Inside when on the inner side of every edge (points clockwise, y down)."""
    worst = -1e9
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        ex, ey = bx - ax, by - ay
        length = math.hypot(ex, ey)
        worst = max(worst, ((x - ax) * ey - (y - ay) * ex) / length)
    return worst


def colour_at(x, y):
    """The colour of one sample, or None outside the icon."""
    if rounded_box(x, y, (0, 0, 1, 1, CORNER)) > 0:
        return None
    t = y / ROAD_TOP
    colour = tuple(round(a + (b - a) * t) for a, b in zip(SKY, SKY_LOW))
    if y >= ROAD_TOP:
        colour = ROAD
        if abs(y - ROAD_LINE_Y) <= ROAD_LINE_HALF and any(a <= x <= b for a, b in ROAD_DASHES):
            colour = ROAD_LINE
    if convex_polygon(x, y, CABIN_POLY) <= 0:
        colour = CABIN
    if any(convex_polygon(x, y, w) <= 0 for w in WINDOWS):
        colour = WINDOW
    if rounded_box(x, y, BODY_BOX) <= 0:
        colour = BODY
    if rounded_box(x, y, LAMP_BOX) <= 0:
        colour = LAMP
    for wheel in WHEELS:
        if circle(x, y, wheel, WHEEL_R) <= 0:
            colour = HUB if circle(x, y, wheel, HUB_R) <= 0 else TYRE
    return colour


def render(size):
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = bytearray()
        for px in range(size):
            total = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is None:
                        continue
                    for i in range(3):
                        total[i] += c[i] * c[3]
                    total[3] += c[3]
            alpha = total[3] / (n * n)
            if total[3] == 0:
                row += bytes(4)
            else:
                row += bytes(round(total[i] / total[3]) for i in range(3)) + bytes([round(alpha)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a committed icon is out of date")
    parser.add_argument("--out", type=pathlib.Path, default=OUT)
    args = parser.parse_args()
    stale = []
    for size in SIZES:
        data = png(size, render(size))
        file = args.out / f"kerbside-{size}.png"
        if args.check:
            if not file.exists() or file.read_bytes() != data:
                stale.append(file.name)
            continue
        args.out.mkdir(parents=True, exist_ok=True)
        file.write_bytes(data)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run python3 tools/icon/make_icon.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
