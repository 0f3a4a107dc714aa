"""Drawing helpers shared by the picture modules of tools/art.

Every picture is drawn at SUPERSAMPLE times its size and scaled down once,
which smooths its edges; nothing here is random, so a picture comes out the
same on every run.

Fonts and symbols come from Debian packages (content/LICENSES.md):
- DejaVu Sans (fonts-dejavu-core) for text;
- Material Icons (fonts-material-design-icons-iconfont), drawn by the
  codepoint that the package's own list gives each icon's name.
"""

import functools
import math
import pathlib
import re

from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 4

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
MATERIAL_ICONS = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
MATERIAL_CODEPOINTS = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"


class Picture:
    """One picture file: content/FOLDER/NAME.png, made by `draw`."""

    def __init__(self, name, draw, folder="sprites"):
        self.name = name
        self.draw = draw
        self.folder = folder

    def path(self, content):
        return content / self.folder / f"{self.name}.png"


class Canvas:
    """A transparent picture of `width` x `height` pixels, drawn at SUPERSAMPLE
    times that size. Coordinates given to its methods are in final pixels,
    with (0, 0) the top-left corner."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SUPERSAMPLE, height * SUPERSAMPLE), background)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def s(value):
        return value * SUPERSAMPLE

    def box(self, x0, y0, x1, y1):
        return [self.s(x0), self.s(y0), self.s(x1), self.s(y1)]

    def rounded(self, x0, y0, x1, y1, radius, fill=None, outline=None, width=0):
        self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.s(radius), fill=fill, outline=outline,
                                    width=round(self.s(width)))

    def rect(self, x0, y0, x1, y1, fill):
        self.draw.rectangle(self.box(x0, y0, x1, y1), fill=fill)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.draw.ellipse(self.box(cx - r, cy - r, cx + r, cy + r), fill=fill, outline=outline,
                          width=round(self.s(width)))

    def polygon(self, points, fill=None, outline=None, width=0):
        pts = [(self.s(x), self.s(y)) for x, y in points]
        self.draw.polygon(pts, fill=fill, outline=outline, width=round(self.s(width)))

    def line(self, points, fill, width, rounded=True):
        pts = [(self.s(x), self.s(y)) for x, y in points]
        self.draw.line(pts, fill=fill, width=round(self.s(width)), joint="curve" if rounded else None)
        if rounded:
            r = self.s(width) / 2
            for x, y in (pts[0], pts[-1]):
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def arc(self, cx, cy, r, start, end, fill, width):
        """An arc from `start` to `end` degrees, counted clockwise from 3 o'clock."""
        self.draw.arc(self.box(cx - r, cy - r, cx + r, cy + r), start, end, fill=fill, width=round(self.s(width)))

    def text(self, x, y, words, size, fill, bold=False, anchor="mm"):
        font = font_at(DEJAVU_BOLD if bold else DEJAVU, round(self.s(size)))
        self.draw.text((self.s(x), self.s(y)), words, font=font, fill=fill, anchor=anchor)

    def text_width(self, words, size, bold=False):
        font = font_at(DEJAVU_BOLD if bold else DEJAVU, round(self.s(size)))
        return font.getlength(words) / SUPERSAMPLE

    def fitted_text(self, x, y, words, size, fill, max_width, bold=False):
        """Text centred at (x, y), made smaller until it is no wider than `max_width`."""
        while size > 4 and self.text_width(words, size, bold) > max_width:
            size -= 0.5
        self.text(x, y, words, size, fill, bold)

    def icon(self, name, cx, cy, size, fill):
        """The Material icon `name`, its 24-unit design box `size` pixels wide, centred at (cx, cy)."""
        paste_mask(self.image, material_glyph(name, round(self.s(size))), self.s(cx), self.s(cy), fill)

    def paste(self, other, x, y):
        """Another canvas's picture, its top-left corner at (x, y)."""
        self.image.alpha_composite(other.image, (round(self.s(x)), round(self.s(y))))

    def finish(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


@functools.lru_cache(maxsize=None)
def font_at(file, size):
    return ImageFont.truetype(file, size)


@functools.lru_cache(maxsize=None)
def material_codepoints():
    """Icon name -> codepoint, from the list the font's package ships."""
    text = pathlib.Path(MATERIAL_CODEPOINTS).read_text()
    return {name: int(code, 16) for name, code in re.findall(r'"([a-z0-9_]+)":\s*([0-9a-f]+)', text)}


def material_glyph(name, size):
    """The icon's glyph as an 8-bit mask exactly `size` pixels square: the
    font's 24-unit design box, so icons keep their designed margins."""
    codepoint = material_codepoints()[name]
    font = font_at(MATERIAL_ICONS, size)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).text((0, 0), chr(codepoint), font=font, fill=255, anchor="la")
    return mask


def paste_mask(image, mask, cx, cy, fill):
    """Paints `fill` through `mask`, centred at (cx, cy)."""
    solid = Image.new("RGBA", mask.size, fill)
    layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
    layer.paste(solid, (round(cx - mask.width / 2), round(cy - mask.height / 2)), mask)
    image.alpha_composite(layer)


def polar(cx, cy, r, degrees):
    """A point `r` from (cx, cy) at `degrees` counter-clockwise from 3 o'clock (y down)."""
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def vertical_gradient(canvas, top, bottom, box=None):
    """Fills `box` (final pixels; the whole canvas by default) from `top` to `bottom` colour."""
    x0, y0, x1, y1 = box or (0, 0, canvas.width, canvas.height)
    rows = canvas.s(y1 - y0)
    for i in range(rows):
        colour = mix(top, bottom, i / max(1, rows - 1))
        canvas.draw.line([(canvas.s(x0), canvas.s(y0) + i), (canvas.s(x1) - 1, canvas.s(y0) + i)], fill=colour)
