#!/usr/bin/env python3
"""Writes the card's mesh and its plain textures into content/base/assets.

The card is three layers on one grid: the back, the face and a slightly larger outline behind the
face, each a sub-mesh (0 back, 1 face, 2 outline). Seven blend shapes bend all three alike, so the
layers never part: 0 curls the long edges towards the viewer, 1 away, 2 and 3 the same along the
height, 4 twists, 5 lifts the left edge, 6 ripples. Run from the repository root; the output is
committed, so the build needs no Python.
"""
import base64
import json
import math
import os
import struct
import zlib

ROOT = "content/base/assets/Res/Character/NPC/VYKCard"
MODEL = ROOT + "/Model"
TEXTURES = MODEL + "/Textures"

WIDTH, HEIGHT = 1.0, 1.4
COLUMNS, ROWS = 16, 8
LAYER_Z = {"back": 0.004, "face": -0.004, "outline": 0.0}
OUTLINE = 0.035


def shape_offsets(x, y):
    """Per-vertex z offsets of the seven shapes at full weight, engine space (+z away from a viewer)."""
    u = 2 * x / WIDTH  # -1..1 across
    v = 2 * y / HEIGHT  # -1..1 along
    return [
        -0.32 * u * u,
        0.32 * u * u,
        -0.3 * v * v,
        0.3 * v * v,
        0.28 * u * v,
        -0.4 * max(0.0, -u) ** 2,
        0.06 * math.sin(math.pi * (u + 1)),
    ]


def layer(name):
    grow = OUTLINE if name == "outline" else 0.0
    w, h = WIDTH + 2 * grow, HEIGHT + 2 * grow
    positions, uvs, normals, shapes = [], [], [], [[] for _ in range(7)]
    for r in range(ROWS + 1):
        for c in range(COLUMNS + 1):
            x = -w / 2 + w * c / COLUMNS
            y = -h / 2 + h * r / ROWS
            z = LAYER_Z[name]
            # glTF is the engine's mirror image along x.
            positions += [-x, y, z]
            # The back reads the right way round from behind.
            u = c / COLUMNS if name != "back" else 1 - c / COLUMNS
            uvs += [u, 1 - r / ROWS]
            normals += [0, 0, 1 if name == "back" else -1]
            for s, dz in enumerate(shape_offsets(x, y)):
                shapes[s] += [0, 0, dz]
    indices = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            a = r * (COLUMNS + 1) + c
            b, d = a + 1, a + COLUMNS + 1
            indices += [a, d, b, b, d, d + 1]
    return positions, uvs, normals, shapes, indices


class Gltf:
    def __init__(self):
        self.bin = bytearray()
        self.json = {"asset": {"version": "2.0", "generator": "make_card_content"},
                     "bufferViews": [], "accessors": []}

    def accessor(self, values, fmt, component, kind, count_of, minmax=False):
        while len(self.bin) % 4:
            self.bin.append(0)
        offset = len(self.bin)
        self.bin += struct.pack("<%d%s" % (len(values), fmt), *values)
        self.json["bufferViews"].append({"buffer": 0, "byteOffset": offset, "byteLength": len(self.bin) - offset})
        a = {"bufferView": len(self.json["bufferViews"]) - 1, "componentType": component,
             "count": len(values) // count_of, "type": kind}
        if minmax:
            a["min"] = [min(values[i::3]) for i in range(3)]
            a["max"] = [max(values[i::3]) for i in range(3)]
        self.json["accessors"].append(a)
        return len(self.json["accessors"]) - 1

    def write(self, path, mesh_name, layers):
        primitives = []
        for name in layers:
            positions, uvs, normals, shapes, indices = layer(name)
            prim = {"attributes": {"POSITION": self.accessor(positions, "f", 5126, "VEC3", 3, True),
                                   "NORMAL": self.accessor(normals, "f", 5126, "VEC3", 3),
                                   "TEXCOORD_0": self.accessor(uvs, "f", 5126, "VEC2", 2)},
                    "indices": self.accessor(indices, "H", 5123, "SCALAR", 1), "mode": 4}
            if len(layers) > 1:
                prim["targets"] = [{"POSITION": self.accessor(s, "f", 5126, "VEC3", 3, True)} for s in shapes]
            primitives.append(prim)
        mesh = {"name": mesh_name, "primitives": primitives}
        if len(layers) > 1:
            mesh["extras"] = {"targetNames": ["InnerBend", "OuterBend", "InnerBendLong", "OuterBendLong",
                                              "Twist", "LiftLeft", "Ripple"]}
            mesh["weights"] = [0] * 7
        self.json["meshes"] = [mesh]
        self.json["nodes"] = [{"name": mesh_name, "mesh": 0}]
        self.json["scenes"] = [{"nodes": [0]}]
        self.json["scene"] = 0
        self.json["buffers"] = [{"byteLength": len(self.bin),
                                 "uri": "data:application/octet-stream;base64," +
                                        base64.b64encode(bytes(self.bin)).decode()}]
        with open(path, "w") as f:
            json.dump(self.json, f, separators=(",", ":"))
            f.write("\n")


# ---- pictures ----

def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in pixel(x + 0.5, y + 0.5))
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(
        ">I", zlib.crc32(tag + data) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def cover(d):
    """Coverage of a signed distance (pixels, negative inside), a one-pixel soft edge."""
    return max(0.0, min(1.0, 0.5 - d))


def rounded_box(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


W, H = 128, 180


def card_back(base, accent):
    def pixel(x, y):
        inside = rounded_box(x, y, W / 2, H / 2, W / 2 - 1, H / 2 - 1, 10)
        frame = rounded_box(x, y, W / 2, H / 2, W / 2 - 10, H / 2 - 10, 6)
        col = base
        # A quiet lattice inside the frame.
        lattice = abs(((x + y) % 16) - 8) < 1.2 or abs(((x - y) % 16) - 8) < 1.2
        if frame < 0 and lattice:
            col = mix(base, accent, 0.35)
        col = mix(col, accent, cover(abs(frame) - 1.5))
        return col[:3] + (cover(inside),)
    return pixel


def face_background(paper, edge):
    def pixel(x, y):
        inside = rounded_box(x, y, W / 2, H / 2, W / 2 - 1, H / 2 - 1, 10)
        line = rounded_box(x, y, W / 2, H / 2, W / 2 - 7, H / 2 - 7, 7)
        col = mix(paper, edge, cover(abs(line) - 1.0))
        return col[:3] + (cover(inside),)
    return pixel


def symbol(kind):
    """White shapes on clear, tinted by the face colour."""
    def star(x, y):
        dx, dy = x - W / 2, y - H / 2
        a = math.atan2(dy, dx)
        r = math.hypot(dx, dy)
        k = math.cos(5 * (a + math.pi / 2)) * 0.5 + 0.5
        edge = 22 + 16 * k
        return edge

    def pixel(x, y):
        dx, dy = x - W / 2, y - H / 2
        if kind == "ring":
            d = abs(math.hypot(dx, dy) - 30) - 8
        elif kind == "diamond":
            d = (abs(dx) / 32 + abs(dy) / 44 - 1) * 30
        elif kind == "star":
            d = math.hypot(dx, dy) - star(x, y)
        else:  # bars
            d = max(abs(dx) - 34, min(abs(dy - 18), abs(dy + 18), abs(dy)) - 5)
        return (1, 1, 1, cover(d))
    return pixel


SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
            "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def digit(text, w=64, h=96):
    on = SEGMENTS[text]
    t = 6  # half thickness
    left, right, top, mid, bottom = 14, w - 14, 12, h / 2, h - 12
    bars = {"a": ((left, top), (right, top)), "g": ((left, mid), (right, mid)), "d": ((left, bottom), (right, bottom)),
            "f": ((left, top), (left, mid)), "b": ((right, top), (right, mid)),
            "e": ((left, mid), (left, bottom)), "c": ((right, mid), (right, bottom))}

    def segment(x, y, a, b):
        ax, ay = a
        bx, by = b
        px, py = x - ax, y - ay
        ex, ey = bx - ax, by - ay
        s = max(0, min(1, (px * ex + py * ey) / (ex * ex + ey * ey)))
        return math.hypot(px - ex * s, py - ey * s) - t

    def pixel(x, y):
        d = min(segment(x, y, *bars[s]) for s in on)
        return (1, 1, 1, cover(d))
    return w, h, pixel


def main():
    os.makedirs(TEXTURES, exist_ok=True)
    Gltf().write(MODEL + "/CardBend.gltf", "CardBend", ["back", "face", "outline"])
    Gltf().write(MODEL + "/CardActionQuad.gltf", "CardActionQuad", ["face"])

    navy, sky = (0.13, 0.22, 0.45, 1), (0.62, 0.76, 0.95, 1)
    wine, rose = (0.45, 0.12, 0.16, 1), (0.95, 0.7, 0.66, 1)
    png(TEXTURES + "/custom_card_back_face_0.png", W, H, card_back(navy, sky))
    png(TEXTURES + "/custom_card_back_face_1.png", W, H, card_back(wine, rose))
    png(TEXTURES + "/card_face_light.png", W, H, face_background((0.98, 0.97, 0.93, 1), (0.55, 0.55, 0.6, 1)))
    png(TEXTURES + "/card_face_dark.png", W, H, face_background((0.2, 0.21, 0.25, 1), (0.75, 0.75, 0.8, 1)))
    for kind in ("ring", "diamond", "star", "bars"):
        png(TEXTURES + "/card_symbol_%s.png" % kind, W, H, symbol(kind))
    grey = (0.82, 0.83, 0.86, 1)
    png(TEXTURES + "/custom_card_empty_back_0.png", W, H, face_background(grey, (0.5, 0.52, 0.58, 1)))
    png(TEXTURES + "/custom_card_empty_back_1.png", W, H, face_background((0.86, 0.8, 0.62, 1), (0.5, 0.4, 0.2, 1)))
    for n in SEGMENTS:
        w, h, pixel = digit(n)
        png(TEXTURES + "/%s.png" % n, w, h, pixel)


if __name__ == "__main__":
    main()
