"""The HUD's symbols: white on clear, so that each Image tints them (the car
lights colour the light buttons' icons when they are on).

Most are Material Icons, by name (ICONS). The car symbols the set lacks are
drawn here: the headlight (main beam), the two turn indicators and the
hazard lights, as a car's dashboard shows them.
"""

from art_kit import Canvas, Picture

SIZE = 128  # pixels; drawn at 40 to 64 interface units
WHITE = (255, 255, 255, 255)
HAZARD_RED = (235, 40, 40, 255)

# Sprite name -> Material icon name.
ICONS = {
    "icon_pause": "pause",
    "icon_resume": "play_arrow",
    "icon_reset": "autorenew",
    "icon_restart": "restart_alt",
    "icon_menu": "home",
    "icon_camera": "videocam",
    "icon_horn": "campaign",
    "icon_fuel": "local_gas_station",
    "icon_video": "smart_display",
    "icon_lock": "lock",
    "icon_time_lock": "lock_clock",
    "icon_settings": "settings",
    "icon_controls": "sports_esports",
    "icon_close": "close",
    "icon_steer_left": "chevron_left",
    "icon_steer_right": "chevron_right",
    "icon_tilt": "screen_rotation",
    "icon_arrows": "swap_horiz",
    "icon_check": "check_circle",
}


def material(name):
    def draw():
        c = Canvas(SIZE, SIZE)
        c.icon(name, SIZE / 2, SIZE / 2, SIZE, WHITE)
        return c.finish()
    return draw


def refuel_video():
    """A video screen with a fuel pump beside it: fill the tank by watching a video."""
    c = Canvas(SIZE, SIZE)
    c.icon("smart_display", 54, 58, 92, WHITE)
    c.circle(96, 92, 28, fill=(0, 0, 0, 0))
    c.icon("local_gas_station", 98, 94, 56, WHITE)
    return c.finish()


def headlights():
    """Main beam: a lamp like a D facing right, five beams going out of its flat side."""
    c = Canvas(SIZE, SIZE)
    c.draw.chord(c.box(58, 30, 118, 98), 270, 90, fill=WHITE)
    c.rect(84, 30, 88, 98, WHITE)
    for i in range(5):
        y = 38 + i * 13
        c.line([(14, y), (46, y)], WHITE, 8)
    return c.finish()


def indicator(pointing_left):
    """A turn signal: a bold arrow."""
    c = Canvas(SIZE, SIZE)
    arrow = [(12, 64), (56, 20), (56, 44), (116, 44), (116, 84), (56, 84), (56, 108)]
    if not pointing_left:
        arrow = [(SIZE - x, y) for x, y in arrow]
    c.polygon(arrow, fill=WHITE)
    return c.finish()


def hazard():
    """Hazard lights: a triangle inside a triangle, in red."""
    c = Canvas(SIZE, SIZE)
    outer = [(64, 10), (122, 112), (6, 112)]
    inner = [(64, 52), (90, 97), (38, 97)]
    c.polygon(outer, outline=HAZARD_RED, width=12)
    c.polygon(inner, outline=HAZARD_RED, width=9)
    return c.finish()


PICTURES = [Picture(sprite, material(icon)) for sprite, icon in ICONS.items()] + [
    Picture("icon_refuel_video", refuel_video),
    Picture("icon_headlights", headlights),
    Picture("icon_left", lambda: indicator(True)),
    Picture("icon_right", lambda: indicator(False)),
    Picture("icon_hazard", hazard),
]
