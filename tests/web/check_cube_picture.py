#!/usr/bin/env python3
"""Checks a screenshot of the web cube page: the canvas is not blank, its
corners hold the clear colour with red and blue in place, and each half shows
a cube with the checkerboard's red and green squares.

Usage: check_cube_picture.py SCREENSHOT.png
Prints the pixel statistics; exits 1 naming the first check that fails."""
import struct
import sys
import zlib

BACKGROUND = (30, 40, 110)
WIDTH, HEIGHT = 640, 480


def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG into rows of (r, g, b)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f'{path}: depth {depth}, colour type {colour}, interlace {interlace} not handled')
    step = 3 if colour == 2 else 4
    stride = width * step
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    width, height, rows = read_png(sys.argv[1])
    problems = []
    if (width, height) < (WIDTH, HEIGHT):
        problems.append(f'the screenshot is {width}x{height}, smaller than the {WIDTH}x{HEIGHT} canvas')
        width, height = min(width, WIDTH), min(height, HEIGHT)
    else:
        width, height = WIDTH, HEIGHT
    corners = [rows[y][x] for x, y in ((2, 2), (width - 3, 2), (2, height - 3), (width - 3, height - 3))]
    drawn = red = green = 0
    halves = [{'red': 0, 'green': 0}, {'red': 0, 'green': 0}]
    for y in range(height):
        for x in range(width):
            r, g, b = rows[y][x]
            if near((r, g, b), BACKGROUND, 24):
                continue
            drawn += 1
            half = halves[0 if x < width // 2 else 1]
            if r > 150 and g < 100 and b < 100:
                half['red'] += 1
            if g > 120 and r < 100 and b < 120:
                half['green'] += 1
    total = width * height
    print(f'corners {corners}; {drawn} of {total} pixels drawn over the background; '
          f'left half red {halves[0]["red"]} green {halves[0]["green"]}; '
          f'right half red {halves[1]["red"]} green {halves[1]["green"]}')
    for corner in corners:
        if not near(corner, BACKGROUND, 3):
            swapped = near(corner, BACKGROUND[::-1], 3)
            problems.append(f'a corner is {corner}, not the clear colour {BACKGROUND}'
                            + (' (red and blue swapped)' if swapped else ''))
            break
    if drawn < total // 10:
        problems.append(f'only {drawn} pixels differ from the background: the cubes are missing')
    for name, half in (('left (PNG)', halves[0]), ('right (JPEG)', halves[1])):
        for colour in ('red', 'green'):
            if half[colour] < total // 200:
                problems.append(f'the {name} cube shows {half[colour]} {colour} pixels, too few for its texture')
    if problems:
        for p in problems:
            print(f'FAILED: {p}', file=sys.stderr)
        sys.exit(1)


if __name__ == '__main__':
    main()
