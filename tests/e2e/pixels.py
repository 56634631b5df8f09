# pixels.py -- the pixel work of the end-to-end scripts on their screenshots, in one run for all
# the requests of a step (requests separated by "--", their answers in order; each picture
# decoded once):
#   areas <png> x y w h ...        a digest of each area's pixels, one a line
#   dark <png> x y w h ...         how many pixels of each area are dark (text)
#   colours <png> x y w h ...      how many colours each area shows
#   first <png> x y dx dy n        the first of n points from (x, y) in steps (dx, dy) that is
#                                  not white: "x y", or "-" when all are white
#   watchmarks <bmp> <seconds> <png>  the loss marks (<bmp>: the mark's picture) over the ten
#                                  cells of each of the two strength rows of a battle panel, as
#                                  the X display ($DISPLAY) shows it, looked at again and again
#                                  from one process: prints "ready", reads the panel's client
#                                  area's corner "left top" from its input, looks until it is
#                                  ended (SIGTERM) or the seconds pass, then prints the most seen,
#                                  "attacker defender looks"; the look with the most marks is
#                                  written to <png>. A picture taken by a program started for
#                                  each look can come too late on a loaded machine for a panel
#                                  that shows its last marks for two seconds.
#   whitebox <png> x y w h         the white rectangle in the area, found by its long white
#                                  edges (runs of 12 or more): "width height x y" in the area,
#                                  "0 0 -1 -1" when there is none
#   figures <png> x y w h n ...    whether the areas show the numbers n in white figures of one
#                                  font, read by the figures' shapes alone (read_figures): "ok",
#                                  or what is wrong, naming the area by its place in the list
#   symmetry <png> x y w h ...     the near-black ink of each area (a glyph drawn in black):
#                                  "points width height mirrored flipped", how many points, the
#                                  size of the box around them and the percentage of the points
#                                  whose mirror image across the box's middle (left to right;
#                                  top to bottom) is ink too; "0 0 0 0 0" without ink. A close
#                                  button's cross shows 100 both ways, the letter "r" far less
#   selftest                       checks the picture reader on pictures whose first pixel bytes
#                                  are white space, the figures reader and the symmetry reader,
#                                  and prints "ok"
import ctypes
import hashlib
import signal
import struct
import subprocess
import sys
import time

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


def figure_shapes(img, x, y, w, h):
    """The white (255, 255, 255) figures in an area, left to right, each the tuple of its columns'
    white rows (bit j for row j of the area), cut apart at columns without white. A column white
    from the area's top to its bottom is a line of the window's frame, no part of a figure."""
    full = (1 << h) - 1
    shapes, shape = [], []
    for i in range(w + 1):
        bits = sum(1 << j for j in range(h) if pixel(img, x + i, y + j) == (255, 255, 255)) if i < w else 0
        if bits and bits != full:
            shape.append(bits)
        elif shape:
            shapes.append(tuple(shape))
            shape = []
    return shapes


def read_figures(img, areas):
    """Whether each area (x, y, w, h, number) shows its number, decimal digits in figures of one
    font at one height in every area: as many figures as the number has digits, and over all the
    areas each digit one shape and no two digits the same shape. What the digits look like is
    learnt from the areas themselves, so that a wrong number shows as a digit of two shapes, two
    digits of one shape or a figure too many or too few. "ok", or what is wrong."""
    shape_of, digit_of = {}, {}
    for n, (x, y, w, h, number) in enumerate(areas, 1):
        shapes = figure_shapes(img, x, y, w, h)
        if len(shapes) != len(number):
            return "area %d shows %d figures, not the %d of %s" % (n, len(shapes), len(number), number)
        for digit, shape in zip(number, shapes):
            seen, where = shape_of.setdefault(digit, (shape, n))
            if seen != shape:
                return "area %d shows the digit %s of %s otherwise than area %d" % (n, digit, number, where)
            seen, where = digit_of.setdefault(shape, (digit, n))
            if seen != digit:
                return "area %d shows the digit %s of %s as area %d shows %s" % (n, digit, number, where, seen)
    return "ok"


def symmetry(img, x, y, w, h):
    """The near-black points of an area (each channel below 60): "points width height mirrored
    flipped" (see the list of requests above)."""
    ink = {(i, j) for j in range(h) for i in range(w) if max(pixel(img, x + i, y + j)) < 60}
    if not ink:
        return "0 0 0 0 0"
    x0, x1 = min(i for i, _ in ink), max(i for i, _ in ink)
    y0, y1 = min(j for _, j in ink), max(j for _, j in ink)
    mirrored = sum(1 for i, j in ink if (x0 + x1 - i, j) in ink)
    flipped = sum(1 for i, j in ink if (i, y0 + y1 - j) in ink)
    return "%d %d %d %d %d" % (len(ink), x1 - x0 + 1, y1 - y0 + 1, 100 * mirrored // len(ink), 100 * flipped // len(ink))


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
    elif verb == "figures":
        if len(args) < 6 or (len(args) - 1) % 5:
            sys.exit("pixels: figures wants a picture and areas of x y w h number")
        areas = [tuple(numbers(args[k:k + 4])) + (args[k + 4],) for k in range(1, len(args), 5)]
        for *_, number in areas:
            if not number.isdigit():
                sys.exit("pixels: %r is no number of decimal digits" % number)
        print(read_figures(image(args[0]), areas))
    elif verb == "symmetry":
        img = image(args[0])
        n = numbers(args[1:])
        for b in range(0, len(n), 4):
            print(symmetry(img, *n[b:b + 4]))
    elif verb == "whitebox":
        print(white_box(image(args[0]), *numbers(args[1:5])))
    elif verb == "watchmarks":
        watch_marks(mark_ink(args[0]), float(args[1]), args[2])
    elif verb == "selftest":
        selftest()
    else:
        sys.exit("pixels: no request " + verb)


def mark_ink(bmp):
    """The points of the loss mark's picture (an 8-bit BMP) drawn in its red ink."""
    d = open(bmp, "rb").read()
    off, hs = struct.unpack_from("<I", d, 10)[0], struct.unpack_from("<I", d, 14)[0]
    w, h = struct.unpack_from("<ii", d, 18)
    pal = [tuple(d[14 + hs + 4 * i:14 + hs + 4 * i + 3][::-1]) for i in range(256)]
    stride = (w + 3) & ~3
    return [(x, y) for y in range(h) for x in range(w) if pal[d[off + (h - 1 - y) * stride + x]] == (255, 0, 0)]


# The strength rows' corners in the panel's client area, attacker first: ten cells of 33 x 23
# each, the mark at (8, 3) of a cell.
MARK_ROWS = ((14, 117), (249, 117))


def marks_shown(ink, at):
    """The marked cells of each strength row, by the colour at(x, y) of a client point: a cell
    counts when nine tenths of the mark's red ink is there."""
    seen = []
    for bx, by in MARK_ROWS:
        shown = 0
        for cell in range(10):
            ix, iy = bx + (cell % 5) * 33 + 8, by + (cell // 5) * 23 + 3
            if sum(1 for x, y in ink if at(ix + x, iy + y) == (255, 0, 0)) * 10 >= len(ink) * 9:
                shown += 1
        seen.append(shown)
    return seen


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


def watch_marks(ink, seconds, png):
    """The watchmarks request: SIGTERM ends the looking, or the process while it waits for the
    panel's place."""
    stop = []

    def on_term(*_):
        if not stop:
            sys.exit("pixels: ended before the panel's place came")
        stop.append(1)

    signal.signal(signal.SIGTERM, on_term)
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("pixels: no X display")
    root = x11.XDefaultRootWindow(display)
    print("ready", flush=True)
    left, top = numbers(sys.stdin.readline().split()[:2])
    stop.append(0)  # looking: SIGTERM now ends the looking
    # The strength rows and the marks in them, from the first row's corner.
    x0, y0 = MARK_ROWS[0]
    w, h = MARK_ROWS[1][0] + 4 * 33 + 8 + 16 - x0, 23 + 3 + 16
    best, best_look, looks = [0, 0], None, 0
    deadline = time.monotonic() + seconds
    while len(stop) < 2 and time.monotonic() < deadline:
        img = x11.XGetImage(display, root, left + x0, top + y0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            time.sleep(0.01)
            continue
        i = img.contents
        if i.bits_per_pixel != 32 or i.byte_order != 0 or i.red_mask != 0xFF0000:
            sys.exit("pixels: an X picture of %d bits a pixel, byte order %d" % (i.bits_per_pixel, i.byte_order))
        data, stride = ctypes.string_at(i.data, i.bytes_per_line * h), i.bytes_per_line
        i.destroy_image(ctypes.cast(img, ctypes.c_void_p))
        looks += 1
        def at(x, y):
            k = (y - y0) * stride + 4 * (x - x0)
            return data[k + 2], data[k + 1], data[k]
        seen = marks_shown(ink, at)
        if best_look is None or sum(seen) > sum(best):
            best_look = bytes(c for y in range(h) for x in range(w) for c in at(x0 + x, y0 + y))
        best = [max(b, s) for b, s in zip(best, seen)]
        time.sleep(0.02)  # leaves the processor to the program
    if best_look is not None:
        subprocess.run(["convert", "-size", "%dx%d" % (w, h), "-depth", "8", "rgb:-", png], input=best_look, check=True)
    print(best[0], best[1], looks)


def selftest():
    # Pixel bytes that are white space (tab to carriage return, blank) right after the header,
    # with a comment and spare blanks in the header: the reader must keep every byte.
    pixels = bytes([9, 10, 11, 12, 13, 32, 255, 0, 7])
    for header in (b"P6\n3 1\n255\n", b"P6 # a comment\n 3  1 255\t"):
        width, height, data = read_ppm(header + pixels)
        if (width, height, data) != (3, 1, pixels):
            sys.exit("pixels: selftest read %r as %d x %d %r" % (header, width, height, data))
    # The figures reader on a picture of its own: "1" a bar, "0" a ring, "7" a hook, each 3 rows
    # in areas 5 rows tall, over grey, beside a frame line white from top to bottom.
    glyphs = {"1": ["#", "#", "#"], "0": ["###", "# #", "###"], "7": ["###", "  #", "  #"]}
    width, height = 40, 5
    rows = [[(128, 128, 128)] * width for _ in range(height)]

    def write(x, text):
        for digit in text:
            for j, line in enumerate(glyphs[digit]):
                for i, c in enumerate(line):
                    if c == "#":
                        rows[1 + j][x + i] = (255, 255, 255)
            x += len(glyphs[digit][0]) + 1

    write(0, "10")
    write(10, "7")
    write(20, "01")
    for j in range(height):
        rows[j][29] = (255, 255, 255)
    img = (width, bytes(c for row in rows for p in row for c in p))
    cases = [([(0, 0, 10, 5, "10"), (10, 0, 10, 5, "7"), (20, 0, 10, 5, "01")], "ok"),
             ([(0, 0, 10, 5, "10"), (10, 0, 10, 5, "1")], "area 2 shows the digit 1 of 1 otherwise than area 1"),
             ([(0, 0, 10, 5, "10"), (20, 0, 10, 5, "00")], "area 2 shows the digit 0 of 00 otherwise than area 1"),
             ([(0, 0, 10, 5, "17"), (10, 0, 10, 5, "7")], "area 2 shows the digit 7 of 7 otherwise than area 1"),
             ([(0, 0, 10, 5, "10"), (20, 0, 10, 5, "07")], "area 2 shows the digit 7 of 07 as area 1 shows 1"),
             ([(0, 0, 10, 5, "1")], "area 1 shows 2 figures, not the 1 of 1"),
             ([(30, 0, 10, 5, "0")], "area 1 shows 0 figures, not the 1 of 0")]
    for areas, want in cases:
        got = read_figures(img, areas)
        if got != want:
            sys.exit("pixels: selftest read the figures %r as %r, not %r" % (areas, got, want))
    # The symmetry reader: a cross, an "r" and nothing, in black on a light face, beside a black
    # edge outside the areas.
    shapes = {0: ["#   #", " # # ", "  #  ", " # # ", "#   #"], 6: ["# ## ", "##   ", "#    ", "#    ", "#    "]}
    rows = [[(240, 240, 240)] * 13 + [(0, 0, 0)] for _ in range(5)]
    for x, shape in shapes.items():
        for j, line in enumerate(shape):
            for i, c in enumerate(line):
                if c == "#":
                    rows[j][x + i] = (0, 0, 0)
    img = (14, bytes(c for row in rows for p in row for c in p))
    for area, want in (((0, 0, 6, 5), "9 5 5 100 100"), ((6, 0, 6, 5), "8 4 5 25 62"),
                       ((12, 0, 1, 5), "0 0 0 0 0")):
        got = symmetry(img, *area)
        if got != want:
            sys.exit("pixels: selftest read the symmetry of %r as %r, not %r" % (area, got, want))
    print("ok")


if __name__ == "__main__":
    words = sys.argv[1:]
    while words:
        cut = words.index("--") if "--" in words else len(words)
        request(words[0], words[1:cut])
        words = words[cut + 1:]
