"""The map's pictures: the car's arrow at the centre of the map, the marks
of the places to go, the pointer a mark shows on the map's rim and the map
icon. (The mini-map's round rim is drawn by its ShapeImage's edge.)

The marks are white so that each Image tints them (mission points and
goals in their own colours); the arrow keeps its colours.
"""

from art_kit import Canvas, Picture

SIZE = 128
WHITE = (255, 255, 255, 255)
DARK = (20, 24, 30, 255)
CAR_YELLOW = (255, 214, 64, 255)


def car_arrow():
    """The car on the map: a bold arrow pointing up, dark edged, so it shows on roads and blocks alike."""
    c = Canvas(SIZE, SIZE)
    arrow = [(64, 8), (112, 116), (64, 92), (16, 116)]
    c.polygon(arrow, fill=DARK)
    inner = [(64, 24), (98, 104), (64, 84), (30, 104)]
    c.polygon(inner, fill=CAR_YELLOW)
    return c.finish()


def mark():
    """A place to go: a disc with a dark ring, white to be tinted."""
    c = Canvas(SIZE, SIZE)
    c.circle(64, 64, 60, fill=DARK)
    c.circle(64, 64, 48, fill=WHITE)
    return c.finish()


def pointer():
    """A mark's pointer on the rim: a small triangle at the top of its square, the rest clear."""
    c = Canvas(SIZE, SIZE)
    c.polygon([(64, 2), (84, 30), (44, 30)], fill=DARK)
    c.polygon([(64, 10), (77, 27), (51, 27)], fill=WHITE)
    return c.finish()


def map_icon():
    c = Canvas(SIZE, SIZE)
    c.icon("map", SIZE / 2, SIZE / 2, SIZE, WHITE)
    return c.finish()


PICTURES = [
    Picture("map_car", car_arrow),
    Picture("map_mark", mark),
    Picture("map_pointer", pointer),
    Picture("icon_map", map_icon),
]
