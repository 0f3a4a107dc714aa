#!/usr/bin/python3
"""Makes every picture of the game: content/sprites/NAME.png and
content/textures/NAME.png, from the drawing modules beside this file.

Run from anywhere (`make art` runs it):

    /usr/bin/python3 tools/art/make_art.py            # draw every picture again
    /usr/bin/python3 tools/art/make_art.py NAME...    # only these
    /usr/bin/python3 tools/art/make_art.py --check    # exit 1 when a file differs

--check draws every picture again and compares its decoded pixels with the
committed file; it also fails on a file in those folders that no module
makes, so that every picture the game ships comes from here. The output is
the same on every run (no randomness, one drawing per picture), so a change
of a colour at the top of a module is a one-line diff and a picture diff.

A module is a file here with a list PICTURES of art_kit.Picture; add its
name to MODULES to have it drawn. Needs Debian's python3-pil,
fonts-dejavu-core and fonts-material-design-icons-iconfont.
"""

import importlib
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
CONTENT = HERE.parents[1] / "content"
FOLDERS = ("sprites", "textures")

MODULES = ["hud_icons", "widgets", "gauges", "tuning_icons", "logo", "briefs", "textures", "city_textures", "map_marks"]


def all_pictures():
    sys.path.insert(0, str(HERE))
    pictures = {}
    for module in MODULES:
        for picture in importlib.import_module(module).PICTURES:
            key = (picture.folder, picture.name)
            if key in pictures:
                raise SystemExit(f"make_art: {picture.folder}/{picture.name} is made by two modules")
            pictures[key] = picture
    return pictures


def drawn(picture):
    image = picture.draw()
    return image if image.mode == "RGBA" else image.convert("RGBA")


def same_pixels(image, file):
    from PIL import Image
    try:
        with Image.open(file) as committed:
            committed = committed.convert("RGBA")
    except (OSError, ValueError):
        return False
    return committed.size == image.size and committed.tobytes() == image.tobytes()


def check(pictures):
    problems = []
    for picture in pictures.values():
        file = picture.path(CONTENT)
        if not file.exists():
            problems.append(f"{file.relative_to(CONTENT.parent)} is missing")
        elif not same_pixels(drawn(picture), file):
            problems.append(f"{file.relative_to(CONTENT.parent)} differs from what tools/art draws")
    made = {picture.path(CONTENT) for picture in pictures.values()}
    for folder in FOLDERS:
        for file in sorted((CONTENT / folder).glob("*")):
            if file not in made:
                problems.append(f"{file.relative_to(CONTENT.parent)} is made by nothing in tools/art")
    for problem in problems:
        print(f"make_art: {problem}", file=sys.stderr)
    if problems:
        print("make_art: run `make art` and commit the pictures", file=sys.stderr)
        return 1
    print(f"make_art: {len(pictures)} pictures as drawn")
    return 0


def write(pictures, names):
    chosen = [p for p in pictures.values() if not names or p.name in names]
    unknown = set(names) - {p.name for p in chosen}
    if unknown:
        print(f"make_art: no picture named {', '.join(sorted(unknown))}", file=sys.stderr)
        return 2
    for picture in chosen:
        file = picture.path(CONTENT)
        file.parent.mkdir(parents=True, exist_ok=True)
        image = drawn(picture)
        if not (file.exists() and same_pixels(image, file)):
            image.save(file, optimize=True)
            print(f"wrote {file.relative_to(CONTENT.parent)}")
    return 0


def main(args):
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("make_art: needs Debian's python3-pil (make deps installs it)", file=sys.stderr)
        return 2
    pictures = all_pictures()
    if args[:1] == ["--check"]:
        return check(pictures)
    return write(pictures, args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
