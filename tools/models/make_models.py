#!/usr/bin/env python3
"""Makes every model of the game: content/models/NAME.glb (binary glTF 2.0),
from the shapes below.

Run from anywhere:

    python3 tools/models/make_models.py            # make every model again
    python3 tools/models/make_models.py NAME...    # only these
    python3 tools/models/make_models.py --check    # exit 1 when a file differs

A model is drawn fitted to its renderer's box (the renderer's `size`), so a
model here is built in metres at the size its renderers give it, and
bounds(NAME) tells tools/scenery/dress.py that size. Colours: the material
"base" is the renderer's own (paint, a facade, a lamp's lit look); the
other materials keep the colours given here. The car bodies take their
shapes from tools/tuning/bodies.py, the file the tuning script fits the
body kits with. --check makes every model again and compares its bytes with
the committed file; a file in content/models that nothing here makes fails
it too. Python 3's standard library alone.
"""

import json
import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
OUT = ROOT / "content" / "models"
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(ROOT / "tools" / "tuning"))

import bodies  # noqa: E402
from glb import Shape, glb_bytes  # noqa: E402

# ---- colours --------------------------------------------------------------------

TRIM = (0.06, 0.06, 0.07, 1)        # bumpers' grilles, wheel arches, window seals
RUBBER = (0.05, 0.05, 0.05, 1)
CHROME = (0.75, 0.76, 0.8, 1)
LENS = (0.85, 0.86, 0.9, 1)
RED_LENS = (0.55, 0.04, 0.04, 1)
ROOF = (0.32, 0.32, 0.34, 1)
PARAPET = (0.55, 0.54, 0.52, 1)
CONCRETE = (0.7, 0.7, 0.68, 1)
STEEL = (0.35, 0.36, 0.38, 1)
BARK = (0.35, 0.24, 0.14, 1)
LEAVES = (0.2, 0.45, 0.18, 1)
LEAVES_DARK = (0.14, 0.36, 0.14, 1)
SOIL = (0.28, 0.2, 0.12, 1)
TAPE = (0.85, 0.75, 0.45, 1)
WHITE = (0.95, 0.95, 0.95, 1)
GLASS_DARK = (0.1, 0.12, 0.15, 1)


# ---- the cars -------------------------------------------------------------------

CARS = json.loads((ROOT / "tools" / "tuning" / "cars.json").read_text())["cars"]


def car_of(style):
    for car in CARS:
        if car["body"] == style:
            return car["size"]
    raise SystemExit(f"make_models: no car in cars.json has the body {style}")


def car_body(style):
    size = car_of(style)
    s = Shape()
    s.material("base")
    s.material("trim", TRIM)
    profile = bodies.body_profile(style, size)
    b0, b1 = bodies.body_heights(style, size)
    s.prism("base", profile, bodies.half_width(style, size, b0, b1))
    # dark wheel arches on the sides, round the wheels
    w, _, l = size
    for spot in bodies.wheel_spots(size).values():
        x, y, z = spot
        side = math.copysign(w / 2 + bodies.ARCH_OUT, x)
        r = bodies.ARCH_RADIUS
        n = 12
        for k in range(n):
            a0, a1 = math.pi * k / n, math.pi * (k + 1) / n
            p0 = (side, max(y + math.sin(a0) * r, b0), z + math.cos(a0) * r)
            p1 = (side, max(y + math.sin(a1) * r, b0), z + math.cos(a1) * r)
            s.triangle("trim", (side, b0, z), p0, p1, inside=(0, y, z))
    # a grille across the nose and a dark valance under the tail
    nose = max(z for z, _ in profile)
    tail = min(z for z, _ in profile)
    gy = b0 + (b1 - b0) * 0.38
    s.quad("trim", (-w * 0.3, gy - 0.06, nose + 0.002), (w * 0.3, gy - 0.06, nose + 0.002),
           (w * 0.3, gy + 0.05, nose + 0.002), (-w * 0.3, gy + 0.05, nose + 0.002), inside=(0, gy, 0))
    s.quad("trim", (-w * 0.35, b0 + 0.02, tail - 0.002), (w * 0.35, b0 + 0.02, tail - 0.002),
           (w * 0.35, b0 + 0.1, tail - 0.002), (-w * 0.35, b0 + 0.1, tail - 0.002), inside=(0, gy, 0))
    return s


def car_cabin(style):
    """The roof panel and the window pillars, in the paint."""
    size = car_of(style)
    s = Shape()
    s.material("base")
    points = bodies.cabin_profile(style, size)
    c0, c1 = bodies.cabin_heights(style, size)
    x = bodies.half_width(style, size, c0, c1)
    top = c1 - (c1 - c0) * bodies.ROOF_SHARE
    roof = [p for p in points if p[1] >= top] + [q for q in bodies.clip_below(points, top) if abs(q[1] - top) < 1e-9]
    roof = sorted(set(roof), key=lambda p: math.atan2(p[1] - (top + c1) / 2, p[0] - sum(q[0] for q in roof) / len(roof)))
    s.prism("base", roof, x)
    # pillars: the front and rear edges of the glass, and one in the middle, on both sides
    front = max(points, key=lambda p: p[0] if p[1] < top else -1e9)
    rear = min(points, key=lambda p: p[0] if p[1] < top else 1e9)
    top_front = max(q[0] for q in roof)
    top_rear = min(q[0] for q in roof)
    t = bodies.PILLAR
    for (za, zb) in ((front[0], top_front), (rear[0], top_rear)):
        inward = -t if za > 0 else t
        profile = [(za, c0), (za + inward * 1.2, c0), (zb + inward, top), (zb, top)]
        for sign in (-1, 1):
            s.prism("base", convex(profile), lambda y, sign=sign: sign * x(y) + (0 if sign > 0 else 0.035) * 0,
                    x_lo=lambda y, sign=sign: sign * x(y) - sign * 0.035)
    mid = (front[0] + rear[0]) / 2 - 0.05
    for sign in (-1, 1):
        s.prism("base", [(mid - t / 2, c0), (mid + t / 2, c0), (mid + t / 2, top), (mid - t / 2, top)],
                lambda y, sign=sign: sign * x(y), x_lo=lambda y, sign=sign: sign * x(y) - sign * 0.035)
    return s


def convex(points):
    cz = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    return sorted(points, key=lambda p: math.atan2(p[1] - cy, p[0] - cz))


def car_glass(style):
    size = car_of(style)
    s = Shape()
    s.material("base")
    c0, c1 = bodies.cabin_heights(style, size)
    s.prism("base", bodies.glass_profile(style, size), bodies.half_width(style, size, c0, c1, inset=0.012))
    return s


def bumper(front, sport=False, race=False, diffuser=False):
    """Fitted to the bumper's box: a rounded bar with a dark intake or diffuser."""
    s = Shape()
    s.material("base")
    s.material("trim", TRIM)
    w, h, d = 1.76, 0.2, 0.12
    sign = 1 if front else -1
    s.prism("base", convex([(-d / 2, -h / 2), (d / 2 - 0.03, -h / 2), (d / 2, -h / 4), (d / 2, h / 4),
                            (d / 2 - 0.04, h / 2), (-d / 2, h / 2)]) if front else
            convex([(d / 2, -h / 2), (-d / 2 + 0.03, -h / 2), (-d / 2, -h / 4), (-d / 2, h / 4),
                    (-d / 2 + 0.04, h / 2), (d / 2, h / 2)]),
            lambda y: w / 2 - 0.05 * (abs(y) / (h / 2)) ** 2)
    z = sign * (d / 2 + 0.002)
    inside = (0, 0, 0)
    opening = 0.55 if race else 0.4
    s.quad("trim", (-w * opening / 2, -0.05, z), (w * opening / 2, -0.05, z), (w * opening / 2, 0.03, z),
           (-w * opening / 2, 0.03, z), inside=inside)
    if sport or race:
        for side in (-1, 1):
            s.quad("trim", (side * w * 0.36, -0.06, z), (side * w * 0.44, -0.06, z), (side * w * 0.44, 0.02, z),
                   (side * w * 0.36, 0.02, z), inside=inside)
    if diffuser:
        for k in range(5):
            x = -0.4 + k * 0.2
            s.box("trim", (x, -h / 2 + 0.02, z - sign * 0.02), (0.02, 0.05, 0.06))
    return s


def kit_bumper(front, race=False, diffuser=False):
    return bumper(front, sport=True, race=race, diffuser=diffuser)


def sills(wide):
    s = Shape()
    s.material("base")
    w, h, l = (2.04, 0.16, 2.3) if wide else (1.96, 0.12, 2.0)
    for sign in (-1, 1):
        x_out = sign * w / 2
        x_in = sign * (w / 2 - 0.08)
        s.prism("base", convex([(-l / 2, -h / 2), (l / 2, -h / 2), (l / 2 - 0.05, h / 2), (-l / 2 + 0.05, h / 2)]),
                lambda y, a=x_out, b=x_in: max(a, b), x_lo=lambda y, a=x_out, b=x_in: min(a, b))
    return s


def lamp_pair():
    """Two light clusters at the ends of the bar between them: the glass is the tuning's colour."""
    s = Shape()
    s.material("base")
    s.material("trim", TRIM)
    w = 1.5
    for side in (-1, 1):
        s.box("base", (side * (w / 2 - 0.16), 0, 0), (0.32, 0.12, 0.03))
    s.box("trim", (0, -0.02, -0.005), (w - 0.64, 0.06, 0.02))
    return s


def lamp_projectors():
    """The bulbs inside the two clusters: the lamp's lit or unlit look."""
    s = Shape()
    s.material("base")
    w = 1.5
    for side in (-1, 1):
        for k in (0, 1):
            x = side * (w / 2 - 0.08 - 0.13 * k)
            s.cylinder("base", (x, 0, 0), 0.045, 0.02, axis="z", segments=12)
    s.box("base", (0, 0, 0), (0.001, 0.001, 0.001))  # the bar's middle, so the box stays centred
    return s


def lamp_bar():
    """The high third brake lamp: a red lens with the lamp's look in its middle."""
    s = Shape()
    s.material("base")
    s.material("lens", RED_LENS)
    s.box("lens", (0, 0, 0), (0.5, 0.05, 0.02))
    s.box("base", (0, 0, 0.004), (0.42, 0.03, 0.02))
    return s


def wheel_tyre():
    """Along x: the tyre with rounded shoulders and a dark inner well."""
    s = Shape()
    s.material("base")
    r, w = 0.33, 0.22
    s.cylinder("base", (0, 0, 0), r, w * 0.8, axis="x", segments=20, caps=False)
    for side in (-1, 1):
        s.cylinder("base", (side * (w * 0.45), 0, 0), r - 0.01, w * 0.1, axis="x", segments=20, caps=False,
                   radius_end=r - 0.035 if side > 0 else r - 0.01)
    s.cylinder("base", (0, 0, 0), r - 0.035, w, axis="x", segments=20, caps=True)
    return s


def wheel_rim(spokes, dish):
    """Along x, with spokes that show it turning, on both faces."""
    s = Shape()
    s.material("base")
    s.material("shadow", (0.12, 0.12, 0.13, 1))
    r, w = 0.2, 0.23
    s.cylinder("shadow", (0, 0, 0), r * 0.96, w * 0.96, axis="x", segments=16)
    s.cylinder("base", (0, 0, 0), r, w * 0.9, axis="x", segments=16, caps=False)
    for side in (-1, 1):
        x = side * (w / 2 - dish)
        s.cylinder("base", (x, 0, 0), r * 0.22, 0.03, axis="x", segments=12)  # hub
        for k in range(spokes):
            a = 2 * math.pi * k / spokes
            c, sn = math.cos(a), math.sin(a)
            mid = r * 0.58
            length = r * 0.78
            # a spoke: a thin bar from the hub out to the rim, turned by a
            d = (r * 0.2 + length) / 2
            half = (length - r * 0.2) / 2
            w2 = 0.025
            ends = [(sn * (d - half), c * (d - half)), (sn * (d + half), c * (d + half))]
            across = (c * w2, -sn * w2)
            quad = [(ends[0][0] - across[0], ends[0][1] - across[1]), (ends[1][0] - across[0], ends[1][1] - across[1]),
                    (ends[1][0] + across[0], ends[1][1] + across[1]), (ends[0][0] + across[0], ends[0][1] + across[1])]
            out = x + side * 0.012
            s.quad("base", *[(out, y, z) for y, z in quad], inside=(x - side, 0, 0))
            del mid
        s.cylinder("base", (side * (w / 2 - 0.005), 0, 0), r, 0.01, axis="x", segments=16, caps=False)
    return s


def spoiler_blade():
    s = Shape()
    s.material("base")
    s.prism("base", convex([(-0.16, -0.02), (0.16, 0.0), (0.14, 0.02), (-0.16, 0.02)]), lambda y: 0.8)
    return s


# ---- traffic --------------------------------------------------------------------


def traffic_car():
    """A whole car in one model (the traffic cars' body): the paint is the renderer's."""
    size = (1.9, 1.5, 4.4)
    s = Shape()
    s.material("base")
    s.material("trim", TRIM)
    s.material("glass", GLASS_DARK)
    s.material("head", (0.95, 0.95, 0.85, 1), emission=(0.3, 0.3, 0.25))
    s.material("tail", (0.75, 0.06, 0.05, 1), emission=(0.25, 0.02, 0.02))
    w, h, l = size
    body = [(z * l, y * h - h / 2) for z, y in bodies.STYLES["saloon"]["body"]]
    b0, b1 = min(y for _, y in body), max(y for _, y in body)
    s.prism("base", body, lambda y: w / 2 * (1 - 0.1 * (y - b0) / (b1 - b0)))
    cabin = [(z * l, y * h - h / 2) for z, y in bodies.STYLES["saloon"]["cabin"]]
    c0, c1 = min(y for _, y in cabin), max(y for _, y in cabin)
    s.prism("glass", cabin, lambda y: w / 2 * 0.9 * (1 - 0.12 * (y - c0) / (c1 - c0)))
    roof = bodies.clip_below([(z, -y) for z, y in cabin], -(c1 - (c1 - c0) * 0.16))
    s.prism("base", convex([(z, -y) for z, y in roof]), lambda y: w / 2 * 0.9 * (1 - 0.12 * (y - c0) / (c1 - c0)) + 0.005)
    nose, tail = l / 2, -l / 2
    ly = b0 + (b1 - b0) * 0.62
    for side in (-1, 1):
        s.box("head", (side * w * 0.33, ly, nose + 0.005), (0.34, 0.1, 0.02))
        s.box("tail", (side * w * 0.35, ly, tail - 0.005), (0.3, 0.1, 0.02))
    s.box("trim", (0, b0 + 0.08, nose + 0.01), (w * 0.96, 0.14, 0.04))
    s.box("trim", (0, b0 + 0.08, tail - 0.01), (w * 0.96, 0.14, 0.04))
    return s


def traffic_van():
    """A delivery van: tall box body, short bonnet."""
    s = Shape()
    s.material("base")
    s.material("trim", TRIM)
    s.material("glass", GLASS_DARK)
    s.material("head", (0.95, 0.95, 0.85, 1), emission=(0.3, 0.3, 0.25))
    s.material("tail", (0.75, 0.06, 0.05, 1), emission=(0.25, 0.02, 0.02))
    w, h, l = 1.9, 1.5, 4.4
    s.prism("base", convex([(-l / 2, -h / 2 + 0.22), (l / 2, -h / 2 + 0.22), (l / 2, -h / 2 + 0.62),
                            (l / 2 - 0.55, h / 2 - 0.45), (l / 2 - 1.0, h / 2), (-l / 2, h / 2)]),
            lambda y: w / 2)
    s.quad("glass", (-w / 2 * 0.9, 0.1, l / 2 - 0.62), (w / 2 * 0.9, 0.1, l / 2 - 0.62),
           (w / 2 * 0.9, 0.55, l / 2 - 0.98), (-w / 2 * 0.9, 0.55, l / 2 - 0.98), inside=(0, -0.5, 0))
    for side in (-1, 1):
        s.quad("glass", (side * (w / 2 + 0.003), 0.05, l / 2 - 0.7), (side * (w / 2 + 0.003), 0.05, l / 2 - 1.4),
               (side * (w / 2 + 0.003), 0.5, l / 2 - 1.4), (side * (w / 2 + 0.003), 0.5, l / 2 - 1.0),
               inside=(0, 0, 0))
        s.box("head", (side * w * 0.35, -h / 2 + 0.5, l / 2 + 0.005), (0.3, 0.1, 0.02))
        s.box("tail", (side * w * 0.42, -h / 2 + 0.6, -l / 2 - 0.005), (0.14, 0.3, 0.02))
    s.box("trim", (0, -h / 2 + 0.3, l / 2 + 0.01), (w * 0.96, 0.16, 0.04))
    s.box("trim", (0, -h / 2 + 0.3, -l / 2 - 0.01), (w * 0.96, 0.16, 0.04))
    return s


def wheel_pair():
    """Two wheels on an axle, along x (a traffic car's front or rear wheels)."""
    s = Shape()
    s.material("base")
    s.material("rim", (0.7, 0.7, 0.72, 1))
    for side in (-1, 1):
        s.cylinder("base", (side * 0.86, 0, 0), 0.35, 0.26, axis="x", segments=20)
        s.cylinder("rim", (side * (0.86 + 0.01), 0, 0), 0.2, 0.26, axis="x", segments=16)
        for k in range(5):
            a = 2 * math.pi * k / 5
            s.box("base", (side * 1.0, math.sin(a) * 0.12, math.cos(a) * 0.12), (0.01, 0.05, 0.05))
    s.box("base", (0, 0, 0), (0.001, 0.001, 0.001))
    return s


# ---- the city -------------------------------------------------------------------


def building():
    """Fitted to a block's box: the walls are the renderer's facade, with a roof and a parapet."""
    s = Shape()
    s.material("base")
    s.material("roof", ROOF)
    s.material("parapet", PARAPET)
    s.material("plant", STEEL)
    # walls only (their texture comes in metres of the box), then the roof just under the top
    w, h, d = 1.0, 1.0, 1.0
    x0, x1, y0, y1, z0, z1 = -0.5, 0.5, -0.5, 0.5, -0.5, 0.5
    c = (0, 0, 0)
    s.quad("base", (x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1), inside=c)
    s.quad("base", (x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0), inside=c)
    s.quad("base", (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), inside=c)
    s.quad("base", (x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), inside=c)
    # the parapet's top band and inner faces, the roof a little below it
    band = 0.012
    s.quad("parapet", (x0, y1, z1), (x1, y1, z1), (x1, y1, z1 - band), (x0, y1, z1 - band), inside=(0, 0, 0))
    s.quad("parapet", (x0, y1, z0 + band), (x1, y1, z0 + band), (x1, y1, z0), (x0, y1, z0), inside=(0, 0, 0))
    s.quad("parapet", (x0, y1, z0), (x0 + band, y1, z0), (x0 + band, y1, z1), (x0, y1, z1), inside=(0, 0, 0))
    s.quad("parapet", (x1 - band, y1, z0), (x1, y1, z0), (x1, y1, z1), (x1 - band, y1, z1), inside=(0, 0, 0))
    roof = y1 - 0.06
    s.quad("roof", (x0, roof, z1), (x1, roof, z1), (x1, roof, z0), (x0, roof, z0), inside=(0, 0, 0))
    # plant on the roof, below the parapet's top
    s.box("plant", (0.2, roof + 0.025, -0.15), (0.12, 0.05, 0.16))
    s.box("plant", (-0.25, roof + 0.02, 0.2), (0.08, 0.04, 0.1))
    return s


def edge_wall():
    """A concrete wall with a cap along its top: fitted to each side of the ground."""
    s = Shape()
    s.material("base")
    s.material("cap", CONCRETE)
    s.box("base", (0, -0.04, 0), (1, 0.92, 1))
    s.box("cap", (0, 0.46, 0), (1, 0.08, 1))
    return s


def station_canopy():
    """The fuel station's roof over its forecourt (18 x 5.5 x 12 m), on posts at its corners,
    with the pumps along the back edge where a car that stops to fill up does not drive."""
    s = Shape()
    s.material("base")
    s.material("post", (0.9, 0.9, 0.9, 1))
    s.material("under", (0.95, 0.95, 0.9, 1), emission=(0.35, 0.35, 0.32))
    s.material("pump", (0.85, 0.15, 0.12, 1))
    s.material("screen", GLASS_DARK)
    s.material("island", CONCRETE)
    s.box("base", (0, 5.1, 0), (18, 0.7, 12))
    s.box("under", (0, 4.74, 0), (17.4, 0.02, 11.4))
    for x in (-8.6, 8.6):
        for z in (-5.6, 5.6):
            s.box("post", (x, 2.4, z), (0.35, 4.8, 0.35))
    for x in (-4.0, 0.0, 4.0):
        s.box("island", (x, 0.08, -5.6), (1.2, 0.16, 0.9))
        s.box("pump", (x, 0.95, -5.6), (0.7, 1.6, 0.5))
        s.box("screen", (x, 1.3, -5.6 + 0.26), (0.5, 0.3, 0.01))
    return s


def lamp_post():
    """A street lamp: a pole with an arm; the head (its own renderer) hangs at the arm's end."""
    s = Shape()
    s.material("base")
    s.cylinder("base", (0, 2.5, 0), 0.09, 5.0, axis="y", segments=10, radius_end=0.06)
    s.cylinder("base", (0, 0.15, 0), 0.16, 0.3, axis="y", segments=10)
    s.box("base", (0.55, 5.02, 0), (1.1, 0.07, 0.07))
    s.box("base", (0.2, 4.85, 0), (0.05, 0.35, 0.05))
    return s


def lamp_head():
    s = Shape()
    s.material("base")
    s.material("housing", STEEL)
    s.box("housing", (0, 0.06, 0), (0.6, 0.1, 0.3))
    s.box("base", (0, -0.01, 0), (0.5, 0.04, 0.24))
    return s


def traffic_light():
    """A pole with the lamps' housing at its top (the lamps are renderers of their own)."""
    s = Shape()
    s.material("base")
    s.material("housing", (0.12, 0.12, 0.13, 1))
    s.material("visor", (0.08, 0.08, 0.09, 1))
    s.cylinder("base", (0, 0, 0), 0.07, 4.0, axis="y", segments=10)
    s.box("housing", (0, 1.45, 0), (0.42, 1.2, 0.3))
    for y in (1.8, 1.45, 1.1):
        for side in (-1, 1):
            s.box("visor", (0, y + 0.15, side * 0.2), (0.34, 0.03, 0.12))
    s.box("base", (0, -2.0, 0), (0.45, 0.001, 0.45))  # the box's foot, so it fits the pole's renderer
    return s


def lamp_disc():
    """A traffic light's lamp, showing on both faces of the housing."""
    s = Shape()
    s.material("base")
    s.cylinder("base", (0, 0, 0), 0.13, 0.34, axis="z", segments=16)
    return s


def tree(variant):
    s = Shape()
    s.material("bark", BARK)
    s.material("leaves", LEAVES if variant == 0 else LEAVES_DARK)
    s.material("soil", SOIL)
    s.cylinder("bark", (0, 1.2, 0), 0.14, 2.4, axis="y", segments=8, radius_end=0.1)
    if variant == 0:
        s.sphere("leaves", (0, 3.3, 0), 1.5, rings=7, segments=10, squash=(1, 0.9, 1))
        s.sphere("leaves", (0.5, 2.8, 0.4), 1.0, rings=6, segments=9)
    else:
        for k, (y, r) in enumerate(((2.0, 1.6), (3.0, 1.25), (3.9, 0.8))):
            s.cylinder("leaves", (0, y + 0.45, 0), r, 1.2, axis="y", segments=10, radius_end=0.05)
    s.cylinder("soil", (0, 0.03, 0), 0.6, 0.06, axis="y", segments=10)
    return s


def parcel():
    s = Shape()
    s.material("base")
    s.material("tape", TAPE)
    s.box("base", (0, 0, 0), (1.2, 0.9, 1.2))
    s.box("tape", (0, 0, 0), (0.2, 0.92, 1.22))
    s.box("tape", (0, 0.455, 0), (1.22, 0.01, 0.2))
    return s


def coin():
    """Prize money: a coin on its edge, spun by the pack's Rotate."""
    s = Shape()
    s.material("base")
    s.material("rim", (0.75, 0.55, 0.1, 1), emission=(0.15, 0.1, 0.0))
    s.cylinder("base", (0, 0, 0), 0.8, 0.16, axis="z", segments=28)
    s.cylinder("rim", (0, 0, 0), 0.82, 0.12, axis="z", segments=28, caps=False)
    # the currency mark, standing out on both faces
    for side in (-1, 1):
        z = side * 0.09
        s.box("rim", (0, 0, z), (0.12, 0.8, 0.02))
        s.box("rim", (0, 0.22, z), (0.5, 0.12, 0.02))
        s.box("rim", (0, -0.22, z), (0.5, 0.12, 0.02))
    return s


def checkpoint_arch():
    """A race arch the car drives through: two posts and a banner across the top."""
    s = Shape()
    s.material("base")
    s.material("white", WHITE, emission=(0.3, 0.3, 0.3))
    s.material("dark", TRIM)
    for x in (-1.35, 1.35):
        s.box("base", (x, 1.5, 0), (0.3, 3.0, 0.3))
    s.box("base", (0, 2.75, 0), (3.0, 0.5, 0.32))
    for k in range(10):
        material = "white" if k % 2 == 0 else "dark"
        s.box(material, (-1.35 + 0.3 * k, 2.75, 0.165), (0.3, 0.25, 0.01))
        s.box("dark" if material == "white" else "white", (-1.35 + 0.3 * k, 2.75, -0.165), (0.3, 0.25, 0.01))
    return s


def marker_start():
    """A mission's start: a beacon standing on a ring, a bold pin with a star on top."""
    s = Shape()
    s.material("base")
    s.material("white", WHITE, emission=(0.4, 0.4, 0.4))
    ring(s, "base", 1.45, 1.25, 0.06)
    s.cylinder("base", (0, 1.35, 0), 0.55, 1.6, axis="y", segments=20, radius_end=0.05)
    s.cylinder("base", (0, 0.45, 0), 0.05, 0.3, axis="y", segments=8, radius_end=0.02)
    s.sphere("base", (0, 2.35, 0), 0.55, rings=8, segments=16)
    s.sphere("white", (0, 2.35, 0.0), 0.25, rings=6, segments=10, squash=(1, 1, 2.3))
    return s


def marker_goal():
    """A mission's goal: a ring on the ground and chevrons pointing down into it."""
    s = Shape()
    s.material("base")
    s.material("white", WHITE, emission=(0.4, 0.4, 0.4))
    ring(s, "base", 1.45, 1.2, 0.08)
    ring(s, "white", 1.0, 0.9, 0.05)
    for k, y in enumerate((1.1, 1.8, 2.5)):
        half = 0.9 - 0.15 * k
        s.prism("base", [(-0.12, y), (0.12, y), (0.12, y + 0.35), (-0.12, y + 0.35)],
                lambda yy, y=y, half=half: (yy - y) / 0.35 * half + 0.25,
                x_lo=lambda yy, y=y, half=half: (yy - y) / 0.35 * half - 0.05)
        s.prism("base", [(-0.12, y), (0.12, y), (0.12, y + 0.35), (-0.12, y + 0.35)],
                lambda yy, y=y, half=half: -((yy - y) / 0.35 * half - 0.05),
                x_lo=lambda yy, y=y, half=half: -((yy - y) / 0.35 * half + 0.25))
    s.box("base", (0, 3.0, 0), (0.001, 0.001, 0.001))
    return s


def ring(s, material, outer, inner, height, segments=32):
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
        y = height
        s.quad(material, (c0 * inner, y, s0 * inner), (c1 * inner, y, s1 * inner), (c1 * outer, y, s1 * outer),
               (c0 * outer, y, s0 * outer), inside=(0, -1, 0))
        s.quad(material, (c0 * outer, 0, s0 * outer), (c1 * outer, 0, s1 * outer), (c1 * outer, y, s1 * outer),
               (c0 * outer, y, s0 * outer), inside=(0, y / 2, 0))
        s.quad(material, (c0 * inner, 0, s0 * inner), (c1 * inner, 0, s1 * inner), (c1 * inner, y, s1 * inner),
               (c0 * inner, y, s0 * inner), inside=(c0 * outer * 2, y / 2, s0 * outer * 2))


def arrow():
    """The navigation arrow: a shaft and a broad head, pointing along +z."""
    s = Shape()
    s.material("base")
    s.material("edge", WHITE, emission=(0.3, 0.3, 0.3))
    t = 0.2
    s.box("base", (0, 0, -0.3), (0.24, t, 0.9))
    s.prism("base", [(0.15, -t / 2), (0.75, -t / 2), (0.75, t / 2), (0.15, t / 2)],
            lambda y: 0.3, x_lo=lambda y: -0.3)
    # the head as a triangle prism
    head = [(-0.3, 0.15), (0.3, 0.15), (0, 0.75)]
    for y in (-t / 2, t / 2):
        s.triangle("base", (head[0][0], y, head[0][1]), (head[1][0], y, head[1][1]), (head[2][0], y, head[2][1]),
                   inside=(0, 0, 0.35))
    for a, b in ((0, 1), (1, 2), (2, 0)):
        pa, pb = head[a], head[b]
        s.quad("edge" if a != 0 else "base", (pa[0], -t / 2, pa[1]), (pb[0], -t / 2, pb[1]), (pb[0], t / 2, pb[1]),
               (pa[0], t / 2, pa[1]), inside=(0, 0, 0.35))
    return s


def fuel_can():
    s = Shape()
    s.material("base")
    s.material("cap", (0.15, 0.15, 0.15, 1))
    s.box("base", (0, -0.05, 0), (0.6, 0.7, 0.4))
    s.box("base", (0, 0.33, -0.05), (0.36, 0.06, 0.1))
    s.cylinder("cap", (0.2, 0.35, 0.1), 0.05, 0.1, axis="y", segments=8)
    s.box("cap", (0, -0.05, 0.201), (0.4, 0.02, 0.002))
    s.box("cap", (0, -0.05, -0.201), (0.4, 0.02, 0.002))
    return s


MODELS = {}


def model(name, build):
    MODELS[name] = build


for _style in bodies.STYLES:
    model(f"{_style}_body", lambda st=_style: car_body(st))
    model(f"{_style}_cabin", lambda st=_style: car_cabin(st))
    model(f"{_style}_glass", lambda st=_style: car_glass(st))
model("bumper_stock_front", lambda: bumper(True))
model("bumper_stock_rear", lambda: bumper(False))
model("bumper_front_sport", lambda: kit_bumper(True))
model("bumper_front_race", lambda: kit_bumper(True, race=True))
model("bumper_rear_sport", lambda: kit_bumper(False))
model("bumper_rear_diffuser", lambda: kit_bumper(False, diffuser=True))
model("sills_sport", lambda: sills(False))
model("sills_wide", lambda: sills(True))
model("lamp_pair", lamp_pair)
model("lamp_projectors", lamp_projectors)
model("lamp_bar", lamp_bar)
model("wheel_tyre", wheel_tyre)
model("wheel_rim_steel", lambda: wheel_rim(6, 0.03))
model("wheel_rim_alloy", lambda: wheel_rim(5, 0.015))
model("wheel_rim_deep", lambda: wheel_rim(10, 0.05))
model("spoiler_blade", spoiler_blade)
model("traffic_car", traffic_car)
model("traffic_van", traffic_van)
model("wheel_pair", wheel_pair)
model("building", building)
model("edge_wall", edge_wall)
model("station_canopy", station_canopy)
model("lamp_post", lamp_post)
model("lamp_head", lamp_head)
model("traffic_light", traffic_light)
model("lamp_disc", lamp_disc)
model("tree_round", lambda: tree(0))
model("tree_pine", lambda: tree(1))
model("parcel", parcel)
model("coin", coin)
model("checkpoint_arch", checkpoint_arch)
model("marker_start", marker_start)
model("marker_goal", marker_goal)
model("arrow", arrow)
model("fuel_can", fuel_can)


def bounds(name):
    """(centre, size) of a model as built here, in metres."""
    shape = MODELS[name]()
    points = [v[0] for vertices, _ in shape.parts.values() for v in vertices]
    lo = [min(p[i] for p in points) for i in range(3)]
    hi = [max(p[i] for p in points) for i in range(3)]
    return tuple((a + b) / 2 for a, b in zip(lo, hi)), tuple(b - a for a, b in zip(lo, hi))


def main(argv):
    check_only = "--check" in argv[1:]
    names = [a for a in argv[1:] if not a.startswith("--")] or list(MODELS)
    unknown = [n for n in names if n not in MODELS]
    if unknown:
        print("make_models: no model named " + ", ".join(unknown), file=sys.stderr)
        return 2
    OUT.mkdir(parents=True, exist_ok=True)
    problems = []
    for name in names:
        data = glb_bytes(MODELS[name]())
        file = OUT / f"{name}.glb"
        if check_only:
            if not file.exists() or file.read_bytes() != data:
                problems.append(f"content/models/{name}.glb differs from what tools/models makes")
        elif not file.exists() or file.read_bytes() != data:
            file.write_bytes(data)
            print(f"wrote content/models/{name}.glb")
    if check_only:
        for file in sorted(OUT.glob("*")):
            if file.stem not in MODELS or file.suffix != ".glb":
                problems.append(f"content/models/{file.name} is made by nothing in tools/models")
        for problem in problems:
            print(f"make_models: {problem}", file=sys.stderr)
        if problems:
            print("make_models: run python3 tools/models/make_models.py and commit the models", file=sys.stderr)
            return 1
        print(f"make_models: {len(names)} models as made")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
