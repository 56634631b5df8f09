# pixels.py -- the pixel work of the end-to-end scripts on their screenshots, in one run for all
# the requests of a step (requests separated by "--", their answers in order; each picture
# decoded once):
#   areas <png> x y w h ...        a digest of each area's pixels, one a line
#   dark <png> x y w h ...         how many pixels of each area are dark (text)
#   colours <png> x y w h ...      how many colours each area shows
#   first <png> x y dx dy n        the first of n points from (x, y) in steps (dx, dy) that is
#                                  not white: "x y", or "-" when all are white
#   marks <bmp> <left> <top> <png>...  the loss marks over the ten cells of each of the two
#                                  strength rows of a battle panel whose client area is at
#                                  (left, top): the most seen, "attacker defender"
#   whitebox <png> x y w h         the white rectangle in the area, found by its long white
#                                  edges (runs of 12 or more): "width height x y" in the area,
#                                  "0 0 -1 -1" when there is none
#   selftest                       checks the picture reader on pictures whose first pixel bytes
#                                  are white space, and prints "ok"
import hashlib
import struct
import subprocess
import sys

images = {}


def read_ppm(data):
    """Width, height and pixel bytes of a binary PPM (P6, 8 bits): four header fields, each after
    white space or comments, then exactly one white-space byte before the pixels, which may begin
    with any byte value."""
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] not in (b"\n", b"\r", b""):
                i += 1
            continue
        j = i
        while j < len(data) and not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("pixels: not an 8-bit P6 picture: %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[i + 1:]
    if len(pixels) != 3 * width * height:
        sys.exit("pixels: %d bytes of pixels for %d x %d" % (len(pixels), width, height))
    return width, height, pixels


def image(path):
    if path not in images:
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
        width, height, data = read_ppm(ppm)
        images[path] = (width, data)
    return images[path]


def pixel(img, x, y):
    width, data = img
    k = 3 * (y * width + x)
    return tuple(data[k:k + 3])


def area(img, x, y, w, h):
    return [pixel(img, x + i, y + j) for j in range(h) for i in range(w)]


def numbers(values):
    return [int(v) for v in values]


def runs(line):
    start = None
    for i, v in enumerate(line + [False]):
        if v and start is None:
            start = i
        if not v and start is not None:
            yield start, i - start
            start = None


def white_box(img, x, y, w, h):
    white = [[pixel(img, x + i, y + j) == (255, 255, 255) for i in range(w)] for j in range(h)]
    top = [(j, i, n) for j in range(h) for i, n in runs(white[j]) if n >= 12]
    left = [(i, j, n) for i in range(w) for j, n in runs([white[r][i] for r in range(h)]) if n >= 12]
    if not top or not left:
        return "0 0 -1 -1"
    y0, x0, width = min(top)
    x1, y1, height = min(left)
    return "%d %d %d %d" % (width, height, x0, y0)


def request(verb, args):
    if verb in ("areas", "dark", "colours"):
        img = image(args[0])
        n = numbers(args[1:])
        for b in range(0, len(n), 4):
            pixels = area(img, *n[b:b + 4])
            if verb == "areas":
                print(hashlib.sha1(bytes(c for p in pixels for c in p)).hexdigest())
            elif verb == "dark":
                print(sum(1 for p in pixels if sum(p) < 3 * 102))
            else:
                print(len(set(pixels)))
    elif verb == "first":
        img = image(args[0])
        x, y, dx, dy, n = numbers(args[1:])
        for i in range(n):
            if pixel(img, x + i * dx, y + i * dy) != (255, 255, 255):
                print(x + i * dx, y + i * dy)
                break
        else:
            print("-")
    elif verb == "whitebox":
        print(white_box(image(args[0]), *numbers(args[1:5])))
    elif verb == "marks":
        d = open(args[0], "rb").read()
        off, hs = struct.unpack_from("<I", d, 10)[0], struct.unpack_from("<I", d, 14)[0]
        w, h = struct.unpack_from("<ii", d, 18)
        pal = [tuple(d[14 + hs + 4 * i:14 + hs + 4 * i + 3][::-1]) for i in range(256)]
        stride = (w + 3) & ~3
        ink = [(x, y) for y in range(h) for x in range(w) if pal[d[off + (h - 1 - y) * stride + x]] == (255, 0, 0)]
        left, top = numbers(args[1:3])
        best = [0, 0]
        for path in args[3:]:
            img = image(path)
            for side, (bx, by) in enumerate(((14, 117), (249, 117))):
                shown = 0
                for cell in range(10):
                    ix, iy = left + bx + (cell % 5) * 33 + 8, top + by + (cell // 5) * 23 + 3
                    if sum(1 for x, y in ink if pixel(img, ix + x, iy + y) == (255, 0, 0)) * 10 >= len(ink) * 9:
                        shown += 1
                best[side] = max(best[side], shown)
        print(best[0], best[1])
    elif verb == "selftest":
        selftest()
    else:
        sys.exit("pixels: no request " + verb)


def selftest():
    # Pixel bytes that are white space (tab to carriage return, blank) right after the header,
    # with a comment and spare blanks in the header: the reader must keep every byte.
    pixels = bytes([9, 10, 11, 12, 13, 32, 255, 0, 7])
    for header in (b"P6\n3 1\n255\n", b"P6 # a comment\n 3  1 255\t"):
        width, height, data = read_ppm(header + pixels)
        if (width, height, data) != (3, 1, pixels):
            sys.exit("pixels: selftest read %r as %d x %d %r" % (header, width, height, data))
    print("ok")


if __name__ == "__main__":
    words = sys.argv[1:]
    while words:
        cut = words.index("--") if "--" in words else len(words)
        request(words[0], words[1:cut])
        words = words[cut + 1:]
