#!/usr/bin/env python3
"""Dresses the play scenes: the walls round the edge of the ground, and the
look (meshes, materials) of the city's buildings, roads, lamps, lights,
stations and props.

Run from the repository root after changing this file:

    python3 tools/scenery/dress.py            # rewrite the scenes
    python3 tools/scenery/dress.py --check    # exit 1 if a scene is out of date

What the script owns in each play scene (and rewrites from what is below):
- the root object "Edge": a wall along each side of /City/Ground, solid,
  drawn as a concrete wall just inside the ground's edge; its collider is
  EDGE_DEPTH thick outwards, so that no car at any speed gets through;
- the root object "Scenery": what is only looked at (crossings, pavements,
  doors, station canopies, and trees in rows outside the wall); nothing of
  it is solid, and nothing of it stands up where a car can drive;
- every material whose name starts with "scn", and the MeshFilter of the
  objects named in LOOKS.
Everything else in the scene files is left as written: the script edits the
text in place (with tools/tuning's reader), so hand edits elsewhere survive.

python3 from Debian, standard library only.
"""

import importlib.util
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCENES = ["content/scenes/city.json", "content/scenes/freeride.json"]

sys.path.insert(0, str(ROOT / "tools" / "models"))
import make_models  # noqa: E402

_spec = importlib.util.spec_from_file_location("tuning_generate", ROOT / "tools" / "tuning" / "generate.py")
tuning = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(tuning)
SceneText, find_named, find_path, num, vec = (tuning.SceneText, tuning.find_named, tuning.find_path, tuning.num,
                                             tuning.vec)

# ---- the edge -------------------------------------------------------------------

EDGE_HEIGHT = 3.0      # the wall a player sees, metres
EDGE_THICKNESS = 0.6   # drawn
EDGE_DEPTH = 6.0       # of the collider, outwards from the wall's inner face
EDGE_COLLIDER_HEIGHT = 6.0


def ground_box(scene):
    ground = find_path(scene.root(), "/City/Ground")
    if ground is None:
        raise tuning.DescriptionError(f"{scene.path.name}: no /City/Ground")
    position = [item.value for item in ground.get("position").items()]
    for item in ground.get("components").items():
        if item.get("type").value == "Renderer":
            size = [x.value for x in item.get("size").items()]
            return position[0] - size[0] / 2, position[0] + size[0] / 2, position[2] - size[2] / 2, position[2] + size[2] / 2
    raise tuning.DescriptionError(f"{scene.path.name}: /City/Ground has no Renderer")


def edge(scene):
    x0, x1, z0, z1 = ground_box(scene)
    t, depth, h = EDGE_THICKNESS, EDGE_DEPTH, EDGE_HEIGHT
    spanx, spanz = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sides = [
        # name, object position, drawn size, collider centre (local), collider size
        ("North", (cx, 0, z1 - t / 2), (spanx, h, t), (0, 0, depth / 2 - t / 2), (spanx + 2 * depth, depth, depth)),
        ("South", (cx, 0, z0 + t / 2), (spanx, h, t), (0, 0, -depth / 2 + t / 2), (spanx + 2 * depth, depth, depth)),
        ("East", (x1 - t / 2, 0, cz), (t, h, spanz), (depth / 2 - t / 2, 0, 0), (depth, depth, spanz + 2 * depth)),
        ("West", (x0 + t / 2, 0, cz), (t, h, spanz), (-depth / 2 + t / 2, 0, 0), (depth, depth, spanz + 2 * depth)),
    ]
    children = []
    for name, at, drawn, centre, size in sides:
        children.append({
            "name": "Wall" + name, "position": vec(*at),
            "components": [
                {"type": "BoxCollider", "center": vec(centre[0], EDGE_COLLIDER_HEIGHT / 2, centre[2]),
                 "size": vec(*size[:1], EDGE_COLLIDER_HEIGHT, size[2])},
                {"type": "Renderer", "material": "scnEdgeWall", "size": vec(*drawn), "center": vec(0, h / 2, 0)},
                {"type": "MeshFilter", "mesh": "edge_wall"}]})
    return {"name": "Edge", "children": children}


# ---- materials -------------------------------------------------------------------

def metres(texture, tile, colour=(1, 1, 1, 1)):
    """A material whose texture repeats every tile = (u, v) metres of the surface."""
    return {"color": list(colour), "textures": {"_MainTex": texture}, "uvSpace": "metres",
            "uvScale": [num(1 / tile[0]), num(1 / tile[1])]}


BUILDING_LOOKS = [  # (colour, facade)
    ((0.93, 0.86, 0.72, 1), "facade_a"), ((0.78, 0.55, 0.45, 1), "facade_b"), ((0.85, 0.85, 0.88, 1), "facade_c"),
    ((0.72, 0.78, 0.66, 1), "facade_a"), ((0.95, 0.78, 0.55, 1), "facade_c"), ((0.66, 0.7, 0.8, 1), "facade_b"),
]

MATERIALS = {
    "scnEdgeWall": metres("edge_wall", (4, 3)),
    "scnRoadNS": metres("road_ns", (12, 12)),
    "scnRoadEW": metres("road_ew", (12, 12)),
    "scnJunction": metres("junction", (12, 12)),
    "scnPavement": metres("pavement", (2, 2)),
    "scnStationPad": metres("station_pad", (20, 20)),
    "scnDoor": {"color": [1, 1, 1, 1], "textures": {"_MainTex": "door"}},
    "scnCanopy": {"color": [0.9, 0.2, 0.15, 1]},
    "scnPost": {"color": [0.28, 0.3, 0.32, 1]},
    "scnLampHead": {"color": [1, 0.95, 0.8, 1], "emission": [0.9, 0.85, 0.65, 1]},
    "scnMarkerStart": {"color": [0.2, 0.5, 1, 1], "emission": [0.1, 0.25, 0.55, 1]},
    "scnMarkerGoal": {"color": [0.2, 0.85, 0.3, 1], "emission": [0.08, 0.4, 0.12, 1]},
    "scnCheckpoint": {"color": [1, 0.55, 0.1, 1], "emission": [0.45, 0.22, 0.02, 1]},
    "scnParcel": {"color": [0.72, 0.52, 0.3, 1]},
    "scnCoin": {"color": [1, 0.82, 0.25, 1], "emission": [0.35, 0.25, 0.02, 1]},
    "scnGroundGlow": {"color": [1, 0.9, 0.4, 0.35], "emission": [0.6, 0.5, 0.2, 1]},
}
for k, (colour, facade) in enumerate(BUILDING_LOOKS):
    MATERIALS[f"scnBuilding{k}"] = metres(facade, (16, 6), colour)

# The scenes' own materials, given the look the models and the light need.
LOOKS = {
    "ground": metres("grass", (8, 8)),
    "lampOff": {"color": [0.16, 0.16, 0.17, 1]},
    "lampOn": {"color": [1, 0.97, 0.88, 1], "emission": [1, 0.95, 0.8, 1]},
    "lampTurn": {"color": [1, 0.6, 0.05, 1], "emission": [1, 0.5, 0.0, 1]},
    "lightRed": {"color": [0.95, 0.12, 0.1, 1], "emission": [0.8, 0.05, 0.03, 1]},
    "lightAmber": {"color": [1, 0.7, 0.1, 1], "emission": [0.8, 0.5, 0.05, 1]},
    "lightGreen": {"color": [0.1, 0.9, 0.35, 1], "emission": [0.05, 0.7, 0.2, 1]},
    "pole": {"color": [0.22, 0.23, 0.25, 1]},
    "can": {"color": [0.85, 0.12, 0.08, 1]},
    "arrow": {"color": [0.15, 0.95, 0.35, 1], "emission": [0.05, 0.45, 0.12, 1]},
    "marker": {"color": [0.2, 0.9, 0.3, 1], "emission": [0.1, 0.5, 0.15, 1]},
    "glow": {"color": [1, 0.9, 0.4, 0.35], "emission": [0.6, 0.5, 0.2, 1]},
}


# ---- the look of the scenes' objects ------------------------------------------------------

def scene_json(scene):
    return json.loads(scene.text)


def children_of(objects, path):
    node = {"children": objects}
    for name in path.strip("/").split("/") if path.strip("/") else []:
        node = next((c for c in node.get("children", []) if c["name"] == name), None)
        if node is None:
            return []
    return node.get("children", [])


def component(obj, kind):
    return next((c for c in obj.get("components", []) if c["type"] == kind), None)


def model_box(name, origin=(0, 0, 0)):
    """The renderer's size and centre that draw the model at its own size, the object at `origin`
    of the model's coordinates."""
    centre, size = make_models.bounds(name)
    return vec(*size), vec(*(c - o for c, o in zip(centre, origin)))


def look(scene, path, mesh=None, material=None, size=None, center=None):
    values = {}
    if material:
        values["material"] = material
    if size is not None:
        values["size"] = size
    if center is not None:
        values["center"] = center
    if values:
        tuning.set_component(scene, path, "Renderer", values)
    if mesh:
        tuning.set_component(scene, path, "MeshFilter", {"mesh": mesh})


def dress_roads(scene, data):
    for road in children_of(data["objects"], "/City/Roads"):
        material = "scnRoadNS" if road["name"].startswith("NS") else "scnRoadEW"
        look(scene, f"/City/Roads/{road['name']}", material=material)


def dress_buildings(scene, data):
    for k, block in enumerate(children_of(data["objects"], "/City/Buildings")):
        look(scene, f"/City/Buildings/{block['name']}", mesh="building", material=f"scnBuilding{k % len(BUILDING_LOOKS)}")


def dress_lamps(scene, data):
    roads = road_lines(data)
    for lamp in children_of(data["objects"], "/Lamps"):
        base = f"/Lamps/{lamp['name']}"
        x, _, z = lamp["position"]
        # the arm reaches over the nearest road
        turn = arm_turn(x, z, roads)
        node = tuning.find_path(scene.root(), base)
        scene.set_member(node, "rotation", [0, turn, 0], after="position")
        size, center = model_box("lamp_post", (0, 2.5, 0))
        look(scene, base + "/Post", mesh="lamp_post", material="scnPost", size=size, center=center)
        tuning.set_position(scene, base + "/Light/Bulb", (1.0, 0, 0))
        size, center = model_box("lamp_head")
        look(scene, base + "/Light/Bulb", mesh="lamp_head", material="scnLampHead", size=size, center=center)
        # the glow round the lit head (a light of its own would cost every pixel in reach)
        glow = tuning.find_path(scene.root(), base + "/Light/Glow")
        scene.set_member(glow, "position", [1.0, -0.02, 0], after="name")
        node = tuning.find_path(scene.root(), base + "/Light/Glow")
        if node.get("rotation") is not None:
            scene.remove_member(node, "rotation")
        scene.replace(tuning.find_path(scene.root(), base + "/Light/Glow").get("components"), [
            {"type": "SpriteRenderer", "sprite": "glow", "color": [1, 0.92, 0.7, 0.8], "size": [1.1, 0.3, 0.6]}])


def road_lines(data):
    """Each road's centre line: ("x", x) for one running north-south, ("z", z) east-west."""
    lines = []
    for road in children_of(data["objects"], "/City/Roads"):
        x, _, z = road["position"]
        lines.append(("x", x) if road["name"].startswith("NS") else ("z", z))
    return lines


def arm_turn(x, z, roads):
    best = min(roads, key=lambda r: abs((x if r[0] == "x" else z) - r[1]))
    if best[0] == "x":
        return 0 if best[1] > x else 180
    return -90 if best[1] > z else 90


def dress_traffic_lights(scene, data):
    for light in children_of(data["objects"], "/TrafficLights"):
        base = f"/TrafficLights/{light['name']}"
        size, center = model_box("traffic_light")
        look(scene, base, mesh="traffic_light", size=size, center=center)
        for lamp in ("Red", "Amber", "Green"):
            size, center = model_box("lamp_disc")
            look(scene, f"{base}/{lamp}", mesh="lamp_disc", size=size)


def dress_stations(scene, data):
    for station in children_of(data["objects"], "/Stations"):
        look(scene, f"/Stations/{station['name']}", material="scnStationPad")
        look(scene, f"/Stations/{station['name']}/Marker", mesh="sphere")


def dress_props(scene, data):
    for can in children_of(data["objects"], "/Cans"):
        look(scene, f"/Cans/{can['name']}", mesh="fuel_can")
    if any(o["name"] == "Navigator" for o in data["objects"]):
        look(scene, "/Navigator", mesh="arrow")
    # the car a player fetches in a mission: a traffic car's body in its own paint, on wheels
    for car in children_of(data["objects"], "/Mission4"):
        if component(car, "VehicleController") is None or component(car, "Renderer") is None:
            continue
        base = f"/Mission4/{car['name']}"
        size, center = model_box("traffic_car")
        look(scene, base, mesh="traffic_car", size=size, center=vec(center[0], center[1] + FETCHED_BODY_LIFT, center[2]))
        size, _ = model_box("wheel_pair")
        wheels = [{"name": name, "position": vec(0, FETCHED_BODY_LIFT - 0.4, z),
                   "components": [{"type": "Renderer", "material": "tyre", "size": size},
                                  {"type": "MeshFilter", "mesh": "wheel_pair"}]}
                  for name, z in (("FrontWheels", 1.4), ("RearWheels", -1.4))]
        scene.set_member(tuning.find_path(scene.root(), base), "children", wheels)
    for car in children_of(data["objects"], "/Traffic/Cars"):
        base = f"/Traffic/Cars/{car['name']}"
        kind = "traffic_van" if int(car["name"][3:]) % 3 == 0 else "traffic_car"
        size, center = model_box(kind)
        look(scene, base + "/Body", mesh=kind, size=size, center=center)
        for group in ("FrontWheels", "RearWheels"):
            size, center = model_box("wheel_pair")
            look(scene, f"{base}/Body/{group}", mesh="wheel_pair", size=size)


FETCHED_BODY_LIFT = 0.75  # the body's middle above the ground, as on the traffic cars


# What each kind of trigger cube looks like: (mesh, material, drawn size, its centre above the cube's place).
MARKERS = {
    "start": ("marker_start", "scnMarkerStart"),
    "goal": ("marker_goal", "scnMarkerGoal"),
    "checkpoint": ("checkpoint_arch", "scnCheckpoint"),
    "parcel": ("parcel", "scnParcel"),
    "coin": ("coin", "scnCoin"),
}
LIFT = 0.07  # above the pavements


def marker_kind(name):
    if name.startswith("Point"):
        return "start"
    if name.startswith("Checkpoint"):
        return "checkpoint"
    if name.startswith("Artefact"):
        return "parcel"
    if name.startswith("Pack"):
        return "coin"
    return "goal"


def dress_markers(scene, data):
    for group in ("Missions", "Mission1", "Mission2", "Mission3", "Mission4", "Mission5", "Prizes"):
        for point in children_of(data["objects"], "/" + group):
            cube = next((c for c in point.get("children", []) if c["name"] == "Cube"), None)
            if cube is None:
                continue
            base = f"/{group}/{point['name']}/Cube"
            mesh, material = MARKERS[marker_kind(point["name"])]
            size, _ = model_box(mesh)
            floating = marker_kind(point["name"]) in ("parcel", "coin")
            lift = 1.2 if floating else size[1] / 2 + LIFT
            look(scene, base, mesh=mesh, material=material, size=size, center=vec(0, lift, 0))
            look(scene, base + "/Glow", mesh="cylinder", material="scnGroundGlow", size=[3.2, 0.02, 3.2],
                 center=[0, LIFT - 0.04, 0])


# ---- what is only looked at ----------------------------------------------------------

PAVEMENT_MARGIN = 4.0   # metres round a block, up to the road
PAVEMENT_HEIGHT = 0.06
TREE_SPACING = 16.0
TREE_ROWS = (9.0, 20.0)  # metres outside the edge of the ground


def boxes_under(data, path, kind):
    out = []
    for obj in children_of(data["objects"], path):
        comp = component(obj, kind)
        if comp is None or "size" not in comp:
            continue
        out.append((obj["name"], obj["position"], comp["size"]))
    return out


def scenery(scene, data):
    children = []
    x0, x1, z0, z1 = ground_box(scene)
    roads = road_lines(data)
    # junction squares where two roads cross
    for kx, x in [r for r in roads if r[0] == "x"]:
        for kz, z in [r for r in roads if r[0] == "z"]:
            children.append({"name": f"Junction_{num(x)}_{num(z)}", "position": vec(x, 0.004, z),
                             "components": [{"type": "Renderer", "material": "scnJunction", "size": [12, 0.01, 12]}]})
    # a pavement round each block, and a door in the middle of each of its sides
    blocks = boxes_under(data, "/City/Buildings", "BoxCollider")
    for name, (bx, by, bz), (sx, sy, sz) in blocks:
        children.append({"name": "Pavement" + name[5:], "position": vec(bx, PAVEMENT_HEIGHT / 2, bz),
                         "components": [{"type": "Renderer", "material": "scnPavement",
                                         "size": vec(sx + 2 * PAVEMENT_MARGIN, PAVEMENT_HEIGHT,
                                                     sz + 2 * PAVEMENT_MARGIN)}]})
        for side, (dx, dz, turn) in enumerate(((0, 1, 0), (0, -1, 180), (1, 0, 90), (-1, 0, -90))):
            at = (bx + dx * (sx / 2 + 0.03), 1.5, bz + dz * (sz / 2 + 0.03))
            children.append({"name": f"Door{name[5:]}_{side}", "position": vec(*at), "rotation": [0, turn, 0],
                             "components": [{"type": "Renderer", "material": "scnDoor", "size": [2, 3, 0.06]}]})
    # trees in two rows round the town outside its wall: seen over it, and out of reach of
    # the cars and the camera (a tree has no collider, so inside it would be driven through)
    k = 0
    for row, out in enumerate(TREE_ROWS):
        step = TREE_SPACING
        edges = [((x0 - out, z0 - out), (x1 + out, z0 - out)), ((x1 + out, z0 - out), (x1 + out, z1 + out)),
                 ((x1 + out, z1 + out), (x0 - out, z1 + out)), ((x0 - out, z1 + out), (x0 - out, z0 - out))]
        for (ax, az), (bx, bz) in edges:
            length = max(abs(bx - ax), abs(bz - az))
            t = step / 2 * row
            while t < length:
                x = ax + (bx - ax) * t / length
                z = az + (bz - az) * t / length
                kind = ("tree_round", "tree_pine")[(k + row) % 2]
                size, centre = model_box(kind)
                children.append({"name": f"Tree{k}", "position": vec(x, 0, z), "rotation": [0, (k * 47) % 360, 0],
                                 "components": [{"type": "Renderer", "material": "pole", "size": size,
                                                 "center": centre},
                                                {"type": "MeshFilter", "mesh": kind}]})
                k += 1
                t += step
    # a canopy over each fuel station
    for station in children_of(data["objects"], "/Stations"):
        size, centre = model_box("station_canopy")
        sx, _, sz = station["position"]
        children.append({"name": "Canopy" + station["name"][7:], "position": vec(sx, 0, sz),
                         "components": [{"type": "Renderer", "material": "scnCanopy", "size": size, "center": centre},
                                        {"type": "MeshFilter", "mesh": "station_canopy"}]})
    return {"name": "Scenery", "children": children}


def write_root(scene, node):
    existing = find_named(scene.root().get("objects"), node["name"])
    if existing is not None:
        scene.replace(existing, node)
    else:
        scene.append(scene.root().get("objects"), node)


def write_materials(scene):
    while True:
        table = scene.root().get("assets").get("materials")
        stale = [k for k, _, _ in table.members if k.startswith("scn") and k not in MATERIALS]
        if not stale:
            break
        scene.remove_member(table, stale[0])
    for name, material in MATERIALS.items():
        scene.set_member(scene.root().get("assets").get("materials"), name, material)
    for name, material in LOOKS.items():
        if scene.root().get("assets").get("materials").get(name) is not None:
            scene.set_member(scene.root().get("assets").get("materials"), name, material)


def dress():
    scenes = []
    for relative in SCENES:
        scene = SceneText(ROOT / relative)
        write_materials(scene)
        write_root(scene, edge(scene))
        data = scene_json(scene)
        dress_roads(scene, data)
        dress_buildings(scene, data)
        dress_lamps(scene, data)
        dress_traffic_lights(scene, data)
        dress_stations(scene, data)
        dress_props(scene, data)
        dress_markers(scene, data)
        write_root(scene, scenery(scene, scene_json(scene)))
        scenes.append(scene)
    return scenes


def main(argv):
    try:
        scenes = dress()
    except tuning.DescriptionError as e:
        print(f"tools/scenery: {e}", file=sys.stderr)
        return 2
    return tuning.write_or_check(scenes, "--check" in argv[1:], "tools/scenery/dress.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
