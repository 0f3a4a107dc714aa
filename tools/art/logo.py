"""The splash: the game's name in a badge, over an evening city and a kerb.

draw_badge() is the badge alone, for whatever else shows the game's mark
(an application icon, say).
"""

from art_kit import Canvas, Picture, vertical_gradient

WIDTH, HEIGHT = 1280, 720
SKY_TOP = (18, 28, 58)
SKY_LOW = (40, 96, 120)
BUILDINGS = (14, 20, 36, 255)
WINDOW = (255, 214, 120, 255)
ROAD = (38, 40, 46, 255)
KERB_RED = (200, 40, 40, 255)
KERB_WHITE = (240, 240, 240, 255)
BADGE = (250, 196, 40, 255)
BADGE_EDGE = (30, 30, 34, 255)
NAME = (24, 24, 28, 255)

# x, width, height of the skyline's blocks; windows on every third one.
SKYLINE = [(0, 90, 190), (80, 70, 260), (140, 110, 210), (240, 60, 300), (290, 120, 180), (400, 80, 240),
           (470, 100, 160), (560, 70, 280), (620, 120, 200), (730, 90, 250), (810, 60, 170), (860, 110, 290),
           (960, 80, 210), (1030, 100, 260), (1120, 70, 190), (1180, 100, 240)]


def draw_badge(c, cx, cy, scale=1.0):
    """A yellow road-sign plate with the name, centred at (cx, cy); 1.0 is 640 x 220 pixels."""
    w, h = 640 * scale, 220 * scale
    c.rounded(cx - w / 2 - 10 * scale, cy - h / 2 - 10 * scale, cx + w / 2 + 10 * scale, cy + h / 2 + 10 * scale,
              44 * scale, fill=BADGE_EDGE)
    c.rounded(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, 36 * scale, fill=BADGE)
    c.rounded(cx - w / 2 + 14 * scale, cy - h / 2 + 14 * scale, cx + w / 2 - 14 * scale, cy + h / 2 - 14 * scale,
              26 * scale, outline=BADGE_EDGE, width=6 * scale)
    c.icon("directions_car", cx, cy - 56 * scale, 72 * scale, NAME)
    c.text(cx, cy + 30 * scale, "KERBSIDE", 104 * scale, NAME, bold=True)


def splash():
    c = Canvas(WIDTH, HEIGHT)
    vertical_gradient(c, SKY_TOP, SKY_LOW)
    ground = 560
    for i, (x, w, h) in enumerate(SKYLINE):
        c.rect(x, ground - h, x + w, ground, BUILDINGS)
        if i % 3 == 0:
            for row in range(ground - h + 24, ground - 20, 34):
                for col in range(x + 14, x + w - 14, 24):
                    c.rect(col, row, col + 10, row + 14, WINDOW)
    c.rect(0, ground, WIDTH, HEIGHT, ROAD)
    for x in range(0, WIDTH, 80):
        c.rect(x, ground, x + 40, ground + 22, KERB_RED)
        c.rect(x + 40, ground, x + 80, ground + 22, KERB_WHITE)
    for x in range(40, WIDTH, 160):
        c.rect(x, 640, x + 80, 652, (230, 230, 220, 255))
    draw_badge(c, WIDTH / 2, 290)
    c.text(WIDTH / 2, 470, "city driving", 36, (230, 236, 245, 255))
    return c.finish()


PICTURES = [Picture("kerbside_logo", splash)]
