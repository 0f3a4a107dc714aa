"""The garage's tuning cells: one picture for each category and one for each
part, so that a cell says what it is before it is tapped.

The categories and parts are read from tools/tuning/cars.json, which also
writes the scenes' parts: a part added there gets its picture here, named as
the scenes name it (icon_CATEGORY_PART, icon_category_CATEGORY, in snake
case). Each picture is a light card, so that the cell's tint colours it
(chosen, locked), with a small car seen from the side, the category's part
drawn in the ACCENT colour as that part makes it, and the part's name below.
"""

import json
import pathlib
import re

from art_kit import Canvas, Picture

CARS = pathlib.Path(__file__).resolve().parents[1] / "tuning" / "cars.json"

WIDTH, HEIGHT = 144, 100      # pixels, for a 72 x 50 cell
CARD = (250, 250, 252, 255)
INK = (46, 50, 60, 255)
BODY = (120, 126, 138, 255)
GLASS = (170, 205, 230, 255)
TYRE = (30, 30, 34, 255)
RIM = (185, 188, 196, 255)
ACCENT = (230, 110, 20, 255)
LABEL = (30, 34, 44, 255)

CATEGORY_LABELS = {
    "BumperFront": "FRONT", "BumperRear": "REAR", "Porog": "SILLS", "Spoyler": "SPOILER",
    "RearLights": "TAIL LIGHTS", "HeadLights": "HEADLIGHTS", "LowRide": "LOWERING", "Tinting": "TINT",
    "Wheels": "WHEELS",
}
PART_LABELS = {"Drop3": "-3 cm", "Drop6": "-6 cm", "Drop9": "-9 cm", "Led": "LED", "Gt": "GT"}
TINTS = {"Clear": (180, 215, 240, 255), "Light": (120, 140, 160, 255), "Dark": (60, 66, 76, 255),
         "Limo": (16, 16, 20, 255)}
REAR_LIGHTS = {"Stock": (220, 30, 30, 255), "Smoked": (90, 20, 24, 255), "Clear": (245, 225, 225, 255)}
HEAD_LIGHTS = {"Stock": (250, 240, 200, 255), "Xenon": (190, 220, 255, 255), "Amber": (255, 180, 60, 255),
               "Led": (255, 255, 255, 255)}


def snake(name):
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name).lower()


class Car:
    """A small car facing right; each field is one part's look."""

    def __init__(self):
        self.front = self.rear = self.sills = "Stock"
        self.spoiler = "None"
        self.tint = "Clear"
        self.rear_light = self.head_light = "Stock"
        self.drop = 0.0
        self.wheels = "Stock"
        self.accent = set()   # which parts are drawn in the accent colour

    def colour(self, part, normal):
        return ACCENT if part in self.accent else normal

    def draw(self, c):
        ground, x0, x1 = 70, 12, 132
        body_bottom = ground - 12 + self.drop * 3.5
        body_top = body_bottom - 18
        # Body, then cabin with its windows.
        c.rounded(x0 + 6, body_top, x1 - 6, body_bottom, 5, fill=BODY)
        c.polygon([(x0 + 32, body_top + 1), (x0 + 46, body_top - 17), (x1 - 46, body_top - 17),
                   (x1 - 26, body_top + 1)], fill=BODY)
        glass = TINTS.get(self.tint, GLASS) if "tint" not in self.accent else ACCENT
        c.polygon([(x0 + 38, body_top), (x0 + 48, body_top - 13), (x0 + 70, body_top - 13), (x0 + 70, body_top)],
                  fill=glass)
        c.polygon([(x0 + 74, body_top), (x0 + 74, body_top - 13), (x1 - 48, body_top - 13), (x1 - 32, body_top)],
                  fill=glass)
        self.draw_bumpers(c, x0, x1, body_top, body_bottom)
        self.draw_sills(c, x0, x1, body_bottom)
        self.draw_spoiler(c, x0, body_top)
        c.rounded(x0 + 3, body_top + 2, x0 + 11, body_top + 9, 1.5,
                  fill=self.colour("rear_light", REAR_LIGHTS.get(self.rear_light)), outline=INK, width=1)
        head = self.colour("head_light", HEAD_LIGHTS.get(self.head_light))
        c.rounded(x1 - 11, body_top + 2, x1 - 3, body_top + 9, 1.5, fill=head, outline=INK, width=1)
        for dy in (-3, 2, 7):
            c.line([(x1 + 1, body_top + 5), (x1 + 9, body_top + 5 + dy)], head, 1.5)
        for wx in (x0 + 28, x1 - 28):
            self.draw_wheel(c, wx, ground - 9, 11)

    def draw_bumpers(self, c, x0, x1, top, bottom):
        front = self.colour("front", INK)
        c.rect(x1 - 8, bottom - 8, x1 - 2, bottom, front)
        if self.front in ("Sport", "Race"):
            c.rect(x1 - 14, bottom, x1, bottom + 2.5, front)
        if self.front == "Race":
            c.rect(x1 - 5, bottom - 12, x1, bottom - 8, front)
        rear = self.colour("rear", INK)
        c.rect(x0 + 2, bottom - 8, x0 + 8, bottom, rear)
        if self.rear == "Sport":
            c.rounded(x0, bottom - 4, x0 + 8, bottom + 1, 1, fill=(200, 200, 206, 255))
        if self.rear == "Diffuser":
            for i in range(4):
                c.rect(x0 + 3 + i * 4, bottom, x0 + 5 + i * 4, bottom + 4, rear)

    def draw_sills(self, c, x0, x1, bottom):
        depth = {"Stock": 1.5, "Sport": 3, "Wide": 4.5}.get(self.sills, 1.5)
        c.rect(x0 + 40, bottom - 1, x1 - 40, bottom + depth, self.colour("sills", INK))

    def draw_spoiler(self, c, x0, top):
        ink = self.colour("spoiler", INK)
        if self.spoiler == "Lip":
            c.polygon([(x0 + 6, top), (x0 + 20, top), (x0 + 6, top - 4)], fill=ink)
        elif self.spoiler == "Wing":
            c.rect(x0 + 12, top - 7, x0 + 14, top, ink)
            c.rect(x0 + 4, top - 10, x0 + 22, top - 7, ink)
        elif self.spoiler == "Gt":
            c.rect(x0 + 10, top - 13, x0 + 13, top, ink)
            c.rect(x0 + 18, top - 13, x0 + 21, top, ink)
            c.rounded(x0, top - 17, x0 + 26, top - 12, 1.5, fill=ink)

    def draw_wheel(self, c, cx, cy, r):
        c.circle(cx, cy, r, fill=TYRE)
        rim = self.colour("wheels", RIM)
        size = {"Stock": 0.5, "Sport": 0.62, "Deep": 0.75}.get(self.wheels, 0.5)
        c.circle(cx, cy, r * size, fill=rim)
        c.circle(cx, cy, r * 0.16, fill=TYRE)


# How a category's part is shown on the car.
SHOWS = {
    "BumperFront": ("front", "front"), "BumperRear": ("rear", "rear"), "Porog": ("sills", "sills"),
    "Spoyler": ("spoiler", "spoiler"), "RearLights": ("rear_light", "rear_light"),
    "HeadLights": ("head_light", "head_light"), "Tinting": ("tint", "tint"), "Wheels": ("wheels", "wheels"),
}
DROPS = {"Stock": 0, "Drop3": 1, "Drop6": 2, "Drop9": 3}
COLOURED = {"Tinting", "RearLights", "HeadLights"}


def card(category, part, label):
    def draw():
        c = Canvas(WIDTH, HEIGHT)
        c.rounded(1, 1, WIDTH - 1, HEIGHT - 1, 12, fill=CARD)
        car = Car()
        if category == "LowRide":
            car.drop = DROPS.get(part, 0) if part else 2
            car.accent.add("wheels")
            if part and part != "Stock":
                c.line([(WIDTH - 10, 30), (WIDTH - 10, 52)], ACCENT, 2.5)
                c.polygon([(WIDTH - 15, 48), (WIDTH - 5, 48), (WIDTH - 10, 56)], fill=ACCENT)
        elif category in SHOWS:
            field, accent = SHOWS[category]
            if part:
                setattr(car, field, part)
            elif category == "Spoyler":
                car.spoiler = "Wing"
            elif category == "Tinting":
                car.tint = "Dark"
            # A part that is a colour shows its own colour; the others stand out in the accent.
            if not (part and category in COLOURED):
                car.accent.add(accent)
        car.draw(c)
        c.fitted_text(WIDTH / 2, 86, label, 17, LABEL, WIDTH - 14, bold=True)
        return c.finish()
    return draw


def pictures():
    parts = json.loads(CARS.read_text())["parts"]
    made = []
    for category, options in parts.items():
        made.append(Picture(f"icon_category_{snake(category)}", card(category, None, CATEGORY_LABELS[category])))
        for option in options:
            name = option["name"]
            key = name if name != "GT" else "Gt"
            label = PART_LABELS.get(key, name.upper())
            made.append(Picture(f"icon_{snake(category)}_{snake(name)}", card(category, key, label)))
    return made


PICTURES = pictures()
