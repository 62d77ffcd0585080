#!/usr/bin/python3
"""Draws every picture, icon and lighting preview of KalioCenter's pages.

Everything is made here from shapes, gradients and the Rajdhani face that ships beside the pages, in
one dark look with the accent colours the pages use. Nothing is traced from or modelled on anyone
else's artwork. The output goes to gui/resources/images/ and is committed, so building the program
does not need this script; run it again after changing it:

    /usr/bin/python3 tools/ui-assets/generate_images.py            # everything
    /usr/bin/python3 tools/ui-assets/generate_images.py Icon_Home   # only names containing a word

Needs Debian's python3-pil and python3-numpy. The output is the same on every run (fixed seeds),
so a rerun that changes nothing leaves git clean.
"""
import colorsys
import math
import pathlib
import random
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "gui" / "resources"
OUT = RESOURCES / "images"
RAJDHANI = RESOURCES / "Rajdhani-Regular.ttf"

# The accents the pages use (the colour swatches of the lighting page) and the window's neutrals.
TEAL = (0x4F, 0xFE, 0xD2)
YELLOW = (0xFF, 0xF9, 0x4D)
RED = (0xFF, 0x00, 0x00)
MAGENTA = (0xFE, 0x32, 0xFE)
PURPLE = (0x93, 0x17, 0xFF)
STEELBLUE = (0x46, 0x82, 0xB4)
SWATCHES = [TEAL, YELLOW, RED, MAGENTA, PURPLE]
WHITE = (0xFF, 0xFF, 0xFF)
INK = (0x9A, 0xA6, 0xBF)          # idle icons and outlines
DIM = (0x5A, 0x66, 0x80)          # disabled
NIGHT = (0x06, 0x08, 0x0D)        # deepest background
DUSK = (0x0D, 0x12, 0x20)         # upper background
PANEL = (0x11, 0x17, 0x26)
EDGE = (0x24, 0x30, 0x4A)
HOT_RED = (0xE8, 0x1F, 0x3A)      # close button when hovered

ICON_SS = 8      # supersampling of small pictures
ART_SS = 2       # supersampling of large pictures


# ---------------------------------------------------------------------------------------------
# Drawing helpers


def rgba(color, alpha=255):
    return tuple(color[:3]) + (int(alpha),)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hsv(h, s=1.0, v=1.0):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)))


def scale(color, k):
    return tuple(max(0, min(255, int(round(c * k)))) for c in color[:3])


def font(size):
    return ImageFont.truetype(str(RAJDHANI), int(size))


def _interp_stops(t, stops):
    """t: array in [0, 1]; stops: [(position, (r, g, b, a)), ...] sorted by position."""
    t = np.clip(t, 0.0, 1.0)
    pos = np.array([p for p, _ in stops], dtype=np.float64)
    cols = np.array([c if len(c) == 4 else tuple(c) + (255,) for _, c in stops], dtype=np.float64)
    out = np.empty(t.shape + (4,))
    for ch in range(4):
        out[..., ch] = np.interp(t, pos, cols[:, ch])
    return Image.fromarray(np.round(out).astype(np.uint8), "RGBA")


def linear_gradient(w, h, stops, angle=90.0):
    """Gradient along the direction `angle` (degrees, 0 = left to right, 90 = top to bottom)."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    dx, dy = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    proj = x * dx + y * dy
    corners = [cx * dx + cy * dy for cx in (0, w - 1) for cy in (0, h - 1)]
    lo, hi = min(corners), max(corners)
    return _interp_stops((proj - lo) / max(hi - lo, 1e-9), stops)


def radial_glow(w, h, cx, cy, rx, ry, color, alpha=255, falloff=2.0):
    """A soft ellipse of light: full `alpha` at the centre, zero at the rim."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    d = np.sqrt(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2)
    a = np.clip(1.0 - d, 0.0, 1.0) ** falloff * alpha
    arr = np.zeros((h, w, 4), dtype=np.uint8)
    arr[..., 0], arr[..., 1], arr[..., 2] = color[:3]
    arr[..., 3] = np.round(a).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")


def mask(w, h, draw_fn, ss):
    """Anti-aliased coverage mask: `draw_fn(draw, s)` draws in white at `ss` times the size, where
    `s(v)` scales a coordinate."""
    big = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(big)
    draw_fn(d, lambda v: v * ss)
    return big.resize((w, h), Image.LANCZOS)


def paint(base, coverage, fill):
    """Composites `fill` (a colour or an RGBA picture of base's size) through a coverage mask."""
    if isinstance(fill, Image.Image):
        layer = fill.copy()
        alpha = np.asarray(layer.getchannel("A"), dtype=np.float64)
        cov = np.asarray(coverage, dtype=np.float64) / 255.0
        layer.putalpha(Image.fromarray(np.round(alpha * cov).astype(np.uint8), "L"))
    else:
        a = fill[3] if len(fill) == 4 else 255
        alpha = (np.asarray(coverage, dtype=np.float64) * (a / 255.0)).round().astype(np.uint8)
        layer = Image.new("RGBA", base.size, rgba(fill))
        layer.putalpha(Image.fromarray(alpha, "L"))
    return Image.alpha_composite(base, layer)


def glow_of(coverage, color, radius, strength=1.0):
    """A blurred halo of a shape's coverage, as an RGBA layer."""
    blurred = coverage.filter(ImageFilter.GaussianBlur(radius))
    a = np.clip(np.asarray(blurred, dtype=np.float64) * strength, 0, 255).astype(np.uint8)
    layer = Image.new("RGBA", coverage.size, rgba(color))
    layer.putalpha(Image.fromarray(a, "L"))
    return layer


def chamfer(x0, y0, x1, y1, c):
    """Rectangle with its top-left and bottom-right corners cut at 45 degrees."""
    return [(x0 + c, y0), (x1, y0), (x1, y1 - c), (x1 - c, y1), (x0, y1), (x0, y0 + c)]


def save_png(img, name):
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    img.save(path, optimize=True)


def save_art(img, name):
    """Large artwork stays true colour: palettes band the dark gradients, and the smooth pictures
    compress well enough as they are. Opaque pictures drop the alpha channel."""
    if img.mode == "RGBA" and img.getextrema()[3][0] == 255:
        img = img.convert("RGB")
    save_png(img, name)


def spaced_text(draw, xy, text, fnt, fill, spacing, anchor="l"):
    """Text with extra letter spacing; `anchor` "l", "m" or "r" for the horizontal alignment at
    xy, vertically centred."""
    widths = [draw.textlength(ch, font=fnt) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = xy[0] - {"l": 0, "m": total / 2, "r": total}[anchor]
    for ch, wdt in zip(text, widths):
        draw.text((x, xy[1]), ch, font=fnt, fill=fill, anchor="lm")
        x += wdt + spacing
    return total


def text_layer(w, h, ss, draw_fn):
    """RGBA text drawn at `ss` times the size and scaled down (Pillow's own text is only
    anti-aliased at its drawn size; drawing big keeps thin strokes crisp after scaling)."""
    big = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(big), lambda v: v * ss)
    return big.resize((w, h), Image.LANCZOS)


# ---------------------------------------------------------------------------------------------
# The emblem: a monitor whose screen holds a "K" made of a bar and two blades.


def emblem_coverage(size, ss=ICON_SS, with_frame=True):
    def draw(d, s):
        m = size
        if with_frame:
            # hexagonal frame
            cx, cy, r = m / 2, m / 2, m * 0.47
            outer = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
                     for a in range(-90, 270, 60)]
            r2 = r * 0.86
            inner = [(cx + r2 * math.cos(math.radians(a)), cy + r2 * math.sin(math.radians(a)))
                     for a in range(-90, 270, 60)]
            d.polygon([(s(x), s(y)) for x, y in outer], fill=255)
            d.polygon([(s(x), s(y)) for x, y in inner], fill=0)
        # the K
        bar = [(0.33, 0.27), (0.44, 0.27), (0.44, 0.73), (0.33, 0.73)]
        upper = [(0.44, 0.45), (0.62, 0.27), (0.76, 0.27), (0.44, 0.60)]
        lower = [(0.52, 0.52), (0.60, 0.44), (0.77, 0.73), (0.63, 0.73)]
        for poly in (bar, upper, lower):
            d.polygon([(s(x * m), s(y * m)) for x, y in poly], fill=255)
    return mask(size, size, draw, ss)


def accent_gradient(w, h, angle=45.0):
    return linear_gradient(w, h, [(0.0, rgba(TEAL)), (0.55, rgba((0x5C, 0x9C, 0xFF))),
                                  (1.0, rgba(PURPLE))], angle)


def make_icon():
    size = 256
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    tile = mask(size, size, lambda d, s: d.rounded_rectangle(
        [s(8), s(8), s(248), s(248)], radius=s(52), fill=255), ICON_SS)
    img = paint(img, tile, linear_gradient(size, size, [(0, rgba(DUSK)), (1, rgba(NIGHT))], 90))
    rim = mask(size, size, lambda d, s: (
        d.rounded_rectangle([s(8), s(8), s(248), s(248)], radius=s(52), fill=255),
        d.rounded_rectangle([s(13), s(13), s(243), s(243)], radius=s(47), fill=0)), ICON_SS)
    img = paint(img, rim, accent_gradient(size, size))
    em = emblem_coverage(size)
    halo = glow_of(em, TEAL, 10, 0.55)
    halo.putalpha(Image.fromarray((np.asarray(halo.getchannel("A"), dtype=np.float64)
                                   * np.asarray(tile, dtype=np.float64) / 255.0).astype(np.uint8), "L"))
    img = Image.alpha_composite(img, halo)
    img = paint(img, em, accent_gradient(size, size))
    save_png(img, "Icon.png")


def make_logo():
    size = 64
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    em = emblem_coverage(size)
    img = Image.alpha_composite(img, glow_of(em, TEAL, 3, 0.45))
    img = paint(img, em, accent_gradient(size, size))
    save_png(img, "Logo.png")


def make_title():
    w, h = 420, 48
    ss = 4

    def word(d, s):
        f1 = font(s(34))
        f2 = font(s(15))
        x = spaced_text(d, (s(0), s(24)), "KALIO", f1, (255, 255, 255, 255), s(4))
        d.rectangle([s(x / ss + 12), s(12), s(x / ss + 13.5), s(36)], fill=(255, 255, 255, 150))
        spaced_text(d, (s(x / ss + 24), s(25)), "DISPLAY CONTROLLER", f2, (255, 255, 255, 255), s(3.2))
    shape = text_layer(w, h, ss, word)
    cov = shape.getchannel("A")
    grad = linear_gradient(w, h, [(0.0, rgba(WHITE)), (0.22, rgba(WHITE)), (0.45, rgba(TEAL)),
                                  (1.0, rgba((0xB9, 0x8C, 0xFF)))], 0)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img = Image.alpha_composite(img, glow_of(cov, TEAL, 5, 0.35))
    img = paint(img, cov, grad)
    save_png(img, "Title.png")


# ---------------------------------------------------------------------------------------------
# Window background


def make_background():
    w, h = 1200, 720
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    body = mask(w, h, lambda d, s: d.rounded_rectangle([0, 0, s(w) - 1, s(h) - 1], radius=s(14),
                                                         fill=255), ART_SS)
    base = linear_gradient(w, h, [(0.0, rgba(DUSK)), (0.5, rgba((0x09, 0x0C, 0x16))),
                                  (1.0, rgba(NIGHT))], 100)
    base = Image.alpha_composite(base, radial_glow(w, h, 140, 60, 620, 380, TEAL, 38, 2.2))
    base = Image.alpha_composite(base, radial_glow(w, h, 1120, 700, 700, 460, PURPLE, 46, 2.0))
    base = Image.alpha_composite(base, radial_glow(w, h, 760, 360, 520, 300, STEELBLUE, 14, 2.0))

    # a faint hexagon lattice over the right half, fading to nothing on the left
    lattice = Image.new("L", (w * ART_SS, h * ART_SS), 0)
    d = ImageDraw.Draw(lattice)
    r = 26 * ART_SS
    dx, dy = r * math.sqrt(3), r * 1.5
    for row in range(-1, int(h * ART_SS / dy) + 2):
        for col in range(-1, int(w * ART_SS / dx) + 2):
            cx = col * dx + (dx / 2 if row % 2 else 0)
            cy = row * dy
            pts = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
                   for a in range(-90, 270, 60)]
            d.line(pts + [pts[0]], fill=255, width=ART_SS)
    lattice = lattice.resize((w, h), Image.LANCZOS)
    fade = np.clip((np.arange(w) - 420) / 700.0, 0, 1) ** 1.5
    lat = (np.asarray(lattice, dtype=np.float64) * fade[None, :] * 0.075).astype(np.uint8)
    base = paint(base, Image.fromarray(lat, "L"), rgba((0x7F, 0x9C, 0xD6)))

    # title-bar band and its accent line
    band = np.zeros((h, w), dtype=np.uint8)
    band[:56, :] = 255
    base = paint(base, Image.fromarray(band, "L"), (0x16, 0x1E, 0x33, 70))
    line = np.zeros((h, w), dtype=np.uint8)
    line[56, :] = 255
    line_grad = linear_gradient(w, h, [(0.0, rgba(TEAL, 200)), (0.35, rgba(STEELBLUE, 120)),
                                       (0.7, rgba(PURPLE, 60)), (1.0, rgba(PURPLE, 0))], 0)
    base = paint(base, Image.fromarray(line, "L"), line_grad)

    img = paint(img, body, base)
    rim = mask(w, h, lambda d, s: (
        d.rounded_rectangle([0, 0, s(w) - 1, s(h) - 1], radius=s(14), fill=255),
        d.rounded_rectangle([s(1), s(1), s(w - 1) - 1, s(h - 1) - 1], radius=s(13), fill=0)), ART_SS)
    img = paint(img, rim, rgba(EDGE))
    save_art(img, "Background.png")


# ---------------------------------------------------------------------------------------------
# Title-bar icons: 32x32, a normal and a hovered picture each


def _home(d, s):
    d.polygon([(s(16), s(6)), (s(27), s(15.5)), (s(24.5), s(15.5)), (s(16), s(8.8)),
               (s(7.5), s(15.5)), (s(5), s(15.5))], fill=255)
    d.rectangle([s(9), s(15), s(23), s(26)], fill=255)
    d.rectangle([s(11.2), s(16.5), s(20.8), s(24)], fill=0)
    d.rectangle([s(14), s(19), s(18), s(26)], fill=255)


def _setting(d, s):
    cx, cy = 16, 16
    for k in range(8):
        a = math.radians(k * 45)
        pts = []
        for da, r in ((-11, 8), (-8, 11.5), (8, 11.5), (11, 8)):
            pts.append((s(cx + r * math.cos(a + math.radians(da))),
                        s(cy + r * math.sin(a + math.radians(da)))))
        d.polygon(pts, fill=255)
    d.ellipse([s(cx - 8.6), s(cy - 8.6), s(cx + 8.6), s(cy + 8.6)], fill=255)
    d.ellipse([s(cx - 3.6), s(cy - 3.6), s(cx + 3.6), s(cy + 3.6)], fill=0)


def _monitor(d, s):
    d.rounded_rectangle([s(4), s(6), s(28), s(22)], radius=s(2), fill=255)
    d.rectangle([s(6.2), s(8.2), s(25.8), s(19.8)], fill=0)
    d.polygon([(s(14), s(22)), (s(18), s(22)), (s(19), s(26)), (s(13), s(26))], fill=255)
    d.rounded_rectangle([s(10), s(25.5), s(22), s(27.5)], radius=s(1), fill=255)


def _minimize(d, s):
    d.rounded_rectangle([s(8), s(15), s(24), s(17.4)], radius=s(1.2), fill=255)


def _close(d, s):
    for a, b in (((9, 9), (23, 23)), ((23, 9), (9, 23))):
        d.line([(s(a[0]), s(a[1])), (s(b[0]), s(b[1]))], fill=255, width=int(s(2.4)))


def make_titlebar_icons():
    size = 32
    for name, fn in (("Home", _home), ("Setting", _setting), ("Monitor", _monitor),
                     ("Minimize", _minimize), ("Close", _close)):
        cov = mask(size, size, fn, ICON_SS)
        normal = paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), cov, INK)
        save_png(normal, f"Icon_{name}.png")

        hover = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        if name == "Close":
            disc = mask(size, size, lambda d, s: d.rounded_rectangle(
                [s(1), s(1), s(31), s(31)], radius=s(6), fill=255), ICON_SS)
            hover = paint(hover, disc, HOT_RED)
            hover = paint(hover, cov, WHITE)
        else:
            disc = mask(size, size, lambda d, s: d.rounded_rectangle(
                [s(1), s(1), s(31), s(31)], radius=s(6), fill=255), ICON_SS)
            hover = paint(hover, disc, rgba(TEAL, 34))
            hover = Image.alpha_composite(hover, glow_of(cov, TEAL, 2.2, 0.9))
            hover = paint(hover, cov, TEAL)
        save_png(hover, f"Icon_{name}_hover.png")


def make_notice_icons():
    size = 64
    # update: an arrow dropping into a tray
    def update(d, s):
        d.rounded_rectangle([s(29), s(8), s(35), s(36)], radius=s(2), fill=255)
        d.polygon([(s(18), s(30)), (s(46), s(30)), (s(32), s(45))], fill=255)
        d.line([(s(10), s(42)), (s(10), s(54)), (s(54), s(54)), (s(54), s(42))], fill=255,
               width=int(s(5)), joint="curve")
    cov = mask(size, size, update, ICON_SS)
    img = Image.alpha_composite(Image.new("RGBA", (size, size), (0, 0, 0, 0)),
                                glow_of(cov, TEAL, 4, 0.6))
    img = paint(img, cov, accent_gradient(size, size, 90))
    save_png(img, "Icon_Update.png")

    # warning: a rounded triangle with an exclamation mark
    def warn(d, s):
        d.polygon([(s(32), s(6)), (s(60), s(56)), (s(4), s(56))], fill=255)
        d.rounded_rectangle([s(29), s(22), s(35), s(42)], radius=s(2), fill=0)
        d.ellipse([s(28.5), s(45), s(35.5), s(52)], fill=0)
    cov = mask(size, size, warn, ICON_SS)
    img = Image.alpha_composite(Image.new("RGBA", (size, size), (0, 0, 0, 0)),
                                glow_of(cov, YELLOW, 4, 0.45))
    img = paint(img, cov, YELLOW)
    save_png(img, "Icon_Warning.png")


# ---------------------------------------------------------------------------------------------
# Controls: navigation buttons, buttons, slider arrows and handle, radio and check marks, combo
# arrow, colour ring


def make_left_buttons():
    w, h = 200, 64
    states = {
        "LeftButton.png": dict(fill=(0x12, 0x18, 0x29, 150), bar=rgba(EDGE), glow=0, rim=rgba(EDGE, 0)),
        "LeftButton_hover.png": dict(fill=(0x18, 0x22, 0x3A, 210), bar=rgba(TEAL, 160), glow=0,
                                     rim=rgba(EDGE, 255)),
        "LeftButton_checked.png": dict(fill=None, bar=rgba(TEAL), glow=1, rim=rgba(TEAL, 110)),
    }
    shape = [(0, 0), (w - 14, 0), (w, 14), (w, h), (0, h)]
    for name, st in states.items():
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        cov = mask(w, h, lambda d, s: d.polygon([(s(x), s(y)) for x, y in shape], fill=255), ICON_SS)
        if st["fill"] is None:
            fill = linear_gradient(w, h, [(0.0, rgba(TEAL, 120)), (0.6, rgba((0x1A, 0x3D, 0x55), 200)),
                                          (1.0, rgba((0x15, 0x1C, 0x33), 220))], 0)
            img = paint(img, cov, fill)
        else:
            img = paint(img, cov, st["fill"])
        outline = mask(w, h, lambda d, s: d.line([(s(x), s(y)) for x, y in shape[:4]], fill=255,
                                                    width=int(s(1))), ICON_SS)
        img = paint(img, outline, st["rim"])
        bar = mask(w, h, lambda d, s: d.rectangle([0, s(8), s(4), s(h - 8)], fill=255), ICON_SS)
        if st["glow"]:
            img = Image.alpha_composite(img, glow_of(bar, TEAL, 5, 1.5))
        img = paint(img, bar, st["bar"])
        save_png(img, name)


def make_buttons():
    w, h = 160, 44
    shape = chamfer(1, 1, w - 1, h - 1, 10)
    states = {
        "Button.png": (linear_gradient(w, h, [(0, rgba((0x14, 0x1C, 0x30), 235)),
                                              (1, rgba((0x0E, 0x14, 0x24), 235))], 90), rgba(TEAL, 200)),
        "Button_hover.png": (linear_gradient(w, h, [(0, rgba(TEAL, 90)), (1, rgba(PURPLE, 90))], 0),
                             rgba(TEAL)),
        "Button_pressed.png": (linear_gradient(w, h, [(0, rgba(TEAL, 170)), (1, rgba(PURPLE, 170))], 0),
                               rgba(WHITE, 220)),
        "Button_disabled.png": (Image.new("RGBA", (w, h), (0x14, 0x18, 0x22, 200)), rgba(DIM, 200)),
    }
    cov = mask(w, h, lambda d, s: d.polygon([(s(x), s(y)) for x, y in shape], fill=255), ICON_SS)
    rim = mask(w, h, lambda d, s: d.polygon([(s(x), s(y)) for x, y in shape], outline=255,
                                             width=int(s(1.2))), ICON_SS)
    for name, (fill, edge) in states.items():
        img = paint(Image.new("RGBA", (w, h), (0, 0, 0, 0)), cov, fill)
        img = paint(img, rim, edge)
        save_png(img, name)


def make_arrows():
    size = 28

    def arrow(direction):
        def draw(d, s):
            d.ellipse([s(1), s(1), s(27), s(27)], outline=255, width=int(s(1.4)))
            if direction == "Left":
                pts = [(16.5, 8.5), (10.5, 14), (16.5, 19.5)]
            else:
                pts = [(11.5, 8.5), (17.5, 14), (11.5, 19.5)]
            d.line([(s(x), s(y)) for x, y in pts], fill=255, width=int(s(2.4)), joint="curve")
        return draw

    for direction in ("Left", "Right"):
        cov = mask(size, size, arrow(direction), ICON_SS)
        save_png(paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), cov, INK), f"Arrow_{direction}.png")
        disc = mask(size, size, lambda d, s: d.ellipse([s(1), s(1), s(27), s(27)], fill=255), ICON_SS)
        hover = paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), disc, rgba(TEAL, 40))
        hover = Image.alpha_composite(hover, glow_of(cov, TEAL, 2, 0.8))
        save_png(paint(hover, cov, TEAL), f"Arrow_{direction}_hover.png")

    size = 16
    cov = mask(size, size, lambda d, s: d.line([(s(3.5), s(6)), (s(8), s(10.5)), (s(12.5), s(6))],
                                                fill=255, width=int(s(2)), joint="curve"), ICON_SS)
    save_png(paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), cov, INK), "Combo_Arrow.png")
    save_png(paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), cov, TEAL), "Combo_Arrow_hover.png")


def make_marks():
    size = 22
    ring = mask(size, size, lambda d, s: d.ellipse([s(1.5), s(1.5), s(20.5), s(20.5)], outline=255,
                                                    width=int(s(1.6))), ICON_SS)
    dot = mask(size, size, lambda d, s: d.ellipse([s(6), s(6), s(16), s(16)], fill=255), ICON_SS)
    save_png(paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), ring, INK), "Radio_Off.png")
    on = paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), ring, TEAL)
    on = Image.alpha_composite(on, glow_of(dot, TEAL, 2.5, 1.0))
    save_png(paint(on, dot, TEAL), "Radio_On.png")

    box = mask(size, size, lambda d, s: d.rounded_rectangle([s(1.5), s(1.5), s(20.5), s(20.5)],
                                                             radius=s(4), outline=255,
                                                             width=int(s(1.6))), ICON_SS)
    filled = mask(size, size, lambda d, s: d.rounded_rectangle([s(1.5), s(1.5), s(20.5), s(20.5)],
                                                                radius=s(4), fill=255), ICON_SS)
    tick = mask(size, size, lambda d, s: d.line([(s(5.5), s(11.5)), (s(9.5), s(15.5)), (s(16.5), s(6.5))],
                                                 fill=255, width=int(s(2.4)), joint="curve"), ICON_SS)
    save_png(paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), box, INK), "Check_Off.png")
    on = paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), filled, TEAL)
    save_png(paint(on, tick, NIGHT), "Check_On.png")


def make_slider_handles():
    size = 22
    outer = mask(size, size, lambda d, s: d.ellipse([s(2), s(2), s(20), s(20)], fill=255), ICON_SS)
    inner = mask(size, size, lambda d, s: d.ellipse([s(5.5), s(5.5), s(16.5), s(16.5)], fill=255), ICON_SS)
    core = mask(size, size, lambda d, s: d.ellipse([s(8.5), s(8.5), s(13.5), s(13.5)], fill=255), ICON_SS)
    img = paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), outer, TEAL)
    img = paint(img, inner, NIGHT)
    save_png(paint(img, core, TEAL), "Slider_Handle.png")
    img = Image.alpha_composite(Image.new("RGBA", (size, size), (0, 0, 0, 0)), glow_of(outer, TEAL, 2, 0.9))
    img = paint(img, outer, WHITE)
    img = paint(img, inner, NIGHT)
    save_png(paint(img, core, TEAL), "Slider_Handle_hover.png")


def make_colour_ring():
    """Hue ring: hue 0 (red) at twelve o'clock, growing clockwise, so the page turns the angle of a
    click into a colour with hue = atan2(dx, -dy). Full saturation and value everywhere."""
    size, outer_r, inner_r = 240, 118.0, 84.0
    c = (size - 1) / 2.0
    y, x = np.mgrid[0:size, 0:size].astype(np.float64)
    dx, dy = x - c, y - c
    r = np.hypot(dx, dy)
    hue = (np.degrees(np.arctan2(dx, -dy)) % 360.0) / 360.0
    # analytic one-pixel anti-aliasing at both edges
    alpha = np.clip(outer_r - r + 0.5, 0, 1) * np.clip(r - inner_r + 0.5, 0, 1)
    h6 = hue * 6.0
    i = np.floor(h6).astype(int) % 6
    f = h6 - np.floor(h6)
    q, t = 1 - f, f
    one, zero = np.ones_like(f), np.zeros_like(f)
    table = [(one, t, zero), (q, one, zero), (zero, one, t), (zero, q, one), (t, zero, one), (one, zero, q)]
    rgb = np.zeros((size, size, 3))
    for k, (rr, gg, bb) in enumerate(table):
        sel = i == k
        rgb[..., 0][sel], rgb[..., 1][sel], rgb[..., 2][sel] = rr[sel], gg[sel], bb[sel]
    arr = np.dstack([rgb * 255, alpha * 255]).round().astype(np.uint8)
    img = Image.fromarray(arr, "RGBA")
    # thin dark seams at both rims so the ring reads against any background
    seam = mask(size, size, lambda d, s: (d.ellipse([s(c - outer_r), s(c - outer_r), s(c + outer_r), s(c + outer_r)],
                                                    outline=255, width=int(s(1))),
                                          d.ellipse([s(c - inner_r), s(c - inner_r), s(c + inner_r), s(c + inner_r)],
                                                    outline=255, width=int(s(1)))), ICON_SS)
    img = paint(img, seam, (0, 0, 0, 90))
    save_png(img, "ColorRing.png")

    size = 24
    ring = mask(size, size, lambda d, s: d.ellipse([s(2), s(2), s(22), s(22)], outline=255,
                                                    width=int(s(3))), ICON_SS)
    edge = mask(size, size, lambda d, s: (d.ellipse([s(0.8), s(0.8), s(23.2), s(23.2)], outline=255, width=int(s(1))),
                                          d.ellipse([s(4.6), s(4.6), s(19.4), s(19.4)], outline=255, width=int(s(1)))),
                ICON_SS)
    img = paint(Image.new("RGBA", (size, size), (0, 0, 0, 0)), edge, (0, 0, 0, 200))
    save_png(paint(img, ring, WHITE), "ColorRing_Cursor.png")


def make_popup_background():
    w, h = 560, 320
    shape = chamfer(1, 1, w - 1, h - 1, 22)
    cov = mask(w, h, lambda d, s: d.polygon([(s(x), s(y)) for x, y in shape], fill=255), ART_SS * 2)
    fill = linear_gradient(w, h, [(0, rgba((0x15, 0x1C, 0x30), 250)), (1, rgba((0x0A, 0x0E, 0x18), 250))], 90)
    fill = Image.alpha_composite(fill, radial_glow(w, h, w * 0.25, 0, w * 0.7, h * 0.8, TEAL, 28, 2.0))
    img = paint(Image.new("RGBA", (w, h), (0, 0, 0, 0)), cov, fill)
    rim = mask(w, h, lambda d, s: d.polygon([(s(x), s(y)) for x, y in shape], outline=255,
                                             width=int(s(1.2))), ART_SS * 2)
    img = paint(img, rim, accent_gradient(w, h, 20))
    save_png(img, "Popup_BG.png")


# ---------------------------------------------------------------------------------------------
# Banners and page art


def perspective_grid(w, h, horizon, color, alpha, ss=ART_SS):
    """Receding floor lines below `horizon`, brighter towards the viewer."""
    layer = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(layer)
    vx = w / 2
    for k in range(-14, 15):
        d.line([(vx * ss, horizon * ss), ((vx + k * w / 7.0) * ss, h * ss * 1.02)], fill=255, width=ss)
    for k in range(1, 14):
        y = horizon + (h - horizon) * (k / 13.0) ** 2.2
        d.line([(0, y * ss), (w * ss, y * ss)], fill=255, width=ss)
    layer = layer.resize((w, h), Image.LANCZOS)
    depth = np.clip((np.arange(h) - horizon) / max(h - horizon, 1), 0, 1)[:, None]
    a = (np.asarray(layer, dtype=np.float64) * depth * alpha / 255.0).astype(np.uint8)
    out = Image.new("RGBA", (w, h), rgba(color))
    out.putalpha(Image.fromarray(a, "L"))
    return out


def front_monitor(img, box, curved=False, screen=None, underglow=TEAL):
    """Draws a monitor seen from the front inside `box` (x0, y0, x1, y1 of the screen part); the
    stand hangs below it."""
    x0, y0, x1, y1 = box
    w, h = img.size
    bw, bh = x1 - x0, y1 - y0
    sag = bh * 0.06 if curved else 0.0

    def outline(d, s, inset=0.0):
        n = 40
        top = [(x0 + inset + (bw - 2 * inset) * k / n,
                y0 + inset + sag * (1 - (2 * k / n - 1) ** 2)) for k in range(n + 1)]
        bottom = [(x1 - inset - (bw - 2 * inset) * k / n,
                   y1 - inset - sag * (1 - (2 * k / n - 1) ** 2) * 0.6) for k in range(n + 1)]
        d.polygon([(s(x), s(y)) for x, y in top + bottom], fill=255)

    # underglow on the desk
    img = Image.alpha_composite(img, radial_glow(w, h, (x0 + x1) / 2, y1 + bh * 0.28, bw * 0.55,
                                                 bh * 0.22, underglow, 120, 1.6))
    # stand
    cx = (x0 + x1) / 2
    stand = mask(w, h, lambda d, s: (
        d.polygon([(s(cx - bw * 0.035), s(y1 - 4)), (s(cx + bw * 0.035), s(y1 - 4)),
                   (s(cx + bw * 0.05), s(y1 + bh * 0.24)), (s(cx - bw * 0.05), s(y1 + bh * 0.24))], fill=255),
        d.polygon([(s(cx - bw * 0.05), s(y1 + bh * 0.22)), (s(cx + bw * 0.05), s(y1 + bh * 0.22)),
                   (s(cx + bw * 0.26), s(y1 + bh * 0.31)), (s(cx - bw * 0.26), s(y1 + bh * 0.31))], fill=255)),
        ART_SS * 2)
    img = paint(img, stand, linear_gradient(w, h, [(0, rgba((0x2A, 0x33, 0x48))), (1, rgba((0x12, 0x17, 0x24)))], 90))
    # bezel
    bezel = mask(w, h, lambda d, s: outline(d, s), ART_SS * 2)
    img = paint(img, bezel, linear_gradient(w, h, [(0, rgba((0x2B, 0x34, 0x4A))), (1, rgba((0x10, 0x14, 0x20)))], 90))
    # screen
    scr = mask(w, h, lambda d, s: outline(d, s, inset=max(2.0, bw * 0.012)), ART_SS * 2)
    if screen is None:
        screen = linear_gradient(w, h, [(0.0, rgba((0x0B, 0x2A, 0x3A))), (0.45, rgba((0x14, 0x6C, 0x8A))),
                                        (0.75, rgba((0x4B, 0x2A, 0x9E))), (1.0, rgba((0x1A, 0x0B, 0x3A)))], 35)
        screen = Image.alpha_composite(screen, radial_glow(w, h, x0 + bw * 0.3, y0 + bh * 0.35,
                                                           bw * 0.45, bh * 0.55, TEAL, 90, 2.0))
        screen = Image.alpha_composite(screen, radial_glow(w, h, x0 + bw * 0.75, y0 + bh * 0.7,
                                                           bw * 0.4, bh * 0.5, MAGENTA, 70, 2.0))
    img = paint(img, scr, screen)
    # a light streak across the glass
    streak = mask(w, h, lambda d, s: d.polygon([(s(x0 + bw * 0.55), s(y0)), (s(x0 + bw * 0.68), s(y0)),
                                                (s(x0 + bw * 0.45), s(y1)), (s(x0 + bw * 0.32), s(y1))], fill=255),
                  ART_SS)
    streak = Image.fromarray((np.asarray(streak, dtype=np.float64) * np.asarray(scr, dtype=np.float64) / 255.0)
                             .astype(np.uint8), "L")
    img = paint(img, streak, (255, 255, 255, 18))
    # LED bar under the bottom bezel
    bar = mask(w, h, lambda d, s: d.rounded_rectangle([s(x0 + bw * 0.2), s(y1 - 1), s(x1 - bw * 0.2), s(y1 + 1.5)],
                                                       radius=s(1), fill=255), ART_SS * 2)
    img = Image.alpha_composite(img, glow_of(bar, underglow, 4, 2.0))
    return paint(img, bar, mix(underglow, WHITE, 0.4))


def art_base(w, h, top=DUSK, bottom=NIGHT):
    return linear_gradient(w, h, [(0, rgba(top)), (1, rgba(bottom))], 90)


def make_tall_banner():
    w, h = 460, 600
    img = art_base(w, h, (0x0E, 0x10, 0x26), NIGHT)
    img = Image.alpha_composite(img, radial_glow(w, h, w * 0.5, h * 0.47, w * 0.9, h * 0.35, PURPLE, 90, 1.8))
    img = Image.alpha_composite(img, perspective_grid(w, h, h * 0.62, MAGENTA, 120))
    # horizon line
    hz = np.zeros((h, w), dtype=np.uint8)
    hz[int(h * 0.62), :] = 255
    img = paint(img, Image.fromarray(hz, "L").filter(ImageFilter.GaussianBlur(1.2)), rgba(MAGENTA, 255))
    img = front_monitor(img, (w * 0.1, h * 0.36, w * 0.9, h * 0.62), curved=True)

    def words(d, s):
        spaced_text(d, (s(w / 2), s(70)), "KALIO", font(s(64)), (255, 255, 255, 255), s(10), "m")
        spaced_text(d, (s(w / 2), s(118)), "QA52 SERIES", font(s(24)), (255, 255, 255, 230), s(8), "m")
    txt = text_layer(w, h, 2, words)
    cov = txt.getchannel("A")
    img = Image.alpha_composite(img, glow_of(cov, TEAL, 6, 0.45))
    img = paint(img, cov, linear_gradient(w, h, [(0.0, rgba(WHITE)), (0.18, rgba(TEAL)), (0.3, rgba(PURPLE))], 90))
    save_art(img, "banner_image1.png")


def make_small_banners():
    w, h = 460, 290
    # lower small banner: a teaser video, a monitor with a play button in front of light streaks
    img = art_base(w, h, (0x0C, 0x12, 0x22), NIGHT)
    rnd = random.Random(520)
    streaks = Image.new("L", (w * ART_SS, h * ART_SS), 0)
    d = ImageDraw.Draw(streaks)
    for _ in range(26):
        y = rnd.uniform(-0.2, 1.2) * h
        x = rnd.uniform(-0.3, 1.0) * w
        ln = rnd.uniform(80, 260)
        d.line([(x * ART_SS, y * ART_SS), ((x + ln) * ART_SS, (y - ln * 0.35) * ART_SS)],
               fill=rnd.randint(60, 200), width=rnd.choice([1, 2, 3]) * ART_SS)
    streaks = streaks.resize((w, h), Image.LANCZOS).filter(ImageFilter.GaussianBlur(0.6))
    img = paint(img, streaks, linear_gradient(w, h, [(0, rgba(TEAL, 110)), (1, rgba(PURPLE, 110))], 0))
    img = front_monitor(img, (w * 0.2, h * 0.16, w * 0.8, h * 0.7), underglow=PURPLE)
    play = mask(w, h, lambda d, s: (d.ellipse([s(w / 2 - 30), s(h * 0.43 - 30), s(w / 2 + 30), s(h * 0.43 + 30)], fill=255),
                                    d.ellipse([s(w / 2 - 27), s(h * 0.43 - 27), s(w / 2 + 27), s(h * 0.43 + 27)], fill=0),
                                    d.polygon([(s(w / 2 - 9), s(h * 0.43 - 15)), (s(w / 2 - 9), s(h * 0.43 + 15)),
                                               (s(w / 2 + 16), s(h * 0.43))], fill=255)), ICON_SS // 2)
    img = Image.alpha_composite(img, glow_of(play, WHITE, 5, 0.6))
    img = paint(img, play, WHITE)
    save_art(img, "small_banner_image1.png")

    # upper small banner: the program itself, sliders and level bars in the accent colours
    img = art_base(w, h, (0x10, 0x12, 0x24), NIGHT)
    img = Image.alpha_composite(img, radial_glow(w, h, w * 0.8, h * 0.2, w * 0.6, h * 0.8, PURPLE, 60, 1.8))
    img = Image.alpha_composite(img, radial_glow(w, h, w * 0.1, h * 0.9, w * 0.5, h * 0.7, TEAL, 50, 1.8))
    panel = mask(w, h, lambda d, s: d.polygon([(s(x), s(y)) for x, y in chamfer(40, 40, w - 40, h - 40, 18)],
                                               fill=255), ART_SS * 2)
    img = paint(img, panel, (0x0A, 0x0E, 0x1A, 200))
    rim = mask(w, h, lambda d, s: d.polygon([(s(x), s(y)) for x, y in chamfer(40, 40, w - 40, h - 40, 18)],
                                             outline=255, width=int(s(1))), ART_SS * 2)
    img = paint(img, rim, accent_gradient(w, h, 10))
    for k, (color, level) in enumerate(zip(SWATCHES, (0.78, 0.45, 0.62, 0.3, 0.88))):
        y = 78 + k * 33
        track = mask(w, h, lambda d, s, y=y: d.rounded_rectangle([s(70), s(y - 2), s(w - 70), s(y + 2)],
                                                                  radius=s(2), fill=255), ICON_SS // 2)
        img = paint(img, track, rgba(EDGE))
        xe = 70 + (w - 140) * level
        filled = mask(w, h, lambda d, s, y=y, xe=xe: d.rounded_rectangle([s(70), s(y - 2), s(xe), s(y + 2)],
                                                                           radius=s(2), fill=255), ICON_SS // 2)
        img = Image.alpha_composite(img, glow_of(filled, color, 3, 1.2))
        img = paint(img, filled, color)
        knob = mask(w, h, lambda d, s, y=y, xe=xe: d.ellipse([s(xe - 8), s(y - 8), s(xe + 8), s(y + 8)], fill=255),
                    ICON_SS // 2)
        img = paint(img, knob, WHITE)
        inner = mask(w, h, lambda d, s, y=y, xe=xe: d.ellipse([s(xe - 4), s(y - 4), s(xe + 4), s(y + 4)], fill=255),
                     ICON_SS // 2)
        img = paint(img, inner, color)
    save_art(img, "small_banner_image2.png")


def make_alliance_background():
    w, h = 960, 620
    img = art_base(w, h, (0x0B, 0x10, 0x1E), NIGHT)
    img = Image.alpha_composite(img, radial_glow(w, h, w * 0.22, h * 0.5, w * 0.45, h * 0.7, TEAL, 55, 1.9))
    img = Image.alpha_composite(img, radial_glow(w, h, w * 0.78, h * 0.5, w * 0.45, h * 0.7, PURPLE, 65, 1.9))
    # a constellation of linked nodes across the page
    rnd = random.Random(1)
    nodes = [(rnd.uniform(0.03, 0.97) * w, rnd.uniform(0.05, 0.95) * h) for _ in range(46)]
    lines = Image.new("L", (w * ART_SS, h * ART_SS), 0)
    d = ImageDraw.Draw(lines)
    for i, a in enumerate(nodes):
        near = sorted(nodes, key=lambda b: (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2)[1:3]
        for b in near:
            d.line([(a[0] * ART_SS, a[1] * ART_SS), (b[0] * ART_SS, b[1] * ART_SS)], fill=120, width=ART_SS)
    for x, y in nodes:
        d.ellipse([(x - 2.2) * ART_SS, (y - 2.2) * ART_SS, (x + 2.2) * ART_SS, (y + 2.2) * ART_SS], fill=255)
    lines = lines.resize((w, h), Image.LANCZOS)
    img = paint(img, lines, linear_gradient(w, h, [(0, rgba(TEAL, 80)), (0.5, rgba(STEELBLUE, 60)),
                                                   (1, rgba(MAGENTA, 80))], 0))
    save_art(img, "BG_01.png")


def _rainbow_arc_layer(w, h, pts, width):
    """A polyline whose colour runs through the hues from its first point to its last."""
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for k in range(len(pts) - 1):
        seg = mask(w, h, lambda d, s, k=k: d.line([(s(pts[k][0]), s(pts[k][1])),
                                                   (s(pts[k + 1][0]), s(pts[k + 1][1]))],
                                                  fill=255, width=int(s(width))), 2)
        layer = paint(layer, seg, hsv(k / (len(pts) - 1) * 0.85))
    return layer


def _arc_points(a, b, lift, n=24):
    pts = []
    for k in range(n + 1):
        t = k / n
        x = a[0] + (b[0] - a[0]) * t
        y = a[1] + (b[1] - a[1]) * t - lift * 4 * t * (1 - t)
        pts.append((x, y))
    return pts


def _outline_devices(d, s, kind, cx, cy, k):
    """Simple outlines of desk devices: a keyboard, a mouse, a headset, a fan."""
    if kind == "keyboard":
        d.rounded_rectangle([s(cx - 46 * k), s(cy - 14 * k), s(cx + 46 * k), s(cy + 14 * k)], radius=s(4 * k),
                            outline=255, width=int(s(2)))
        for row in range(3):
            for col in range(10):
                x = cx - 40 * k + col * 8.9 * k
                y = cy - 8 * k + row * 7 * k
                d.rectangle([s(x), s(y), s(x + 5.5 * k), s(y + 4 * k)], fill=255)
    elif kind == "mouse":
        d.rounded_rectangle([s(cx - 11 * k), s(cy - 18 * k), s(cx + 11 * k), s(cy + 18 * k)], radius=s(11 * k),
                            outline=255, width=int(s(2)))
        d.line([(s(cx), s(cy - 18 * k)), (s(cx), s(cy - 5 * k))], fill=255, width=int(s(2)))
    elif kind == "headset":
        d.arc([s(cx - 20 * k), s(cy - 22 * k), s(cx + 20 * k), s(cy + 18 * k)], 180, 360, fill=255, width=int(s(3)))
        for side in (-1, 1):
            x = cx + side * 20 * k
            d.rounded_rectangle([s(x - 6 * k), s(cy - 4 * k), s(x + 6 * k), s(cy + 14 * k)], radius=s(4 * k),
                                fill=255)
    elif kind == "fan":
        d.ellipse([s(cx - 24 * k), s(cy - 24 * k), s(cx + 24 * k), s(cy + 24 * k)], outline=255, width=int(s(3)))
        d.ellipse([s(cx - 6 * k), s(cy - 6 * k), s(cx + 6 * k), s(cy + 6 * k)], fill=255)
        for b in range(7):
            a = math.radians(b * 360 / 7)
            pts = [(cx + 7 * k * math.cos(a), cy + 7 * k * math.sin(a)),
                   (cx + 19 * k * math.cos(a + 0.35), cy + 19 * k * math.sin(a + 0.35)),
                   (cx + 19 * k * math.cos(a + 0.75), cy + 19 * k * math.sin(a + 0.75))]
            d.polygon([(s(x), s(y)) for x, y in pts], fill=255)


def _sync_banner(name, devices):
    w, h = 600, 200
    img = art_base(w, h, (0x0D, 0x12, 0x22), NIGHT)
    img = Image.alpha_composite(img, radial_glow(w, h, w / 2, h * 0.55, w * 0.5, h * 0.9, STEELBLUE, 50, 1.6))
    img = front_monitor(img, (w / 2 - 80, 36, w / 2 + 80, 126), underglow=MAGENTA)
    for (kind, cx, cy, k), lift in zip(devices, (40, 30, 30, 40)):
        anchor = (w / 2 - 70, 140) if cx < w / 2 else (w / 2 + 70, 140)
        pts = _arc_points((cx, cy - 26 * k), anchor, lift)
        arc = _rainbow_arc_layer(w, h, pts, 2)
        img = Image.alpha_composite(img, arc.filter(ImageFilter.GaussianBlur(3)))
        img = Image.alpha_composite(img, arc)
        cov = mask(w, h, lambda d, s, kind=kind, cx=cx, cy=cy, k=k: _outline_devices(d, s, kind, cx, cy, k), 4)
        hue_at = cx / w
        img = Image.alpha_composite(img, glow_of(cov, hsv(hue_at * 0.85), 4, 0.8))
        img = paint(img, cov, mix(hsv(hue_at * 0.85), WHITE, 0.55))
    save_art(img, name)


def make_sync_banners():
    _sync_banner("Banner_Razer.png", [("keyboard", 90, 150, 1.0), ("mouse", 200, 160, 1.0),
                                      ("headset", 420, 150, 1.1), ("keyboard", 520, 160, 0.8)])
    _sync_banner("Banner_TT.png", [("fan", 80, 140, 1.0), ("fan", 190, 150, 0.85),
                                   ("fan", 410, 150, 0.85), ("fan", 520, 140, 1.0)])


def make_product_pictures():
    w, h = 320, 240
    for name, curved, glow in (("QA520.png", False, TEAL), ("QA520QC.png", True, MAGENTA)):
        img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        box = (34, 34, 286, 176) if curved else (50, 30, 270, 156)
        img = front_monitor(img, box, curved=curved, underglow=glow)
        save_png(img, name)


# ---------------------------------------------------------------------------------------------
# Lighting previews: the back of the monitor, its LEDs and their light on the wall behind


class RearView:
    """A monitor seen from behind, with the positions of its LEDs. `path` gives each LED its
    place along the strip (0..1) and its (x, y) in the picture."""

    W, H = 370, 405

    def __init__(self, curved):
        w, h = self.W, self.H
        self.curved = curved
        bg = linear_gradient(w, h, [(0, rgba((0x0C, 0x10, 0x1C))), (1, rgba(NIGHT))], 90)
        bg = Image.alpha_composite(bg, radial_glow(w, h, w / 2, h * 0.4, w * 0.75, h * 0.6,
                                                   (0x1A, 0x22, 0x38), 255, 1.2))
        self.background = bg
        self.body = self._body()
        if curved:
            cx, cy, r, n = w / 2, 150, 66, 32
            # the ring starts at the bottom and runs clockwise (as seen from behind)
            self.path = [(k / n, (cx - r * math.sin(2 * math.pi * k / n), cy + r * math.cos(2 * math.pi * k / n)))
                         for k in range(n)]
        else:
            self.path = self._rect_loop(w / 2 - 92, 92, w / 2 + 92, 208, 22, 40)

    @staticmethod
    def _rect_loop(x0, y0, x1, y1, r, n):
        """n points evenly along a rounded rectangle, starting at the middle of the bottom edge and
        running clockwise as seen from behind."""
        w, h = x1 - x0, y1 - y0
        straight = [(w - 2 * r), (h - 2 * r)]
        arc = math.pi * r / 2
        perim = 2 * straight[0] + 2 * straight[1] + 4 * arc
        pts = []
        for k in range(n):
            dist = (k / n) * perim
            # walk: bottom-centre to bottom-left, arc, left edge up, arc, top, arc, right down, arc,
            # bottom-right back to centre
            half = straight[0] / 2
            pieces = [("line", (x0 + r + half, y1), (x0 + r, y1), half),
                      ("arc", (x0 + r, y1 - r), 90, 180, arc),
                      ("line", (x0, y1 - r), (x0, y0 + r), straight[1]),
                      ("arc", (x0 + r, y0 + r), 180, 270, arc),
                      ("line", (x0 + r, y0), (x1 - r, y0), straight[0]),
                      ("arc", (x1 - r, y0 + r), 270, 360, arc),
                      ("line", (x1, y0 + r), (x1, y1 - r), straight[1]),
                      ("arc", (x1 - r, y1 - r), 0, 90, arc),
                      ("line", (x1 - r, y1), (x0 + r + half, y1), half)]
            for piece in pieces:
                length = piece[-1]
                if dist <= length or piece is pieces[-1]:
                    t = dist / length if length else 0
                    if piece[0] == "line":
                        (ax, ay), (bx, by) = piece[1], piece[2]
                        pts.append((k / n, (ax + (bx - ax) * t, ay + (by - ay) * t)))
                    else:
                        (cx, cy), a0, a1 = piece[1], piece[2], piece[3]
                        a = math.radians(a0 + (a1 - a0) * t)
                        pts.append((k / n, (cx + r * math.cos(a), cy + r * math.sin(a))))
                    break
                dist -= length
        return pts

    def _body(self):
        w, h = self.W, self.H
        cx = w / 2
        layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        if self.curved:
            def shell(d, s):
                n = 40
                top = [(20 + 330 * k / n, 40 + 16 * (1 - (2 * k / n - 1) ** 2)) for k in range(n + 1)]
                bottom = [(350 - 330 * k / n, 250 + 10 * (1 - (2 * k / n - 1) ** 2)) for k in range(n + 1)]
                d.polygon([(s(x), s(y)) for x, y in top + bottom], fill=255)
            hump = (cx - 95, 72, cx + 95, 236)
        else:
            def shell(d, s):
                d.rounded_rectangle([s(25), s(48), s(345), s(246)], radius=s(12), fill=255)
            hump = (cx - 112, 74, cx + 112, 228)
        body = mask(w, h, shell, ART_SS * 2)
        layer = paint(layer, body, linear_gradient(w, h, [(0, rgba((0x2C, 0x34, 0x48))), (0.5, rgba((0x1A, 0x20, 0x2E))),
                                                          (1, rgba((0x12, 0x16, 0x20)))], 80))
        hmask = mask(w, h, lambda d, s: d.rounded_rectangle([s(v) for v in hump], radius=s(30), fill=255), ART_SS * 2)
        layer = paint(layer, hmask, linear_gradient(w, h, [(0, rgba((0x33, 0x3C, 0x52))), (1, rgba((0x16, 0x1B, 0x27)))], 90))
        if not self.curved:
            # the wall-mount plate with its four screws, inside the LED loop
            plate = mask(w, h, lambda d, s: d.rounded_rectangle([s(cx - 46), s(112), s(cx + 46), s(186)],
                                                                radius=s(6), fill=255), ART_SS * 2)
            layer = paint(layer, plate, (0x1C, 0x22, 0x30, 255))
            for sx in (cx - 34, cx + 34):
                for sy in (124, 174):
                    screw = mask(w, h, lambda d, s, sx=sx, sy=sy: d.ellipse([s(sx - 3.5), s(sy - 3.5), s(sx + 3.5),
                                                                            s(sy + 3.5)], fill=255), ART_SS * 2)
                    layer = paint(layer, screw, (0x3C, 0x46, 0x5E, 255))
        # stand: neck and foot
        # the neck meets the back below the LEDs, so it never hides one
        neck_top = hump[3] - 8
        neck = mask(w, h, lambda d, s: d.polygon([(s(cx - 20), s(neck_top)), (s(cx + 20), s(neck_top)),
                                                  (s(cx + 26), s(352)), (s(cx - 26), s(352))], fill=255), ART_SS * 2)
        layer = paint(layer, neck, linear_gradient(w, h, [(0, rgba((0x3A, 0x43, 0x5A))), (1, rgba((0x1C, 0x22, 0x30)))], 0))
        foot = mask(w, h, lambda d, s: d.polygon([(s(cx - 30), s(346)), (s(cx + 30), s(346)), (s(cx + 112), s(372)),
                                                  (s(cx - 112), s(372))], fill=255), ART_SS * 2)
        layer = paint(layer, foot, linear_gradient(w, h, [(0, rgba((0x2E, 0x36, 0x4A))), (1, rgba((0x14, 0x18, 0x22)))], 90))
        # the ring's mount plate on the curved model
        if self.curved:
            plate = mask(w, h, lambda d, s: d.ellipse([s(cx - 52), s(98), s(cx + 52), s(202)], fill=255), ART_SS * 2)
            layer = paint(layer, plate, linear_gradient(w, h, [(0, rgba((0x22, 0x29, 0x3A))),
                                                               (1, rgba((0x10, 0x13, 0x1C)))], 90))
            em = emblem_coverage(64).resize((64, 64))
            badge = Image.new("L", (w, h), 0)
            badge.paste(em, (int(cx - 32), 118))
            layer = paint(layer, badge, (0x3A, 0x44, 0x5C, 255))
        return layer

    def still(self):
        """The picture without any LED light: what every frame shares."""
        return Image.alpha_composite(self.background, self.body).convert("RGB")

    def frame(self, colors):
        w, h = self.W, self.H
        img = Image.alpha_composite(self.background, self.body)
        spill = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        cores = Image.new("RGBA", (w * 4, h * 4), (0, 0, 0, 0))
        sd, gd, cd = ImageDraw.Draw(spill), ImageDraw.Draw(glow), ImageDraw.Draw(cores)
        for (_, (x, y)), c in zip(self.path, colors):
            lum = max(c) / 255.0
            # light spilling onto the back panel around the strip
            sd.ellipse([x - 13, y - 13, x + 13, y + 13], fill=rgba(c, 90 * lum))
            gd.ellipse([x - 6, y - 6, x + 6, y + 6], fill=rgba(c, 235 * lum))
            core = mix(c, WHITE, 0.35 * lum) if lum > 0.05 else (0x22, 0x28, 0x36)
            cd.ellipse([(x - 2.8) * 4, (y - 2.8) * 4, (x + 2.8) * 4, (y + 2.8) * 4], fill=rgba(core))
        img = Image.alpha_composite(img, spill.filter(ImageFilter.GaussianBlur(9)))
        img = Image.alpha_composite(img, glow.filter(ImageFilter.GaussianBlur(3.5)))
        img = Image.alpha_composite(img, cores.resize((w, h), Image.LANCZOS))
        return img.convert("RGB")


def save_gif(frames, still, name, frame_ms, light_colors=63):
    """Writes a looping GIF whose frames share one palette: part of it for the still picture,
    the rest for the LED light. Pixels the light does not touch keep the still's palette index in
    every frame, and each frame after the first marks the pixels that did not change since the
    previous one as transparent, so a frame stores little more than the LEDs that changed."""
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    still_colors, unchanged = 96, 255
    still_q = still.quantize(colors=still_colors, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.NONE)
    still_idx = np.asarray(still_q)
    still_rgb = np.asarray(still)
    arrays = [np.asarray(f) for f in frames]
    lit = [np.any(a != still_rgb, axis=2) for a in arrays]
    samples = np.concatenate([a[m] for a, m in zip(arrays, lit)] + [np.zeros((1, 3), np.uint8)])
    light = Image.fromarray(samples.reshape(-1, 1, 3), "RGB").quantize(
        colors=light_colors, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.NONE)
    palette = still_q.getpalette()[:still_colors * 3] + light.getpalette()[:light_colors * 3]
    palette += [0] * (768 - len(palette))
    pal_img = Image.new("P", (1, 1))
    pal_img.putpalette(palette)
    indices = []
    for a, m in zip(arrays, lit):
        idx = np.asarray(Image.fromarray(a, "RGB").quantize(palette=pal_img, dither=Image.Dither.NONE)).copy()
        idx[~m] = still_idx[~m]
        indices.append(idx)
    pframes = []
    for k, idx in enumerate(indices):
        out = idx.copy()
        if k:
            out[idx == indices[k - 1]] = unchanged
        p = Image.fromarray(out, "P")
        p.putpalette(palette)
        pframes.append(p)
    pframes[0].save(path, save_all=True, append_images=pframes[1:], duration=frame_ms, loop=0,
                    optimize=False, disposal=1, transparency=unchanged)


def _beat_envelope(f, n, beats):
    """A music-like level for frame f: a hit on every beat that decays, plus a little wobble.
    Periodic in n frames."""
    step = n / beats
    since = (f % step) / step
    hit = math.exp(-since * 3.2)
    accent = 1.0 if int(f // step) % 2 == 0 else 0.75
    wobble = 0.08 * math.sin(2 * math.pi * 5 * f / n) + 0.05 * math.sin(2 * math.pi * 7 * f / n + 1)
    return max(0.0, min(1.0, 0.18 + 0.8 * hit * accent + wobble))


def effect_rainbow(view, f, n):
    return [hsv(u - f / n) for u, _ in view.path]


def effect_breathing(view, f, n, palette=(TEAL, MAGENTA, YELLOW)):
    per = n // len(palette)
    color = palette[(f // per) % len(palette)]
    level = math.sin(math.pi * (f % per) / per) ** 2
    return [scale(color, 0.04 + 0.96 * level)] * len(view.path)


def effect_waterfall(view, f, n):
    ys = [p[1] for _, p in view.path]
    lo, hi = min(ys), max(ys)
    return [hsv(0.5 * (y - lo) / (hi - lo) - f / n) for _, (_, y) in view.path]


def effect_comets(view, f, n, heads=(TEAL, PURPLE)):
    """The house effect: two comets in the house colours chasing round the strip in opposite
    directions over a dim glow."""
    out = []
    for u, _ in view.path:
        acc = [0.0, 0.0, 0.0]
        for k, color in enumerate(heads):
            head = (f / n) if k == 0 else (1 - f / n + 0.5) % 1.0
            behind = ((head - u) if k == 0 else (u - head)) % 1.0
            strength = math.exp(-behind / 0.12)
            for ch in range(3):
                acc[ch] += color[ch] * strength
        out.append(tuple(min(255, int(acc[ch] + 18)) for ch in range(3)))
    return out


def effect_jazz(view, f, n):
    """Warm colours twinkling at different tempos, swelling together on the beat."""
    rnd = random.Random(7)
    warm = [YELLOW, MAGENTA, PURPLE, (0xFF, 0x7A, 0x1A)]
    beat = _beat_envelope(f, n, 4)
    out = []
    for i, _ in enumerate(view.path):
        tempo = rnd.choice([1, 2, 3])
        phase = rnd.random()
        color = warm[(i * 3 + (f * 4 // n)) % len(warm)]
        level = (0.5 + 0.5 * math.sin(2 * math.pi * (tempo * f / n + phase))) ** 2
        out.append(scale(color, 0.2 + 0.8 * level * (0.55 + 0.45 * beat)))
    return out


def effect_global(view, f, n):
    """One colour on every LED, gliding through the swatch colours."""
    pos = f / n * len(SWATCHES)
    a, b = SWATCHES[int(pos) % len(SWATCHES)], SWATCHES[(int(pos) + 1) % len(SWATCHES)]
    t = pos - int(pos)
    t = t * t * (3 - 2 * t)
    return [mix(a, b, t)] * len(view.path)


def _ring_level(u):
    """Height of a ring LED, 0 at the bottom and 1 at the top, the same on both sides."""
    return 1.0 - abs(1.0 - 2.0 * u) if u <= 1.0 else 0.0


def effect_stack(view, f, n, palette=(TEAL, MAGENTA, YELLOW)):
    """LEDs stack up from the bottom in pairs, one colour on top of the last; the newest pair
    flashes white as it lands."""
    levels = len(view.path) // 2 + 1
    per = n // len(palette)
    layer = (f // per) % len(palette)
    filled = (f % per) * levels / per
    color, under = palette[layer], palette[layer - 1]
    out = []
    for u, _ in view.path:
        lvl = round(_ring_level(u) * (levels - 1))
        if lvl < int(filled):
            out.append(color)
        elif lvl == int(filled):
            out.append(mix(color, WHITE, 0.6))
        else:
            out.append(scale(under, 0.35))
    return out


def effect_warp(view, f, n):
    """Streaks racing from the top of the ring down both sides, white-hot heads with blue tails."""
    out = []
    streaks = 3
    for u, _ in view.path:
        travel = 1.0 - _ring_level(u)          # 0 at the top, 1 at the bottom
        best = 0.0
        for k in range(streaks):
            head = (f / n * streaks + k / streaks) % 1.0
            behind = (head - travel) % 1.0
            if behind < 0.5:
                best = max(best, math.exp(-behind / 0.16))
        color = mix((0x1E, 0x4C, 0xFF), WHITE, best ** 3)
        out.append(scale(mix(PURPLE, color, min(1.0, best * 1.3)), 0.1 + 0.9 * best))
    return out


def effect_music(view, f, n):
    """A level meter: the ring fills from the bottom with the music, green-teal low, yellow in the
    middle, red at the peak."""
    level = _beat_envelope(f, n, 4)
    out = []
    for u, _ in view.path:
        height = _ring_level(u)
        if height <= level:
            color = mix(TEAL, YELLOW, height / 0.6) if height < 0.6 else mix(YELLOW, RED, (height - 0.6) / 0.4)
            out.append(color)
        else:
            out.append((0x14, 0x18, 0x24))
    return out


def effect_music_pulse(view, f, n):
    """The whole ring flashes on each beat and fades, changing colour every beat."""
    beats = 4
    level = _beat_envelope(f, n, beats)
    color = [MAGENTA, TEAL, PURPLE, YELLOW][int(f // (n / beats)) % beats]
    return [scale(color, 0.05 + 0.95 * level)] * len(view.path)


def make_previews():
    flat, curved = RearView(curved=False), RearView(curved=True)
    jobs = [
        ("QA 520_gif/Mode_Rainbow-cycle_370x405.gif", flat, effect_rainbow, 24, 80),
        ("QA 520_gif/Mode_Breathing_370x405.gif", flat, effect_breathing, 30, 110),
        ("QA 520_gif/Mode_Waterfall_370x405.gif", flat, effect_waterfall, 24, 80),
        ("QA 520_gif/Mode_Kalio_370x405.gif", flat, effect_comets, 30, 60),
        ("QA 520_gif/Mode_Jazz_370x405.gif", flat, effect_jazz, 24, 100),
        ("QA 520_gif/Mode_Kalio-Global_370x405.gif", flat, effect_global, 30, 100),
        ("QA520QC_gif/QA520QC_Rainbow.gif", curved, effect_rainbow, 24, 80),
        ("QA520QC_gif/QA520QC_Breathing.gif", curved,
         lambda v, f, n: effect_breathing(v, f, n, (PURPLE, TEAL, RED)), 30, 110),
        ("QA520QC_gif/QA520QC_Stack.gif", curved, effect_stack, 51, 70),
        ("QA520QC_gif/QA520QC_Wrap-Speed.gif", curved, effect_warp, 24, 50),
        ("QA520QC_gif/QA520QC_Music.gif", curved, effect_music, 24, 90),
        ("QA520QC_gif/QA520QC_Music-Pulse.gif", curved, effect_music_pulse, 24, 90),
    ]
    for name, view, effect, n, ms in jobs:
        if not wanted(name):
            continue
        frames = [view.frame(effect(view, f, n)) for f in range(n)]
        save_gif(frames, view.still(), name, ms)
        print(f"  {name}: {n} frames, {(OUT / name).stat().st_size // 1024} KiB")


def make_loading():
    size, n, spokes = 96, 12, 12
    frames = []
    matte = (0x0B, 0x0F, 0x1A)
    for f in range(n):
        img = Image.new("RGBA", (size, size), rgba(matte, 0))
        for k in range(spokes):
            age = (f - k) % spokes
            level = max(0.12, 1.0 - age / (spokes * 0.75))
            a = math.radians(k * 360 / spokes - 90)
            cov = mask(size, size, lambda d, s, a=a: d.line(
                [(s(48 + 20 * math.cos(a)), s(48 + 20 * math.sin(a))),
                 (s(48 + 38 * math.cos(a)), s(48 + 38 * math.sin(a)))], fill=255, width=int(s(6))), 4)
            img = paint(img, cov, rgba(mix(STEELBLUE, TEAL, level), 255 * level))
        frames.append(img)
    # GIF transparency is all or nothing: blend the soft edges onto the dark mask colour the
    # loading screen sits on, and make only the untouched background transparent.
    pframes = []
    for img in frames:
        alpha = np.asarray(img.getchannel("A"))
        solid = Image.alpha_composite(Image.new("RGBA", img.size, rgba(matte)), img).convert("RGB")
        q = solid.quantize(colors=63, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        arr = np.asarray(q).copy()
        arr[alpha < 24] = 63
        p = Image.fromarray(arr, "P")
        p.putpalette(q.getpalette()[:63 * 3] + list(matte))
        pframes.append(p)
    path = OUT / "Loading.gif"
    pframes[0].save(path, save_all=True, append_images=pframes[1:], duration=80, loop=0,
                    transparency=63, disposal=2, optimize=False)


# ---------------------------------------------------------------------------------------------

FILTER = sys.argv[1:]


def wanted(name):
    return not FILTER or any(word.lower() in name.lower() for word in FILTER)


MAKERS = [
    ("Icon.png", make_icon), ("Logo.png", make_logo), ("Title.png", make_title),
    ("Background.png", make_background),
    ("Icon_Home Icon_Setting Icon_Monitor Icon_Minimize Icon_Close", make_titlebar_icons),
    ("Icon_Update Icon_Warning", make_notice_icons),
    ("LeftButton", make_left_buttons), ("Button", make_buttons),
    ("Arrow_Left Arrow_Right Combo_Arrow", make_arrows), ("Radio Check", make_marks),
    ("Slider_Handle", make_slider_handles), ("ColorRing", make_colour_ring), ("Popup_BG", make_popup_background),
    ("banner_image1", make_tall_banner), ("small_banner_image1 small_banner_image2", make_small_banners),
    ("BG_01", make_alliance_background), ("Banner_Razer Banner_TT", make_sync_banners),
    ("QA520.png QA520QC.png", make_product_pictures),
    ("Loading.gif", make_loading),
]


# Everything besides the pictures that the pages load from the same resource tree.
OTHER_ASSETS = ["Muli-Regular.ttf", "Muli-OFL.txt", "Rajdhani-Regular.ttf", "Rajdhani-OFL.txt",
                "TermsOfUse.js", "links.js"]


def write_qrc():
    """images.qrc lists every file under images/ plus the fonts, their licences, the terms of use
    and the link list, under the prefix the pages use ("qrc:/Resources/...")."""
    files = sorted(str(f.relative_to(RESOURCES)) for f in OUT.rglob("*") if f.is_file())
    files += OTHER_ASSETS
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">',
             '<!-- Written by tools/ui-assets/generate_images.py: pictures, fonts, terms of use and links. -->',
             '<qresource prefix="/Resources">']
    lines += [f"    <file>{name}</file>" for name in files]
    lines += ['</qresource>', '</RCC>', '']
    (RESOURCES / "images.qrc").write_text("\n".join(lines), encoding="utf-8")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for names, maker in MAKERS:
        if any(wanted(n) for n in names.split()):
            maker()
            print(f"made {names}")
    make_previews()
    write_qrc()


if __name__ == "__main__":
    main()
