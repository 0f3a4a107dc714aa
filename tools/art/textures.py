"""Textures of the city's materials (content/textures/).

- sign_stripes: the scrolling sign's chevrons, yellow on black; it repeats
  sideways, so its pattern joins at its left and right edges.
- headlight_led, headlight_led_glow: the LED headlights' lens and the light
  it gives off (its "_Illum" texture).
"""

from art_kit import Canvas, Picture

YELLOW = (250, 200, 30, 255)
BLACK = (20, 20, 22, 255)


def sign_stripes():
    size = 128
    c = Canvas(size, size, BLACK)
    for x0 in range(-size, size * 2, 64):
        c.polygon([(x0, 0), (x0 + 32, 0), (x0 + 64, size / 2), (x0 + 32, size), (x0, size), (x0 + 32, size / 2)],
                  fill=YELLOW)
    return c.finish()


def headlight_led():
    c = Canvas(128, 64, (40, 44, 52, 255))
    for i in range(6):
        c.rounded(8 + i * 19, 20, 22 + i * 19, 44, 4, fill=(235, 245, 255, 255))
    return c.finish()


def headlight_led_glow():
    c = Canvas(128, 64, (0, 0, 0, 255))
    for i in range(6):
        c.rounded(6 + i * 19, 18, 24 + i * 19, 46, 6, fill=(200, 225, 255, 255))
    return c.finish()


PICTURES = [
    Picture("sign_stripes", sign_stripes, folder="textures"),
    Picture("headlight_led", headlight_led, folder="textures"),
    Picture("headlight_led_glow", headlight_led_glow, folder="textures"),
]
