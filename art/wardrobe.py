#!/usr/bin/env python3
"""Writes the dress-up wardrobe's drawings: art/svg/misc/DressUp/item_<c>/<n>.svg (worn)
and art/svg/misc/DressUp/item_<c>/small/<n>.svg (the thumbnail in the item panel).

c = 0..3 are puppy 1's (the golden puppy) dresses, caps, belts and ribbons, c = 4..7 the
same for puppy 2 (the dalmatian); n = 1..6. Every item is drawn in the puppy's own canvas
coordinates (220 x 240, y down, art/README.md), so it fits the puppy it belongs to; each
worn image is a crop of that canvas around its slot (CROP below, which the scene script
art/scenes/dressup.py uses to place the slots), and each thumbnail draws the same
shapes scaled onto an 80 x 80 tile (every touch target at least 80 x 80).

The SVGs are committed like every other drawing; run this after changing it, then
tools/build-assets.   python3 art/wardrobe.py
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "svg", "misc", "DressUp")
INK = "#4A2F27"
WHITE = "#FFFFFF"
CREAM = "#FFF4DC"
GOLD, GOLD_D = "#FFD93D", "#F5B700"

# Crop of each kind in puppy-canvas coordinates: (x, y, w, h). Caps reach above the head,
# so their crop starts above the canvas.
CROP = {
    "dress": (36, 116, 148, 108),
    "cap": (20, -80, 180, 142),
    "belt": (46, 148, 128, 44),
    "ribbon": (54, 130, 112, 84),
}
KINDS = ["dress", "cap", "belt", "ribbon"]
THUMB = 80


def g(body, **attrs):
    a = "".join(f' {k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    return f"<g{a}>{body}</g>"


def stroke(w=6):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def dots(points, r, fill):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}"/>' for x, y in points)


def star(cx, cy, r, fill, w=3):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" {stroke(w)}/>'


def heart(cx, cy, s, fill, w=3):
    return (f'<path d="M{cx} {cy + 0.9 * s} C {cx - 1.4 * s} {cy - 0.1 * s} {cx - 0.7 * s} {cy - 1.0 * s} {cx} {cy - 0.35 * s} '
            f'C {cx + 0.7 * s} {cy - 1.0 * s} {cx + 1.4 * s} {cy - 0.1 * s} {cx} {cy + 0.9 * s} Z" fill="{fill}" {stroke(w)}/>')


def flower(cx, cy, r, petal, centre=GOLD, w=3):
    import math
    out = ""
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        out += f'<circle cx="{cx + r * math.cos(a):.1f}" cy="{cy + r * math.sin(a):.1f}" r="{r * 0.75:.1f}" fill="{petal}" {stroke(w)}/>'
    return out + f'<circle cx="{cx}" cy="{cy}" r="{r * 0.6:.1f}" fill="{centre}" {stroke(w)}/>'


# ---------------------------------------------------------------- dresses
# The body under the head: shoulders at y 150, the hem between y 200 and 214; the
# haunches and paws stay visible at the sides and below.

def dress_path(fill, hem="round", flare=0):
    left, right = 54 - flare, 166 + flare
    if hem == "round":
        bottom = f"L {right} 204 C {right - 18} 218 {left + 18} 218 {left} 204"
    elif hem == "scallop":
        step = (right - left) / 5
        bottom = f"L {right} 204"
        x = right
        for _ in range(5):
            bottom += f" Q {x - step / 2:.1f} 222 {x - step:.1f} 204"
            x -= step
    elif hem == "zigzag":
        step = (right - left) / 6
        bottom = f"L {right} 204"
        x = right
        for i in range(6):
            bottom += f" L {x - step / 2:.1f} 216 L {x - step:.1f} 204"
            x -= step
    else:  # straight, a little rounded
        bottom = f"L {right} 206 Q {right} 212 {right - 6} 212 L {left + 6} 212 Q {left} 212 {left} 206"
    return (f'<path d="M84 126 C 96 132 124 132 136 126 C 148 136 158 148 157 166 {bottom} '
            f'L 63 166 C 62 148 72 136 84 126 Z" fill="{fill}" {stroke()}/>')


def dress(style, c1, c2):
    if style == "tutu":
        return (dress_path(c1, "scallop", 10)
                + f'<path d="M66 178 Q 110 190 154 178" fill="none" {stroke(4)}/>'
                + flower(110, 158, 7, c2))
    if style == "star":
        return dress_path(c1, "straight") + star(110, 170, 18, c2)
    if style == "dots":
        return dress_path(c1, "round", 6) + dots([(80, 166), (110, 180), (140, 166), (94, 198), (126, 198),
                                                  (110, 152)], 6, c2)
    if style == "sailor":
        return (dress_path(c1, "straight")
                + f'<path d="M78 138 L 110 166 L 142 138 L 150 150 L 110 182 L 70 150 Z" fill="{c2}" {stroke(4)}/>'
                + f'<path d="M70 196 H 150" fill="none" stroke="{c2}" stroke-width="6"/>'
                + f'<path d="M104 170 L 110 178 L 116 170 Z" fill="#FF5A5F" {stroke(3)}/>')
    if style == "hoodie":
        return (dress_path(c1, "straight")
                + f'<rect x="86" y="178" width="48" height="24" rx="10" fill="{c2}" {stroke(4)}/>'
                + f'<path d="M100 140 V 160 M120 140 V 160" fill="none" {stroke(4)}/>'
                + dots([(100, 162), (120, 162)], 3.5, WHITE))
    if style == "raincoat":
        return (dress_path(c1, "zigzag", 4)
                + f'<path d="M110 136 V 206" fill="none" {stroke(4)}/>'
                + dots([(118, 152), (118, 172), (118, 192)], 4.5, c2)
                + f'<path d="M70 160 Q 80 170 76 186" fill="none" stroke="{WHITE}" stroke-width="5" '
                  f'stroke-linecap="round" opacity="0.6"/>')
    if style == "stripes":
        body = dress_path(c1, "round", 4)
        clip = f'<clipPath id="dr"><path d="M60 130 H 160 V 220 H 60 Z"/></clipPath>'
        return (body + clip + g("".join(f'<path d="M56 {y} Q 110 {y + 8} 164 {y}" fill="none" '
                                       f'stroke="{c2}" stroke-width="7"/>' for y in (160, 178, 196)),
                                clip_path="url(#dr)")
                + dress_path("none", "round", 4))
    if style == "heart":
        return dress_path(c1, "scallop", 6) + heart(110, 172, 16, c2)
    raise ValueError(style)


# ---------------------------------------------------------------- caps
# On the head: its top is at (110, 30), the ears join it at (70, 46) and (150, 46).

def cap(style, c1, c2):
    if style == "party":
        return (f'<path d="M80 44 L 110 -40 L 140 44 Q 110 56 80 44 Z" fill="{c1}" {stroke()}/>'
                + dots([(100, 20), (120, 6), (106, -14), (116, 32)], 5, c2)
                + f'<circle cx="110" cy="-44" r="11" fill="{c2}" {stroke(5)}/>')
    if style == "crown":
        return (f'<path d="M70 46 L 66 4 L 88 22 L 110 -8 L 132 22 L 154 4 L 150 46 Q 110 56 70 46 Z" '
                f'fill="{GOLD}" {stroke()}/>'
                + f'<circle cx="110" cy="32" r="7" fill="{c1}" {stroke(4)}/>'
                + dots([(84, 36), (136, 36)], 5, c2)
                + dots([(66, 0), (110, -12), (154, 0)], 5, c1))
    if style == "baseball":
        return (f'<path d="M62 44 C 62 8 158 8 158 44 Z" fill="{c1}" {stroke()}/>'
                + f'<path d="M118 44 C 150 34 186 38 196 48 C 178 56 140 56 118 50 Z" fill="{c2}" {stroke()}/>'
                + f'<circle cx="110" cy="10" r="6" fill="{c2}" {stroke(4)}/>'
                + star(104, 30, 9, WHITE, 2.5))
    if style == "beanie":
        return (f'<path d="M66 40 C 62 -10 158 -10 154 40 Z" fill="{c1}" {stroke()}/>'
                + f'<rect x="60" y="30" width="100" height="22" rx="11" fill="{c2}" {stroke()}/>'
                + f'<path d="M90 6 V 28 M110 0 V 28 M130 6 V 28" fill="none" {stroke(4)}/>'
                + f'<circle cx="110" cy="-16" r="15" fill="{c2}" {stroke()}/>')
    if style == "tophat":
        return (f'<rect x="78" y="-44" width="64" height="84" rx="16" fill="{c1}" {stroke()}/>'
                + f'<rect x="78" y="14" width="64" height="14" fill="{c2}" {stroke(4)}/>'
                + f'<rect x="56" y="34" width="108" height="18" rx="9" fill="{c1}" {stroke()}/>'
                + flower(132, 20, 7, c2))
    if style == "flowers":
        out = f'<path d="M62 44 Q 110 20 158 44" fill="none" stroke="#4FAF45" stroke-width="10" stroke-linecap="round"/>'
        for i, (x, y) in enumerate([(66, 42), (86, 32), (110, 28), (134, 32), (154, 42)]):
            out += flower(x, y, 9, c1 if i % 2 == 0 else c2)
        return out
    if style == "bunny":
        return (f'<path d="M62 46 Q 110 28 158 46" fill="none" stroke="{c1}" stroke-width="14" stroke-linecap="round"/>'
                + f'<path d="M62 46 Q 110 28 158 46" fill="none" {stroke(3)}/>'
                + f'<path d="M82 38 C 60 -10 70 -60 88 -60 C 104 -60 104 -10 98 34 Z" fill="{c1}" {stroke()}/>'
                + f'<path d="M122 34 C 116 -10 116 -60 132 -60 C 150 -60 160 -10 138 38 Z" fill="{c1}" {stroke()}/>'
                + f'<path d="M86 26 C 76 -8 80 -44 88 -44 C 96 -44 96 -8 92 26 Z" fill="{c2}"/>'
                + f'<path d="M128 26 C 124 -8 124 -44 132 -44 C 140 -44 144 -8 134 26 Z" fill="{c2}"/>')
    if style == "sombrero":
        return (f'<ellipse cx="110" cy="42" rx="78" ry="14" fill="{c1}" {stroke()}/>'
                + f'<path d="M82 42 C 82 -6 138 -6 138 42 Z" fill="{c1}" {stroke()}/>'
                + f'<path d="M84 30 Q 110 40 136 30" fill="none" stroke="{c2}" stroke-width="7"/>'
                + dots([(44, 42), (176, 42), (110, 52)], 5, c2))
    raise ValueError(style)


# ---------------------------------------------------------------- belts
# Round the middle of the dress, y 160 to 178.

def band(c1, h=18):
    return f'<path d="M58 160 Q 110 172 162 160 L 164 {160 + h} Q 110 {172 + h} 56 {160 + h} Z" fill="{c1}" {stroke()}/>'


def belt(style, c1, c2):
    if style == "square":
        return (band(c1) + f'<rect x="96" y="158" width="28" height="28" rx="6" fill="{GOLD}" {stroke(5)}/>'
                + f'<rect x="104" y="166" width="12" height="12" rx="3" fill="{c1}" {stroke(3)}/>')
    if style == "studs":
        return band(c1) + dots([(68, 170), (82, 173), (96, 175), (124, 175), (138, 173), (152, 170)], 4, c2) \
            + f'<circle cx="110" cy="176" r="9" fill="{GOLD}" {stroke(4)}/>'
    if style == "heart":
        return band(c1) + heart(110, 172, 14, c2)
    if style == "star":
        return band(c1) + star(110, 172, 16, c2)
    if style == "rainbow":
        cols = ["#FF5A5F", "#FF9F1C", GOLD, "#6BD64A", "#4DA8FF"]
        out = "".join(f'<path d="M58 {160 + i * 4} Q 110 {172 + i * 4} 162 {160 + i * 4}" fill="none" '
                      f'stroke="{col}" stroke-width="5"/>' for i, col in enumerate(cols))
        return (band("none") + out + band("none")
                + f'<circle cx="110" cy="176" r="11" fill="{WHITE}" {stroke(5)}/>'
                + f'<circle cx="110" cy="176" r="4" fill="{c1}"/>')
    if style == "bone":
        return (band(c1)
                + f'<path d="M94 170 h32 M94 170 a5 5 0 1 1 -2 -8 M94 170 a5 5 0 1 0 -2 8 '
                  f'M126 170 a5 5 0 1 0 2 -8 M126 170 a5 5 0 1 1 2 8" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                + f'<path d="M94 170 h32 M94 170 a5 5 0 1 1 -2 -8 M94 170 a5 5 0 1 0 -2 8 '
                  f'M126 170 a5 5 0 1 0 2 -8 M126 170 a5 5 0 1 1 2 8" fill="none" stroke="{c2}" stroke-width="7" stroke-linecap="round"/>')
    if style == "flowers":
        return band(c1) + "".join(flower(x, 172 - abs(110 - x) / 12, 6, c2) for x in (70, 110, 150))
    if style == "check":
        out = band(c1)
        out += "".join(f'<rect x="{x}" y="{165 + (i % 2) * 6}" width="8" height="7" fill="{c2}"/>'
                       for i, x in enumerate(range(64, 156, 12)))
        return out + band("none") + f'<rect x="98" y="160" width="24" height="26" rx="8" fill="{WHITE}" {stroke(5)}/>'
    raise ValueError(style)


# ---------------------------------------------------------------- ribbons
# At the collar: drawn with its top at the chin line and moved down by RIBBON_DROP, so that
# the head, drawn over it, tucks the knot under the chin.
RIBBON_DROP = 12

def ribbon(style, c1, c2):
    if style == "bow":
        return (f'<path d="M110 150 C 90 130 66 134 68 152 C 70 170 92 168 110 150 Z" fill="{c1}" {stroke()}/>'
                + f'<path d="M110 150 C 130 130 154 134 152 152 C 150 170 128 168 110 150 Z" fill="{c1}" {stroke()}/>'
                + f'<path d="M104 156 L 94 184 L 104 180 L 110 188 Z M116 156 L 126 184 L 116 180 L 110 188 Z" '
                  f'fill="{c2}" {stroke(4)}/>'
                + f'<circle cx="110" cy="151" r="9" fill="{c2}" {stroke(5)}/>')
    if style == "bowtie":
        return (f'<path d="M110 152 L 80 136 Q 72 152 80 168 Z M110 152 L 140 136 Q 148 152 140 168 Z" '
                f'fill="{c1}" {stroke()}/>'
                + dots([(88, 146), (88, 160), (132, 146), (132, 160)], 3, c2)
                + f'<rect x="101" y="143" width="18" height="18" rx="6" fill="{c2}" {stroke(5)}/>')
    if style == "bandana":
        return (f'<path d="M72 138 Q 110 150 148 138 L 110 196 Z" fill="{c1}" {stroke()}/>'
                + dots([(96, 152), (124, 152), (110, 170)], 4, c2))
    if style == "medal":
        return (f'<path d="M84 136 L 104 176 M136 136 L 116 176" fill="none" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
                + f'<path d="M84 136 L 104 176 M136 136 L 116 176" fill="none" stroke="{c1}" stroke-width="9" stroke-linecap="round"/>'
                + f'<circle cx="110" cy="184" r="14" fill="{GOLD}" {stroke(5)}/>'
                + star(110, 184, 8, c2, 2))
    if style == "tie":
        return (f'<path d="M102 144 L 118 144 L 114 154 L 122 186 L 110 198 L 98 186 L 106 154 Z" fill="{c1}" {stroke(5)}/>'
                + f'<path d="M104 168 L 118 160 M102 180 L 120 170" fill="none" stroke="{c2}" stroke-width="4" stroke-linecap="round"/>'
                + f'<path d="M86 138 Q 110 150 134 138" fill="none" stroke="{WHITE}" stroke-width="8" stroke-linecap="round"/>'
                + f'<path d="M86 138 Q 110 150 134 138" fill="none" {stroke(3)}/>')
    if style == "pearls":
        import math
        out = ""
        for i in range(9):
            t = i / 8
            x = 74 + 72 * t
            y = 140 + 22 * math.sin(math.pi * t)
            out += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="{c1 if i % 2 else c2}" {stroke(3)}/>'
        return out + heart(110, 176, 9, c2)
    if style == "lei":
        import math
        out = ""
        for i in range(7):
            t = i / 6
            out += flower(round(76 + 68 * t), round(140 + 20 * math.sin(math.pi * t)), 6, c1 if i % 2 else c2)
        return out
    if style == "scarf":
        return (f'<path d="M74 138 Q 110 156 146 138 L 148 154 Q 110 172 72 154 Z" fill="{c1}" {stroke()}/>'
                + f'<path d="M126 156 L 134 196 L 118 198 L 114 160 Z" fill="{c1}" {stroke(5)}/>'
                + f'<path d="M120 188 L 134 186" fill="none" stroke="{c2}" stroke-width="5"/>'
                + f'<path d="M84 146 L 88 152 M100 150 L 104 156 M116 150 L 120 156 M132 146 L 136 152" '
                  f'fill="none" stroke="{c2}" stroke-width="4" stroke-linecap="round"/>')
    raise ValueError(style)


DRAW = {"dress": dress, "cap": cap, "belt": belt, "ribbon": ribbon}

# (style, main colour, detail colour) for items 1..6 of each kind, per puppy. The golden
# puppy's colours are cool and bright against her fur; the white dalmatian's are strong
# and warm, so that nothing melts into white.
WARDROBE = {
    1: {
        "dress": [("tutu", "#FF8FB1", "#FFFFFF"), ("star", "#4DA8FF", GOLD), ("dots", "#A77BFF", WHITE),
                  ("sailor", "#FFFFFF", "#2C7FD6"), ("hoodie", "#6BD64A", "#3FA535"), ("raincoat", "#3D9BE0", GOLD)],
        "cap": [("party", "#A77BFF", GOLD), ("crown", "#FF5A5F", "#4DA8FF"), ("baseball", "#4DA8FF", WHITE),
                ("beanie", "#FF8FB1", WHITE), ("tophat", "#5B4A8B", "#FF8FB1"), ("flowers", "#FF5A5F", "#FFFFFF")],
        "belt": [("square", "#2C7FD6", GOLD), ("studs", "#7B52D9", WHITE), ("heart", "#FFFFFF", "#FF5A5F"),
                 ("star", "#3FA535", GOLD), ("rainbow", "#FF5A5F", WHITE), ("bone", "#FF8FB1", WHITE)],
        "ribbon": [("bow", "#FF5A5F", "#FF8FB1"), ("bowtie", "#4DA8FF", WHITE), ("bandana", "#A77BFF", WHITE),
                   ("medal", "#2C7FD6", "#FF5A5F"), ("tie", "#6BD64A", WHITE), ("pearls", "#FFFFFF", "#FF8FB1")],
    },
    2: {
        "dress": [("heart", "#FF5A5F", WHITE), ("stripes", "#FF9F1C", WHITE), ("tutu", "#A77BFF", GOLD),
                  ("raincoat", GOLD, "#FF5A5F"), ("hoodie", "#4DA8FF", "#2C7FD6"), ("dots", "#3FA535", GOLD)],
        "cap": [("bunny", "#FF8FB1", WHITE), ("sombrero", GOLD, "#FF5A5F"), ("party", "#6BD64A", "#FF5A5F"),
                ("crown", "#A77BFF", "#6BD64A"), ("beanie", "#FF9F1C", "#4DA8FF"), ("tophat", "#FF5A5F", GOLD)],
        "belt": [("check", "#FF5A5F", WHITE), ("flowers", "#6BD64A", "#FF8FB1"), ("star", "#A77BFF", GOLD),
                 ("heart", "#4DA8FF", "#FF5A5F"), ("studs", "#FF9F1C", "#4A2F27"), ("square", "#3FA535", GOLD)],
        "ribbon": [("scarf", "#FF5A5F", WHITE), ("lei", "#FF9F1C", "#FF8FB1"), ("bowtie", "#A77BFF", GOLD),
                   ("bow", "#4DA8FF", WHITE), ("medal", "#FF5A5F", WHITE), ("tie", GOLD, "#FF5A5F")],
    },
}


def svg(w, h, view, body, comment):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}">\n'
            f"  <!-- {comment} -->\n  {body}\n</svg>\n")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def extent(path, x, y):
    """Box (x, y, w, h) of what a worn drawing paints, in puppy-canvas coordinates."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "item.png")
        subprocess.run(["rsvg-convert", "--format=png", "--output", png, path], check=True)
        out = subprocess.run(["convert", png, "-trim", "-format", "%w %h %X %Y", "info:"], check=True,
                             capture_output=True, text=True).stdout.split()
    w, h, ox, oy = (int(v) for v in out)
    return x + ox, y + oy, w, h


def main():
    for puppy in (1, 2):
        who = "golden puppy" if puppy == 1 else "dalmatian"
        for k, kind in enumerate(KINDS):
            c = (puppy - 1) * 4 + k
            x, y, w, h = CROP[kind]
            for n, (style, c1, c2) in enumerate(WARDROBE[puppy][kind], start=1):
                art = DRAW[kind](style, c1, c2)
                if kind == "ribbon":
                    art = f'<g transform="translate(0 {RIBBON_DROP})">{art}</g>'
                note = f"{kind} {n} of the {who}: {style}, {c1} and {c2}"
                write(os.path.join(OUT, f"item_{c}", f"{n}.svg"),
                      svg(w, h, f"{x} {y} {w} {h}", art, f"{note}; puppy canvas crop {x},{y} {w}x{h}"))
                # thumbnail: the same shapes on a round tile, fitted to the drawing's extent
                bx, by, bw, bh = extent(os.path.join(OUT, f"item_{c}", f"{n}.svg"), x, y)
                s = min(60 / bw, 60 / bh, 1.1)
                cx, cy = bx + bw / 2, by + bh / 2
                tile = (f'<rect x="4" y="4" width="72" height="72" rx="20" fill="{CREAM}" {stroke(4)}/>'
                        f'<ellipse cx="32" cy="22" rx="18" ry="8" fill="{WHITE}" opacity="0.6"/>'
                        f'<g transform="translate(40 41) scale({s:.4f}) translate({-cx:g} {-cy:g})">{art}</g>')
                write(os.path.join(OUT, f"item_{c}", "small", f"{n}.svg"),
                      svg(THUMB, THUMB, f"0 0 {THUMB} {THUMB}", tile, f"thumbnail of the {note}"))


if __name__ == "__main__":
    main()
