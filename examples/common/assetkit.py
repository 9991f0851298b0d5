"""Small pieces the showcase asset scripts share: an RGB image with shapes and
a 5 x 7 pixel font painted into it, PNG and mono WAV writers. Python's
standard library only, so the examples need nothing installed.
"""
import math
import random
import struct
import wave
import zlib

# 5 x 7 glyphs, one row a string, "#" set.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    ">": ["#....", ".#...", "..#..", "...#.", "..#..", ".#...", "#...."],
    "<": ["....#", "...#.", "..#..", ".#...", "..#..", "...#.", "....#"],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
}


def clamp_byte(value):
    return max(0, min(255, int(value)))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class CImage:
    """An RGB picture in rows, top row first."""

    def __init__(self, width, height, colour=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rows = [[tuple(colour)] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def get(self, x, y):
        return self.rows[y][x]

    def fill(self, pixel):
        """Sets every pixel to pixel(x, y)."""
        for y in range(self.height):
            row = self.rows[y]
            for x in range(self.width):
                row[x] = pixel(x, y)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.rows[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[x] = colour

    def disc(self, cx, cy, radius, colour):
        for y in range(max(0, int(cy - radius)), min(self.height, int(cy + radius) + 1)):
            for x in range(max(0, int(cx - radius)), min(self.width, int(cx + radius) + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.rows[y][x] = colour

    def triangle(self, apex_x, apex_y, base_y, half_width, colour):
        """An upright triangle: apex on top, flat base below."""
        for y in range(max(0, apex_y), min(self.height, base_y)):
            half = half_width * (y - apex_y) / max(1, base_y - apex_y)
            for x in range(max(0, int(apex_x - half)), min(self.width, int(apex_x + half) + 1)):
                self.rows[y][x] = colour

    def text_width(self, text, scale):
        return len(text) * 6 * scale - scale

    def text(self, x, y, text, scale, colour):
        """Paints text with its top-left corner at (x, y); unknown letters are blank."""
        for index, letter in enumerate(text.upper()):
            glyph = GLYPHS.get(letter, GLYPHS[" "])
            for row, bits in enumerate(glyph):
                for column, bit in enumerate(bits):
                    if bit == "#":
                        left = x + (index * 6 + column) * scale
                        self.rect(left, y + row * scale, left + scale, y + (row + 1) * scale, colour)

    def centred_text(self, cy, text, scale, colour, cx=None):
        cx = self.width // 2 if cx is None else cx
        self.text(cx - self.text_width(text, scale) // 2, cy - 7 * scale // 2, text, scale, colour)

    def save(self, path, clear=None):
        """Writes a PNG; with clear, pixels of exactly that colour are transparent."""
        raw = bytearray()
        for row in self.rows:
            raw.append(0)
            for colour in row:
                raw += bytes(clamp_byte(c) for c in colour)
                if clear is not None:
                    raw.append(0 if tuple(colour) == tuple(clear) else 255)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2 if clear is None else 6, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            out.write(chunk(b"IEND", b""))


def write_png(path, width, height, pixel):
    """Writes an RGB PNG whose pixels are pixel(x, y)."""
    image = CImage(width, height)
    image.fill(pixel)
    image.save(path)


def noise_table(seed, size=64):
    rng = random.Random(seed)
    return [[rng.random() for _ in range(size)] for _ in range(size)]


def smooth_noise(table, x, y):
    """Value noise over a wrapping table, smoothly interpolated."""
    size = len(table)
    x0, y0 = int(math.floor(x)) % size, int(math.floor(y)) % size
    x1, y1 = (x0 + 1) % size, (y0 + 1) % size
    fx, fy = x - math.floor(x), y - math.floor(y)
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = table[y0][x0] * (1 - fx) + table[y0][x1] * fx
    bottom = table[y1][x0] * (1 - fx) + table[y1][x1] * fx
    return top * (1 - fy) + bottom * fy


def fractal(table, x, y, octaves=4):
    """Octaves of smooth_noise, each twice the frequency and half the weight."""
    total, amplitude, frequency = 0.0, 0.5, 1.0
    for _ in range(octaves):
        total += smooth_noise(table, x * frequency, y * frequency) * amplitude
        amplitude *= 0.5
        frequency *= 2.0
    return total


def write_obj_floor(path, size, tiles, what):
    """A square of side 2 * size at y = 0 facing up, its texture repeated
    tiles times each way."""
    with open(path, "w") as out:
        out.write("# generated by make-assets.py: %s\n" % what)
        out.write("v %g 0 %g\nv %g 0 %g\nv %g 0 %g\nv %g 0 %g\n" % (-size, -size, size, -size, size, size, -size, size))
        out.write("vt 0 0\nvt %g 0\nvt %g %g\nvt 0 %g\n" % (tiles, tiles, tiles, tiles))
        out.write("vn 0 1 0\n")
        out.write("f 1/1/1 3/3/1 2/2/1\nf 1/1/1 4/4/1 3/3/1\n")


def write_wav(path, samples, rate=22050):
    """Mono 16-bit; samples are floats from -1 to 1."""
    frames = bytearray()
    for sample in samples:
        frames += struct.pack("<h", int(max(-1.0, min(1.0, sample)) * 32000))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def fade_loop(samples, rate, seconds=0.05):
    """Fades both ends so a looping sound does not click at the seam."""
    count = int(rate * seconds)
    for i in range(count):
        gain = i / count
        samples[i] *= gain
        samples[-1 - i] *= gain
    return samples


def tone(frequency, time):
    return math.sin(2.0 * math.pi * frequency * time)
