"""The cockpit: speedometer and tachometer faces, their needle, and the
steering wheel.

A dial's scale follows the needle: the needle turns to a local rotation of
90 - 270 t degrees for a value at the share t of the dial's top value (0 at
+90, the top at -180), and its picture points up and to the left (135
degrees), so a value at share t sits at 225 - 270 t degrees on the face:
0 at the lower left, the top value at the lower right, clockwise over the
top. The needle's picture is a square whose lower-right corner is its hub:
the scenes give it that pivot ([1, 0]).
"""

from art_kit import Canvas, Picture, polar

DIAL = 280                      # pixels, for 140 interface units
FACE = (22, 24, 30, 255)
RIM = (150, 155, 165, 255)
TICK = (235, 235, 240, 255)
NUMBER = (245, 245, 250, 255)
RED_ZONE = (225, 45, 40, 255)
NEEDLE = (255, 255, 255, 255)   # tinted by the scene (orange-red)

START_DEGREES = 225             # where 0 sits
SWEEP_DEGREES = 270


def at(share):
    return START_DEGREES - SWEEP_DEGREES * share


def dial(top, numbers, minor_step, red_from=None, caption=""):
    """A face from 0 to `top`: a number at each of `numbers`, a short tick
    every `minor_step`, and the scale red from `red_from` on."""
    def draw():
        c = Canvas(DIAL, DIAL)
        centre = DIAL / 2
        c.circle(centre, centre, centre - 2, fill=FACE)
        c.circle(centre, centre, centre - 4, outline=RIM, width=5)
        if red_from is not None:
            # The arc runs clockwise on screen from the red mark to the top value.
            c.arc(centre, centre, centre - 20, -at(red_from / top), -at(1), RED_ZONE, 10)
        steps = round(top / minor_step)
        for i in range(steps + 1):
            value = i * minor_step
            major = any(abs(value - n) < 1e-6 for n in numbers)
            outer, inner = centre - 14, centre - (36 if major else 26)
            c.line([polar(centre, centre, inner, at(value / top)), polar(centre, centre, outer, at(value / top))],
                   TICK, 5 if major else 2.5)
        for n in numbers:
            x, y = polar(centre, centre, centre - 62, at(n / top))
            c.text(x, y, f"{n:g}", 26, NUMBER, bold=True)
        if caption:
            c.text(centre, centre + 78, caption, 18, (180, 182, 190, 255))
        return c.finish()
    return draw


def needle():
    """A tapered needle from the lower-right corner (its hub) to the upper-left."""
    size = 128
    c = Canvas(size, size)
    hub, tip = (size - 4, size - 4), (6, 6)
    half_hub, half_tip = 7, 1.5
    # Across the needle: perpendicular to its direction (1, 1) / sqrt(2).
    k = 0.7071
    c.polygon([(hub[0] + half_hub * k, hub[1] - half_hub * k), (tip[0] + half_tip * k, tip[1] - half_tip * k),
               (tip[0] - half_tip * k, tip[1] + half_tip * k), (hub[0] - half_hub * k, hub[1] + half_hub * k)],
              fill=NEEDLE)
    return c.finish()


def steering_wheel():
    """A three-spoke wheel; the red mark on the rim shows which way it is turned."""
    size = 480
    c = Canvas(size, size)
    centre = size / 2
    rim = (48, 50, 56, 255)
    c.circle(centre, centre, 228, outline=rim, width=42)
    c.circle(centre, centre, 228, outline=(90, 92, 100, 255), width=6)
    for degrees in (0, 180, 270):
        c.line([polar(centre, centre, 60, degrees), polar(centre, centre, 212, degrees)], rim, 46)
    c.circle(centre, centre, 78, fill=(36, 38, 44, 255))
    c.circle(centre, centre, 78, outline=(120, 124, 134, 255), width=6)
    c.icon("campaign", centre, centre, 70, (150, 152, 160, 255))
    c.arc(centre, centre, 228, 260, 280, (220, 40, 40, 255), 42)
    return c.finish()


PICTURES = [
    Picture("speedometer_dial", dial(150, [0, 25, 50, 75, 100, 125, 150], 5, caption="km/h")),
    Picture("tachometer_dial", dial(8, [0, 1, 2, 3, 4, 5, 6, 7, 8], 0.5, red_from=6.5, caption="x1000 rpm")),
    Picture("gauge_needle", needle),
    Picture("wheel", steering_wheel),
]
