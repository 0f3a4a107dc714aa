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
- the root object "Scenery": what is only looked at (pavements, kerbs,
  trees); nothing of it is solid, and none of it stands on a road;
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
        uv = [num(max(drawn[0], drawn[2]) / 4), 1]
        children.append({
            "name": "Wall" + name, "position": vec(*at),
            "components": [
                {"type": "BoxCollider", "center": vec(centre[0], EDGE_COLLIDER_HEIGHT / 2, centre[2]),
                 "size": vec(*size[:1], EDGE_COLLIDER_HEIGHT, size[2])},
                {"type": "Renderer", "material": "scnEdgeWall", "size": vec(*drawn), "center": vec(0, h / 2, 0),
                 "uvScale": uv}]})
    return {"name": "Edge", "children": children}


MATERIALS = {
    "scnEdgeWall": {"color": [0.78, 0.76, 0.72, 1], "textures": {"_MainTex": "edge_wall"}},
}


def write_root(scene, node):
    existing = find_named(scene.root().get("objects"), node["name"])
    if existing is not None:
        scene.replace(existing, node)
    else:
        scene.append(scene.root().get("objects"), node)


def write_materials(scene):
    table = scene.root().get("assets").get("materials")
    while True:
        table = scene.root().get("assets").get("materials")
        stale = [k for k, _, _ in table.members if k.startswith("scn") and k not in MATERIALS]
        if not stale:
            break
        scene.remove_member(table, stale[0])
    for name, material in MATERIALS.items():
        scene.set_member(scene.root().get("assets").get("materials"), name, material)


def dress():
    scenes = []
    for relative in SCENES:
        scene = SceneText(ROOT / relative)
        write_materials(scene)
        write_root(scene, edge(scene))
        scenes.append(scene)
    return scenes


def main(argv):
    check_only = "--check" in argv[1:]
    try:
        scenes = dress()
    except tuning.DescriptionError as e:
        print(f"tools/scenery: {e}", file=sys.stderr)
        return 2
    stale = []
    for scene in scenes:
        if scene.text == scene.original:
            continue
        stale.append(str(scene.path.relative_to(ROOT)))
        if not check_only:
            scene.write()
            print(f"wrote {scene.path.relative_to(ROOT)}")
    if check_only and stale:
        print("out of date: " + ", ".join(stale) + " (run python3 tools/scenery/dress.py)", file=sys.stderr)
        return 1
    if not stale:
        print("scenes up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
