#!/usr/bin/env python3
"""Generates the demo presentation's assets: textures (PNG), meshes (OBJ and PLY
with lighting baked into the vertex colours, since the document has no light
nodes yet) and a sound (WAV). Deterministic: the same files every run.

usage: make-assets.py OUTDIR
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

SUN = (0.45, 0.8, -0.4)


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def shade(normal, ambient=0.35):
    """Brightness of a surface with this normal under the demo's sun."""
    sun = normalised(SUN)
    return min(1.0, ambient + max(0.0, sum(a * b for a, b in zip(normal, sun))) * 0.75)


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b)))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def noise_table(seed, size=64):
    rng = random.Random(seed)
    return [[rng.random() for _ in range(size)] for _ in range(size)]


def smooth_noise(table, x, y):
    size = len(table)
    x0, y0 = int(math.floor(x)) % size, int(math.floor(y)) % size
    x1, y1 = (x0 + 1) % size, (y0 + 1) % size
    fx, fy = x - math.floor(x), y - math.floor(y)
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = table[y0][x0] * (1 - fx) + table[y0][x1] * fx
    bottom = table[y1][x0] * (1 - fx) + table[y1][x1] * fx
    return top * (1 - fy) + bottom * fy


def fractal(table, x, y, octaves=4):
    total, amplitude, frequency = 0.0, 0.5, 1.0
    for _ in range(octaves):
        total += smooth_noise(table, x * frequency, y * frequency) * amplitude
        amplitude *= 0.5
        frequency *= 2.0
    return total


def textures(out):
    stone = noise_table(1)

    def stone_blocks(x, y):
        row = y // 32
        offset = 32 if row % 2 else 0
        mortar = (y % 32) < 3 or ((x + offset) % 64) < 3
        n = fractal(stone, x / 16.0, y / 16.0)
        base = 150 + 70 * n + ((row * 37 + (x + offset) // 64 * 23) % 5) * 6
        if mortar:
            return (95, 90, 85)
        return (base, base * 0.93, base * 0.82)

    write_png(os.path.join(out, "stone.png"), 256, 256, stone_blocks)

    grass = noise_table(2)

    def grass_pixel(x, y):
        n = fractal(grass, x / 12.0, y / 12.0)
        return (60 + 50 * n, 110 + 80 * n, 40 + 30 * n)

    write_png(os.path.join(out, "grass.png"), 256, 256, grass_pixel)

    wood = noise_table(3)

    def crate(x, y):
        edge = x < 14 or y < 14 or x > 241 or y > 241
        diagonal = abs(x - y) < 10 or abs(x + y - 255) < 10
        grain = fractal(wood, x / 40.0, y / 4.0)
        base = 185 + 60 * grain
        if edge or diagonal:
            base *= 0.75
        return (base, base * 0.7, base * 0.4)

    write_png(os.path.join(out, "crate.png"), 256, 256, crate)

    clouds = noise_table(4)

    def sky_face(face):
        def pixel(x, y):
            height = 1.0 - y / 255.0 if face not in ("up", "down") else (1.0 if face == "up" else 0.0)
            r, g, b = 90 + 60 * (1 - height), 140 + 50 * (1 - height), 230
            if face == "down":
                return (70, 80, 60)
            c = fractal(clouds, x / 32.0 + len(face) * 7, y / 24.0)
            if c > 0.55 and (face == "up" or height > 0.25):
                k = min(1.0, (c - 0.55) * 4)
                r, g, b = r + (255 - r) * k, g + (255 - g) * k, b + (255 - b) * k
            if face == "front":
                d = math.hypot(x - 190, y - 70)
                if d < 60:
                    k = max(0.0, 1 - d / 60.0)
                    r, g, b = r + (255 - r) * k, g + (250 - g) * k, b + (200 - b) * k
            return (r, g, b)
        return pixel

    for face in ("front", "left", "back", "right", "up", "down"):
        write_png(os.path.join(out, "sky_%s.png" % face), 128, 128, sky_face(face))

    marble = noise_table(5)

    def panorama(x, y):
        # Six faces side by side, each a wall of the gallery.
        face = x // 128
        u, v = x % 128, y
        n = fractal(marble, x / 20.0, y / 20.0)
        vein = abs(math.sin((u + v) / 9.0 + n * 6)) < 0.08
        tint = [(200, 190, 170), (170, 190, 210), (210, 180, 180), (180, 210, 180), (235, 235, 225), (120, 100, 90)][face]
        k = 0.75 + 0.25 * n
        if face < 4 and 40 < u < 88 and 30 < v < 100:
            k *= 0.5  # a window-like panel on every wall
        if vein:
            k *= 0.7
        return tuple(t * k for t in tint)

    write_png(os.path.join(out, "gallery.png"), 768, 128, panorama)


def write_ply(path, vertices, faces):
    """vertices: (position, normal, uv, colour); faces: index triples."""
    with open(path, "w") as out:
        out.write("ply\nformat ascii 1.0\ncomment generated by make-assets.py\n")
        out.write("element vertex %d\n" % len(vertices))
        for name in ("x", "y", "z", "nx", "ny", "nz", "u", "v"):
            out.write("property float %s\n" % name)
        for name in ("red", "green", "blue"):
            out.write("property uchar %s\n" % name)
        out.write("element face %d\nproperty list uchar int vertex_indices\nend_header\n" % len(faces))
        # PLY files are read as Z-up: swap Y and Z, which also mirrors the
        # winding, so the faces are written the other way round.
        for (p, n, uv, c) in vertices:
            out.write("%g %g %g %g %g %g %g %g %d %d %d\n" % ((p[0], p[2], p[1]) + (n[0], n[2], n[1]) + uv + c))
        for (a, b, c) in faces:
            out.write("3 %d %d %d\n" % (a, c, b))


def lit_colour(normal, tint=(1.0, 1.0, 1.0)):
    k = shade(normal)
    return tuple(int(255 * k * t) for t in tint)


def box_faces(half, uv_scale=1.0, inward=False, atlas=False):
    """The six faces of a box as (vertices, faces) with baked lighting."""
    vertices, faces = [], []
    axes = [((0, 0, -1), (1, 0, 0)), ((1, 0, 0), (0, 0, 1)), ((0, 0, 1), (-1, 0, 0)),
            ((-1, 0, 0), (0, 0, -1)), ((0, 1, 0), (1, 0, 0)), ((0, -1, 0), (1, 0, 0))]
    hx, hy, hz = half
    for index, (normal, tangent) in enumerate(axes):
        n = normal
        up = (n[1] * tangent[2] - n[2] * tangent[1], n[2] * tangent[0] - n[0] * tangent[2],
              n[0] * tangent[1] - n[1] * tangent[0])
        centre = (n[0] * hx, n[1] * hy, n[2] * hz)
        extent_t = abs(tangent[0]) * hx + abs(tangent[1]) * hy + abs(tangent[2]) * hz
        extent_u = abs(up[0]) * hx + abs(up[1]) * hy + abs(up[2]) * hz
        base = len(vertices)
        shown = tuple(-c for c in n) if inward else n
        for (s, t) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple(centre[i] + tangent[i] * s * extent_t + up[i] * t * extent_u for i in range(3))
            if atlas:
                uv = ((index + (s + 1) / 2.0 * 0.98 + 0.01) / 6.0, 1 - (t + 1) / 2.0)
            else:
                uv = ((s + 1) / 2.0 * uv_scale, (1 - (t + 1) / 2.0) * uv_scale)
            colour = (255, 255, 255) if inward else lit_colour(shown)
            vertices.append((p, shown, uv, colour))
        if inward:
            faces += [(base, base + 2, base + 1), (base, base + 3, base + 2)]
        else:
            faces += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return vertices, faces


def pillar(segments=12, radius=0.8, height=8.0):
    vertices, faces = [], []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        n = (math.cos(a), 0.0, math.sin(a))
        for y, v in ((0.0, 4.0), (height, 0.0)):
            vertices.append(((radius * n[0], y, radius * n[2]), n, (i / segments * 2.0, v), lit_colour(n)))
    for i in range(segments):
        b = 2 * i
        faces += [(b, b + 1, b + 3), (b, b + 3, b + 2)]
    # A square cap stone.
    cap_vertices, cap_faces = box_faces((1.1, 0.3, 1.1))
    base = len(vertices)
    for (p, n, uv, c) in cap_vertices:
        vertices.append(((p[0], p[1] + height + 0.3, p[2]), n, uv, c))
    faces += [(a + base, b + base, c + base) for (a, b, c) in cap_faces]
    return vertices, faces


def write_obj_ground(path, size=60.0, tiles=12.0):
    with open(path, "w") as out:
        out.write("# generated by make-assets.py: the courtyard's ground\n")
        out.write("v %g 0 %g\nv %g 0 %g\nv %g 0 %g\nv %g 0 %g\n" % (-size, -size, size, -size, size, size, -size, size))
        out.write("vt 0 0\nvt %g 0\nvt %g %g\nvt 0 %g\n" % (tiles, tiles, tiles, tiles))
        out.write("vn 0 1 0\n")
        out.write("f 1/1/1 3/3/1 2/2/1\nf 1/1/1 4/4/1 3/3/1\n")


def write_wav(path):
    rate = 22050
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for i in range(rate // 2):
            t = i / rate
            envelope = math.exp(-4 * t)
            sample = math.sin(2 * math.pi * 660 * t) * 0.5 + math.sin(2 * math.pi * 990 * t) * 0.25
            frames += struct.pack("<h", int(32767 * 0.6 * envelope * sample))
        out.writeframes(bytes(frames))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    textures(out)
    write_ply(os.path.join(out, "crate.ply"), *box_faces((1.0, 1.0, 1.0)))
    write_ply(os.path.join(out, "pillar.ply"), *pillar())
    write_ply(os.path.join(out, "gallery.ply"), *box_faces((50.0, 50.0, 50.0), inward=True, atlas=True))
    write_obj_ground(os.path.join(out, "ground.obj"))
    write_wav(os.path.join(out, "chime.wav"))


if __name__ == "__main__":
    main()
