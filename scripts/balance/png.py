"""Line plots as PNG files with nothing but the standard library: axes, a grid, tick numbers,
axis words and one coloured line per series. The balance report draws its pictures with it, so
it needs no plotting package.

    from png import line_plot
    line_plot("out.png", [[(0, 0), (10, 5)], ...], x_label="months lived", y_label="realm",
              y_max=90, y_step=10)
"""
import math
import struct
import zlib

GLYPHS = {  # 5 x 7, rows top to bottom
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "a": "00000 00000 01110 00001 01111 10001 01111", "b": "10000 10000 10110 11001 10001 10001 11110",
    "c": "00000 00000 01110 10000 10000 10001 01110", "d": "00001 00001 01101 10011 10001 10001 01111",
    "e": "00000 00000 01110 10001 11111 10000 01110", "f": "00110 01001 01000 11100 01000 01000 01000",
    "g": "00000 01111 10001 10001 01111 00001 01110", "h": "10000 10000 10110 11001 10001 10001 10001",
    "i": "00100 00000 01100 00100 00100 00100 01110", "j": "00010 00000 00110 00010 00010 10010 01100",
    "k": "10000 10000 10010 10100 11000 10100 10010", "l": "01100 00100 00100 00100 00100 00100 01110",
    "m": "00000 00000 11010 10101 10101 10001 10001", "n": "00000 00000 10110 11001 10001 10001 10001",
    "o": "00000 00000 01110 10001 10001 10001 01110", "p": "00000 00000 11110 10001 11110 10000 10000",
    "r": "00000 00000 10110 11001 10000 10000 10000", "s": "00000 00000 01111 10000 01110 00001 11110",
    "t": "01000 01000 11100 01000 01000 01001 00110", "u": "00000 00000 10001 10001 10001 10011 01101",
    "v": "00000 00000 10001 10001 10001 01010 00100", "w": "00000 00000 10001 10001 10101 10101 01010",
    "y": "00000 00000 10001 10001 01111 00001 01110", "x": "00000 00000 10001 01010 00100 01010 10001",
    "(": "00010 00100 01000 01000 01000 00100 00010", ")": "01000 00100 00010 00010 00010 00100 01000",
    ",": "00000 00000 00000 00000 00110 00100 01000", "-": "00000 00000 00000 11111 00000 00000 00000",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}
COLOURS = [(31, 119, 180), (255, 127, 14), (44, 160, 44), (214, 39, 40), (148, 103, 189), (140, 86, 75),
           (227, 119, 194), (127, 127, 127), (188, 189, 34), (23, 190, 207)]


def line_plot(path, series, x_label, y_label, title="", x_step=None, y_max=None, y_step=None, log_y=False):
    """series: lists of (x, y) points. log_y draws y on a base-10 scale (y <= 0 sits on 1)."""
    W, H, L, R, T, B = 1000, 640, 90, 30, 50, 70
    px = bytearray(b"\xff" * (W * H * 3))

    def dot(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            px[i:i + 3] = bytes(c)

    def line(x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            dot(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)

    def text(s, x, y, scale=2, c=(0, 0, 0)):
        for ch in s:
            for row, bits in enumerate(GLYPHS.get(ch, GLYPHS[" "]).split()):
                for col, b in enumerate(bits):
                    if b == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                dot(x + col * scale + dx, y + row * scale + dy, c)
            x += 6 * scale

    xs = [x for s in series for x, _ in s] or [1]
    ys = [y for s in series for _, y in s] or [1]
    x_max = max(xs + [1])
    x_step = x_step or nice_step(x_max)
    x_max = math.ceil(x_max / x_step) * x_step
    if log_y:
        top = math.ceil(math.log10(max(ys + [10])))
        fy = lambda v: math.log10(max(v, 1)) / top
        ticks = [(10 ** e, fy(10 ** e)) for e in range(0, top + 1)]
        label = lambda v: ("1e" + str(round(math.log10(v)))) if v >= 10000 else str(int(v))
    else:
        y_max = y_max or max(ys + [1])
        y_step = y_step or nice_step(y_max)
        y_max = math.ceil(y_max / y_step) * y_step
        fy = lambda v: v / y_max
        ticks = [(v, fy(v)) for v in range(0, int(y_max) + 1, int(y_step))]
        label = lambda v: str(int(v))
    X = lambda v: L + round((W - L - R) * v / x_max)
    Y = lambda f: H - B - round((H - T - B) * f)
    for v, f in ticks:
        line(L, Y(f), W - R, Y(f), (225, 225, 225))
        s = label(v)
        text(s, L - 12 * len(s) - 8, Y(f) - 7)
    for v in range(0, int(x_max) + 1, int(x_step)):
        line(X(v), T, X(v), H - B, (225, 225, 225))
        text(str(v), X(v) - 6 * len(str(v)), H - B + 10)
    line(L, T, L, H - B, (0, 0, 0))
    line(L, H - B, W - R, H - B, (0, 0, 0))
    text(x_label, (W - 12 * len(x_label)) // 2, H - 28)
    text(y_label, 8, T - 22)
    if title:
        text(title, (W - 12 * len(title)) // 2, 8)
    for k, pts in enumerate(series):
        c = COLOURS[k % len(COLOURS)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            line(X(x0), Y(fy(y0)), X(x1), Y(fy(y1)), c)
    raw = b"".join(b"\x00" + bytes(px[y * W * 3:(y + 1) * W * 3]) for y in range(H))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def nice_step(top):
    """A grid step giving five to ten lines up to top: 1, 2 or 5 times a power of ten."""
    raw = max(top, 1) / 8
    e = 10 ** math.floor(math.log10(raw))
    for m in (1, 2, 5, 10):
        if m * e >= raw:
            return m * e
    return 10 * e
