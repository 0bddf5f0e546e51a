#!/usr/bin/env python3
"""Writes the sample game's pictures and sounds into content/sample/assets.

The login backdrop (dark felt with a vignette and a faint diamond lattice), the soft white dot the
play effect's particles are drawn with, and one small sprite for each of the four late-bound atlases
the launcher preloads, so that a game copied from the sample starts with all four in place; and the
knock a card makes as it lands on the pile. Run from the repository root; the
output is committed, so the build needs no Python.
"""
import math
import os
import struct
import wave
import zlib

UI = "content/sample/assets/Res/UI/Texture/Sample"
FX = "content/sample/assets/Res/Fx/Sample"
SPRITES = "content/sample/assets/Res/UI/Sprite"
SOUNDS = "content/sample/assets/Res/Audio/Sample"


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


def knock(path, seconds=0.18, rate=48000):
    """A card landing: a low thud that dies away fast, with a brighter tap on top."""
    frames = bytearray()
    for i in range(int(seconds * rate)):
        t = i / rate
        body = math.sin(2 * math.pi * 180 * t) * math.exp(-t * 28)
        tap = 0.35 * math.sin(2 * math.pi * 1250 * t) * math.exp(-t * 90)
        frames += struct.pack("<h", int(round(0.6 * (body + tap) * 32767)))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def main():
    png(UI + "/login_backdrop.png", 320, 180, backdrop(320, 180))
    png(FX + "/spark.png", 32, 32, spark(32))
    png(SPRITES + "/Activity/Activity_Badge.png", 32, 32, disc(32, (0.95, 0.67, 0.18), (0.6, 0.38, 0.06)))
    png(SPRITES + "/FxUse/FxUse_Spark.png", 32, 32, spark(32))
    png(SPRITES + "/General/General_White.png", 8, 8, lambda x, y: [1.0, 1.0, 1.0, 1.0])
    png(SPRITES + "/StoryLevel/StoryLevel_Marker.png", 32, 32, disc(32, (0.23, 0.6, 0.31), (0.1, 0.3, 0.15)))
    knock(SOUNDS + "/CardLand.wav")


if __name__ == "__main__":
    main()
