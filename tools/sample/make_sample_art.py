#!/usr/bin/env python3
"""Writes the sample game's pictures into content/sample/assets.

The login backdrop (dark felt with a vignette and a faint diamond lattice), the soft white dot the
play effect's particles are drawn with, and one small sprite for each of the four late-bound atlases
the launcher preloads, so that a game copied from the sample starts with all four in place. Run from the repository root; the
output is committed, so the build needs no Python.
"""
import math
import os
import struct
import zlib

UI = "content/sample/assets/Res/UI/Texture/Sample"
FX = "content/sample/assets/Res/Fx/Sample"
SPRITES = "content/sample/assets/Res/UI/Sprite"


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(bytes(max(0, min(255, int(round(c * 255)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def backdrop(w, h):
    felt, dark, line = (0.09, 0.36, 0.22), (0.02, 0.09, 0.06), (0.14, 0.45, 0.29)

    def pixel(x, y):
        u, v = (x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1
        shade = max(0.0, 1 - 0.55 * (u * u + v * v))
        # A diamond lattice, thin and soft, as a printed cloth has.
        a, b = (u * 8 + v * 4.5) % 1, (u * 8 - v * 4.5) % 1
        edge = min(a, 1 - a, b, 1 - b)
        weave = max(0.0, 1 - edge / 0.04) * 0.35
        grain = ((x * 7919 + y * 104729) % 97) / 97 * 0.03
        colour = [dark[i] + (felt[i] - dark[i]) * shade for i in range(3)]
        colour = [colour[i] + (line[i] - colour[i]) * weave * shade + grain for i in range(3)]
        return colour + [1.0]

    return pixel


def spark(size):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        alpha = max(0.0, 1 - d) ** 2
        return [1.0, 1.0, 1.0, alpha]

    return pixel


def disc(size, colour, ring):
    """A filled disc with a darker ring, anti-aliased: a badge or a marker."""
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        alpha = max(0.0, min(1.0, (1 - d) * size / 2))
        inner = ring if d > 0.78 else colour
        return list(inner) + [alpha]

    return pixel


def main():
    png(UI + "/login_backdrop.png", 320, 180, backdrop(320, 180))
    png(FX + "/spark.png", 32, 32, spark(32))
    png(SPRITES + "/Activity/Activity_Badge.png", 32, 32, disc(32, (0.95, 0.67, 0.18), (0.6, 0.38, 0.06)))
    png(SPRITES + "/FxUse/FxUse_Spark.png", 32, 32, spark(32))
    png(SPRITES + "/General/General_White.png", 8, 8, lambda x, y: [1.0, 1.0, 1.0, 1.0])
    png(SPRITES + "/StoryLevel/StoryLevel_Marker.png", 32, 32, disc(32, (0.23, 0.6, 0.31), (0.1, 0.3, 0.15)))


if __name__ == "__main__":
    main()
