"""The interface's own pieces: buttons and panels (drawn in nine pieces, so
their corners stay round at any size: an Image's `border`), paint swatches,
the on/off switch, lock badges and marks, the glow of a car's lamps, and the
win and lose badges.

Buttons, panels and swatches are light grey and white, so that the Image's
colour gives them their colour; their corners are the outer quarter of the
picture, as the window slices them.
"""

import math

from art_kit import Canvas, Picture, mix

BUTTON = 64          # pixels; corners are 16 (a quarter)
BUTTON_RADIUS = 13
LIGHT = (255, 255, 255, 255)
SHADE = (196, 196, 200, 255)   # the lower edge of a button: it stands out of the screen
EDGE = (150, 150, 156, 255)

BADGE_DARK = (28, 30, 38, 235)
GOLD = (245, 196, 60, 255)
ON_GREEN = (60, 190, 90, 255)
OFF_GREY = (110, 112, 120, 255)
LOSE_RED = (200, 50, 45, 255)


def button():
    """A rounded button: white face over a darker lower lip."""
    c = Canvas(BUTTON, BUTTON)
    c.rounded(0, 0, BUTTON, BUTTON, BUTTON_RADIUS, fill=SHADE)
    c.rounded(0, 0, BUTTON, BUTTON - 5, BUTTON_RADIUS, fill=LIGHT)
    c.rounded(0.5, 0.5, BUTTON - 0.5, BUTTON - 0.5, BUTTON_RADIUS, outline=EDGE, width=1)
    return c.finish()


def panel():
    """A dialog's or menu's background: rounded, with a thin light rim."""
    c = Canvas(BUTTON, BUTTON)
    c.rounded(0, 0, BUTTON, BUTTON, 15, fill=(235, 235, 240, 255))
    c.rounded(1, 1, BUTTON - 1, BUTTON - 1, 14, outline=LIGHT, width=2)
    return c.finish()


def swatch():
    """A paint swatch: a rounded square with a gloss, tinted to its colour."""
    c = Canvas(BUTTON, BUTTON)
    c.rounded(2, 2, BUTTON - 2, BUTTON - 2, 12, fill=LIGHT, outline=(60, 60, 66, 255), width=3)
    c.draw.chord(c.box(8, -30, BUTTON - 8, 30), 20, 160, fill=(255, 255, 255, 255))
    c.rounded(8, 6, BUTTON - 8, 22, 8, fill=(255, 255, 255, 255))
    return c.finish()


def switch(on):
    """The on/off switch of a toggle: a track with its knob at one end and the word."""
    w, h = 128, 64
    c = Canvas(w, h)
    c.rounded(2, 6, w - 2, h - 6, (h - 12) / 2, fill=ON_GREEN if on else OFF_GREY)
    knob_x = w - 34 if on else 34
    c.circle(knob_x, h / 2, 22, fill=LIGHT)
    c.text(40 if on else w - 40, h / 2, "ON" if on else "OFF", 20, LIGHT, bold=True)
    return c.finish()


def badge(symbol, ring, size=128, fill=BADGE_DARK):
    """A round badge: a dark disc, a coloured ring and a white symbol."""
    def draw():
        c = Canvas(size, size)
        c.circle(size / 2, size / 2, size / 2 - 2, fill=fill)
        c.circle(size / 2, size / 2, size / 2 - 6, outline=ring, width=size / 16)
        c.icon(symbol, size / 2, size / 2, size * 0.62, LIGHT)
        return c.finish()
    return draw


def glow():
    """The soft round light of a lamp: white, clear at its edge."""
    size = 64
    c = Canvas(size, size)
    steps = 48
    for i in range(steps):
        r = size / 2 * (1 - i / steps)
        alpha = round(255 * (i / steps) ** 1.6)
        c.circle(size / 2, size / 2, r, fill=(255, 255, 255, alpha))
    return c.finish()


def win_badge():
    """A gold trophy in a burst of rays."""
    size = 256
    c = Canvas(size, size)
    cx = cy = size / 2
    for i in range(16):
        a0 = math.radians(i * 22.5 - 5)
        a1 = math.radians(i * 22.5 + 5)
        c.polygon([(cx, cy), (cx + 126 * math.cos(a0), cy + 126 * math.sin(a0)),
                   (cx + 126 * math.cos(a1), cy + 126 * math.sin(a1))], fill=mix(GOLD, (255, 255, 255), 0.5) + (150,))
    c.circle(cx, cy, 86, fill=GOLD)
    c.circle(cx, cy, 86, outline=(255, 236, 160, 255), width=6)
    c.icon("emoji_events", cx, cy + 2, 132, (120, 70, 10, 255))
    return c.finish()


def lose_badge():
    """A red disc with a stopped clock: the time ran out."""
    size = 256
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, 110, fill=LOSE_RED)
    c.circle(size / 2, size / 2, 110, outline=(255, 170, 160, 255), width=7)
    c.icon("timer_off", size / 2, size / 2, 150, LIGHT)
    return c.finish()


def gauge_hub():
    """The cap over a needle's hub."""
    size = 32
    c = Canvas(size, size)
    c.circle(16, 16, 15, fill=(40, 40, 44, 255))
    c.circle(16, 16, 15, outline=(190, 190, 200, 255), width=3)
    c.circle(13, 12, 4, fill=(120, 120, 130, 255))
    return c.finish()


PICTURES = [
    Picture("button", button),
    Picture("panel", panel),
    Picture("swatch", swatch),
    Picture("toggle_on", lambda: switch(True)),
    Picture("toggle_off", lambda: switch(False)),
    Picture("lock", badge("lock", GOLD)),
    Picture("lock_small", badge("lock", LIGHT, 64)),
    Picture("lock_video", badge("smart_display", (120, 200, 255, 255), 64)),
    Picture("lock_time", badge("lock_clock", GOLD, 64)),
    Picture("glow", glow),
    Picture("badge_win", win_badge),
    Picture("badge_lose", lose_badge),
    Picture("gauge_hub", gauge_hub),
]
