"""The three car bodies: their side profiles and where their pieces, lamps,
wheels and tuning mounts sit, for a car of a given size.

Both tools/tuning/generate.py (the renderers' boxes and the mount points in
the scenes) and tools/models/make_models.py (the models drawn in those
boxes) read this file, so a body and the pieces fitted to it always agree.
Change a number here, then run both scripts.

Coordinates are the car's own: x right, y up from the ground, z forwards,
in metres; a car is `size` = (width, height, length). Profiles are (z, y)
points round the side of a piece, as shares of the length (z, -0.5 at the
tail to 0.5 at the nose) and of the height (y).
"""

STYLES = {
    # A three-box saloon: bonnet, cabin in the middle, a boot.
    "saloon": {
        "body": [(-0.47, 0.17), (0.47, 0.17), (0.5, 0.27), (0.5, 0.42), (0.47, 0.53), (0.2, 0.58), (-0.3, 0.58),
                 (-0.47, 0.56), (-0.5, 0.46), (-0.5, 0.27)],
        "cabin": [(-0.31, 0.565), (0.21, 0.565), (0.04, 0.96), (-0.17, 0.96)],
        "narrowing": 0.1,
    },
    # A hatchback: the roof runs to a steep tail.
    "hatchback": {
        "body": [(-0.47, 0.16), (0.47, 0.16), (0.5, 0.26), (0.5, 0.41), (0.46, 0.52), (0.22, 0.57), (-0.48, 0.57),
                 (-0.5, 0.5), (-0.5, 0.26)],
        "cabin": [(-0.48, 0.555), (0.23, 0.555), (0.05, 0.95), (-0.45, 0.95)],
        "narrowing": 0.08,
    },
    # A coupe: long bonnet, low roof falling to a short tail.
    "coupe": {
        "body": [(-0.46, 0.16), (0.47, 0.16), (0.5, 0.25), (0.5, 0.38), (0.46, 0.48), (0.12, 0.55), (-0.36, 0.55),
                 (-0.48, 0.52), (-0.5, 0.42), (-0.5, 0.25)],
        "cabin": [(-0.4, 0.535), (0.13, 0.535), (-0.04, 0.93), (-0.2, 0.93)],
        "narrowing": 0.14,
    },
}

WHEEL_Z = 0.32       # share of the length from the middle to each axle
WHEEL_HEIGHT = 0.34  # metres: the wheels' centre
ARCH_RADIUS = 0.42   # metres: the dark wheel arch round each wheel
ROOF_SHARE = 0.14    # of the cabin's height: the roof panel above the windows
PILLAR = 0.07        # metres: the window pillars' width
ARCH_OUT = 0.006     # metres the arches stand off the body's side


def profile_metres(points, size):
    _, h, l = size
    return [(z * l, y * h) for z, y in points]


def half_width(style, size, y0, y1, inset=0.0):
    """x of the side at height y, narrowing from the base (y0) to the top (y1) of a piece."""
    w = size[0]
    narrowing = STYLES[style]["narrowing"]

    def at(y):
        t = 0 if y1 == y0 else (y - y0) / (y1 - y0)
        return w / 2 * (1 - narrowing * t) - inset
    return at


def body_profile(style, size):
    return profile_metres(STYLES[style]["body"], size)


def cabin_profile(style, size):
    return profile_metres(STYLES[style]["cabin"], size)


def extent(points):
    zs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(zs), max(zs), min(ys), max(ys)


def body_heights(style, size):
    z0, z1, y0, y1 = extent(body_profile(style, size))
    return y0, y1


def cabin_heights(style, size):
    z0, z1, y0, y1 = extent(cabin_profile(style, size))
    return y0, y1


def glass_profile(style, size):
    """The windows: the cabin's shape below its roof panel, a little inside its pillars."""
    points = cabin_profile(style, size)
    y0, y1 = cabin_heights(style, size)
    top = y1 - (y1 - y0) * ROOF_SHARE
    clipped = clip_below(points, top)
    cz = sum(p[0] for p in clipped) / len(clipped)
    return [(cz + (z - cz) * 0.985, y) for z, y in clipped]


def clip_below(points, top):
    """The convex polygon cut at height `top`, keeping what is below."""
    out = []
    n = len(points)
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        if a[1] <= top:
            out.append(a)
        if (a[1] - top) * (b[1] - top) < 0:
            t = (top - a[1]) / (b[1] - a[1])
            out.append((a[0] + (b[0] - a[0]) * t, top))
    return out


def box_of(points, half_x):
    """(centre, size) of a piece from its profile and its widest half width."""
    z0, z1, y0, y1 = extent(points)
    return (0, (y0 + y1) / 2, (z0 + z1) / 2), (2 * half_x, y1 - y0, z1 - z0)


def pieces(style, size):
    """The boxes the car's drawn pieces fill: name -> (centre, size)."""
    w, h, l = size
    b0, b1 = body_heights(style, size)
    c0, c1 = cabin_heights(style, size)
    body = box_of(body_profile(style, size), w / 2 + ARCH_OUT)
    cabin = box_of(cabin_profile(style, size), w / 2)
    glass = box_of(glass_profile(style, size), half_width(style, size, c0, c1)(c0) - 0.012)
    nose = max(z for z, _ in body_profile(style, size))
    tail = min(z for z, _ in body_profile(style, size))
    lamp_y = b0 + (b1 - b0) * 0.62
    return {
        "body": body,
        "cabin": cabin,
        "glass": glass,
        "bumper_front": ((0, b0 + 0.1, nose + 0.03), (w * 0.98, 0.2, 0.12)),
        "bumper_rear": ((0, b0 + 0.1, tail - 0.03), (w * 0.98, 0.2, 0.12)),
        "sill_left": ((-w / 2 - 0.02, b0 + 0.04, 0), (0.06, 0.1, l * 2 * WHEEL_Z - 2 * ARCH_RADIUS - 0.04)),
        "sill_right": ((w / 2 + 0.02, b0 + 0.04, 0), (0.06, 0.1, l * 2 * WHEEL_Z - 2 * ARCH_RADIUS - 0.04)),
        "head_lights": ((0, lamp_y, nose + 0.012), (w * 0.84, 0.12, 0.03)),
        "rear_lights": ((0, lamp_y, tail - 0.012), (w * 0.84, 0.12, 0.03)),
    }


def lamps(style, size):
    """The lamps CarLights switches: name -> (centre, size, mesh). The head and rear lamps are
    the bulbs inside the light clusters (the clusters' glass is the tuning's), the stop lamp the
    high third brake light, the indicators at the corners below the clusters."""
    w, h, l = size
    piece = pieces(style, size)
    (hx, hy, hz), (hw, hh, _) = piece["head_lights"]
    (rx, ry, rz), (rw, rh, _) = piece["rear_lights"]
    b0, b1 = body_heights(style, size)
    tail = min(z for z, _ in body_profile(style, size))
    if style == "hatchback":
        c0, c1 = cabin_heights(style, size)
        stop = ((0, c1 - 0.05, min(z for z, _ in cabin_profile(style, size)) - 0.005), (w * 0.3, 0.05, 0.02))
    else:
        deck = max(y for z, y in body_profile(style, size) if z < 0)
        stop = ((0, deck - 0.03, tail + 0.01), (w * 0.3, 0.05, 0.02))
    corner = w * 0.47 - 0.08
    return {
        "HeadLamp": ((0, hy, hz + 0.012), (hw, hh * 0.8, 0.02), "lamp_projectors"),
        "RearLamp": ((0, ry, rz - 0.012), (rw, rh * 0.8, 0.02), "lamp_projectors"),
        "StopLamp": (stop[0], stop[1], "lamp_bar"),
        "FrontLeftIndicator": ((-corner, hy - 0.1, hz), (0.16, 0.05, 0.02), "roundedBox"),
        "FrontRightIndicator": ((corner, hy - 0.1, hz), (0.16, 0.05, 0.02), "roundedBox"),
        "BackLeftIndicator": ((-corner, ry - 0.1, rz), (0.16, 0.05, 0.02), "roundedBox"),
        "BackRightIndicator": ((corner, ry - 0.1, rz), (0.16, 0.05, 0.02), "roundedBox"),
    }


def wheel_spots(size):
    w, _, l = size
    x, z = w / 2 - 0.1, l * WHEEL_Z
    return {"FrontLeft": (-x, WHEEL_HEIGHT, z), "FrontRight": (x, WHEEL_HEIGHT, z),
            "RearLeft": (-x, WHEEL_HEIGHT, -z), "RearRight": (x, WHEEL_HEIGHT, -z)}


def mounts(style, size):
    """Where the body kits attach: the bumpers at the ends, the sills along the sides, the
    spoiler on the tail's top edge (the boot lid, the hatch's roof or the coupe's deck)."""
    w, h, l = size
    b0, b1 = body_heights(style, size)
    nose = max(z for z, _ in body_profile(style, size))
    tail = min(z for z, _ in body_profile(style, size))
    if style == "hatchback":
        _, c1 = cabin_heights(style, size)
        spoiler = (0, c1 + 0.01, min(z for z, _ in cabin_profile(style, size)) + 0.12)
    else:
        deck = [y for z, y in body_profile(style, size) if z < 0]
        spoiler = (0, max(deck) + 0.01, tail + 0.2)
    return {"BumperFront": (0, b0 + 0.1, nose + 0.06), "BumperRear": (0, b0 + 0.1, tail - 0.06),
            "Sills": (0, b0 + 0.04, 0), "Spoiler": spoiler}
