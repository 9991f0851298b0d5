#!/usr/bin/env python3
"""Generates the museum's assets: the building (floor, walls, ceiling, the
raised gallery with its balustrade and rope barrier, the staircase), plinths,
picture frames, five exhibits, their textures, hover cards, paintings, the
guide button's two pictures and the exhibits' sounds. Deterministic: the same
files every run.

The building in metres x 10: the hall spans x -100..100 and z -60..300, its
floor at y = 0 and ceiling at y = 90; the gallery is a platform 24 high over
z 210..300, reached by six steps of 4 on the right (x 60..100, from z = 150).

usage: make-assets.py OUTDIR
"""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from assetkit import fractal, mix, noise_table, write_png  # noqa: E402

HALL = (-100, 100, -60, 300)  # x0, x1, z0, z1
CEILING = 90
GALLERY_Z, GALLERY_Y = 210, 24
STAIRS_X = (60, 100)
STEP_DEPTH, STEP_HEIGHT, STEPS = 10, 4, 6


# ---------------------------------------------------------------- images


def surface_textures(out):
    marble = noise_table(11)

    def floor(x, y):
        # Two-tone marble tiles, 64 pixels each, with thin grout lines.
        tile = ((x // 64) + (y // 64)) % 2
        n = fractal(marble, x / 18.0, y / 18.0)
        vein = abs(math.sin((x * 0.6 + y) / 14.0 + n * 9)) < 0.06
        base = (226, 218, 204) if tile == 0 else (92, 70, 60)
        colour = mix(base, (255, 255, 255) if tile else (60, 50, 45), 0.25 * n)
        if vein:
            colour = mix(colour, (150, 140, 130) if tile == 0 else (170, 150, 130), 0.6)
        if x % 64 < 1 or y % 64 < 1:
            colour = (70, 60, 55)
        return colour

    write_png(os.path.join(out, "floor.png"), 256, 256, floor)

    plaster = noise_table(12)

    def wall(x, y):
        # Warm plaster above a dark wooden dado (the lowest quarter).
        n = fractal(plaster, x / 10.0, y / 10.0)
        if y > 200:
            return mix((96, 58, 40), (120, 76, 50), n) if y % 56 > 2 else (60, 36, 26)
        if 196 < y <= 200:
            return (200, 170, 110)
        return mix((196, 176, 150), (222, 206, 180), n)

    write_png(os.path.join(out, "wall.png"), 256, 256, wall)

    def ceiling(x, y):
        # Coffers: light panels in a grid of beams.
        u, v = x % 128, y % 128
        beam = min(u, v, 127 - u, 127 - v)
        if beam < 8:
            return (180, 168, 150)
        if beam < 14:
            return (215, 205, 190)
        return (236, 230, 220)

    write_png(os.path.join(out, "ceiling.png"), 256, 256, ceiling)

    grain = noise_table(13)

    def wood(x, y):
        n = fractal(grain, x / 60.0, y / 3.0)
        ring = 0.5 + 0.5 * math.sin(n * 40)
        return mix((110, 62, 32), (160, 98, 52), ring * 0.7 + 0.3 * n)

    write_png(os.path.join(out, "wood.png"), 128, 128, wood)

    white = noise_table(14)

    def stone(x, y):
        n = fractal(white, x / 14.0, y / 14.0)
        vein = abs(math.sin((x + y * 0.4) / 11.0 + n * 8)) < 0.05
        colour = mix((232, 230, 226), (250, 250, 248), n)
        return mix(colour, (140, 140, 150), 0.5) if vein else colour

    write_png(os.path.join(out, "marble.png"), 128, 128, stone)

    def gold(x, y):
        n = fractal(white, x / 6.0 + 9, y / 6.0)
        return mix((150, 105, 30), (250, 210, 110), 0.3 + 0.7 * n)

    write_png(os.path.join(out, "gold.png"), 64, 64, gold)

    patina = noise_table(15)

    def bronze(x, y):
        n = fractal(patina, x / 8.0, y / 8.0)
        return mix((120, 70, 30), (60, 150, 130), max(0.0, n - 0.45) * 2.5) if n > 0.45 else mix((90, 52, 24), (200, 130, 60), n * 2)

    write_png(os.path.join(out, "bronze.png"), 64, 64, bronze)

    def jade(x, y):
        n = fractal(patina, x / 10.0 + 20, y / 10.0)
        return mix((30, 110, 70), (140, 220, 170), n)

    write_png(os.path.join(out, "jade.png"), 64, 64, jade)

    def porcelain(x, y):
        # Blue bands and leaves on white.
        band = (y // 8) % 4 == 1
        leaf = math.sin(x / 5.0) * math.sin(y / 4.0) > 0.6
        return (40, 70, 170) if band or leaf else (240, 242, 248)

    write_png(os.path.join(out, "porcelain.png"), 64, 64, porcelain)

    def ruby(x, y):
        n = fractal(patina, x / 7.0 + 40, y / 7.0)
        return mix((120, 10, 30), (250, 90, 110), n)

    write_png(os.path.join(out, "ruby.png"), 64, 64, ruby)


def paintings(out):
    sky = noise_table(21)

    def sunset(x, y):
        if y < 80:
            k = y / 80.0
            colour = mix((250, 200, 90), (200, 70, 80), k)
            d = math.hypot(x - 64, y - 78)
            if d < 18:
                colour = (255, 236, 170)
            return colour
        n = fractal(sky, x / 6.0, y / 2.0)
        return mix((30, 40, 90), (220, 120, 90), n * (128 - y) / 48.0)

    hills = noise_table(22)

    def mountains(x, y):
        ridge = 40 + 30 * fractal(hills, x / 20.0, 3)
        near = 80 + 20 * fractal(hills, x / 12.0, 9)
        if y < ridge:
            return mix((140, 180, 230), (230, 240, 250), y / 60.0)
        if y < near:
            return mix((90, 100, 140), (240, 240, 250), max(0.0, 1 - (y - ridge) / 8.0))
        return mix((50, 100, 40), (120, 150, 60), fractal(hills, x / 5.0, y / 5.0))

    def blocks(x, y):
        # Primary colours between black bars.
        if x % 128 in range(40, 45) or y in range(70, 75) or (x > 90 and y in range(30, 34)) or (y > 74 and x in range(96, 100)):
            return (20, 20, 20)
        if x < 40 and y < 70:
            return (210, 30, 30)
        if x > 100 and y > 74:
            return (30, 60, 170)
        if x > 44 and y > 74 and x < 96:
            return (240, 200, 30)
        return (240, 236, 226)

    def circles(x, y):
        d = math.hypot(x - 64, y - 64)
        ring = int(d / 9)
        palette = [(230, 80, 40), (250, 180, 40), (40, 120, 160), (30, 40, 70), (200, 60, 90), (240, 230, 210)]
        return palette[ring % len(palette)]

    def portrait(x, y):
        # A figure's silhouette before a green curtain.
        background = mix((30, 70, 50), (70, 120, 80), 0.5 + 0.5 * math.sin(x / 6.0))
        head = math.hypot((x - 64) / 18.0, (y - 46) / 22.0) < 1
        body = y > 72 and abs(x - 64) < 20 + (y - 72) * 0.9
        if head:
            return (228, 190, 160)
        if body:
            return mix((40, 30, 60), (90, 60, 110), (y - 72) / 56.0)
        return background

    for name, pixel in (("sunset", sunset), ("mountains", mountains), ("blocks", blocks),
                        ("circles", circles), ("portrait", portrait)):
        write_png(os.path.join(out, "painting-%s.png" % name), 128, 128, pixel)


def overlay_images(out):
    def card(shape, colour):
        def pixel(x, y):
            u, v = (x - 64) / 48.0, (y - 64) / 48.0
            if x < 3 or y < 3 or x > 124 or y > 124:
                return (210, 180, 110)
            inside = shape(u, v)
            glow = max(0.0, 1 - math.hypot(u, v))
            background = mix((24, 22, 30), (60, 54, 70), glow)
            return mix(colour, (255, 255, 255), 0.2 * (1 - v)) if inside else background
        return pixel

    shapes = {
        "knot": (lambda u, v: 0.45 < math.hypot(u, v) < 0.8 or abs(math.hypot(u - 0.3, v) - 0.5) < 0.1,
                 (200, 140, 60)),
        "crystal": (lambda u, v: abs(u) * 1.6 + abs(v) < 0.9, (80, 210, 150)),
        "vase": (lambda u, v: abs(u) < 0.25 + 0.4 * math.sin((v + 0.9) * 1.9) and -0.85 < v < 0.85,
                 (70, 100, 200)),
        "orb": (lambda u, v: math.hypot(u, v) < 0.7 and not abs(v - 0.3 * u) < 0.06, (230, 70, 90)),
        "column": (lambda u, v: abs(u + 0.15 * math.sin(v * 7)) < 0.25 and abs(v) < 0.85, (220, 210, 190)),
    }
    for name, (shape, colour) in shapes.items():
        write_png(os.path.join(out, "card-%s.png" % name), 128, 128, card(shape, colour))

    def button(lit):
        def pixel(x, y):
            edge = x < 3 or y < 3 or x > 124 or y > 36
            if edge:
                return (250, 220, 140) if lit else (150, 130, 90)
            top = (110, 80, 30) if lit else (40, 36, 48)
            return mix(top, (0, 0, 0), y / 80.0)
        return pixel

    write_png(os.path.join(out, "button.png"), 128, 40, button(False))
    write_png(os.path.join(out, "button-lit.png"), 128, 40, button(True))


# ---------------------------------------------------------------- meshes

class Mesh:
    """Triangles in the player's coordinates; written as OBJ, whose importer
    mirrors x, so positions and normals are mirrored on the way out and each
    triangle is listed the other way round."""

    def __init__(self):
        self.vertices = []  # (position, normal, uv)
        self.triangles = []

    def vertex(self, p, n, uv):
        self.vertices.append((tuple(p), tuple(n), tuple(uv)))
        return len(self.vertices) - 1

    def triangle(self, a, b, c, normal):
        """Orders the triangle so that it faces along normal."""
        pa, pb, pc = (self.vertices[i][0] for i in (a, b, c))
        cross = cross3(sub(pb, pa), sub(pc, pa))
        if dot(cross, normal) < 0:
            b, c = c, b
        self.triangles.append((a, b, c))

    def grid(self, origin, u, v, normal, cell=20.0, texel=40.0):
        """A rectangle from origin spanned by u and v, cut into cells so that
        per-vertex lighting shades it smoothly; texture coordinates follow
        the world (one texture every texel units)."""
        nu = max(1, int(round(length(u) / cell)))
        nv = max(1, int(round(length(v) / cell)))
        lu, lv = length(u), length(v)
        index = {}
        for i in range(nu + 1):
            for j in range(nv + 1):
                p = add(origin, add(scale(u, i / nu), scale(v, j / nv)))
                index[i, j] = self.vertex(p, normal, (lu * i / nu / texel, lv * j / nv / texel))
        for i in range(nu):
            for j in range(nv):
                a, b, c, d = index[i, j], index[i + 1, j], index[i + 1, j + 1], index[i, j + 1]
                self.triangle(a, b, c, normal)
                self.triangle(a, c, d, normal)

    def box(self, lo, hi, faces="xXyYzZ", cell=20.0, texel=40.0):
        """The outside of a box; faces picks sides (x: -x, X: +x, ...)."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        sides = {
            "x": ((x0, y0, z0), (0, 0, z1 - z0), (0, y1 - y0, 0), (-1, 0, 0)),
            "X": ((x1, y0, z0), (0, 0, z1 - z0), (0, y1 - y0, 0), (1, 0, 0)),
            "y": ((x0, y0, z0), (x1 - x0, 0, 0), (0, 0, z1 - z0), (0, -1, 0)),
            "Y": ((x0, y1, z0), (x1 - x0, 0, 0), (0, 0, z1 - z0), (0, 1, 0)),
            "z": ((x0, y0, z0), (x1 - x0, 0, 0), (0, y1 - y0, 0), (0, 0, -1)),
            "Z": ((x0, y0, z1), (x1 - x0, 0, 0), (0, y1 - y0, 0), (0, 0, 1)),
        }
        for face in faces:
            origin, u, v, normal = sides[face]
            self.grid(origin, u, v, normal, cell, texel)

    def surface(self, rows, columns, point):
        """A smooth parametric surface: point(s, t) -> (position, normal, uv)
        for s, t in 0..1; faces look along the given normals."""
        index = {}
        for i in range(rows + 1):
            for j in range(columns + 1):
                p, n, uv = point(i / rows, j / columns)
                index[i, j] = self.vertex(p, n, uv)
        for i in range(rows):
            for j in range(columns):
                a, b, c, d = index[i, j], index[i + 1, j], index[i + 1, j + 1], index[i, j + 1]
                normal = self.vertices[a][1]
                self.triangle(a, b, c, normal)
                self.triangle(a, c, d, normal)

    def write(self, path):
        with open(path, "w") as out:
            out.write("# generated by make-assets.py\n")
            for p, _, _ in self.vertices:
                out.write("v %.4f %.4f %.4f\n" % (-p[0], p[1], p[2]))
            for _, _, uv in self.vertices:
                out.write("vt %.4f %.4f\n" % uv)
            for _, n, _ in self.vertices:
                out.write("vn %.4f %.4f %.4f\n" % (-n[0], n[1], n[2]))
            for a, b, c in self.triangles:
                out.write("f %d/%d/%d %d/%d/%d %d/%d/%d\n" % ((a + 1,) * 3 + (c + 1,) * 3 + (b + 1,) * 3))


def add(a, b):
    return tuple(a[i] + b[i] for i in range(3))


def sub(a, b):
    return tuple(a[i] - b[i] for i in range(3))


def scale(a, k):
    return tuple(c * k for c in a)


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross3(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalise(a):
    n = length(a) or 1.0
    return scale(a, 1.0 / n)


def building(out):
    x0, x1, z0, z1 = HALL
    floor = Mesh()
    # Small cells: the software renderer drops large triangles that reach
    # behind the camera.
    floor.grid((x0, 0, z0), (x1 - x0, 0, 0), (0, 0, GALLERY_Z - z0), (0, 1, 0), cell=10)
    floor.grid((x0, GALLERY_Y, GALLERY_Z), (x1 - x0, 0, 0), (0, 0, z1 - GALLERY_Z), (0, 1, 0), cell=10)
    floor.write(os.path.join(out, "floor.obj"))

    walls = Mesh()
    walls.grid((x0, 0, z0), (x1 - x0, 0, 0), (0, CEILING, 0), (0, 0, 1))
    walls.grid((x0, 0, z1), (x1 - x0, 0, 0), (0, CEILING, 0), (0, 0, -1))
    walls.grid((x0, 0, z0), (0, 0, z1 - z0), (0, CEILING, 0), (1, 0, 0))
    walls.grid((x1, 0, z0), (0, 0, z1 - z0), (0, CEILING, 0), (-1, 0, 0))
    walls.write(os.path.join(out, "walls.obj"))

    ceiling = Mesh()
    ceiling.grid((x0, CEILING, z0), (x1 - x0, 0, 0), (0, 0, z1 - z0), (0, -1, 0), cell=40, texel=40)
    ceiling.write(os.path.join(out, "ceiling.obj"))

    # The gallery's front, its balustrade (leaving the stairs' opening) and
    # the rope barrier that keeps visitors back from the gallery's exhibit.
    stone = Mesh()
    stone.grid((x0, 0, GALLERY_Z), (STAIRS_X[0] - x0, 0, 0), (0, GALLERY_Y, 0), (0, 0, -1), texel=30)
    stone.box((x0, GALLERY_Y, GALLERY_Z), (STAIRS_X[0], GALLERY_Y + 12, GALLERY_Z + 3), "XYzZ", texel=30)
    stone.box((STAIRS_X[0] - 4, 0, GALLERY_Z - 60), (STAIRS_X[0], GALLERY_Y + 12, GALLERY_Z + 3), "xXYz", texel=30)
    stone.write(os.path.join(out, "gallery.obj"))

    # Too high to step over (a step is at most half the visitor's height).
    barrier = Mesh()
    barrier.box((STAIRS_X[0], GALLERY_Y, 240), (x1, GALLERY_Y + 12, 242), "YzZ", cell=10, texel=12)
    barrier.write(os.path.join(out, "barrier.obj"))

    stairs = Mesh()
    for i in range(STEPS):
        lo = (STAIRS_X[0], STEP_HEIGHT * i, 150 + STEP_DEPTH * i)
        hi = (STAIRS_X[1], STEP_HEIGHT * (i + 1), GALLERY_Z)
        stairs.box(lo, hi, "xYz", cell=10, texel=20)
    stairs.write(os.path.join(out, "stairs.obj"))


def small_meshes(out):
    plinth = Mesh()
    plinth.box((-7, 0, -7), (7, 9, 7), "xXYzZ", cell=5, texel=14)
    plinth.box((-8, 9, -8), (8, 10, 8), "xXYzZ", cell=5, texel=14)
    plinth.write(os.path.join(out, "plinth.obj"))

    frame = Mesh()
    frame.box((-17, -14, 0), (17, 14, 2), "xXyYz", cell=8, texel=8)
    frame.write(os.path.join(out, "frame.obj"))

    canvas = Mesh()
    canvas.vertices = [((-14, -11, -0.3), (0, 0, -1), (1, 1)), ((14, -11, -0.3), (0, 0, -1), (0, 1)),
                       ((14, 11, -0.3), (0, 0, -1), (0, 0)), ((-14, 11, -0.3), (0, 0, -1), (1, 0))]
    canvas.triangle(0, 1, 2, (0, 0, -1))
    canvas.triangle(0, 2, 3, (0, 0, -1))
    canvas.write(os.path.join(out, "canvas.obj"))

    # A trefoil knot swept with a round section: the gallery's centrepiece.
    knot = Mesh()

    def knot_point(s, t):
        a = 2 * math.pi * s
        centre = lambda a: (math.sin(a) + 2 * math.sin(2 * a), math.cos(a) - 2 * math.cos(2 * a), -math.sin(3 * a))
        c, ahead = centre(a), centre(a + 0.001)
        tangent = normalise(sub(ahead, c))
        side = normalise(cross3(tangent, (0, 0, 1)))
        up = cross3(side, tangent)
        b = 2 * math.pi * t
        n = add(scale(side, math.cos(b)), scale(up, math.sin(b)))
        p = add(scale(c, 4.0), scale(n, 1.6))
        return (p[0], p[1] + 14, p[2]), n, (s * 8, t)

    knot.surface(160, 12, knot_point)
    knot.write(os.path.join(out, "knot.obj"))

    def lathe(profile, name, rows=32, columns=24, uv_turns=2):
        mesh = Mesh()

        def point(s, t):
            y, r, dr = profile(t)
            a = 2 * math.pi * s
            n = normalise((math.cos(a), -dr, math.sin(a)))
            return (r * math.cos(a), y, r * math.sin(a)), n, (s * uv_turns, t)

        mesh.surface(rows, columns, point)
        mesh.write(os.path.join(out, name))

    def vase(t):
        y = 13 * t
        r = vase_radius(t)
        dr = lathe_slope(vase_radius, t) / 13
        return y, r, dr

    def orb(t):
        a = math.pi * t
        return 4.5 - 4.5 * math.cos(a), max(0.01, 4.5 * math.sin(a)), 1.0 / math.tan(max(0.02, min(math.pi - 0.02, a)))

    lathe(vase, "vase.obj")
    lathe(orb, "orb.obj", columns=16)

    # A column twisted about its axis, with a square section.
    column = Mesh()

    def column_point(s, t):
        side = int(s * 4) if s < 1 else 3
        f = s * 4 - side
        twist = t * math.pi / 2
        corners = [(-2, -2), (2, -2), (2, 2), (-2, 2)]
        (ax, az), (bx, bz) = corners[side], corners[(side + 1) % 4]
        x, z = ax + (bx - ax) * f, az + (bz - az) * f
        nx, nz = (bz - az) / 4.0, -(bx - ax) / 4.0
        c, sn = math.cos(twist), math.sin(twist)
        p = (x * c - z * sn, 14 * t, x * sn + z * c)
        n = (nx * c - nz * sn, 0, nx * sn + nz * c)
        return p, n, (s * 4, t * 3)

    column.surface(4 * 6, 24, column_point)
    column.write(os.path.join(out, "column.obj"))

    # An elongated octahedron: a crystal standing on its point.
    crystal = Mesh()
    tips = [(0, 0, 0), (0, 13, 0)]
    ring = [(3.5 * math.cos(a * math.pi / 3), 5, 3.5 * math.sin(a * math.pi / 3)) for a in range(6)]
    for tip in tips:
        for i in range(6):
            a, b = ring[i], ring[(i + 1) % 6]
            centre = scale(add(add(a, b), tip), 1 / 3.0)
            normal = normalise(sub(centre, (0, 5, 0)))
            ia = crystal.vertex(a, normal, (0, 0))
            ib = crystal.vertex(b, normal, (1, 0))
            it = crystal.vertex(tip, normal, (0.5, 1))
            crystal.triangle(ia, ib, it, normal)
    crystal.write(os.path.join(out, "crystal.obj"))


def vase_radius(t):
    return 1.8 + 2.6 * math.sin(math.pi * (0.15 + 0.75 * t)) ** 2 - 1.1 * t


def lathe_slope(radius, t, h=1e-3):
    return (radius(min(1.0, t + h)) - radius(max(0.0, t - h))) / (min(1.0, t + h) - max(0.0, t - h))


# ---------------------------------------------------------------- sounds

def write_tone(path, notes, length=1.2, rate=22050):
    """A bell-like chord: each note (frequency, delay in seconds) decays."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for i in range(int(rate * length)):
            t = i / rate
            sample = 0.0
            for frequency, delay in notes:
                if t >= delay:
                    u = t - delay
                    sample += math.exp(-3.5 * u) * (math.sin(2 * math.pi * frequency * u)
                                                    + 0.3 * math.sin(2 * math.pi * 2.76 * frequency * u))
            frames += struct.pack("<h", int(32767 * max(-1.0, min(1.0, 0.3 * sample))))
        out.writeframes(bytes(frames))


def sounds(out):
    tones = {
        "knot": [(392, 0), (494, 0.12), (587, 0.24)],
        "crystal": [(1047, 0), (1319, 0.08), (1568, 0.16)],
        "vase": [(523, 0), (659, 0.15)],
        "orb": [(220, 0), (330, 0.2)],
        "column": [(294, 0), (370, 0.1), (440, 0.2)],
        "guide": [(659, 0), (523, 0.2)],
    }
    for name, notes in tones.items():
        write_tone(os.path.join(out, "%s.wav" % name), notes)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    surface_textures(out)
    paintings(out)
    overlay_images(out)
    building(out)
    small_meshes(out)
    sounds(out)


if __name__ == "__main__":
    main()
