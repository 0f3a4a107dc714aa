"""A small modelling kit and a writer of binary glTF 2.0 (.glb) files, with
Python's standard library alone.

A Shape gathers triangles by material name; the writer puts each material's
triangles into one primitive (positions, normals, texture coordinates,
32-bit indices) of one mesh on one node. The material named "base" is drawn
with the renderer's own material (paint, a facade) in the game; the others
keep their colour and emission. The bytes written depend on the shape alone
(no dates, no random numbers), so a model is made again bit for bit.
"""

import json
import math
import struct


class Shape:
    def __init__(self):
        self.parts = {}  # material name -> (vertices, indices)
        self.materials = {}  # name -> (colour, emission)

    def material(self, name, colour=(1, 1, 1, 1), emission=(0, 0, 0)):
        self.materials[name] = (tuple(colour), tuple(emission))
        return name

    # ---- triangles -------------------------------------------------------------

    def triangle(self, material, a, b, c, uv=((0, 0), (1, 0), (1, 1)), normal=None, inside=None):
        n = normal or unit(cross(sub(b, a), sub(c, a)))
        if inside is not None and dot(n, sub(a, inside)) < 0:
            n = tuple(-x for x in n)
        vertices, indices = self.parts.setdefault(material, ([], []))
        first = len(vertices)
        for p, t in zip((a, b, c), uv):
            vertices.append((tuple(p), tuple(n), tuple(t)))
        indices.extend((first, first + 1, first + 2))

    def quad(self, material, a, b, c, d, uv=((0, 0), (1, 0), (1, 1), (0, 1)), inside=None):
        """a, b, c, d round the face; its normal faces away from `inside` when given."""
        n = unit(cross(sub(b, a), sub(d, a)))
        if n == (0, 0, 0):
            n = unit(cross(sub(c, b), sub(a, b)))
        if inside is not None and dot(n, sub(a, inside)) < 0:
            n = tuple(-x for x in n)
        vertices, indices = self.parts.setdefault(material, ([], []))
        first = len(vertices)
        for p, t in zip((a, b, c, d), uv):
            vertices.append((tuple(p), n, tuple(t)))
        indices.extend((first, first + 1, first + 2, first, first + 2, first + 3))

    def smooth_strip(self, material, rows, normals, uvs):
        """A grid of vertices with their own normals: rows[i][j] joined to its neighbours."""
        vertices, indices = self.parts.setdefault(material, ([], []))
        first = len(vertices)
        width = len(rows[0])
        for i, row in enumerate(rows):
            for j, p in enumerate(row):
                vertices.append((tuple(p), tuple(normals[i][j]), tuple(uvs[i][j])))
        for i in range(len(rows) - 1):
            for j in range(width - 1):
                a = first + i * width + j
                b, c, d = a + 1, a + width + 1, a + width
                indices.extend((a, b, c, a, c, d))

    # ---- solids ------------------------------------------------------------------

    def box(self, material, centre, size, top_material=None):
        cx, cy, cz = centre
        hx, hy, hz = (s / 2 for s in size)
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        c = tuple(centre)
        top = top_material or material
        self.quad(material, (x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1), inside=c)  # +x
        self.quad(material, (x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0), inside=c)  # -x
        self.quad(top, (x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0), inside=c)  # +y
        self.quad(material, (x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), inside=c)  # -y
        self.quad(material, (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), inside=c)  # +z
        self.quad(material, (x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), inside=c)  # -z

    def cylinder(self, material, centre, radius, length, axis="y", segments=20, caps=True, cap_material=None,
                 radius_end=None):
        """Round about `axis`, `length` long; radius_end makes a cone's frustum."""
        r1 = radius if radius_end is None else radius_end
        rows, normals, uvs = [], [], []
        for k in range(segments + 1):
            a = 2 * math.pi * k / segments
            ca, sa = math.cos(a), math.sin(a)
            row, nrow, urow = [], [], []
            for end, r in ((-0.5, radius), (0.5, r1)):
                row.append(along(axis, centre, end * length, ca * r, sa * r))
                nrow.append(along(axis, (0, 0, 0), (radius - r1) / max(length, 1e-6), ca, sa))
                urow.append((k / segments, end + 0.5))
            rows.append(row)
            normals.append([unit(n) for n in nrow])
            uvs.append(urow)
        self.smooth_strip(material, rows, normals, uvs)
        if caps:
            cap = cap_material or material
            for end, r, sign in ((-0.5, radius, -1), (0.5, r1, 1)):
                middle = along(axis, centre, end * length, 0, 0)
                for k in range(segments):
                    a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
                    p0 = along(axis, centre, end * length, math.cos(a0) * r, math.sin(a0) * r)
                    p1 = along(axis, centre, end * length, math.cos(a1) * r, math.sin(a1) * r)
                    uv = ((0.5, 0.5), (0.5 + 0.5 * math.cos(a0), 0.5 + 0.5 * math.sin(a0)),
                          (0.5 + 0.5 * math.cos(a1), 0.5 + 0.5 * math.sin(a1)))
                    n = along(axis, (0, 0, 0), sign, 0, 0)
                    if sign > 0:
                        self.triangle(cap, middle, p0, p1, uv, n)
                    else:
                        self.triangle(cap, middle, p1, p0, (uv[0], uv[2], uv[1]), n)

    def sphere(self, material, centre, radius, rings=10, segments=16, squash=(1, 1, 1)):
        rows, normals, uvs = [], [], []
        for i in range(rings + 1):
            v = math.pi * i / rings
            row, nrow, urow = [], [], []
            for k in range(segments + 1):
                u = 2 * math.pi * k / segments
                n = (math.sin(v) * math.cos(u), math.cos(v), math.sin(v) * math.sin(u))
                row.append(tuple(centre[j] + n[j] * radius * squash[j] for j in range(3)))
                nrow.append(unit(tuple(n[j] / squash[j] for j in range(3))))
                urow.append((k / segments, i / rings))
            rows.append(row)
            normals.append(nrow)
            uvs.append(urow)
        self.smooth_strip(material, rows, normals, uvs)

    def prism(self, material, profile, x_hi, x_lo=None, side_material=None):
        """A solid from a convex side profile [(z, y), ...], between x = x_lo(y) and x_hi(y)
        (by default -x_hi(y): a car body narrowing towards its roof). Texture coordinates are
        metres along z and y, so a painted side takes a texture as a wall does."""
        x_lo = x_lo or (lambda y: -x_hi(y))
        side = side_material or material
        n = len(profile)
        right = [(x_hi(y), y, z) for z, y in profile]
        left = [(x_lo(y), y, z) for z, y in profile]
        inside = (sum(p[0] for p in right + left) / (2 * n), sum(p[1] for p in right) / n,
                  sum(p[2] for p in right) / n)
        for i in range(1, n - 1):  # the two sides, as fans
            for ring in (right, left):
                a, b, c = ring[0], ring[i], ring[i + 1]
                self.triangle(side, a, b, c, ((a[2], a[1]), (b[2], b[1]), (c[2], c[1])), inside=inside)
        for i in range(n):  # the band round the profile
            j = (i + 1) % n
            self.quad(material, left[i], right[i], right[j], left[j], inside=inside)

    def mirrored_x(self, build):
        """Calls build(sign) for sign -1 and +1: the two sides of a car."""
        for sign in (-1, 1):
            build(sign)


# ---- vectors --------------------------------------------------------------------


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    length = math.sqrt(sum(x * x for x in v))
    return tuple(x / length for x in v) if length > 1e-12 else (0, 0, 0)


def along(axis, centre, t, u, v):
    """The point t along `axis` from centre, moved u and v across it."""
    cx, cy, cz = centre
    if axis == "x":
        return (cx + t, cy + u, cz + v)
    if axis == "y":
        return (cx + u, cy + t, cz + v)
    return (cx + u, cy + v, cz + t)


# ---- the file -------------------------------------------------------------------


def _round(x):
    return float(f"{x:.6g}")


def glb_bytes(shape):
    """The shape as a .glb file's bytes."""
    blob = bytearray()
    views, accessors, primitives, materials = [], [], [], []

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def add_accessor(view, component, count, kind, lo=None, hi=None):
        accessor = {"bufferView": view, "componentType": component, "count": count, "type": kind}
        if lo is not None:
            accessor["min"], accessor["max"] = lo, hi
        accessors.append(accessor)
        return len(accessors) - 1

    for name in sorted(shape.parts):
        vertices, indices = shape.parts[name]
        colour, emission = shape.materials.get(name, ((1, 1, 1, 1), (0, 0, 0)))
        material = {"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [_round(c) for c in colour], "metallicFactor": 0, "roughnessFactor": 0.8}}
        if any(emission):
            material["emissiveFactor"] = [_round(c) for c in emission]
        materials.append(material)
        positions = [tuple(_round(c) for c in v[0]) for v in vertices]
        lo = [min(p[i] for p in positions) for i in range(3)]
        hi = [max(p[i] for p in positions) for i in range(3)]
        pos = add_view(b"".join(struct.pack("<3f", *p) for p in positions), 34962)
        nor = add_view(b"".join(struct.pack("<3f", *(_round(c) for c in v[1])) for v in vertices), 34962)
        tex = add_view(b"".join(struct.pack("<2f", *(_round(c) for c in v[2])) for v in vertices), 34962)
        ind = add_view(struct.pack(f"<{len(indices)}I", *indices), 34963)
        primitives.append({"attributes": {
            "POSITION": add_accessor(pos, 5126, len(vertices), "VEC3", lo, hi),
            "NORMAL": add_accessor(nor, 5126, len(vertices), "VEC3"),
            "TEXCOORD_0": add_accessor(tex, 5126, len(vertices), "VEC2")},
            "indices": add_accessor(ind, 5125, len(indices), "SCALAR"),
            "material": len(materials) - 1, "mode": 4})
    while len(blob) % 4:
        blob.append(0)
    document = {"asset": {"version": "2.0", "generator": "kerbside tools/models"},
                "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
                "meshes": [{"primitives": primitives}], "materials": materials,
                "buffers": [{"byteLength": len(blob)}], "bufferViews": views, "accessors": accessors}
    text = json.dumps(document, separators=(",", ":"), sort_keys=True).encode()
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(blob)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
            struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob))
