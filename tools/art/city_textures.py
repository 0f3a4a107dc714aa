"""Textures of the city's ground and walls (content/textures/), each one
tile that repeats, drawn for materials in uv space "metres" (a tile is
TILE metres of the surface it lies on, given beside each picture):

- road_ns, road_ew: asphalt with the lane lines of a two-lane road 12 m
  wide, the dashes along its length (north-south: down the picture;
  east-west: across it); one tile is 12 x 12 m.
- junction: a crossing's 12 x 12 m square: plain asphalt framed by a
  zebra crossing on each side.
- grass, pavement (paving slabs of 1 m; the kerb is the pavement's raised
  side), edge_wall
  (concrete panels 4 x 3 m), station_pad (the forecourt's 20 x 20 m with
  its painted bays), door (a shop door 2 x 3 m).
- facade_a, facade_b, facade_c: walls with windows, 16 x 6 m (four bays of
  4 m, two floors of 3 m), a few windows lit; white where the wall is, so
  the material's colour paints it.

The speckle of asphalt, grass and concrete comes from a fixed hash of the
pixel's place, so every run draws the same picture.
"""

from PIL import Image, ImageDraw

from art_kit import Picture

ASPHALT = (58, 60, 64)
LINE = (235, 235, 225)
GRASS = (92, 140, 72)
SLAB = (196, 192, 184)
JOINT = (150, 146, 140)
CONCRETE = (205, 202, 196)
PANEL_JOINT = (150, 148, 144)
GLASS = (52, 70, 92)
GLASS_LIT = (250, 226, 150)
FRAME = (90, 92, 96)
WALL = (255, 255, 255)
SILL = (215, 215, 215)


def hashed(x, y, seed):
    """A number in 0..1 from the pixel's place: the same every run."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def speckled(size, colour, amount, seed):
    width, height = size
    data = bytearray()
    for y in range(height):
        for x in range(width):
            t = (hashed(x, y, seed) + hashed(x // 4, y // 4, seed + 1)) / 2 - 0.5
            data.extend(max(0, min(255, round(c * (1 + amount * t)))) for c in colour)
            data.append(255)
    return Image.frombytes("RGBA", size, bytes(data))


def road(vertical):
    """Lane lines of a 12 m road, 256 pixels to the tile: 21.3 pixels a metre."""
    size = 256
    image = speckled((size, size), ASPHALT, 0.35, 1)
    d = ImageDraw.Draw(image)
    metre = size / 12

    def strip(a0, a1, b0, b1):
        if vertical:
            d.rectangle([a0, b0, a1, b1], fill=LINE)
        else:
            d.rectangle([b0, a0, b1, a1], fill=LINE)
    centre = size / 2
    for edge in (-5.4, 5.4):  # the solid lines along both sides
        x = centre + edge * metre
        strip(x - 0.08 * metre, x + 0.08 * metre, 0, size)
    for start in (0.0, 6.0):  # 3 m dashes, 3 m gaps, down the middle
        strip(centre - 0.08 * metre, centre + 0.08 * metre, (start + 1.5) * metre, (start + 4.5) * metre)
    return image


def junction():
    size = 256
    image = speckled((size, size), ASPHALT, 0.35, 2)
    d = ImageDraw.Draw(image)
    metre = size / 12
    band = 2.4 * metre
    for k in range(5):  # zebra stripes on each side, 0.7 m wide with 0.7 m between, across the lanes
        a = (2.8 + k * 1.4) * metre
        b = a + 0.7 * metre
        d.rectangle([a, 0.25 * metre, b, band], fill=LINE)
        d.rectangle([a, size - band, b, size - 0.25 * metre], fill=LINE)
        d.rectangle([0.25 * metre, a, band, b], fill=LINE)
        d.rectangle([size - band, a, size - 0.25 * metre, b], fill=LINE)
    return image


def grass():
    return speckled((128, 128), GRASS, 0.45, 3)


def pavement():
    """Paving slabs of 1 m, 2 m of them on the tile."""
    size = 64
    image = speckled((size, size), SLAB, 0.18, 4)
    d = ImageDraw.Draw(image)
    for k in (0, size // 2):
        d.line([(k, 0), (k, size)], fill=JOINT, width=1)
        d.line([(0, k), (size, k)], fill=JOINT, width=1)
    return image


def edge_wall():
    """Concrete panels: 4 m wide, 3 m high, 32 pixels a metre."""
    width, height = 128, 96
    image = speckled((width, height), CONCRETE, 0.16, 5)
    d = ImageDraw.Draw(image)
    d.line([(0, 0), (0, height)], fill=PANEL_JOINT, width=2)
    d.line([(0, height - 1), (width, height - 1)], fill=PANEL_JOINT, width=2)
    for x in range(8, width, 16):  # rain streaks under the cap
        d.line([(x, 2), (x + 1, 22 + (x * 7) % 13)], fill=(185, 182, 176), width=1)
    return image


def station_pad():
    """The forecourt: concrete with two bays painted on each side of the pumps."""
    size = 256
    image = speckled((size, size), (190, 190, 186), 0.15, 6)
    d = ImageDraw.Draw(image)
    metre = size / 20
    yellow = (235, 190, 40)
    for x in (-6.0, -1.0, 1.0, 6.0):
        cx = size / 2 + x * metre
        d.rectangle([cx - 0.08 * metre, 3 * metre, cx + 0.08 * metre, 17 * metre], fill=yellow)
    d.rectangle([1 * metre, 1 * metre, 19 * metre, 1.2 * metre], fill=yellow)
    d.rectangle([1 * metre, 18.8 * metre, 19 * metre, 19 * metre], fill=yellow)
    return image


def door():
    """A shop door with a glass panel and a lit sign above, 2 x 3 m, 32 pixels a metre."""
    width, height = 64, 96
    image = Image.new("RGBA", (width, height), (70, 72, 76, 255))
    d = ImageDraw.Draw(image)
    d.rectangle([6, 18, width - 7, height - 1], fill=FRAME)
    d.rectangle([10, 22, width - 11, height - 6], fill=GLASS)
    d.rectangle([30, 22, 33, height - 6], fill=FRAME)
    d.rectangle([4, 4, width - 5, 13], fill=(240, 200, 90))
    return image


FACADES = {
    # name: (window width share, window height share, lit windows by their place, seed)
    "facade_a": (0.55, 0.55, {(1, 0), (3, 1)}, 7),
    "facade_b": (0.7, 0.45, {(0, 1), (2, 0)}, 8),
    "facade_c": (0.35, 0.6, {(2, 1), (0, 0), (3, 0)}, 9),
}


def facade(name):
    """Four bays of 4 m by two floors of 3 m, 32 pixels a metre."""
    share_w, share_h, lit, seed = FACADES[name]
    bay, floor = 128, 96
    image = speckled((bay * 4, floor * 2), WALL, 0.05, seed)
    d = ImageDraw.Draw(image)
    for floor_index in range(2):
        for bay_index in range(4):
            x0 = bay_index * bay + bay * (1 - share_w) / 2
            y0 = floor_index * floor + floor * 0.22
            x1, y1 = x0 + bay * share_w, y0 + floor * share_h
            d.rectangle([x0 - 3, y0 - 3, x1 + 3, y1 + 3], fill=FRAME)
            d.rectangle([x0, y0, x1, y1], fill=GLASS_LIT if (bay_index, floor_index) in lit else GLASS)
            d.line([((x0 + x1) / 2, y0), ((x0 + x1) / 2, y1)], fill=FRAME, width=3)
            d.rectangle([x0 - 6, y1 + 3, x1 + 6, y1 + 8], fill=SILL)
    d.rectangle([0, floor * 2 - 3, bay * 4, floor * 2], fill=SILL)
    return image


PICTURES = [
    Picture("road_ns", lambda: road(True), folder="textures"),
    Picture("road_ew", lambda: road(False), folder="textures"),
    Picture("junction", junction, folder="textures"),
    Picture("grass", grass, folder="textures"),
    Picture("pavement", pavement, folder="textures"),
    Picture("edge_wall", edge_wall, folder="textures"),
    Picture("station_pad", station_pad, folder="textures"),
    Picture("door", door, folder="textures"),
] + [Picture(name, lambda name=name: facade(name), folder="textures") for name in FACADES]
