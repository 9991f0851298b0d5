#!/usr/bin/env python3
"""Generates the panorama tour's assets: for each of its three places
(harbour, forest, square) the six faces of the box the viewer stands in, with
a sky, a horizon, landmarks and the place's name painted in; the signposts
the hotspots show; a looping ambience per place; and the box mesh (OBJ, one
material per face). Deterministic: the same files every run.

usage: make-assets.py OUTDIR
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from assetkit import CImage, fade_loop, mix, tone, write_wav  # noqa: E402

SIZE = 256
HORIZON = SIZE // 2
# The walls in the order the box's materials take them; the viewer first
# looks at the north wall.
WALLS = ["north", "east", "south", "west"]


class CPlace:
    def __init__(self, name, sky_top, sky_low, ground_far, ground_near, landmarks):
        self.name = name
        self.sky_top = sky_top
        self.sky_low = sky_low
        self.ground_far = ground_far
        self.ground_near = ground_near
        self.landmarks = landmarks  # wall name -> painter(image, rng)


def lighthouse(image, rng):
    image.rect(150, 76, 174, HORIZON, (240, 240, 240))
    for y in range(84, HORIZON, 20):
        image.rect(150, y, 174, y + 8, (200, 30, 30))
    image.rect(146, 66, 178, 76, (60, 60, 60))
    image.disc(162, 60, 8, (255, 230, 90))


def boats(image, rng):
    for x in (40, 120, 200):
        image.rect(x - 18, HORIZON + 10, x + 18, HORIZON + 18, (120, 60, 30))
        image.rect(x - 1, HORIZON - 22, x + 1, HORIZON + 10, (80, 50, 30))
        image.triangle(x + 6, HORIZON - 20, HORIZON + 6, 10, (250, 250, 240))


def piers(image, rng):
    image.rect(0, HORIZON + 24, SIZE, HORIZON + 34, (130, 100, 70))
    for x in range(8, SIZE, 32):
        image.rect(x, HORIZON + 34, x + 4, HORIZON + 60, (90, 70, 50))


def warehouses(image, rng):
    for x, height, colour in ((10, 40, (170, 90, 60)), (80, 56, (190, 160, 90)), (170, 34, (110, 130, 150))):
        image.rect(x, HORIZON - height, x + 64, HORIZON, colour)
        image.rect(x + 24, HORIZON - 20, x + 40, HORIZON, (60, 40, 30))


def trees(colour):
    def paint(image, rng):
        for _ in range(9):
            x = rng.randrange(10, SIZE - 10)
            height = rng.randrange(40, 90)
            image.rect(x - 3, HORIZON - 16, x + 3, HORIZON + 4, (90, 60, 30))
            image.triangle(x, HORIZON - height, HORIZON - 10, height // 3, colour)
    return paint


def waterfall(image, rng):
    image.rect(70, HORIZON - 80, 190, HORIZON, (100, 100, 110))
    image.rect(110, HORIZON - 80, 150, HORIZON + 20, (200, 230, 255))
    image.disc(130, HORIZON + 22, 24, (170, 210, 250))


def towers(image, rng):
    for x, height, colour in ((30, 50, (200, 180, 140)), (110, 66, (180, 120, 100)), (190, 40, (160, 160, 180))):
        image.rect(x, HORIZON - height, x + 40, HORIZON, colour)
        image.triangle(x + 20, HORIZON - height - 22, HORIZON - height, 24, (120, 40, 40))
        for y in range(HORIZON - height + 8, HORIZON - 8, 16):
            image.rect(x + 8, y, x + 14, y + 8, (60, 60, 90))
            image.rect(x + 26, y, x + 32, y + 8, (60, 60, 90))


def fountain(image, rng):
    image.rect(78, HORIZON + 10, 178, HORIZON + 26, (170, 170, 170))
    image.rect(122, HORIZON - 30, 134, HORIZON + 10, (170, 170, 170))
    image.disc(128, HORIZON - 36, 14, (160, 210, 255))


def clock_tower(image, rng):
    image.rect(108, HORIZON - 66, 148, HORIZON, (190, 170, 130))
    image.disc(128, HORIZON - 48, 13, (250, 250, 240))
    image.rect(127, HORIZON - 58, 129, HORIZON - 48, (20, 20, 20))
    image.rect(128, HORIZON - 49, 137, HORIZON - 47, (20, 20, 20))
    image.triangle(128, HORIZON - 90, HORIZON - 66, 26, (60, 80, 60))


def market(image, rng):
    for x, colour in ((20, (220, 60, 60)), (90, (240, 200, 60)), (160, (60, 140, 220))):
        image.rect(x, HORIZON - 30, x + 60, HORIZON, (150, 110, 70))
        for stripe in range(0, 60, 10):
            image.rect(x + stripe, HORIZON - 44, x + stripe + 5, HORIZON - 30, colour)
            image.rect(x + stripe + 5, HORIZON - 44, x + stripe + 10, HORIZON - 30, (250, 250, 250))


PLACES = [
    CPlace("harbour", (40, 90, 190), (170, 210, 240), (30, 90, 150), (20, 60, 110),
           {"north": lighthouse, "east": boats, "south": piers, "west": warehouses}),
    CPlace("forest", (60, 110, 160), (200, 220, 190), (40, 110, 50), (30, 70, 30),
           {"north": trees((30, 120, 50)), "east": waterfall, "south": trees((50, 140, 40)),
            "west": trees((20, 90, 40))}),
    CPlace("square", (190, 110, 80), (250, 210, 150), (150, 140, 130), (110, 100, 95),
           {"north": clock_tower, "east": market, "south": towers, "west": fountain}),
]


def wall(place, side, path):
    image = CImage(SIZE, SIZE)

    def pixel(x, y):
        if y < HORIZON:
            return mix(place.sky_top, place.sky_low, y / HORIZON)
        return mix(place.ground_far, place.ground_near, (y - HORIZON) / (SIZE - HORIZON))

    image.fill(pixel)
    image.rect(0, HORIZON - 1, SIZE, HORIZON + 1, mix(place.ground_far, (255, 255, 255), 0.3))
    place.landmarks[side](image, random.Random(place.name + side))
    # The name on a board below the horizon, where the view always reaches.
    title = place.name if side == "north" else place.name + " " + side
    scale = 3 if side == "north" else 2
    width = image.text_width(title, scale)
    top = HORIZON + 40
    image.rect(SIZE // 2 - width // 2 - 6, top, SIZE // 2 + width // 2 + 6, top + 8 + 7 * scale, (20, 20, 30))
    image.centred_text(top + 4 + 7 * scale // 2, title, scale, (255, 240, 200))
    image.save(path)


def cap(colour, path):
    image = CImage(16, 16, colour)
    image.save(path)


def signpost(target, path):
    image = CImage(176, 40, (250, 220, 80))
    image.rect(3, 3, 173, 37, (60, 40, 20))
    image.centred_text(20, target + " >", 3, (255, 240, 200))
    image.save(path)


def box(path):
    """A cube of half size 50 seen from inside, one material per face in the
    order north (+z), east (+x), south (-z), west (-x), top, bottom, in the
    player's left-handed axes; OBJ's texture v runs upwards."""
    h = 50
    faces = [
        ("north", [(-h, -h, h), (h, -h, h), (h, h, h), (-h, h, h)]),
        ("east", [(h, -h, h), (h, -h, -h), (h, h, -h), (h, h, h)]),
        ("south", [(h, -h, -h), (-h, -h, -h), (-h, h, -h), (h, h, -h)]),
        ("west", [(-h, -h, -h), (-h, -h, h), (-h, h, h), (-h, h, -h)]),
        ("top", [(-h, h, h), (h, h, h), (h, h, -h), (-h, h, -h)]),
        ("bottom", [(-h, -h, -h), (h, -h, -h), (h, -h, h), (-h, -h, h)]),
    ]
    lines = ["# The panorama box, seen from inside.", "mtllib box.mtl",
             "vt 0 0", "vt 1 0", "vt 1 1", "vt 0 1"]
    for _, corners in faces:
        # OBJ files are right-handed: the player mirrors X when it imports them.
        lines += ["v %d %d %d" % (-x, y, z) for x, y, z in corners]
    for index, (name, _) in enumerate(faces):
        first = index * 4 + 1
        lines += ["g " + name, "usemtl " + name,
                  "f %d/1 %d/2 %d/3 %d/4" % (first, first + 1, first + 2, first + 3)]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")
    with open(os.path.splitext(path)[0] + ".mtl", "w") as out:
        for name, _ in faces:
            out.write("newmtl %s\nKd 1 1 1\n" % name)


def ambience(kind, path):
    rate = 22050
    rng = random.Random(kind)
    count = rate * 3
    samples = [0.0] * count
    smooth = 0.0
    for i in range(count):
        t = i / rate
        smooth = smooth * 0.97 + (rng.random() * 2 - 1) * 0.03
        if kind == "harbour":
            # Surf: noise swelling every 1.5 s; a gull calls below.
            samples[i] = smooth * 4.0 * (0.4 + 0.6 * math.sin(math.pi * t / 1.5) ** 2)
        elif kind == "forest":
            # Leaves in the wind; birds call below.
            samples[i] = smooth * 1.2
        else:
            # The fountain's splash over a low hum; a bell rings below.
            samples[i] = smooth * 2.0 + 0.08 * tone(220.0, t) * (0.5 + 0.5 * math.sin(2 * math.pi * t / 3.0))
    calls = {"harbour": [(0.7, 1800.0, 0.3)], "forest": [(0.3, 3200.0, 0.12), (1.1, 3600.0, 0.1),
                                                       (2.0, 3000.0, 0.12)], "square": [(1.5, 660.0, 0.8)]}
    for start, frequency, length in calls[kind]:
        first = int(start * rate)
        for i in range(int(length * rate)):
            t = i / rate
            bend = frequency * (1.0 + 0.3 * math.sin(2 * math.pi * t / length))
            samples[first + i] += 0.3 * tone(bend, t) * math.sin(math.pi * t / length)
    write_wav(path, fade_loop(samples, rate), rate)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for place in PLACES:
        for side in WALLS:
            wall(place, side, os.path.join(out, "%s-%s.png" % (place.name, side)))
        cap(place.sky_top, os.path.join(out, "%s-top.png" % place.name))
        cap(place.ground_near, os.path.join(out, "%s-bottom.png" % place.name))
        signpost(place.name, os.path.join(out, "to-%s.png" % place.name))
        ambience(place.name, os.path.join(out, "%s.wav" % place.name))
    box(os.path.join(out, "box.obj"))


if __name__ == "__main__":
    main()
