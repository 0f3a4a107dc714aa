#!/usr/bin/env python3
"""Writes each car's "Tuning" block into the garage and the play scenes.

Run from the repository root after changing tools/tuning/cars.json:

    python3 tools/tuning/generate.py            # rewrite the scenes
    python3 tools/tuning/generate.py --check    # exit 1 if a scene is out of date

cars.json describes every car once: its size, its paint colours and, per
tuning category, the options with their prices (the top-level "parts"
catalogue; a car may replace a category's list with its own "parts" entry).
The script builds the same block for /Cars/Car<index> in every scene, so the
car tuned in the garage is the car driven in the city and in free ride. The
garage copy differs in two named ways only: its lowering options carry
isGarage true (they lower the whole model on the stand, the play scenes lower
the body holder and leave the car's physics root alone), and its colours
point at the HUD's colour buttons and lock icons.

Besides the blocks the script owns, in each scene, every material whose name
starts with "paint" or "part" and every template whose name starts with
"Part"; it rewrites those from cars.json and removes the ones no longer
described. In the play scenes it also keeps a TuningController (isGarage
false) on /Main. Everything else in the scene files is left as written: the
script edits the text in place instead of re-dumping the files.

python3 from Debian, standard library only.
"""

import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bodies  # noqa: E402  (beside this file)

ROOT = Path(__file__).resolve().parents[2]
DESCRIPTION = Path(__file__).resolve().parent / "cars.json"
WIDTH = 118

CATEGORIES = ["BumperFront", "BumperRear", "Porog", "Spoyler", "RearLights", "HeadLights", "LowRide",
              "Tinting", "Wheels"]
KIND = {"BumperFront": "body", "BumperRear": "body", "Porog": "body", "Spoyler": "body",
        "RearLights": "look", "HeadLights": "look", "Tinting": "look", "LowRide": "lowering",
        "Wheels": "wheels"}
MAX_PARTS = 9  # the length of the default unlocked-parts string
LOCKED_WITH_ICON = ("ClosedByAds", "ClosedByTime")
WHEEL_MOUNTS = ["FrontLeft", "FrontRight", "RearLeft", "RearRight"]
WHEEL_TURN = {"FrontLeft": [0, 0, 0], "FrontRight": [0, 180, 0], "RearLeft": [0, 0, 0], "RearRight": [0, 180, 0]}


class DescriptionError(Exception):
    pass


# ---- the block ------------------------------------------------------------------


def num(x):
    x = round(float(x), 4)
    return int(x) if x == int(x) else x


def vec(*xs):
    return [num(x) for x in xs]


def box(name, position, size, material, mesh=None):
    node = {"name": name}
    if any(position):
        node["position"] = vec(*position)
    node["components"] = [{"type": "Renderer", "material": material, "size": vec(*size)}]
    if mesh:
        node["components"].append({"type": "MeshFilter", "mesh": mesh})
    return node


def holder(name, position, children):
    node = {"name": name}
    if any(position):
        node["position"] = vec(*position)
    node["children"] = children
    return node


class Car:
    """One car's paths and stock body, from its index and size (width, height, length).

    The car's root is its physics body, standing on the ground at the centre of
    its collider's base; the stock pieces sit on that box."""

    def __init__(self, index, entry, catalogue):
        self.index = index
        self.root = f"/Cars/Car{index}"
        self.tuning = self.root + "/Tuning"
        self.body = self.tuning + "/Body"
        self.size = entry["size"]
        self.style = entry["body"]
        self.colors = entry["colors"]
        self.parts = dict(catalogue)
        self.parts.update(entry.get("parts", {}))

    def mount(self, category):
        return self.body + "/Mounts/" + {"Porog": "Sills", "Spoyler": "Spoiler"}.get(category, category)

    def stock_pieces(self, category):
        return {"BumperFront": ["BumperFront"], "BumperRear": ["BumperRear"], "Porog": ["SillLeft", "SillRight"],
                "Spoyler": []}[category]

    def look_model(self, category):
        return self.body + "/" + {"Tinting": "Windows"}.get(category, category)

    def wheel_mounts(self):
        return [self.tuning + "/WheelMounts/" + name for name in WHEEL_MOUNTS]

    def body_children(self):
        paint = "paint" + self.colors[0]["name"]
        first = {category: self.parts[category][0] for category in CATEGORIES}
        piece = bodies.pieces(self.style, self.size)
        style = self.style

        def fitted(name, key, material, mesh):
            centre, size = piece[key]
            return box(name, centre, size, material, mesh)
        mounts = bodies.mounts(self.style, self.size)
        return [
            fitted("Cabin", "cabin", paint, f"{style}_cabin"),
            fitted("Windows", "glass", first["Tinting"]["material"], f"{style}_glass"),
            fitted("BumperFront", "bumper_front", paint, "bumper_stock_front"),
            fitted("BumperRear", "bumper_rear", paint, "bumper_stock_rear"),
            fitted("SillLeft", "sill_left", paint, "roundedBox"),
            fitted("SillRight", "sill_right", paint, "roundedBox"),
            fitted("HeadLights", "head_lights", first["HeadLights"]["material"], "lamp_pair"),
            fitted("RearLights", "rear_lights", first["RearLights"]["material"], "lamp_pair"),
            holder("Mounts", (0, 0, 0), [{"name": name, "position": vec(*mounts[name])}
                                         for name in ("BumperFront", "BumperRear", "Sills", "Spoiler")]),
        ]

    def wheel_mount_children(self):
        spots = bodies.wheel_spots(self.size)
        return [{"name": name, "position": vec(*spots[name])} for name in WHEEL_MOUNTS]


def snake(name):
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name).lower()


def part_components(car, category, index, option, garage):
    common = {"type": "CommonPart", "carPartCategoryName": category, "carPartIndex": index,
              "carPartIcon": f"icon_{snake(category)}_{snake(option['name'])}"}
    if option.get("price"):
        common["price"] = option["price"]
    if index == 0:
        common["unlocked"] = True
    kind = KIND[category]
    if kind == "body":
        if option.get("stock"):
            stock = [car.body + "/" + name for name in car.stock_pieces(category)]
            return [common] + ([{"type": "OriginalPart", "originalPart": stock}] if stock else [])
        return [common, {"type": "ReplaceablePart", "tuningPart": "template:" + option["piece"],
                         "mountPoint": car.mount(category), "chassis": car.body}]
    if kind == "look":
        model = car.look_model(category)
        kinds = [common, {"type": "MaterialPart", "material": option["material"], "materialModel": model}]
        if option.get("texture"):
            textured = {"type": "TexturedPart", "tuningTexture": option["texture"], "texturingModel": model}
            if option.get("illum"):
                textured["tuningIlluminTexture"] = option["illum"]
            kinds.append(textured)
        return kinds
    if kind == "lowering":
        return [common, {"type": "LengthSetting", "wheelDeltaPosY": num(option["drop"]), "wheels": car.wheel_mounts(),
                         "isGarage": garage, "carParts": [car.body]}]
    wheels = {"type": "WheelPart", "wheelPart": "template:" + option["wheel"], "mountPoints": car.wheel_mounts(),
              "rotation": [WHEEL_TURN[name] for name in WHEEL_MOUNTS]}
    if option.get("scale"):
        wheels["scale"] = num(option["scale"])
    return [common, wheels]


def color_entity(colour, index, hud):
    entity = {"carColors": vec(*colour["color"]), "carMaterials": "paint" + colour["name"]}
    state = colour.get("state", "Opened")
    if state != "Opened":
        entity["colorState"] = state
    if hud:
        entity["colorBtns"] = hud["colorButton"].format(colour=index)
        if state in LOCKED_WITH_ICON:
            entity["color_lock"] = hud["colorLock"].format(colour=index)
    return entity


def tuning_block(car, garage, hud):
    paint = {"type": "ColorSetting", "carNum": car.index,
             "colorableParts": [car.root] + [car.body + "/" + name for name in
                                             ("Cabin", "BumperFront", "BumperRear", "SillLeft", "SillRight")],
             "btnOpacity": 0.9,
             "carColorEntity": [color_entity(c, k, hud if garage else None) for k, c in enumerate(car.colors)]}
    categories = []
    for category in CATEGORIES:
        parts = [{"name": option["name"], "components": part_components(car, category, j, option, garage)}
                 for j, option in enumerate(car.parts[category])]
        categories.append({"name": category,
                           "components": [{"type": "CarPartCategory", "carPartCategoryName": category}],
                           "children": parts})
    return {"name": "Tuning", "tag": "Tuning", "components": [paint],
            "children": [holder("Body", (0, 0, 0), car.body_children()),
                         holder("WheelMounts", (0, 0, 0), car.wheel_mount_children())] + categories}


def template(name, piece):
    node = {"name": name}
    components = []
    if "size" in piece:
        components.append({"type": "Renderer", "material": piece["material"], "size": vec(*piece["size"])})
    if "mesh" in piece:
        components.append({"type": "MeshFilter", "mesh": piece["mesh"]})
    if components:
        node["components"] = components
    if piece.get("boxes"):
        node["children"] = [box(b["name"], b.get("position", (0, 0, 0)), b["size"], b["material"], b.get("mesh"))
                            for b in piece["boxes"]]
    return node


def owned_materials(description):
    materials = dict(description["materials"])
    for car in description["cars"]:
        for colour in car["colors"]:
            materials["paint" + colour["name"]] = {"color": vec(*colour["color"])}
    return materials


NEEDS = {"look": "material", "lowering": "drop", "wheels": "wheel"}


def check_option(label, kind, option, pieces, materials):
    if kind == "body" and not option.get("stock") and option.get("piece") not in pieces:
        raise DescriptionError(f"{label}: needs a piece from \"pieces\" (or \"stock\": true)")
    if kind in NEEDS and NEEDS[kind] not in option:
        raise DescriptionError(f"{label}: needs \"{NEEDS[kind]}\"")
    if "wheel" in option and option["wheel"] not in pieces:
        raise DescriptionError(f"{label}: unknown wheel piece {option['wheel']}")
    if "material" in option and option["material"] not in materials:
        raise DescriptionError(f"{label}: unknown material {option['material']}")


def check_description(description):
    materials = owned_materials(description)
    pieces = description["pieces"]
    for name in materials:
        if not name.startswith(("paint", "part")):
            raise DescriptionError(f"material {name}: the script's materials are named paint... or part...")
    for name in pieces:
        if not name.startswith("Part"):
            raise DescriptionError(f"piece {name}: the script's templates are named Part...")
    paints, layout = {}, None
    for index, entry in enumerate(description["cars"]):
        car = Car(index, entry, description["parts"])
        where = f"car {index}"
        states = [c.get("state", "Opened") for c in car.colors]
        # The colour buttons are the HUD's, shared by every car: their lock icons must mean the same on each.
        if layout is not None and states != layout:
            raise DescriptionError(f"{where}: colour lock states {states} differ from car 0's {layout}")
        layout = states
        if states[0] != "Opened":
            raise DescriptionError(f"{where}: colour 0 is the car's first paint and must be open")
        for colour in car.colors:
            known = paints.setdefault(colour["name"], colour["color"])
            if known != colour["color"]:
                raise DescriptionError(f"{where}: colour {colour['name']} has two values, {known} and {colour['color']}")
        for category in CATEGORIES:
            options = car.parts.get(category)
            if not options:
                raise DescriptionError(f"{where}: no options for {category}")
            if len(options) > MAX_PARTS:
                raise DescriptionError(f"{where}: {category} has {len(options)} options, at most {MAX_PARTS}")
            if options[0].get("price"):
                raise DescriptionError(f"{where}: {category} option 0 is the stock one and has no price")
            for option in options:
                check_option(f"{where}: {category}.{option['name']}", KIND[category], option, pieces, materials)
    for name, piece in pieces.items():
        for part in [piece] + piece.get("boxes", []):
            if "size" in part and part["material"] not in materials:
                raise DescriptionError(f"piece {name}: unknown material {part['material']}")


# ---- writing JSON in the scenes' hand-written style ---------------------------------


def inline(v):
    if isinstance(v, dict):
        return "{ " + ", ".join(f"{json.dumps(k)}: {inline(x)}" for k, x in v.items()) + " }" if v else "{}"
    if isinstance(v, list):
        if any(isinstance(x, dict) for x in v):
            return "[ " + ", ".join(inline(x) for x in v) + " ]"
        return "[" + ", ".join(inline(x) for x in v) + "]"
    if isinstance(v, float):
        return repr(num(v))
    return json.dumps(v)


def packs(x):
    """Whether a member may share its line with the one before: scalars and short lists of scalars."""
    return not isinstance(x, dict) and not (isinstance(x, list) and any(isinstance(i, (dict, list)) for i in x))


def fmt(v, col, base):
    """v as text starting at column col, on a line indented by base."""
    one = inline(v)
    if col + len(one) <= WIDTH or not isinstance(v, (dict, list)) or not v:
        return one
    if isinstance(v, list):
        pad = " " * (base + 2)
        return "[\n" + ",\n".join(pad + fmt(x, base + 2, base + 2) for x in v) + " ]"
    member_col = col + 2
    text, cur, packable = "{ ", col + 2, False
    for i, (k, x) in enumerate(v.items()):
        key = json.dumps(k) + ": "
        member = key + inline(x)
        if i > 0:
            if packable and packs(x) and cur + 2 + len(member) <= WIDTH:
                text += ", " + member
                cur += 2 + len(member)
                continue
            text += ",\n" + " " * member_col
            cur = member_col
        if cur + len(member) <= WIDTH:
            text += member
            cur += len(member)
            packable = packs(x)
        else:
            text += key + fmt(x, cur + len(key), member_col)
            packable = False
    return text + " }"


# ---- reading JSON with the place of every value -------------------------------------


class Node:
    def __init__(self, kind, start):
        self.kind, self.start, self.end = kind, start, start
        self.members = []  # objects: (key, key_start, Node); arrays: (None, start, Node)
        self.value = None

    def get(self, key):
        for k, _, node in self.members:
            if k == key:
                return node
        return None

    def key_start(self, key):
        for k, start, _ in self.members:
            if k == key:
                return start
        return None

    def items(self):
        return [node for _, _, node in self.members]


class Parser:
    def __init__(self, text):
        self.text, self.pos = text, 0

    def fail(self, problem):
        line = self.text.count("\n", 0, self.pos) + 1
        raise DescriptionError(f"line {line}: {problem}")

    def ws(self):
        while self.pos < len(self.text) and self.text[self.pos] in " \t\r\n":
            self.pos += 1

    def value(self):
        self.ws()
        c = self.text[self.pos:self.pos + 1]
        if c == "{":
            return self.container("obj", "}")
        if c == "[":
            return self.container("arr", "]")
        node = Node("scalar", self.pos)
        node.value, end = json.JSONDecoder().raw_decode(self.text, self.pos)
        self.pos = node.end = end
        return node

    def container(self, kind, close):
        node = Node(kind, self.pos)
        self.pos += 1
        self.ws()
        if self.text[self.pos] == close:
            self.pos += 1
            node.end = self.pos
            return node
        while True:
            self.ws()
            if kind == "obj":
                key_start = self.pos
                key = self.value().value
                self.ws()
                if self.text[self.pos] != ":":
                    self.fail("expected ':'")
                self.pos += 1
                node.members.append((key, key_start, self.value()))
            else:
                item = self.value()
                node.members.append((None, item.start, item))
            self.ws()
            if self.text[self.pos] == ",":
                self.pos += 1
                continue
            if self.text[self.pos] != close:
                self.fail(f"expected ',' or '{close}'")
            self.pos += 1
            node.end = self.pos
            return node


def parse(text):
    return Parser(text).value()


def indent_for(text, start, nested=0):
    """The column to write a sibling of the item at start."""
    line_start = text.rfind("\n", 0, start) + 1
    lead = text[line_start:start]
    if lead.strip() == "":
        return len(lead)
    return len(lead) - len(lead.lstrip()) + nested


class SceneText:
    """A scene file edited in place, one change at a time."""

    def __init__(self, path):
        self.path = path
        self.original = path.read_text()
        self.text = self.original

    def root(self):
        try:
            return parse(self.text)
        except DescriptionError as e:
            raise DescriptionError(f"{self.path.name}: {e}") from None

    def splice(self, start, end, new):
        self.text = self.text[:start] + new + self.text[end:]

    def replace(self, node, value):
        col = indent_for(self.text, node.start)
        line_start = self.text.rfind("\n", 0, node.start) + 1
        self.splice(node.start, node.end, fmt(value, node.start - line_start, col))

    def append(self, array, value):
        items = array.items()
        if not items:
            col = indent_for(self.text, array.start, 2)
            self.splice(array.start, array.end, "[\n" + " " * col + fmt(value, col, col) + " ]")
            return
        last = items[-1]
        col = indent_for(self.text, last.start, 2)
        self.splice(last.end, last.end, ",\n" + " " * col + fmt(value, col, col))

    def set_member(self, obj, key, value, after=None):
        existing = obj.get(key)
        if existing is not None:
            self.replace(existing, value)
            return
        anchor_key = after if after is not None and obj.get(after) is not None else obj.members[-1][0]
        anchor = obj.get(anchor_key)
        col = indent_for(self.text, obj.key_start(anchor_key))
        member = f"{json.dumps(key)}: " + fmt(value, col + len(key) + 4, col)
        self.splice(anchor.end, anchor.end, ",\n" + " " * col + member)

    def remove_member(self, obj, key):
        keys = [k for k, _, _ in obj.members]
        at = keys.index(key)
        node = obj.members[at][2]
        if at > 0:
            self.splice(obj.members[at - 1][2].end, node.end, "")
        elif len(keys) > 1:
            self.splice(obj.members[0][1], obj.members[1][1], "")
        else:
            self.splice(obj.start, obj.end, "{}")

    def remove_item(self, array, index):
        items = array.items()
        if index > 0:
            self.splice(items[index - 1].end, items[index].end, "")
        elif len(items) > 1:
            self.splice(items[0].start, items[1].start, "")
        else:
            self.splice(array.start, array.end, "[]")

    def write(self):
        if self.text == self.original:
            return False
        parse(self.text)  # never leave a broken file
        self.path.write_text(self.text)
        return True


def find_named(array, name):
    if array is None:
        return None
    for item in array.items():
        node = item.get("name") if item.kind == "obj" else None
        if node is not None and node.value == name:
            return item
    return None


def find_path(scene, path):
    names = path.strip("/").split("/")
    node = find_named(scene.get("objects"), names[0])
    for name in names[1:]:
        node = find_named(node.get("children"), name) if node is not None else None
    return node


# ---- the edits ----------------------------------------------------------------------


def owns_material(name):
    return name.startswith(("paint", "part"))


def owns_template(name):
    return name.startswith("Part")


def write_materials(scene, materials):
    if scene.root().get("assets") is None:
        scene.set_member(scene.root(), "assets", {"materials": {}}, after=None)
    if scene.root().get("assets").get("materials") is None:
        scene.set_member(scene.root().get("assets"), "materials", {})
    while True:
        table = scene.root().get("assets").get("materials")
        stale = [k for k, _, _ in table.members if owns_material(k) and k not in materials]
        if not stale:
            break
        scene.remove_member(table, stale[0])
    for name, material in materials.items():
        table = scene.root().get("assets").get("materials")
        if not table.members:
            scene.replace(table, {name: material})
        else:
            scene.set_member(table, name, material)


def write_templates(scene, templates):
    if scene.root().get("templates") is None:
        scene.set_member(scene.root(), "templates", [], after="assets")
    while True:
        listed = scene.root().get("templates").items()
        stale = [i for i, t in enumerate(listed)
                 if owns_template(t.get("name").value) and t.get("name").value not in templates]
        if not stale:
            break
        scene.remove_item(scene.root().get("templates"), stale[0])
    for name, node in templates.items():
        existing = find_named(scene.root().get("templates"), name)
        if existing is not None:
            scene.replace(existing, node)
        else:
            scene.append(scene.root().get("templates"), node)


def write_block(scene, car, block):
    root = find_path(scene.root(), car.root)
    if root is None:
        raise DescriptionError(f"{scene.path.name}: no object {car.root}")
    existing = find_named(root.get("children"), "Tuning")
    if existing is not None:
        scene.replace(existing, block)
    elif root.get("children") is not None:
        scene.append(root.get("children"), block)
    else:
        scene.set_member(root, "children", [block])


GLOW_COLOURS = {"FrontLeftGlow": [1, 0.6, 0.1, 0.9], "FrontRightGlow": [1, 0.6, 0.1, 0.9],
                "BackLeftGlow": [1, 0.6, 0.1, 0.9], "BackRightGlow": [1, 0.6, 0.1, 0.9],
                "StopGlow": [1, 0.1, 0.05, 0.9], "RearGlow": [1, 0.12, 0.08, 0.8]}
GLOWS = {"FrontLeftGlow": "FrontLeftIndicator", "FrontRightGlow": "FrontRightIndicator",
         "BackLeftGlow": "BackLeftIndicator", "BackRightGlow": "BackRightIndicator",
         "StopGlow": "StopLamp", "RearGlow": "RearLamp"}
STOP_GLOWS = ("StopGlowLeft", "StopGlowRight")
def component_of(node, kind):
    components = node.get("components")
    if components is None:
        return None
    for item in components.items():
        if item.get("type").value == kind:
            return item
    return None


def set_component(scene, path, kind, values):
    """Sets the given settings of the first `kind` component on the object at path, adding the
    component last when it has none."""
    node = find_path(scene.root(), path)
    if node is None:
        raise DescriptionError(f"{scene.path.name}: no object {path}")
    existing = component_of(node, kind)
    if existing is None:
        scene.append(node.get("components"), dict({"type": kind}, **values))
        return
    for key, value in values.items():
        scene.set_member(component_of(find_path(scene.root(), path), kind), key, value)


def set_position(scene, path, position):
    node = find_path(scene.root(), path)
    if node is None:
        raise DescriptionError(f"{scene.path.name}: no object {path}")
    scene.set_member(node, "position", vec(*position), after="name")


def write_car_look(scene, car, garage):
    """The car's own body (its root's renderer, drawn with the body's model) and, in the play
    scenes, its lamps, their glows and the headlights' two beams."""
    centre, size = bodies.pieces(car.style, car.size)["body"]
    set_component(scene, car.root, "Renderer", {"size": vec(*size), "center": vec(*centre)})
    set_component(scene, car.root, "MeshFilter", {"mesh": f"{car.style}_body"})
    if garage:
        return
    lamps = bodies.lamps(car.style, car.size)
    for name, (at, lamp_size, mesh) in lamps.items():
        set_position(scene, f"{car.root}/{name}", at)
        set_component(scene, f"{car.root}/{name}", "Renderer", {"size": vec(*lamp_size)})
        set_component(scene, f"{car.root}/{name}", "MeshFilter", {"mesh": mesh})
    for glow, lamp in GLOWS.items():
        at = lamps[lamp][0]
        outwards = 0.02 if at[2] > 0 else -0.02
        set_position(scene, f"{car.root}/{glow}", (at[0], at[1], at[2] + outwards))
        set_component(scene, f"{car.root}/{glow}", "SpriteRenderer", {"color": GLOW_COLOURS[glow]})
    write_stop_glows(scene, car)
    # the stop lamps light while the brake is held, and the wheels turn as the car drives
    set_component(scene, car.root, "BrakeLamps", {})
    mounts = car.wheel_mounts()
    set_component(scene, car.root, "VehicleWheels", {"wheels": mounts[2:], "steering": mounts[:2]})
    head = lamps["HeadLamp"][0]
    for name, x in (("Beam1", -car.size[0] * 0.3), ("Beam2", car.size[0] * 0.3)):
        node = find_path(scene.root(), f"{car.root}/{name}")
        if node is None:
            raise DescriptionError(f"{scene.path.name}: no object {car.root}/{name}")
        scene.set_member(node, "rotation", [8, 0, 0], after="position")
        set_position(scene, f"{car.root}/{name}", (x, head[1], head[2] + 0.05))
        scene.replace(find_path(scene.root(), f"{car.root}/{name}").get("components"), [
            {"type": "Light", "shape": "spot", "color": [1, 0.96, 0.85, 1], "intensity": 1.6, "range": 28,
             "spotAngle": 50}])


def write_stop_glows(scene, car):
    """Red glows at both ends of the rear light clusters, lit with the high stop lamp's."""
    (_, y, z), (width, _, _) = bodies.pieces(car.style, car.size)["rear_lights"]
    children = find_path(scene.root(), car.root).get("children")
    for name, side in zip(STOP_GLOWS, (-1, 1)):
        glow = {"name": name, "active": False, "position": vec(side * (width / 2 - 0.15), y, z - 0.03),
                "components": [{"type": "SpriteRenderer", "sprite": "glow", "size": [0.45, 0.3, 0.05],
                                "color": GLOW_COLOURS["StopGlow"]}]}
        existing = find_named(children, name)
        if existing is not None:
            scene.replace(existing, glow)
        else:
            scene.append(children, glow)
        children = find_path(scene.root(), car.root).get("children")
    set_component(scene, car.root, "CarLights",
                  {"stopLightSprite": [f"{car.root}/StopGlow"] + [f"{car.root}/{name}" for name in STOP_GLOWS]})


def write_play_controller(scene):
    main = find_path(scene.root(), "/Main")
    if main is None or main.get("components") is None:
        raise DescriptionError(f"{scene.path.name}: no /Main with components for the TuningController")
    controller = {"type": "TuningController", "isGarage": False}
    for item in main.get("components").items():
        if item.get("type").value == "TuningController":
            scene.replace(item, controller)
            return
    scene.append(main.get("components"), controller)


def generate(description):
    check_description(description)
    materials = owned_materials(description)
    templates = {name: template(name, piece) for name, piece in description["pieces"].items()}
    cars = [Car(i, entry, description["parts"]) for i, entry in enumerate(description["cars"])]
    files = [(description["scenes"]["garage"], True)] + [(p, False) for p in description["scenes"]["play"]]
    scenes = []
    for relative, garage in files:
        scene = SceneText(ROOT / relative)
        write_materials(scene, materials)
        write_templates(scene, templates)
        for car in cars:
            write_block(scene, car, tuning_block(car, garage, description["garageHud"]))
            write_car_look(scene, car, garage)
        if not garage:
            write_play_controller(scene)
        scenes.append(scene)
    return scenes


def write_or_check(scenes, check_only, script):
    """Writes the scenes that changed, or with check_only names them and gives 1."""
    stale = []
    for scene in scenes:
        name = scene.path.relative_to(ROOT)
        if scene.text == scene.original:
            continue
        stale.append(str(name))
        if not check_only:
            scene.write()
            print(f"wrote {name}")
    if check_only and stale:
        print("out of date: " + ", ".join(stale) + f" (run python3 {script})", file=sys.stderr)
        return 1
    if not stale:
        print("scenes up to date")
    return 0


def main(argv):
    try:
        scenes = generate(json.loads(DESCRIPTION.read_text()))
    except DescriptionError as e:
        print(f"tools/tuning: {e}", file=sys.stderr)
        return 2
    return write_or_check(scenes, "--check" in argv[1:], "tools/tuning/generate.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
