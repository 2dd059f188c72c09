#!/usr/bin/env python3
"""Write the 40 tadpole head pictures (assets/art/head_00.svg ... head_39.svg).

Every kind shares one head outline, one pair of eyes and one shading recipe, so
the family stays consistent; a kind only picks its colours and a pattern from
the table below. The base colour matches the kind's tail colour in
assets/prefabs/tadpole_info.json (the catalogue). Run it from anywhere: python3 make_heads.py
"""
import math
import os

ART_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")

# Head outline in a 60x60 canvas, pointing up: wide brow for the eyes, rounded chin.
HEAD = "M30,6 C46,6 55,16 55,28 C55,42 44,54 30,54 C16,54 5,42 5,28 C5,16 14,6 30,6 Z"
EYES = ((18.5, 19.5), (41.5, 19.5))

MYSTERY = ("mystery", "#a4a9ad", "#c4c8cb")

# kind -> (pattern, base colour, pattern colour); kinds 0, 10, 20, 30 are never caught.
KINDS = [
    MYSTERY,
    ("spots", "#8fd14f", "#e4f7a0"),      # 1
    ("stripes", "#ff7a3d", "#ffd27a"),    # 2
    ("freckles", "#ff8fb8", "#d94f86"),   # 3
    ("belly", "#ffd23f", "#fff4b8"),      # 4
    ("stars", "#a86bff", "#f2e4ff"),      # 5
    ("rings", "#c2337a", "#ffc2e0"),      # 6
    ("waves", "#5fb8ff", "#e0f3ff"),      # 7
    ("checks", "#5ee8b5", "#c9fff0"),     # 8
    ("freckles", "#b9835a", "#f3d7b6"),   # 9
    MYSTERY,
    ("zigzag", "#f6f27a", "#7fbf3a"),     # 11
    ("crest", "#ff8a7a", "#ffe0c0"),      # 12
    ("glow", "#d2b0ff", "#f6eeff"),       # 13
    ("spots", "#8f9cff", "#dfe3ff"),      # 14
    ("checks", "#ffa62b", "#fff0c8"),     # 15
    ("leaf", "#4fc25a", "#c8f5a0"),       # 16
    ("rings", "#ff5fa2", "#fff0f6"),      # 17
    ("mask", "#3f7cff", "#1a2f80"),       # 18
    ("drip", "#e0a810", "#fff1b0"),       # 19
    MYSTERY,
    ("glow", "#c6f03c", "#f6ffc0"),       # 21
    ("stars", "#7a5cff", "#ffe36b"),      # 22
    ("spots", "#f0203c", "#ffe0e4"),      # 23
    ("bubble", "#a8f0ff", "#ffffff"),     # 24 (no tail)
    ("stripes", "#d4561a", "#ffb36b"),    # 25
    ("freckles", "#ffb48f", "#e0703f"),   # 26
    ("crest", "#e07cff", "#ffd0f4"),      # 27
    ("checks", "#2fd17a", "#0f7a45"),     # 28
    ("crest", "#c42a3a", "#ffcf4d"),      # 29
    MYSTERY,
    ("split", "#ff7ad9", "#7ab8ff"),      # 31
    ("stars", "#eef6ff", "#ffc830"),      # 32
    ("motes", "#6a4cd0", "#fff0a0"),      # 33
    ("heart", "#fff0d0", "#ff8fa8"),      # 34
    ("waves", "#f25cff", "#ffd6ff"),      # 35
    ("freckles", "#2e9a3e", "#b8f07a"),   # 36
    ("stripes", "#5a6cf0", "#dde2ff"),    # 37
    ("glow", "#3fe0ff", "#e0fbff"),       # 38
    ("rainbow", "#ff5f5f", ""),           # 39
]


def mix(colour, other, t):
    """Blend two #rrggbb colours: t=0 gives colour, t=1 gives other."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(a, b))


def circles(points, fill, extra=""):
    return "".join('<circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (x, y, r, fill, extra)
                   for x, y, r in points)


def star(cx, cy, r):
    """Corner points of a five-point star; p_stars rounds its tips with a round-joined stroke."""
    pts = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return " ".join(pts)


# Each pattern returns (drawn behind the head, drawn on the head inside its outline).
def p_spots(b, p):
    return "", circles([(15, 36, 5), (37, 41, 6.5), (26, 49, 3.5), (47, 32, 3.5), (30, 9.5, 3)], p)


def p_stripes(b, p):
    d = "".join('<path d="M0,%g Q30,%g 60,%g"/>' % (y, y + 6, y) for y in (30, 39, 48))
    return "", '<g fill="none" stroke="%s" stroke-width="4.5">%s</g>' % (p, d)


def p_freckles(b, p):
    pts = [(11, 31), (14, 34), (10, 36), (15, 38), (49, 31), (46, 34), (50, 36), (45, 38),
           (27, 42), (33, 44), (30, 48), (24, 47), (36, 49), (30, 10), (25, 9), (35, 9)]
    return "", circles([(x, y, 1.4) for x, y in pts], p)


def p_belly(b, p):
    return "", '<ellipse cx="30" cy="45" rx="17" ry="10" fill="%s"/>' % p


def p_stars(b, p):
    pts = [(14, 37, 5), (38, 43, 6), (27, 50, 3.5), (47, 32, 3.2), (30, 10, 3)]
    body = "".join('<polygon points="%s"/>' % star(x, y, r) for x, y, r in pts)
    return "", '<g fill="%s" stroke="%s" stroke-width="1" stroke-linejoin="round">%s</g>' % (p, p, body)


def p_rings(b, p):
    pts = [(15, 37, 4.5), (38, 42, 5.5), (26, 49, 3), (47, 31, 3)]
    return "", '<g fill="none" stroke="%s" stroke-width="2.2">%s</g>' % (p, circles(pts, "none"))


def p_waves(b, p):
    d = "".join('<path d="M2,%g q7,-4 14,0 t14,0 t14,0 t14,0"/>' % y for y in (33, 42, 50))
    return "", '<g fill="none" stroke="%s" stroke-width="2.6" stroke-linecap="round">%s</g>' % (p, d)


def p_checks(b, p):
    cells = "".join('<rect x="%d" y="%d" width="6" height="6"/>' % (x, y)
                    for y in range(0, 60, 6) for x in range((y // 6) % 2 * 6, 60, 12))
    return "", '<g fill="%s" opacity="0.75">%s</g>' % (p, cells)


def p_zigzag(b, p):
    return "", ('<path d="M2,36 l7,-6 l7,6 l7,-6 l7,6 l7,-6 l7,6 l7,-6 l7,6" fill="none" stroke="%s" '
                'stroke-width="4" stroke-linejoin="round"/>'
                '<path d="M8,48 l7,-6 l7,6 l7,-6 l7,6 l7,-6 l7,6" fill="none" stroke="%s" '
                'stroke-width="3" stroke-linejoin="round"/>' % (p, p))


def p_crest(b, p):
    behind = ('<g fill="%s" stroke="%s" stroke-width="1.5"><path d="M30,0 C36,3 37,9 34,14 L26,14 C23,9 24,3 30,0 Z"/>'
              '<path d="M19,3 C25,3 28,9 27,14 L20,14 C17,10 17,6 19,3 Z"/>'
              '<path d="M41,3 C43,6 43,10 40,14 L33,14 C32,9 35,3 41,3 Z"/></g>' % (p, mix(b, "#000000", 0.45)))
    return behind, '<path d="M30,8 L34,30 L30,52 L26,30 Z" fill="%s" opacity="0.85"/>' % p


def p_glow(b, p):
    behind = ('<radialGradient id="halo"><stop offset="0.6" stop-color="%s" stop-opacity="0.8"/>'
              '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
              '<circle cx="30" cy="30" r="30" fill="url(#halo)"/>' % (p, p))
    return behind, ('<ellipse cx="30" cy="40" rx="14" ry="10" fill="%s" opacity="0.7"/>'
                    '<ellipse cx="30" cy="40" rx="7" ry="5" fill="#ffffff" opacity="0.7"/>' % p)


def p_leaf(b, p):
    return "", ('<path d="M30,52 C16,44 18,32 30,28 C42,32 44,44 30,52 Z" fill="%s"/>'
                '<path d="M30,50 L30,31 M30,42 L24,37 M30,42 L36,37" stroke="%s" stroke-width="1.4" '
                'fill="none" stroke-linecap="round"/>' % (p, b))


def p_mask(b, p):
    return "", '<path d="M0,13 Q30,6 60,13 L60,28 Q30,22 0,28 Z" fill="%s" opacity="0.85"/>' % p


def p_drip(b, p):
    return "", ('<path d="M0,0 H60 V30 C56,30 55,36 52,36 C49,36 49,30 46,30 C42,30 41,40 37,40 '
                'C33,40 33,31 29,31 C25,31 25,37 21,37 C17,37 17,30 13,30 C9,30 8,35 5,35 C2,35 2,30 0,30 Z" '
                'fill="%s"/>' % p)


def p_bubble(b, p):
    return "", ('<g fill="none" stroke="%s" stroke-width="1.8" opacity="0.8">'
                '<circle cx="16" cy="38" r="5"/><circle cx="40" cy="43" r="6.5"/><circle cx="28" cy="49" r="3"/>'
                '<circle cx="47" cy="32" r="2.5"/></g>'
                '<circle cx="38" cy="41" r="1.8" fill="%s"/><circle cx="14.5" cy="36.5" r="1.4" fill="%s"/>'
                % (p, p, p))


def p_split(b, p):
    return "", ('<path d="M30,0 C26,20 34,40 30,60 H60 V0 Z" fill="%s"/>' % p)


def p_motes(b, p):
    pts = [(14, 36), (38, 43), (27, 49), (47, 31), (30, 10), (22, 41)]
    halo = circles([(x, y, 3.6) for x, y in pts], p, ' opacity="0.3"')
    return "", halo + circles([(x, y, 1.5) for x, y in pts], p)


def p_heart(b, p):
    return "", ('<path d="M30,51 C20,44 18,38 21,34 C24,31 28,32 30,36 C32,32 36,31 39,34 C42,38 40,44 30,51 Z" '
                'fill="%s"/>' % p)


def p_rainbow(b, p):
    bands = zip((29, 35, 41, 47, 53), ("#ffa83d", "#ffe14d", "#6fe07a", "#5fb8ff", "#a86bff"))
    d = "".join('<path d="M0,%g Q30,%g 60,%g" stroke="%s"/>' % (y, y + 5, y, c) for y, c in bands)
    return "", '<g fill="none" stroke-width="6">%s</g>' % d


def p_mystery(b, p):
    return "", ('<path d="M25,34 C25,28 35,28 35,34 C35,38 30,38 30,43" fill="none" stroke="%s" '
                'stroke-width="3.2" stroke-linecap="round"/><circle cx="30" cy="48.5" r="2" fill="%s"/>' % (p, p))


PATTERNS = {name[2:]: fn for name, fn in globals().items() if name.startswith("p_")}


def head_svg(pattern, base, pat):
    rim = mix(base, "#1b2630", 0.55)
    light = mix(base, "#ffffff", 0.45)
    shade = mix(base, "#1b2630", 0.2)
    behind, on = PATTERNS[pattern](base, pat)
    mystery = pattern == "mystery"
    # Unknown kinds stare blankly: no pupils, so they read as silhouettes.
    pupil = "" if mystery else (
        '<circle cx="0" cy="-1.6" r="4.6" fill="#1d2233"/>'
        '<circle cx="-1.6" cy="-3.6" r="1.7" fill="#ffffff"/>')
    eye_white = "#e3e6e8" if mystery else "#ffffff"
    blush = "" if mystery else (
        '<g fill="#ff7aa8" opacity="0.35"><ellipse cx="11" cy="30" rx="4" ry="2.5"/>'
        '<ellipse cx="49" cy="30" rx="4" ry="2.5"/></g>')
    smile = "" if mystery else (
        '<path d="M26.5,30 Q30,33.5 33.5,30" fill="none" stroke="%s" stroke-width="1.6" '
        'stroke-linecap="round"/>' % rim)
    eyes = "".join('<use xlink:href="#eye" x="%g" y="%g"/>' % e for e in EYES)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="60" height="60" viewBox="0 0 60 60">\n'
        '<defs>\n'
        '<path id="head" d="%s"/>\n'
        '<clipPath id="inside"><use xlink:href="#head"/></clipPath>\n'
        '<radialGradient id="shade" cx="0.4" cy="0.32" r="0.72">'
        '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></radialGradient>\n'
        '<g id="eye"><circle r="8.6" fill="%s" stroke="%s" stroke-width="1.6"/>%s</g>\n'
        '</defs>\n'
        '%s\n'
        '<use xlink:href="#head" fill="url(#shade)"/>\n'
        '<g clip-path="url(#inside)">%s'
        '<ellipse cx="24" cy="14" rx="13" ry="6" fill="#ffffff" opacity="0.22"/></g>\n'
        '<use xlink:href="#head" fill="none" stroke="%s" stroke-width="2"/>\n'
        '%s%s%s\n'
        '</svg>\n'
        % (HEAD, light, base, shade, eye_white, rim, pupil, behind, on, rim, blush, smile, eyes))


def main():
    assert len(KINDS) == 40
    for kind, (pattern, base, pat) in enumerate(KINDS):
        with open(os.path.join(ART_DIR, "head_%02d.svg" % kind), "w") as f:
            f.write(head_svg(pattern, base, pat))


if __name__ == "__main__":
    main()
