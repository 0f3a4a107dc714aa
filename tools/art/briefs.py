"""The briefing pictures, one per mission: a map of the city with what the
mission asks for on it, and the route between.

Each is drawn from a list of stops (BRIEFS): a Material icon at a place of
the map, in its colour, joined in order by a dashed route; a clock in the
corner for the missions against the clock.
"""

import math

from art_kit import Canvas, Picture

WIDTH, HEIGHT = 640, 480    # for the 320 x 240 picture of the briefing
GRASS = (92, 140, 84, 255)
BLOCK = (120, 168, 108, 255)
ROAD = (70, 72, 80, 255)
LINE = (230, 230, 220, 255)
ROUTE = (255, 220, 70, 255)
TITLE = (20, 24, 34, 220)
CAR = (220, 50, 40, 255)

ROADS_X = [150, 330, 510]
ROADS_Y = [130, 290, 420]

# Mission number -> (title, stops, timed); a stop is (icon, x, y, colour).
BRIEFS = {
    1: ("FIND THE 3 PARCELS", [("directions_car", 90, 290, CAR), ("inventory_2", 330, 200, (200, 140, 60, 255)),
                               ("inventory_2", 510, 360, (200, 140, 60, 255)),
                               ("inventory_2", 150, 400, (200, 140, 60, 255))], False),
    2: ("RACE THE CLOCK", [("directions_car", 80, 420, CAR), ("flag", 150, 200, (40, 170, 230, 255)),
                           ("flag", 420, 130, (40, 170, 230, 255)), ("flag", 510, 330, (40, 170, 230, 255)),
                           ("sports_score", 330, 420, (250, 250, 250, 255))], True),
    3: ("PICK UP, DELIVER", [("directions_car", 90, 420, CAR), ("inventory_2", 330, 290, (200, 140, 60, 255)),
                             ("location_on", 540, 130, (230, 60, 60, 255))], False),
    4: ("FIND VELMO'S CAR", [("search", 120, 200, (250, 250, 250, 255)), ("directions_car", 330, 130, (60, 120, 230, 255)),
                             ("garage", 540, 400, (250, 250, 250, 255))], True),
    5: ("A DATE IN THE CITY", [("directions_car", 80, 420, CAR), ("woman", 150, 200, (240, 110, 170, 255)),
                               ("flag", 420, 130, (40, 170, 230, 255)), ("flag", 510, 290, (40, 170, 230, 255)),
                               ("house", 330, 420, (240, 110, 170, 255))], False),
}


def map_background(c):
    c.rect(0, 0, WIDTH, HEIGHT, GRASS)
    for x0, x1 in zip([0] + [x + 26 for x in ROADS_X], [x - 26 for x in ROADS_X] + [WIDTH]):
        for y0, y1 in zip([64] + [y + 26 for y in ROADS_Y], [y - 26 for y in ROADS_Y] + [HEIGHT]):
            c.rounded(x0 + 10, y0 + 10, x1 - 10, y1 - 10, 10, fill=BLOCK)
    for x in ROADS_X:
        c.rect(x - 24, 64, x + 24, HEIGHT, ROAD)
    for y in ROADS_Y:
        c.rect(0, y - 24, WIDTH, y + 24, ROAD)
    for x in ROADS_X:
        for y in range(70, HEIGHT, 36):
            c.rect(x - 2, y, x + 2, y + 18, LINE)


def dashed(c, a, b):
    length = math.dist(a, b)
    steps = int(length // 22)
    for i in range(steps):
        t0, t1 = i / steps, (i + 0.55) / steps
        c.line([(a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0),
                (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)], ROUTE, 7)


def stop(c, icon, x, y, colour):
    c.circle(x, y + 4, 38, fill=(0, 0, 0, 90))
    c.circle(x, y, 38, fill=(36, 40, 50, 255))
    c.circle(x, y, 38, outline=(255, 255, 255, 255), width=4)
    c.icon(icon, x, y, 52, colour)


def clock(c):
    c.circle(WIDTH - 58, 120, 40, fill=(250, 250, 250, 255))
    c.icon("timer", WIDTH - 58, 120, 64, (200, 40, 40, 255))


def brief(number):
    title, stops, timed = BRIEFS[number]

    def draw():
        c = Canvas(WIDTH, HEIGHT)
        map_background(c)
        for (_, x0, y0, _), (_, x1, y1, _) in zip(stops, stops[1:]):
            dashed(c, (x0, y0), (x1, y1))
        for icon, x, y, colour in stops:
            stop(c, icon, x, y, colour)
        if timed:
            clock(c)
        c.rect(0, 0, WIDTH, 64, TITLE)
        c.text(WIDTH / 2, 33, f"MISSION {number}: {title}", 30, (255, 255, 255, 255), bold=True)
        return c.finish()
    return draw


PICTURES = [Picture(f"brief{n}", brief(n)) for n in BRIEFS]
