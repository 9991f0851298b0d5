#!/usr/bin/env python3
"""Generates the product viewer's assets: a chest whose lid opens and closes
(glTF 2.0 with the animations "open" and "close"), its three finishes, the
buttons, the hotspot marker and the click sound. Deterministic: the same files
every run.

usage: make-assets.py OUTDIR
"""
import base64
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from assetkit import CImage, fade_loop, mix, tone, write_wav  # noqa: E402

# The lid turns about its back edge by this much when it opens.
LID_OPEN_DEGREES = -100.0


def finish(path, base, grain, band):
    """A face texture: grain stripes and a dark band along the edges."""
    size = 256
    image = CImage(size, size)

    def pixel(x, y):
        wave_ = 0.5 + 0.5 * math.sin(y * 0.21 + 3.0 * math.sin(x * 0.037) + 1.7 * math.sin(y * 0.013))
        colour = mix(base, grain, wave_ * 0.6)
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 18:
            colour = band
            if edge in (4, 5):
                colour = mix(band, (255, 230, 150), 0.6)
        return colour

    image.fill(pixel)
    image.save(path)


def button(path, top, bottom, rim):
    image = CImage(160, 40)
    image.fill(lambda x, y: mix(top, bottom, y / 39.0))
    for x in range(160):
        image.set(x, 0, rim)
        image.set(x, 39, rim)
    for y in range(40):
        image.set(0, y, rim)
        image.set(159, y, rim)
    image.save(path)


def marker(path):
    clear = (0, 0, 0)
    image = CImage(32, 32, clear)
    image.disc(15.5, 15.5, 15, (255, 200, 40))
    image.disc(15.5, 15.5, 11, (200, 60, 20))
    image.rect(14, 8, 18, 11, (255, 255, 255))
    image.rect(14, 13, 18, 24, (255, 255, 255))
    image.save(path, clear)


def box(x0, x1, y0, y1, z0, z1):
    """Four vertices a face (position, normal, uv) and two triangles a face."""
    faces = [
        ((0, 0, 1), [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]),
        ((0, 0, -1), [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)]),
        ((1, 0, 0), [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)]),
        ((-1, 0, 0), [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)]),
        ((0, 1, 0), [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)]),
        ((0, -1, 0), [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]),
    ]
    vertices, indices = [], []
    for normal, corners in faces:
        start = len(vertices)
        for corner, uv in zip(corners, [(0, 1), (1, 1), (1, 0), (0, 0)]):
            vertices.append((corner, normal, uv))
        indices += [start, start + 1, start + 2, start, start + 2, start + 3]
    return vertices, indices


class CGltfBuilder:
    """Collects binary views and accessors for one embedded buffer."""

    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, values, fmt, component, kind, count, target=None, bounds=None):
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        for value in values:
            self.data += struct.pack("<" + fmt, *value) if isinstance(value, tuple) else struct.pack("<" + fmt, value)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component, "count": count, "type": kind}
        if bounds:
            accessor["min"], accessor["max"] = bounds
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def mesh(self, name, vertices, indices, material):
        positions = [v[0] for v in vertices]
        bounds = ([min(p[i] for p in positions) for i in range(3)], [max(p[i] for p in positions) for i in range(3)])
        position = self.add(positions, "3f", 5126, "VEC3", len(vertices), 34962, bounds)
        normal = self.add([v[1] for v in vertices], "3f", 5126, "VEC3", len(vertices), 34962)
        uv = self.add([v[2] for v in vertices], "2f", 5126, "VEC2", len(vertices), 34962)
        index = self.add(indices, "H", 5123, "SCALAR", len(indices), 34963)
        return {"name": name, "primitives": [{"attributes": {"POSITION": position, "NORMAL": normal,
                                                             "TEXCOORD_0": uv}, "indices": index,
                                              "material": material}]}

    def rotation_track(self, degrees_from, degrees_to, seconds):
        times = self.add([0.0, seconds], "f", 5126, "SCALAR", 2, bounds=([0.0], [seconds]))

        def about_x(degrees):
            half = math.radians(degrees) / 2.0
            return (math.sin(half), 0.0, 0.0, math.cos(half))

        turns = self.add([about_x(degrees_from), about_x(degrees_to)], "4f", 5126, "VEC4", 2)
        return times, turns


def chest(path):
    builder = CGltfBuilder()
    body = builder.mesh("BodyMesh", *box(-1.0, 1.0, 0.0, 1.0, -0.6, 0.6), 0)
    # The lid's origin is its hinge on the body's back top edge.
    lid = builder.mesh("LidMesh", *box(-1.02, 1.02, 0.0, 0.3, 0.0, 1.22), 1)
    animations = []
    for name, start, end in (("open", 0.0, LID_OPEN_DEGREES), ("close", LID_OPEN_DEGREES, 0.0)):
        times, turns = builder.rotation_track(start, end, 1.0)
        animations.append({"name": name, "samplers": [{"input": times, "output": turns, "interpolation": "LINEAR"}],
                           "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]})
    document = {
        "asset": {"version": "2.0", "generator": "Tandril examples/product/make-assets.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [
            {"name": "Chest", "children": [1, 2]},
            {"name": "Body", "mesh": 0},
            {"name": "Lid", "mesh": 1, "translation": [0.0, 1.0, -0.61]},
        ],
        "meshes": [body, lid],
        "materials": [{"name": "BodyFinish"}, {"name": "LidFinish"}],
        "animations": animations,
        "accessors": builder.accessors,
        "bufferViews": builder.views,
        "buffers": [{"byteLength": len(builder.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(builder.data)).decode()}],
    }
    with open(path, "w") as out:
        json.dump(document, out, indent=1, sort_keys=True)


def click(path):
    rate = 22050
    samples = [tone(1200.0, i / rate) * math.exp(-i / 300.0) * 0.6 for i in range(rate // 8)]
    write_wav(path, fade_loop(samples, rate, 0.005), rate)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    finish(os.path.join(out, "oak.png"), (150, 100, 50), (110, 65, 30), (60, 38, 20))
    finish(os.path.join(out, "cherry.png"), (170, 30, 35), (120, 15, 25), (50, 10, 12))
    finish(os.path.join(out, "teal.png"), (30, 140, 150), (20, 105, 115), (15, 50, 60))
    button(os.path.join(out, "button.png"), (70, 80, 100), (35, 40, 55), (150, 160, 190))
    button(os.path.join(out, "button-lit.png"), (240, 190, 70), (190, 120, 30), (255, 240, 200))
    marker(os.path.join(out, "marker.png"))
    chest(os.path.join(out, "chest.gltf"))
    click(os.path.join(out, "click.wav"))


if __name__ == "__main__":
    main()
