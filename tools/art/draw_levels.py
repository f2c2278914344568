#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the race levels' picture sources: art/level_1, art/level_2, art/level_3.

The SVG files are committed; the build renders them with rsvg-convert and needs
no Python.  Run this script after changing a drawing here and commit its output
with it; `draw_levels.py --check` lists the committed sources that differ.  Everything random is seeded, so a run reproduces the files exactly.

Style: clean vector shapes with soft gradients, light from the upper left,
thin dark outlines on vehicles so they read at their small size; the motorcycle
carries the launcher's orange accent.

Scrolling layers wrap by jumping back a fixed distance (the road by 211 px,
the level_1 sky by 941, its forest by 841, the wide level_2 and level_3
backgrounds by 1281), so each is drawn as a loop of that period: every shape
is placed at x, x - period and x + period, and the picture's columns from the
period on repeat its first columns.
"""

import math
import os
import random
import sys

import svg_file
import words
from svg_file import F, Pts, Svg

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, '..', '..', 'art'))

kFont = "'DejaVu Sans'"


# With --check nothing is written; the sources that differ from the
# drawings here are listed instead.
kCheck = '--check' in sys.argv
kDiffering = []
# With --language L --catalogue PATH --out FOLDER the pictures with words are
# drawn in L into FOLDER/<program>, and --layout FILE lists their words.
kOut, kLayoutFile = words.Options(sys.argv[1:])
kLayout = {}


def Write(svg, program, name):
    if svg.words:
        kLayout[f'{program}/{name}.svg'] = {'width': svg.width, 'height': svg.height, 'defs': svg.defs,
                                            'words': svg.words}
    if kOut is not None:
        if svg.words:
            svg_file.WriteOrCheck(os.path.join(kOut, program, name + '.svg'), svg.Text(), False)
        return
    path = os.path.join(ART, program, name + '.svg')
    if not svg_file.WriteOrCheck(path, svg.Text(), kCheck):
        kDiffering.append(os.path.relpath(path, ART))


def Looped(text, period, width):
    """The shapes in text placed once a period across the picture's width."""
    copies = []
    offset = -period
    while offset < width + period:
        if offset == 0:
            copies.append(text)
        else:
            copies.append(f'<g transform="translate({offset},0)">{text}</g>')
        offset += period
    return ''.join(copies)


def Mix(a, b, t):
    """Colour between two '#rrggbb' colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(x + (y - x) * t):02x}' for x, y in zip(ca, cb))


# ---------------------------------------------------------------- the road

kRoadWidth = 850
kRoadHeight = 132
kRoadPeriod = 211  # the road jumps from X = -211 back to X = 0

# Rows of the road band (shared with the pit of level_2, which lies on it).
kAsphaltTop = '#5a5d63'
kAsphaltMid = '#4d5056'
kAsphaltLow = '#575a60'


def AsphaltFill(svg, top):
    """The asphalt's vertical shading, in road rows, shifted for a picture
    whose first row is road row `top`."""
    return svg.Linear([(0, '#8d8f93'), (5 / 132, '#8d8f93'), (6 / 132, '#3c3e42'),
                       (12 / 132, kAsphaltTop), (0.5, kAsphaltMid), (120 / 132, kAsphaltLow),
                       (126 / 132, '#3c3e42'), (127 / 132, '#77797d'), (1, '#6a6c70')],
                      0, -top, 0, kRoadHeight - top, user=True)


def Road():
    svg = Svg(kRoadWidth, kRoadHeight)
    w, h = kRoadWidth, kRoadHeight
    svg.Add(f'<rect width="{w}" height="{h}" fill="{AsphaltFill(svg, 0)}"/>')
    rnd = random.Random(211)
    tile = []
    # Worn wheel tracks of the two lanes: slightly darker, soft-edged bands.
    track = svg.Linear([(0, '#000', 0), (0.5, '#000', 0.09), (1, '#000', 0)])
    for y in (26, 44, 86, 104):
        tile.append(f'<rect x="0" y="{y - 5}" width="{kRoadPeriod}" height="10" fill="{track}"/>')
    # Grain: small light and dark flecks.
    for _ in range(260):
        x = rnd.uniform(0, kRoadPeriod)
        y = rnd.uniform(12, 120)
        light = rnd.random() < 0.5
        colour = '#8a8d92' if light else '#34363a'
        tile.append(f'<rect x="{F(x)}" y="{F(y)}" width="{F(rnd.uniform(0.8, 1.8))}" '
                    f'height="1" fill="{colour}" opacity="{F(rnd.uniform(0.25, 0.6))}"/>')
    # A tar-sealed crack and a patch, so the loop is not too even.
    tile.append('<ellipse cx="60" cy="40" rx="9" ry="2.5" fill="#3a3c40" opacity="0.5"/>')
    tile.append('<path d="M150,96 q5,-3 12,-1 t13,3 q-2,6 -10,7 t-14,-3 z" fill="#484b50" opacity="0.8"/>')
    # Kerb stones along both edges: ten to a period.
    stone = kRoadPeriod / 10
    for i in range(10):
        x = i * stone
        tile.append(f'<rect x="{F(x + 0.5)}" y="0" width="{F(stone - 1)}" height="5" fill="#a3a5a9"/>')
        tile.append(f'<rect x="{F(x + 0.5)}" y="0" width="{F(stone - 1)}" height="1.5" fill="#c4c6c9"/>')
        tile.append(f'<rect x="{F(x + 0.5)}" y="127" width="{F(stone - 1)}" height="5" fill="#8f9195"/>')
        tile.append(f'<rect x="{F(x + 0.5)}" y="127" width="{F(stone - 1)}" height="1.5" fill="#b3b5b8"/>')
    # Solid edge lines and the dashed centre line (one dash a period).
    tile.append(f'<rect x="0" y="9" width="{kRoadPeriod}" height="2" fill="#d9d9d2"/>')
    tile.append(f'<rect x="0" y="121" width="{kRoadPeriod}" height="2" fill="#d9d9d2"/>')
    tile.append('<rect x="20" y="64" width="106" height="4" rx="1" fill="#e9e6da"/>')
    tile.append('<rect x="20" y="67" width="106" height="1" fill="#b9b6aa"/>')
    svg.Add(Looped(''.join(tile), kRoadPeriod, w))
    Write(svg, 'level_1', 'Road')


# ---------------------------------------------------------------- skies

def Cloud(svg, cx, cy, size, rnd, shade='#b9c9dc', light='#ffffff', stretch=4.5):
    """A cumulus cloud: a flat-bottomed heap of puffs, tallest left of its
    middle, lit from the upper left with a bluish shaded base."""
    puffs = []
    n = rnd.randint(9, 14)
    span = size * stretch * rnd.uniform(0.85, 1.15)
    peak = rnd.uniform(0.35, 0.55)
    for i in range(n):
        t = (i + rnd.uniform(0.2, 0.8)) / n
        x = cx + (t - 0.5) * span
        bulge = math.exp(-((t - peak) / 0.28) ** 2)
        r = size * (0.25 + 0.45 * bulge + 0.12 * rnd.random()) * rnd.uniform(0.85, 1.1)
        y = cy - r * 0.6 - bulge * size * 0.3
        puffs.append((x, y, r))
    # A few small puffs along the base soften its line.
    for _ in range(n // 2):
        x = cx + rnd.uniform(-0.45, 0.45) * span
        r = size * rnd.uniform(0.15, 0.25)
        puffs.append((x, cy - r * 0.7, r))
    top = min(y - r for x, y, r in puffs)
    bottom = cy + size * 0.05
    fill = svg.Linear([(0, light), (0.5, Mix(light, shade, 0.25)), (0.85, shade), (1, Mix(shade, '#8aa2bd', 0.4))],
                      0, top, 0, bottom, user=True)
    clip = svg.Clip(f'<rect x="{F(cx - span)}" y="{F(top - 2)}" width="{F(span * 2)}" '
                    f'height="{F(bottom - top + 2)}"/>')
    parts = [f'<g clip-path="{clip}">']
    for x, y, r in puffs:
        parts.append(f'<circle cx="{F(x)}" cy="{F(y)}" r="{F(r)}" fill="{fill}"/>')
    # Sunlit caps on the upper left of the larger puffs.
    for x, y, r in puffs:
        if r > size * 0.35:
            parts.append(f'<circle cx="{F(x - r * 0.22)}" cy="{F(y - r * 0.25)}" r="{F(r * 0.6)}" '
                         f'fill="{light}" opacity="0.6"/>')
    parts.append('</g>')
    return ''.join(parts)


def Wisp(x, y, length, rnd, colour='#ffffff'):
    """A thin streak of high cloud."""
    parts = []
    for _ in range(3):
        parts.append(f'<ellipse cx="{F(x + rnd.uniform(-0.2, 0.2) * length)}" cy="{F(y + rnd.uniform(-2, 2))}" '
                     f'rx="{F(length * rnd.uniform(0.3, 0.55))}" ry="{F(rnd.uniform(1.2, 2.4))}" '
                     f'fill="{colour}" opacity="{F(rnd.uniform(0.25, 0.45))}"/>')
    return ''.join(parts)


def SkyLevel1():
    w, h, period = 1580, 195, 941
    svg = Svg(w, h)
    sky = svg.Linear([(0, '#2a6cc0'), (0.4, '#4f8fd8'), (0.75, '#8ebfec'), (1, '#cfe6f7')])
    svg.Add(f'<rect width="{w}" height="{h}" fill="{sky}"/>')
    rnd = random.Random(941)
    clouds = []
    for x in (80, 380, 650, 880):
        clouds.append(Wisp(x + rnd.uniform(-30, 30), rnd.uniform(14, 34), rnd.uniform(60, 110), rnd))
    # Far, small, flat clouds low over the tree line; big ones higher up.
    for x in (30, 190, 300, 470, 600, 735, 850):
        clouds.append(Cloud(svg, x + rnd.uniform(-20, 20), rnd.uniform(122, 136),
                            rnd.uniform(6, 9), rnd, shade='#a9c4e0', stretch=6))
    for x in (120, 430, 760):
        clouds.append(Cloud(svg, x + rnd.uniform(-30, 30), rnd.uniform(80, 100),
                            rnd.uniform(18, 24), rnd))
    svg.Add(Looped(''.join(clouds), period, w))
    Write(svg, 'level_1', 'Sky')


# ---------------------------------------------------------------- forest

def Fir(x, base, height, width, dark, light, rnd, trunk=True):
    """A fir tree: tiers of drooping boughs, the right half in shade."""
    tiers = 4 if height > 40 else 3
    parts = []
    trunk_w = max(1.5, width * 0.08)
    if trunk:
        parts.append(f'<rect x="{F(x - trunk_w / 2)}" y="{F(base - height * 0.2)}" '
                     f'width="{F(trunk_w)}" height="{F(height * 0.2 + 2)}" fill="#2b2119"/>')
    top = base - height
    for i in range(tiers):
        t0 = i / tiers
        ty = top + height * (0.78 * t0)
        by = top + height * (0.3 + 0.62 * (i + 1) / tiers)
        half = width / 2 * (0.45 + 0.55 * (i + 1) / tiers)
        droop = (by - ty) * 0.18
        lx, rx = x - half, x + half
        left = (f'M{F(x)},{F(ty)} Q{F(x - half * 0.35)},{F(ty + (by - ty) * 0.55)} {F(lx)},{F(by)} '
                f'Q{F(x - half * 0.5)},{F(by - droop)} {F(x)},{F(by - droop * 0.6)} Z')
        right = (f'M{F(x)},{F(ty)} Q{F(x + half * 0.35)},{F(ty + (by - ty) * 0.55)} {F(rx)},{F(by)} '
                 f'Q{F(x + half * 0.5)},{F(by - droop)} {F(x)},{F(by - droop * 0.6)} Z')
        parts.append(f'<path d="{left}" fill="{light}"/>')
        parts.append(f'<path d="{right}" fill="{dark}"/>')
    return ''.join(parts)


def BackFonLevel1():
    w, h, period = 1480, 180, 841
    svg = Svg(w, h)
    rnd = random.Random(841)
    # Below the tree line the band is solid: forest floor, then the verge
    # that meets the road's kerb at row 160 (the road covers rows 160 on).
    floor = svg.Linear([(0, '#1d3a2b'), (0.55, '#24432f'), (0.78, '#3f6a33'), (0.86, '#5d8a3a'),
                        (1, '#4e7a32')], 0, 52, 0, 180, user=True)
    svg.Add(f'<rect x="0" y="52" width="{w}" height="{h - 52}" fill="{floor}"/>')
    layers = [
        # (count a period, tip rows, height, width, shade, lit side)
        (60, (6, 26), (44, 56), (20, 28), '#4a7566', '#5d8a78'),
        (48, (20, 44), (52, 66), (24, 32), '#2f5a45', '#3f7056'),
        (34, (34, 60), (66, 84), (28, 38), '#1f4231', '#2d5a40'),
    ]
    tile = []
    for layer, (count, tips, heights, widths, dark, light) in enumerate(layers):
        step = period / count
        for i in range(count):
            x = (i + rnd.uniform(0.1, 0.9)) * step
            height = rnd.uniform(*heights)
            tip = rnd.uniform(*tips)
            tile.append(Fir(x, tip + height, height, rnd.uniform(*widths), dark, light, rnd,
                            trunk=layer == len(layers) - 1))
    # Birches and round bushes in front of the firs, at the edge of the wood.
    for i in range(9):
        x = (i + rnd.uniform(0.15, 0.85)) * period / 9
        if rnd.random() < 0.5:
            crown = svg.Radial([(0, '#8fbf5a'), (0.7, '#5f9440'), (1, '#3f6f2e')], 0.38, 0.32, 0.7)
            tile.append(f'<path d="M{F(x - 0.9)},{F(80)} L{F(x - 1.4)},132 L{F(x + 1.4)},132 L{F(x + 0.9)},80 Z" '
                        'fill="#efece4"/>')
            for y in (108, 115, 123):
                tile.append(f'<rect x="{F(x - 1.4)}" y="{y}" width="2.8" height="1.2" fill="#2e2a26"/>')
            for _ in range(7):
                tile.append(f'<path d="{Blob(x + rnd.uniform(-7, 7), rnd.uniform(72, 104), rnd.uniform(6, 9), 0.25, rnd, 9)}" '
                            f'fill="{crown}"/>')
        else:
            bush = svg.Radial([(0, '#6fa34a'), (1, '#35602a')], 0.4, 0.3, 0.75)
            for _ in range(3):
                tile.append(f'<path d="{Blob(x + rnd.uniform(-8, 8), rnd.uniform(124, 130), rnd.uniform(6, 9), 0.2, rnd, 9)}" '
                            f'fill="{bush}"/>')
    # Grass tufts along the meadow.
    for i in range(70):
        x = rnd.uniform(0, period)
        y = rnd.uniform(136, 158)
        tile.append(f'<path d="M{F(x - 3)},{F(y + 3)} l2,-6 l1,5 l2,-7 l1,7 l2,-5 l1,6 z" '
                    f'fill="{rnd.choice(["#6f9a45", "#4f7d34", "#87aa55"])}"/>')
    # Shadow where the trees meet the meadow.
    shade = svg.Linear([(0, '#000', 0.35), (1, '#000', 0)])
    tile.append(f'<rect x="0" y="118" width="{period}" height="12" fill="{shade}"/>')
    svg.Add(Looped(''.join(tile), period, w))
    Write(svg, 'level_1', 'BackFon')


# ---------------------------------------------------------------- vehicles

kOutline = '#17181b'
kTyre = '#1f2023'


def Wheel(svg, cx, cy, r, angle, rim='#b9bec5', spokes=5, hub='#6d737b', disc=False):
    """A wheel seen from the side; angle turns the spokes (degrees, clockwise).
    A disc brake shows as a steel ring behind the spokes."""
    parts = [f'<circle cx="{F(cx)}" cy="{F(cy)}" r="{F(r)}" fill="{kTyre}" stroke="{kOutline}" '
             f'stroke-width="0.8"/>',
             f'<circle cx="{F(cx)}" cy="{F(cy)}" r="{F(r * 0.66)}" fill="#33363b"/>']
    if disc:
        parts.append(f'<circle cx="{F(cx)}" cy="{F(cy)}" r="{F(r * 0.45)}" fill="none" stroke="#9aa3ad" '
                     f'stroke-width="{F(r * 0.14)}"/>')
    spoke = []
    for i in range(spokes):
        a = math.radians(angle + i * 360 / spokes)
        x2, y2 = cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62
        spoke.append(f'M{F(cx)},{F(cy)} L{F(x2)},{F(y2)}')
    parts.append(f'<path d="{" ".join(spoke)}" stroke="{rim}" stroke-width="{F(max(1.2, r * 0.16))}" '
                 'stroke-linecap="round"/>')
    parts.append(f'<circle cx="{F(cx)}" cy="{F(cy)}" r="{F(r * 0.64)}" fill="none" stroke="{rim}" '
                 f'stroke-width="{F(max(0.9, r * 0.09))}"/>')
    parts.append(f'<circle cx="{F(cx)}" cy="{F(cy)}" r="{F(r * 0.2)}" fill="{hub}"/>')
    # A glint on the tyre's upper left.
    parts.append(f'<path d="M{F(cx - r * 0.85)},{F(cy - r * 0.25)} A{F(r * 0.88)},{F(r * 0.88)} 0 0 1 '
                 f'{F(cx - r * 0.25)},{F(cy - r * 0.85)}" fill="none" stroke="#55595f" stroke-width="0.9"/>')
    return ''.join(parts)


# Body profiles of the traffic cars, facing left, in a 129 x 43 cell with the
# wheels standing on row 42.  Each is (outline path, glass path, pillars x).
kFrontWheel = 26
kRearWheel = 101
kWheelY = 33.6
kWheelR = 8.6


def Arches(right_end, left_end, bottom=34.5):
    """The body's underside from the rear end to the front end, with arches."""
    r = kWheelR + 1.6
    return (f'L{F(right_end)},{F(bottom)} L{F(kRearWheel + r)},{F(bottom)} '
            f'A{F(r)},{F(r)} 0 0 0 {F(kRearWheel - r)},{F(bottom)} '
            f'L{F(kFrontWheel + r)},{F(bottom)} A{F(r)},{F(r)} 0 0 0 {F(kFrontWheel - r)},{F(bottom)} '
            f'L{F(left_end)},{F(bottom)}')


kBodies = {
    'sedan': ('M3,32 L3,25 Q3,21.5 8,21 L35,18.5 L49,9 Q51,7.5 55,7.5 L82,7.5 Q86,7.5 89,9.5 '
              'L101,17.5 L121,18.5 Q126,19 126,23 L126,32 Q126,34.5 123,34.5 ' + Arches(123, 5) +
              ' Q3,34.5 3,32 Z',
              'M38,18 L50.5,10 L81,10 L96,17.5 Z', [66]),
    'hatch': ('M4,32 L4,25 Q4,21.5 9,21 L36,18 L51,8.5 Q53,7 57,7 L92,7 Q96,7 98,9 L118,17 '
              'Q123,18.5 123,23 L123,32 Q123,34.5 120,34.5 ' + Arches(120, 6) + ' Q4,34.5 4,32 Z',
              'M39,17.5 L52.5,9.5 L90,9.5 Q93,9.5 95,11 L107,17.5 Z', [72]),
    'pickup': ('M3,32 L3,24 Q3,20.5 8,20 L36,18 L47,7 Q48.5,5.8 52,5.8 L73,5.8 Q76,5.8 76,9 '
               'L76,17 L125,17 Q126.5,17 126.5,19 L126.5,32 Q126.5,34.5 124,34.5 ' + Arches(124, 5) +
               ' Q3,34.5 3,32 Z',
               'M39,17.5 L48.5,8.5 L73,8.5 L73,17.5 Z', []),
    'van': ('M3,32 L3,22 Q3,18 6,16 L15,9 Q17,3 24,2.5 L120,2.5 Q125.5,2.5 125.5,8 L125.5,32 '
            'Q125.5,34.5 123,34.5 ' + Arches(123, 5) + ' Q3,34.5 3,32 Z',
            'M7,17 L16,10.5 Q18,6 24,6 L34,6 L34,17 Z', []),
    'coupe': ('M2,31 L2,27 Q2,24 7,23.5 L38,21 L58,11.5 Q61,10.5 65,10.5 L80,10.5 Q85,10.5 90,13 '
              'L118,20 L125,19 L126,23 L126,31 Q126,34.5 122,34.5 ' + Arches(122, 4) +
              ' Q2,34.5 2,31 Z',
              'M42,20.5 L59,12.8 L79,12.8 Q83,12.8 87,14.8 L100,20 Z', [70]),
    'compact': ('M5,32 L5,25 Q5,21.5 10,20.5 L30,18.5 Q36,8 44,6 Q50,4.5 62,4.5 Q76,4.5 84,8 Q93,12 99,17 '
                'L117,18.5 Q121,19 121,23 L121,32 Q121,34.5 118,34.5 ' + Arches(118, 7) + ' Q5,34.5 5,32 Z',
                'M34,18 Q38.5,10 45,8 Q51,7 62,7 L62,17.8 Z M66,7 Q77,7 83,10 Q89,13 94,17.8 L66,17.8 Z', []),
    'wagon': ('M3,32 L3,24 Q3,20.5 8,20 L34,17.5 L46,6.5 Q48,5 52,5 L118,5 Q123,5 124,8 L125.5,17 '
              'L125.5,32 Q125.5,34.5 123,34.5 ' + Arches(123, 5) + ' Q3,34.5 3,32 Z',
              'M37,17 L47.5,8 L118,8 L120,17 Z', [64, 92]),
}

# The eight looks: body, paint, and the police car last (patterns 21-23).
kLooks = [
    ('sedan', '#c62f2a'),
    ('hatch', '#f0b323'),
    ('pickup', '#4c8c3b'),
    ('van', '#e6e8e4'),
    ('coupe', '#2d6fd8'),
    ('wagon', '#a4abb3'),
    ('compact', '#1a9a92'),
    ('sedan', '#f4f5f2'),  # police
]


def CarLook(svg, ox, body, paint, frame, police):
    outline, glass, pillars = kBodies[body]
    paint_fill = svg.Linear([(0, Mix(paint, '#ffffff', 0.35)), (0.35, paint),
                             (0.8, Mix(paint, '#000000', 0.22)), (1, Mix(paint, '#000000', 0.4))],
                            0, 2, 0, 35, user=True)
    glass_fill = svg.Linear([(0, '#a9c3d6'), (0.45, '#52708a'), (1, '#2c3d4f')], 0, 6, 0, 18, user=True)
    parts = [f'<g transform="translate({ox},0)">']
    # Shadow on the road between the wheels.
    parts.append('<ellipse cx="64" cy="41.3" rx="58" ry="1.8" fill="#2a2b2e"/>')
    parts.append(f'<path d="{outline}" fill="{paint_fill}" stroke="{kOutline}" stroke-width="1" '
                 'stroke-linejoin="round"/>')
    parts.append(f'<path d="{glass}" fill="{glass_fill}" stroke="{kOutline}" stroke-width="0.8" '
                 'stroke-linejoin="round"/>')
    glass_clip = svg.Clip(f'<path d="{glass}"/>')
    for px in pillars:
        parts.append(f'<rect x="{F(px - 1.3)}" y="2" width="2.6" height="18" fill="{Mix(paint, "#000000", 0.3)}" '
                     f'clip-path="{glass_clip}"/>')
    # A glint across the windows.
    parts.append(f'<path d="{glass}" fill="none" stroke="#dfeaf2" stroke-width="0.6" opacity="0.6" '
                 'stroke-dasharray="2 30"/>')
    if body == 'pickup':
        parts.append(f'<rect x="78" y="17" width="47" height="3" fill="{Mix(paint, "#000000", 0.35)}"/>')
    if police:
        # Blue stripe, lettering and the light bar.
        parts.append('<rect x="4" y="23.8" width="121" height="5.6" fill="#1f4fb5"/>')
        parts.extend(words.Words(svg, 'ПОЛИЦИЯ', (6, 22, 123, 31), lambda text, size: [
            f'<text x="70" y="28.3" font-family="{kFont}" font-size="{size}" font-weight="bold" '
            f'fill="#ffffff" text-anchor="middle" letter-spacing="0.2">{text}</text>'], 5.4))
        svg.words[-1]['frame'] = f'police car {frame}'
        parts.append('<rect x="58" y="3" width="7" height="4.5" rx="1" fill="#e0322b" stroke="#17181b" '
                     'stroke-width="0.6"/>')
        parts.append('<rect x="65" y="3" width="7" height="4.5" rx="1" fill="#2f6bff" stroke="#17181b" '
                     'stroke-width="0.6"/>')
        parts.append('<rect x="59" y="3.6" width="2.5" height="1.2" fill="#ffd0c8"/>')
        parts.append('<rect x="66" y="3.6" width="2.5" height="1.2" fill="#d0e0ff"/>')
    else:
        # A shoulder line along the flank.
        parts.append(f'<path d="M6,24 L124,24" stroke="{Mix(paint, "#ffffff", 0.45)}" stroke-width="0.7" '
                     'opacity="0.8"/>')
    # Door seams and handles.
    if body not in ('van',):
        parts.append(f'<path d="M{pillars[0] if pillars else 74},19 L{pillars[0] if pillars else 74},33" '
                     f'stroke="{Mix(paint, "#000000", 0.45)}" stroke-width="0.6"/>')
        parts.append(f'<path d="M38,19 L39,33" stroke="{Mix(paint, "#000000", 0.45)}" stroke-width="0.6"/>')
    else:
        parts.append(f'<path d="M36,4 L36,33 M78,4 L78,33" stroke="{Mix(paint, "#000000", 0.35)}" '
                     'stroke-width="0.6"/>')
        parts.append('<path d="M40,6 L74,6 L74,15 L40,15 Z M82,6 L118,6 L118,15 L82,15 Z" '
                     f'fill="{glass_fill}" stroke="{kOutline}" stroke-width="0.7"/>')
    # Head lamp at the front (left), tail lamp at the back, bumpers.
    parts.append('<path d="M3,23.5 L9,22.6 L9,26 L3,26.4 Z" fill="#fff5c8" stroke="#17181b" stroke-width="0.5"/>')
    parts.append('<rect x="122.5" y="21" width="3.5" height="4.5" fill="#d21f1f" stroke="#17181b" '
                 'stroke-width="0.5"/>')
    parts.append('<rect x="1.5" y="29.5" width="9" height="3.8" rx="1.4" fill="#3b3e44"/>')
    parts.append('<rect x="119" y="29.5" width="8.5" height="3.8" rx="1.4" fill="#3b3e44"/>')
    # Wheels turn anticlockwise: the car drives to the left.
    angle = -frame * 24
    parts.append(Wheel(svg, kFrontWheel, kWheelY, kWheelR, angle))
    parts.append(Wheel(svg, kRearWheel, kWheelY, kWheelR, angle))
    parts.append('</g>')
    return ''.join(parts)


def Cars():
    svg = Svg(3096, 43)
    for look, (body, paint) in enumerate(kLooks):
        for frame in range(3):
            index = look * 3 + frame
            svg.Add(CarLook(svg, index * 129, body, paint, frame, police=(look == 7)))
    Write(svg, 'level_1', 'Car')


# The motorcycle, facing right, in an 88 x 58 cell; wheels stand on row 55.5
# so that the leaning poses stay inside the cell.
kBikeOrange = '#ff7a1a'
kBikeOrangeDeep = '#c24a00'


def Bike(svg, frame_angle, gun):
    """The bike and its rider in the straight pose: a faired sport bike, the
    rider tucked in behind the screen."""
    orange = svg.Linear([(0, '#ffb347'), (0.4, kBikeOrange), (1, kBikeOrangeDeep)], 0, 12, 0, 42,
                        user=True)
    leather = svg.Linear([(0, '#59606b'), (0.5, '#353a42'), (1, '#24272d')], 0, 8, 0, 40, user=True)
    steel = svg.Linear([(0, '#f1f4f7'), (1, '#8a939e')], 0, 30, 0, 42, user=True)
    black = svg.Linear([(0, '#4a4f57'), (1, '#1f2226')], 0, 28, 0, 50, user=True)
    p = []
    # Rear wheel, chain and swingarm.
    p.append(Wheel(svg, 17, 45, 10.5, frame_angle, rim='#ff8f3a', hub='#c9ced5'))
    p.append('<path d="M17,45 L39,40.5" stroke="#2b2e33" stroke-width="3.6" stroke-linecap="round"/>')
    p.append('<path d="M18,44 L38,39.8" stroke="#7b828c" stroke-width="0.9" stroke-linecap="round"/>')
    # Exhaust can, angled up under the tail.
    p.append(f'<path d="M14,30.5 L31,36.5 L33,33 L17,26.5 Q13,27 14,30.5 Z" fill="{steel}" '
             f'stroke="{kOutline}" stroke-width="0.7"/>')
    p.append('<ellipse cx="15.2" cy="28.6" rx="1.3" ry="2.2" transform="rotate(20,15.2,28.6)" fill="#2b2e33"/>')
    # Engine and frame in the gap of the fairing.
    p.append(f'<path d="M33,30 L55,29 L57,44 Q47,49 37,46 Z" fill="{black}" stroke="{kOutline}" '
             'stroke-width="0.7"/>')
    p.append('<path d="M37,35 L53,34 M38,39 L54,38.5" stroke="#6d737b" stroke-width="0.8"/>')
    # Front fork and wheel.
    p.append('<path d="M60,21 L70,45" stroke="#d8dce1" stroke-width="2.8" stroke-linecap="round"/>')
    p.append('<path d="M60,21 L63.5,29.5" stroke="#c9a227" stroke-width="3" stroke-linecap="round"/>')
    p.append(Wheel(svg, 70, 45, 10.5, frame_angle, rim='#ff8f3a', hub='#c9ced5', disc=True))
    p.append(f'<path d="M62,36.5 Q70,31 78,36 L76,37.5 Q70,34 64,38 Z" fill="{orange}" '
             f'stroke="{kOutline}" stroke-width="0.6"/>')
    # Tail cowl with the seat, tank, and the fairing with screen and lamp.
    p.append(f'<path d="M4,17.5 Q6,16 9,16.5 L30,22.5 L33,29 L24,29 L19,26 Q10,21.5 4,17.5 Z" '
             f'fill="{orange}" stroke="{kOutline}" stroke-width="0.8" stroke-linejoin="round"/>')
    p.append('<path d="M4.5,17.6 L8,17 L8.6,18.8 L5.6,19.3 Z" fill="#e0322b"/>')
    p.append('<path d="M12,22 L27,26.5" stroke="#ffffff" stroke-width="1.1" opacity="0.85"/>')
    p.append('<path d="M20,21 Q28,21.5 36,23.5 L35,25.5 Q27,24 19.5,23 Z" fill="#24272d"/>')
    p.append(f'<path d="M34,24 Q38,17.5 48,17 Q55,17 59,20 L58,29 L35,29.5 Z" fill="{orange}" '
             f'stroke="{kOutline}" stroke-width="0.8" stroke-linejoin="round"/>')
    p.append('<path d="M40,19.3 Q47,18 54,19.2" stroke="#ffd9a8" stroke-width="1" fill="none"/>')
    p.append(f'<path d="M57,18.5 Q67,15.5 76,21 L82,26.5 Q83.5,28.5 81,30 L70,33.5 '
             f'Q66,41 57,44 L47,44.5 Q50,35 55.5,22 Z" fill="{orange}" stroke="{kOutline}" '
             'stroke-width="0.8" stroke-linejoin="round"/>')
    p.append('<path d="M58.5,35.5 L69.5,32.2 Q65.5,39.5 56,42.5 Z" fill="#24272d"/>')
    p.append('<path d="M58,31.5 Q68,26.5 81,27.2 L80,28.6 Q69,28.5 58.6,33.5 Z" fill="#f4f5f2"/>')
    p.append('<path d="M79.5,24.8 L82.8,27.3 L80.5,28.2 Z" fill="#fff5c8" stroke="#17181b" stroke-width="0.4"/>')
    p.append('<path d="M60,18.3 Q64.5,11.5 71.5,12.8 L74.5,19 Q67,16 60,18.3 Z" fill="#55657a" '
             'stroke="#17181b" stroke-width="0.6" opacity="0.95"/>')
    p.append('<path d="M63,15.5 Q66.5,13.5 70.5,14" stroke="#b9c8d8" stroke-width="0.6" fill="none"/>')
    if gun:
        # A short gun along the fairing: the tracer leaves it at the right height.
        p.append('<rect x="61" y="19.4" width="22" height="2.8" rx="0.8" fill="#3a3e45" stroke="#17181b" '
                 'stroke-width="0.5"/>')
        p.append('<rect x="62" y="19.9" width="20" height="0.8" fill="#9aa3ad"/>')
        p.append('<rect x="81.5" y="19" width="2" height="3.6" rx="0.5" fill="#24272d"/>')
    # Rider: torso tucked over the tank, arm to the clip-on, leg to the peg.
    p.append(f'<path d="M31,22.5 Q31,15 41,12 L51,9.5 Q56,9.5 57,13.5 L55,17.5 L45,19.5 L38,25 Z" '
             f'fill="{leather}" stroke="{kOutline}" stroke-width="0.8" stroke-linejoin="round"/>')
    p.append(f'<path d="M33,18.5 Q37,13.8 47,11.6 L53,10.6" stroke="{kBikeOrange}" stroke-width="1.4" '
             'fill="none" stroke-linecap="round"/>')
    p.append(f'<path d="M52.5,13 L57,18.5 L61.5,20.5" stroke="{kOutline}" stroke-width="4.4" fill="none" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    p.append(f'<path d="M52.5,13 L57,18.5 L61.5,20.5" stroke="#59606b" stroke-width="3" fill="none" '
             'stroke-linecap="round" stroke-linejoin="round"/>')
    p.append(f'<path d="M53,13.2 L57.2,18.2" stroke="{kBikeOrange}" stroke-width="0.9" fill="none" '
             'stroke-linecap="round"/>')
    p.append('<circle cx="61.8" cy="20.6" r="1.7" fill="#1f2226"/>')
    p.append(f'<path d="M32,23.5 Q40,20.5 49.5,25.5 Q51.5,28.5 48.5,30.5 L43.5,37.5 L39.5,36 '
             f'L43,30 Q37,28.5 33,28.5 Z" fill="{leather}" stroke="{kOutline}" stroke-width="0.8" '
             'stroke-linejoin="round"/>')
    p.append(f'<path d="M35,24.6 Q42,23 48.5,26.6" stroke="{kBikeOrange}" stroke-width="1.1" fill="none"/>')
    p.append('<path d="M38.5,35.5 L44,37.5 L44.5,40 L37.5,40 Q36.5,37.5 38.5,35.5 Z" fill="#1f2226" '
             'stroke="#17181b" stroke-width="0.5"/>')
    helmet = svg.Radial([(0, '#ffffff'), (0.6, '#e3e7ec'), (1, '#9aa3ad')], 0.35, 0.3, 0.75)
    p.append(f'<path d="M49.5,8 Q50,1 57.5,1 Q65,1 65.5,8 L65,11.5 Q59,14 53,12.6 Q49.5,11.5 49.5,8 Z" '
             f'fill="{helmet}" stroke="{kOutline}" stroke-width="0.8"/>')
    p.append(f'<path d="M50.5,5.5 Q56,2.2 63,4" stroke="{kBikeOrange}" stroke-width="1.6" fill="none"/>')
    p.append('<path d="M59,5.2 Q63.5,5 65.3,7.8 L65,10.2 L58.5,9.8 Q58,7 59,5.2 Z" fill="#27303b" '
             'stroke="#17181b" stroke-width="0.5"/>')
    p.append('<path d="M60.3,6.2 L64,6.8" stroke="#a9bdd1" stroke-width="0.6"/>')
    return ''.join(p)


def Motorcycle(program, gun):
    svg = Svg(528, 58)
    svg.Add('<rect width="528" height="58" fill="#0000ff" opacity="0"/>')
    poses = [0, 0, -4, -4, 4, 4]  # straight, steering up (nose up), steering down
    for index, lean in enumerate(poses):
        phase = (index % 2) * 36  # the other wheel frame: spokes half a gap on
        svg.Add(f'<g transform="translate({index * 88},0) rotate({lean},44,50)">'
                + Bike(svg, phase, gun) + '</g>')
    Write(svg, program, 'Moto')


# ---------------------------------------------------------------- explosions

def Blob(cx, cy, r, wobble, rnd, points=14):
    """A closed, smooth, irregular blob as a path."""
    pts = []
    for i in range(points):
        a = 2 * math.pi * i / points + rnd.uniform(-0.12, 0.12)
        rr = r * (1 + rnd.uniform(-wobble, wobble))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    mids = [((pts[i][0] + pts[(i + 1) % points][0]) / 2, (pts[i][1] + pts[(i + 1) % points][1]) / 2)
            for i in range(points)]
    d = f'M{F(mids[-1][0])},{F(mids[-1][1])}'
    for i in range(points):
        d += f' Q{F(pts[i][0])},{F(pts[i][1])} {F(mids[i][0])},{F(mids[i][1])}'
    return d + ' Z'


def Fireball(svg, ox, size, stage, rnd):
    """One stage of an explosion in a size x size cell: a white flash, a
    growing ball of flame, flame with the first smoke, then smoke and embers."""
    c = size / 2
    scale = size / 64
    p = [f'<g transform="translate({ox},0)">']
    outer = svg.Radial([(0, '#ffcf3a'), (0.6, '#ff7a1a'), (1, '#d2401a')])
    inner = svg.Radial([(0, '#ffffff'), (0.45, '#fff2a8'), (1, '#ffc23a')])
    smoke = svg.Radial([(0, '#8b776a'), (0.7, '#5a4a42'), (1, '#3d322e')], 0.4, 0.35, 0.7)

    def Sparks(count, r0, r1):
        for _ in range(count):
            a = rnd.uniform(0, 2 * math.pi)
            ra, rb = r0 * rnd.uniform(0.9, 1.1), min(c - 1.5, r1 * rnd.uniform(0.9, 1.1))
            p.append(f'<path d="M{F(c + math.cos(a) * ra)},{F(c + math.sin(a) * ra)} '
                     f'L{F(c + math.cos(a) * rb)},{F(c + math.sin(a) * rb)}" stroke="#ffe08a" '
                     'stroke-width="1.4" stroke-linecap="round"/>')

    if stage == 0:
        rays = []
        for i in range(16):
            a = 2 * math.pi * i / 16
            r = (17 if i % 2 == 0 else 6) * scale * rnd.uniform(0.8, 1.1)
            rays.append((c + math.cos(a) * r, c + math.sin(a) * r))
        p.append(f'<path d="M{Pts(rays)} Z" fill="#ffd23f"/>')
        p.append(f'<circle cx="{c}" cy="{c}" r="{F(8 * scale)}" fill="{outer}"/>')
        p.append(f'<circle cx="{c}" cy="{c}" r="{F(5.5 * scale)}" fill="{inner}"/>')
    elif stage in (1, 2):
        r = (19 if stage == 1 else 26) * scale
        if stage == 2:
            for _ in range(5):
                a = rnd.uniform(-math.pi * 0.95, -math.pi * 0.05)
                p.append(f'<path d="{Blob(c + math.cos(a) * r * 0.62, c + math.sin(a) * r * 0.62, r * 0.38, 0.2, rnd, 10)}" '
                         f'fill="{smoke}"/>')
        for _ in range(7):
            a = rnd.uniform(0, 2 * math.pi)
            d = r * rnd.uniform(0.3, 0.5)
            p.append(f'<path d="{Blob(c + math.cos(a) * d, c + math.sin(a) * d, r * rnd.uniform(0.45, 0.55), 0.2, rnd, 11)}" '
                     f'fill="{outer}" stroke="#8e2a14" stroke-width="0.7"/>')
        for _ in range(4):
            a = rnd.uniform(0, 2 * math.pi)
            d = r * rnd.uniform(0.05, 0.25)
            p.append(f'<path d="{Blob(c + math.cos(a) * d, c + math.sin(a) * d, r * 0.38, 0.2, rnd, 10)}" '
                     f'fill="{inner}"/>')
        Sparks(6 + stage * 3, r * 0.95, r * 1.3)
    else:
        r = 30 * scale
        for _ in range(8):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(0.25, 0.55) * r
            p.append(f'<path d="{Blob(c + math.cos(a) * d, c + math.sin(a) * d, r * 0.42, 0.25, rnd, 10)}" '
                     f'fill="{smoke}"/>')
        ember = svg.Radial([(0, '#ffe07a'), (0.5, '#ff7a1a'), (1, '#9c2a14')])
        p.append(f'<path d="{Blob(c, c + r * 0.15, r * 0.3, 0.3, rnd, 10)}" fill="{ember}"/>')
        for _ in range(9):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(0.55, 0.95) * r
            p.append(f'<circle cx="{F(c + math.cos(a) * d)}" cy="{F(c + math.sin(a) * d)}" r="1.1" fill="#ffb347"/>')
    p.append('</g>')
    return ''.join(p)


def Bang():
    svg = Svg(256, 64)
    rnd = random.Random(64)
    for stage in range(4):
        svg.Add(Fireball(svg, stage * 64, 64, stage, rnd))
    Write(svg, 'level_1', 'Bang')


# ---------------------------------------------------------------- finish

def Finish():
    """The finish gate as a light-grey line drawing: a chequered line across
    the road (the picture's rows 170 to 302 lie on the road) and a pole at the
    far kerb with a banner."""
    svg = Svg(159, 307)
    grey = '#cfd2d6'
    p = [f'<g fill="none" stroke="{grey}" stroke-width="1.4" stroke-linejoin="round">']
    # Chequered strip, two squares wide, from kerb to kerb.
    x0, top, cell = 30, 171, 10
    rows = 13
    for row in range(rows):
        for col in range(2):
            x, y = x0 + col * cell, top + row * cell
            if (row + col) % 2 == 0:
                p.append(f'<rect x="{x}" y="{y}" width="{cell}" height="{cell}" fill="{grey}" stroke="none"/>')
    p.append(f'<rect x="{x0}" y="{top}" width="{cell * 2}" height="{cell * rows}"/>')
    # The pole, its foot at the far kerb, and the banner hanging from its arm.
    p.append('<path d="M40,171 L40,6"/>')
    p.append('<path d="M35,171 L45,171 M37,168 L43,168"/>')
    p.append('<path d="M40,9 L154,9"/>')
    p.append('<path d="M40,20 L52,9" stroke-width="1"/>')
    p.append('<circle cx="40" cy="4.5" r="2"/>')
    p.append('<path d="M48,9 L48,14 M146,9 L146,14" stroke-width="1"/>')
    # The cloth is dark so the lettering reads over any background.
    p.append('<path d="M44,14 L150,14 L150,46 Q97,52 44,46 Z" fill="#2b2e33"/>')
    # A row of chequer along the banner's top, then the word.
    for i in range(21):
        if i % 2 == 0:
            p.append(f'<rect x="{44 + i * 5.05:.2f}" y="14" width="5.05" height="5" fill="{grey}" stroke="none"/>')
    p.append('<path d="M44,19 L150,19"/>')
    p.extend(words.Words(svg, 'ФИНИШ', (45, 20, 149, 46), lambda text, size: [
        f'<text x="97" y="40" font-family="{kFont}" font-size="{size}" font-weight="bold" '
        f'text-anchor="middle" fill="{grey}" stroke="none" letter-spacing="1">{text}</text>'], 18))
    p.append('</g>')
    svg.Add(''.join(p))
    Write(svg, 'level_1', 'Finish1')


# ---------------------------------------------------------------- level_2

def SkyLevel2():
    """A sandy plain under a pale sky; the horizon at row 132, the plain
    reaching the road's kerb at row 300."""
    w, h, period = 1920, 300, 1281
    horizon = 132
    svg = Svg(w, h)
    sky = svg.Linear([(0, '#8fb8d8'), (0.6, '#c9dceb'), (1, '#f1eadb')], 0, 0, 0, horizon, user=True)
    svg.Add(f'<rect width="{w}" height="{horizon + 1}" fill="{sky}"/>')
    plain = svg.Linear([(0, '#e7cf9f'), (0.25, '#dcbc82'), (0.7, '#cfa56a'), (1, '#bd9157')],
                       0, horizon, 0, h, user=True)
    svg.Add(f'<rect y="{horizon}" width="{w}" height="{h - horizon}" fill="{plain}"/>')
    rnd = random.Random(1281)
    tile = []
    # The sun, high and hazy.
    sun = svg.Radial([(0, '#fffdf3'), (0.35, '#fff6d8', 0.9), (1, '#fff6d8', 0)])
    tile.append(f'<circle cx="980" cy="38" r="34" fill="{sun}"/>')
    # Thin high clouds.
    for i in range(7):
        x, y = (i + rnd.uniform(0.1, 0.9)) * period / 7, rnd.uniform(16, 84)
        tile.append(Wisp(x, y, rnd.uniform(90, 170), rnd))
    # Distant mesas on the horizon, hazy violet: a cap rock over steep
    # cliffs and talus slopes, the right-hand faces in shade.
    for x in (90, 300, 560, 760, 1100):
        x += rnd.uniform(-30, 30)
        wd, ht = rnd.uniform(50, 140), rnd.uniform(12, 26)
        l, r = x - wd / 2, x + wd / 2
        cliff = ht * 0.55
        body = (f'M{F(l - ht * 1.6)},{horizon} Q{F(l - ht * 0.4)},{F(horizon - ht * 0.35)} '
                f'{F(l - 2)},{F(horizon - cliff)} L{F(l)},{F(horizon - ht)} L{F(r)},{F(horizon - ht)} '
                f'L{F(r + 2)},{F(horizon - cliff)} Q{F(r + ht * 0.5)},{F(horizon - ht * 0.35)} '
                f'{F(r + ht * 1.8)},{horizon} Z')
        tile.append(f'<path d="{body}" fill="#c2b2ba"/>')
        shade = (f'M{F(x + wd * 0.18)},{F(horizon - ht)} L{F(r)},{F(horizon - ht)} L{F(r + 2)},{F(horizon - cliff)} '
                 f'Q{F(r + ht * 0.5)},{F(horizon - ht * 0.35)} {F(r + ht * 1.8)},{horizon} '
                 f'L{F(x + wd * 0.3)},{horizon} Z')
        tile.append(f'<path d="{shade}" fill="#a8979f"/>')
        tile.append(f'<rect x="{F(l)}" y="{F(horizon - ht)}" width="{F(wd)}" height="2" fill="#d8ccce"/>')
        tile.append(f'<path d="M{F(l + 1)},{F(horizon - cliff)} L{F(r + 1)},{F(horizon - cliff)}" '
                    'stroke="#b3a2aa" stroke-width="0.8"/>')
    # Haze over the horizon.
    haze = svg.Linear([(0, '#f1eadb', 0), (0.7, '#f1eadb', 0.55), (1, '#f1eadb', 0)])
    tile.append(f'<rect y="{horizon - 10}" width="{period}" height="18" fill="{haze}"/>')
    # Low dunes: long soft swells, flatter and paler towards the horizon,
    # each lit on its crest and shaded in its lee.
    bands = [(146, 3, '#e4c894', 2), (164, 5, '#dcbd86', 3), (190, 7, '#d4b077', 2),
             (226, 9, '#cca46a', 3), (266, 10, '#c4995e', 4)]
    for band, (y0, amp, colour, k) in enumerate(bands):
        pts = []
        for x in range(0, period + 1, 7):
            u = 2 * math.pi * x / period
            y = y0 - amp * (0.75 * math.sin(k * u + band * 1.7) + 0.25 * math.sin((2 * k + 1) * u + band))
            pts.append((x, y))
        d = 'M0,300 L' + ' L'.join(f'{F(x)},{F(y)}' for x, y in pts) + f' L{period},300 Z'
        top = y0 - amp
        fill = svg.Linear([(0, Mix(colour, '#fff4dc', 0.35)), (0.25, colour),
                           (1, Mix(colour, '#8a6238', 0.25))], 0, top, 0, top + 40 + band * 8, user=True)
        tile.append(f'<path d="{d}" fill="{fill}"/>')
    # Scrub, stones and dry grass, larger towards the road.
    for _ in range(110):
        x = rnd.uniform(0, period)
        y = 140 + 150 * rnd.random() ** 0.7
        t = (y - 150) / 150
        kind = rnd.random()
        if kind < 0.45:
            r = 1.2 + 3.5 * t
            tile.append(f'<ellipse cx="{F(x)}" cy="{F(y)}" rx="{F(r * 1.6)}" ry="{F(r)}" fill="#8b7350"/>')
            tile.append(f'<ellipse cx="{F(x - r * 0.4)}" cy="{F(y - r * 0.35)}" rx="{F(r * 0.8)}" '
                        f'ry="{F(r * 0.45)}" fill="#b59a6e"/>')
        else:
            r = 2 + 6 * t
            blades = ' '.join(f'M{F(x)},{F(y)} l{F(rnd.uniform(-1, 1) * r)},{F(-rnd.uniform(0.6, 1) * r)}'
                              for _ in range(6))
            tile.append(f'<path d="{blades}" stroke="{rnd.choice(["#8f7a3f", "#a08b4a", "#7a6a36"])}" '
                        'stroke-width="1" fill="none" stroke-linecap="round"/>')
    # Boulder clusters in the middle distance and dry bushes close by.
    for i in range(6):
        x = (i + rnd.uniform(0.2, 0.8)) * period / 6
        y = rnd.uniform(175, 240)
        size = 3 + (y - 170) / 14
        rock = svg.Linear([(0, '#b79a78'), (0.5, '#94765a'), (1, '#6e5640')])
        for _ in range(3):
            bx = x + rnd.uniform(-1.2, 1.2) * size
            d = Blob(bx, y - size * 0.4, size * rnd.uniform(0.6, 1), 0.25, rnd, 8)
            tile.append(f'<path d="{d}" fill="{rock}"/>')
        tile.append(f'<ellipse cx="{F(x + size * 0.6)}" cy="{F(y + size * 0.35)}" rx="{F(size * 1.8)}" '
                    f'ry="{F(size * 0.3)}" fill="#8a6a45" opacity="0.5"/>')
    for i in range(10):
        x = (i + rnd.uniform(0.1, 0.9)) * period / 10
        y = rnd.uniform(262, 288)
        r = rnd.uniform(5, 8)
        twigs = ' '.join(f'M{F(x)},{F(y)} q{F(rnd.uniform(-1, 1) * r * 0.6)},{F(-r * 0.5)} '
                         f'{F(rnd.uniform(-1.2, 1.2) * r)},{F(-rnd.uniform(0.6, 1.1) * r)}' for _ in range(9))
        tile.append(f'<path d="{twigs}" stroke="#7d6a3c" stroke-width="1" fill="none" stroke-linecap="round"/>')
        tile.append(f'<ellipse cx="{F(x)}" cy="{F(y + 0.5)}" rx="{F(r * 0.9)}" ry="1.2" fill="#8f6f47" opacity="0.6"/>')
    # The gravel shoulder along the road.
    shoulder = svg.Linear([(0, '#b08652', 0), (1, '#8f6d45', 0.8)])
    tile.append(f'<rect y="286" width="{period}" height="14" fill="{shoulder}"/>')
    svg.Add(Looped(''.join(tile), period, w))
    Write(svg, 'level_2', 'Sky')


def Pit():
    """A pit across the road on its piece of road surface.  It lies on the
    road from road row 5 to 125 (Y 305 to 425), so its surface copies the
    road's shading for those rows; the top corners stay black.  Seen from
    above at a slant: spilled earth around a ragged hole, its far end wall
    and its right-hand wall lit, the bottom lost in the dark."""
    svg = Svg(69, 121)
    svg.Add(f'<rect width="69" height="121" fill="{AsphaltFill(svg, 5)}"/>')
    svg.Add('<rect x="0" y="4" width="69" height="2" fill="#d9d9d2"/>')
    svg.Add('<rect x="0" y="116" width="69" height="2" fill="#d9d9d2"/>')
    svg.Add('<path d="M0,0 L3,0 L0,3 Z M69,0 L66,0 L69,3 Z" fill="#000000"/>')
    rnd = random.Random(69)

    def Outline(left, right, top, bottom, jag, n=16):
        """A ragged closed outline between the given bounds, as points."""
        pts = []
        for i in range(n + 1):
            y = top + (bottom - top) * i / n
            pts.append((left + rnd.uniform(-jag, jag), y))
        tip_bottom = [(left + (right - left) * t + rnd.uniform(-jag, jag), bottom + rnd.uniform(0, jag))
                      for t in (0.3, 0.6)]
        side = []
        for i in range(n, -1, -1):
            y = top + (bottom - top) * i / n
            side.append((right + rnd.uniform(-jag, jag), y))
        tip_top = [(left + (right - left) * t + rnd.uniform(-jag, jag), top - rnd.uniform(0, jag))
                   for t in (0.7, 0.35)]
        return pts + tip_bottom + side + tip_top

    # Spilled earth around the hole.
    spill = Outline(4, 65, 7, 113, 2.5)
    svg.Add(f'<path d="M{Pts(spill)} Z" fill="#7b5836"/>')
    for _ in range(40):
        x = rnd.choice([rnd.uniform(4, 12), rnd.uniform(57, 65), rnd.uniform(8, 60)])
        y = rnd.uniform(8, 113)
        svg.Add(f'<circle cx="{F(x)}" cy="{F(y)}" r="{F(rnd.uniform(0.6, 1.4))}" '
                f'fill="{rnd.choice(["#9a7248", "#5e4127", "#a98256"])}"/>')
    # The hole itself with its walls.
    hole = Outline(11, 58, 12, 108, 1.8)
    hole_d = f'M{Pts(hole)} Z'
    clip = svg.Clip(f'<path d="{hole_d}"/>')
    depth = svg.Linear([(0, '#3a2818'), (0.25, '#1c130c'), (1, '#0c0907')])
    inner = [f'<rect width="69" height="121" fill="{depth}"/>']
    wall = svg.Linear([(0, '#a77b4c'), (0.5, '#8a6238'), (1, '#5e4024')])
    inner.append(f'<path d="M0,0 L69,0 L69,24 Q50,27 34,23 Q20,21 0,26 Z" fill="{wall}"/>')
    for y in (15, 19):
        inner.append(f'<path d="M0,{y} Q34,{y + 2} 69,{y - 1}" stroke="#6b4a2b" stroke-width="0.9" fill="none"/>')
    side = svg.Linear([(0, '#5a3d22', 0), (1, '#8d653b')], 0, 0, 1, 0)
    inner.append(f'<path d="M50,0 L69,0 L69,121 L54,121 Q49,70 50,0 Z" fill="{side}"/>')
    svg.Add(f'<g clip-path="{clip}">{"".join(inner)}</g>')
    svg.Add(f'<path d="{hole_d}" fill="none" stroke="#3b2816" stroke-width="1"/>')
    # Broken asphalt lips and a few chunks.
    for _ in range(9):
        x = rnd.choice([rnd.uniform(3, 8), rnd.uniform(60, 65)])
        y = rnd.uniform(10, 108)
        svg.Add(f'<path d="M{F(x)},{F(y)} l3,-1.5 l2,2.5 l-2.5,2 z" fill="#6a6d72" stroke="#2e3034" '
                'stroke-width="0.5"/>')
    for x0, y0 in ((4, 30), (64, 70), (6, 92)):
        svg.Add(f'<path d="M{x0},{y0} l{-3 if x0 < 30 else 3},2 l{-1 if x0 < 30 else 1},4" stroke="#2f3135" '
                'stroke-width="0.8" fill="none"/>')
    Write(svg, 'level_2', 'Car')


def Dust():
    svg = Svg(87, 30)
    rnd = random.Random(30)
    for stage in range(3):
        ox = stage * 29
        r = [7.5, 10.5, 13.5][stage]
        parts = [f'<g transform="translate({ox},0)">']
        fill = svg.Radial([(0, '#e8d4ad'), (0.7, '#c7a874'), (1, '#9e8054')], 0.4, 0.35, 0.7)
        for _ in range(3 + stage * 2):
            a = rnd.uniform(math.pi, 2 * math.pi)
            d = rnd.uniform(0.2, 0.6) * r
            cx = 14.5 + math.cos(a) * d
            cy = 30 - r * 0.9 + math.sin(a) * d * 0.6
            parts.append(f'<path d="{Blob(cx, cy, r * rnd.uniform(0.55, 0.7), 0.2, rnd, 9)}" fill="{fill}"/>')
        for _ in range(2 + stage * 2):
            parts.append(f'<circle cx="{F(rnd.uniform(2, 27))}" cy="{F(rnd.uniform(30 - 2 * r, 28))}" '
                         'r="0.9" fill="#b8996a"/>')
        parts.append('</g>')
        svg.Add(''.join(parts))
    Write(svg, 'level_2', 'Bang')


def Bridge():
    """Planks laid across two beams, seen from above at a slant: the riding
    surface spans rows 8 to 44."""
    svg = Svg(110, 52)
    beam = svg.Linear([(0, '#8a5a32'), (1, '#4e321c')])
    svg.Add('<ellipse cx="55" cy="48" rx="52" ry="3.5" fill="#1c140e"/>')
    svg.Add(f'<rect x="1" y="5" width="108" height="6" rx="1.5" fill="{beam}" stroke="#2b1b0f" stroke-width="0.8"/>')
    svg.Add(f'<rect x="1" y="41" width="108" height="6" rx="1.5" fill="{beam}" stroke="#2b1b0f" stroke-width="0.8"/>')
    rnd = random.Random(110)
    x = 3
    while x < 106:
        wd = rnd.uniform(7, 9)
        tone = rnd.choice(['#c08a52', '#b47e48', '#c9975d', '#a97343'])
        plank = svg.Linear([(0, Mix(tone, '#ffffff', 0.15)), (1, Mix(tone, '#000000', 0.25))], 0, 0, 1, 0)
        top = 7 + rnd.uniform(-0.8, 0.8)
        bottom = 45 + rnd.uniform(-0.8, 0.8)
        svg.Add(f'<rect x="{F(x)}" y="{F(top)}" width="{F(wd - 1)}" height="{F(bottom - top)}" rx="1" '
                f'fill="{plank}" stroke="#3b2614" stroke-width="0.7"/>')
        # Grain and nails.
        svg.Add(f'<path d="M{F(x + wd * 0.4)},{F(top + 4)} q1,12 0,28" stroke="{Mix(tone, "#000000", 0.3)}" '
                'stroke-width="0.5" fill="none"/>')
        for ny in (8, 44):
            svg.Add(f'<circle cx="{F(x + wd / 2 - 0.5)}" cy="{ny}" r="0.7" fill="#3a3a3a"/>')
        x += wd
    Write(svg, 'level_2', 'Most')


# ---------------------------------------------------------------- level_3

def Ridge(period, base, amp, terms, seed, step=7):
    """A mountain ridge as points (x, y) over one period: a sum of sines whose
    periods divide the loop, sampled at a step that divides it too."""
    rnd = random.Random(seed)
    waves = [(k, rnd.uniform(0, 2 * math.pi), rnd.uniform(0.4, 1) / (1 + i * 0.6))
             for i, k in enumerate(terms)]
    total = sum(a for _, _, a in waves)
    pts = []
    for x in range(0, period + 1, step):
        v = sum(a * math.sin(2 * math.pi * k * x / period + ph) for k, ph, a in waves) / total
        # Sharpen the peaks: mountains, not hills.
        v = math.copysign(abs(v) ** 0.8, v)
        pts.append((x, base - amp * v))
    return pts


def BackFonLevel3():
    """Mountains over a lake: sky, two ranges with snow, the lake with their
    reflection, and the near shore that meets the road's kerb at row 300."""
    w, h, period = 1920, 300, 1281
    water = 208
    svg = Svg(w, h)
    sky = svg.Linear([(0, '#1f5fae'), (0.55, '#5c96d4'), (1, '#b8d6ef')], 0, 0, 0, water, user=True)
    svg.Add(f'<rect width="{w}" height="{water + 1}" fill="{sky}"/>')
    tile_sky = []
    rnd = random.Random(3)
    for x in (150, 560, 980):
        tile_sky.append(Cloud(svg, x + rnd.uniform(-40, 40), rnd.uniform(40, 70), rnd.uniform(16, 24), rnd))
    svg.Add(Looped(''.join(tile_sky), period, w))

    def Range(pts, fill, snow_line, snow, dark):
        d = 'M0,' + F(water) + ' L' + ' L'.join(f'{F(x)},{F(y)}' for x, y in pts) + f' L{period},{water} Z'
        parts = [f'<path d="{d}" fill="{fill}"/>']
        # Snow above the snow line, clipped to the ridge; its lower edge runs
        # down the gullies in tongues.
        clip = svg.Clip(f'<path d="{d}"/>')
        if snow:
            def SnowEdge(x):
                u = 2 * math.pi * x / period
                return snow_line + 5 * math.sin(37 * u) + 3 * math.sin(83 * u + 1) + 2 * math.sin(151 * u)
            edge = [(x, SnowEdge(x)) for x in range(0, period + 1, 3)]
            caps = f'M0,0 L{Pts(edge)} L{period},0 Z'
            parts.append(f'<g clip-path="{clip}"><path d="{caps}" fill="{snow}"/></g>')
        # Shaded right-hand faces: from each peak down to the next valley.
        for i in range(1, len(pts) - 1):
            if pts[i][1] < pts[i - 1][1] and pts[i][1] <= pts[i + 1][1]:
                j = i + 1
                while j < len(pts) - 1 and pts[j + 1][1] >= pts[j][1]:
                    j += 1
                face = pts[i:j + 1]
                foot = (pts[i][0] + (pts[j][0] - pts[i][0]) * 0.35, water)
                parts.append(f'<path d="M{Pts(face)} L{F(foot[0])},{F(foot[1])} Z" fill="{dark}" opacity="0.55"/>')
        return ''.join(parts)

    distant = Ridge(period, 130, 30, [3, 4, 11, 19], 10)
    far = Ridge(period, 118, 62, [2, 3, 7, 13, 21], 11)
    near = Ridge(period, 176, 36, [3, 5, 9, 17, 29], 12)
    distant_fill = svg.Linear([(0, '#b3c6de'), (1, '#a3b8d3')], 0, 90, 0, water, user=True)
    far_fill = svg.Linear([(0, '#8fa3c0'), (0.6, '#7890ae'), (1, '#6a8298')], 0, 50, 0, water, user=True)
    near_fill = svg.Linear([(0, '#4f6b55'), (0.5, '#3a5a44'), (1, '#2b4635')], 0, 130, 0, water, user=True)
    mountains = (Range(distant, distant_fill, 116, '#e6eef7', '#9aaecb')
                 + Range(far, far_fill, 92, '#f4f7fb', '#56698a')
                 + Range(near, near_fill, 0, None, '#1f3327'))
    # Firs along the foot of the near range.
    woods = []
    wrnd = random.Random(5)
    for i in range(150):
        x = (i + wrnd.uniform(0, 1)) * period / 150
        ht = wrnd.uniform(5, 10)
        woods.append(f'<path d="M{F(x)},{F(water - ht - 2)} L{F(x + ht * 0.35)},{water} L{F(x - ht * 0.35)},{water} Z" '
                     f'fill="{wrnd.choice(["#23402d", "#2a4a33", "#1d3727"])}"/>')
    mountains += ''.join(woods)
    mountains += f'<rect y="{water - 1}" width="{period}" height="1.5" fill="#9bb7c9" opacity="0.7"/>'
    svg.Add(Looped(mountains, period, w))
    # The lake: a mirrored, darkened copy under the shoreline, with ripples.
    lake = svg.Linear([(0, '#4d86b8'), (1, '#244d78')], 0, water, 0, 290, user=True)
    svg.Add(f'<rect y="{water}" width="{w}" height="{h - water}" fill="{lake}"/>')
    clip = svg.Clip(f'<rect y="{water}" width="{w}" height="{h - water}"/>')
    svg.Add(f'<g clip-path="{clip}" opacity="0.35">'
            f'<g transform="translate(0,{2 * water}) scale(1,-1)">{Looped(mountains, period, w)}</g></g>')
    ripples = []
    for _ in range(120):
        x = rnd.uniform(0, period)
        y = rnd.uniform(water + 3, 282)
        ripples.append(f'<rect x="{F(x)}" y="{F(y)}" width="{F(rnd.uniform(8, 30))}" height="1" '
                       f'fill="#cfe3f3" opacity="{F(rnd.uniform(0.25, 0.6))}"/>')
    svg.Add(Looped(''.join(ripples), period, w))
    # Near shore: pebbles and grass down to the kerb.
    shore = svg.Linear([(0, '#7c8f4a'), (0.5, '#5f7a3a'), (1, '#8d8b7c')], 0, 284, 0, 300, user=True)
    edge = []
    for i in range(0, period + 1, 7):
        edge.append((i, 284 - 2 * math.sin(2 * math.pi * 9 * i / period) - 1.5 * math.sin(2 * math.pi * 23 * i / period)))
    bank = f'<path d="M0,300 L{Pts(edge)} L{period},300 Z" fill="{shore}"/>'
    for _ in range(60):
        x = rnd.uniform(0, period)
        bank += (f'<ellipse cx="{F(x)}" cy="{F(rnd.uniform(291, 299))}" rx="{F(rnd.uniform(1.5, 3))}" '
                 f'ry="{F(rnd.uniform(1, 1.8))}" fill="{rnd.choice(["#a8a598", "#8f8c80", "#c2bfb2"])}"/>')
    svg.Add(Looped(bank, period, w))
    Write(svg, 'level_3', 'BackFon')


def Barrier():
    """A red-and-white striped road barrier on two legs, on pure blue."""
    svg = Svg(33, 69)
    svg.Add('<rect width="33" height="69" fill="#0000ff" opacity="0"/>')
    svg.Add('<ellipse cx="16.5" cy="66.5" rx="15" ry="2.2" fill="#2a2b2e"/>')
    legs = '#c9ced5'
    svg.Add(f'<path d="M6,26 L3,66 M27,26 L30,66 M6,26 L9,66 M27,26 L24,66" stroke="{legs}" '
            'stroke-width="2" stroke-linecap="round"/>')
    svg.Add('<path d="M3,66 L9,66 M24,66 L30,66" stroke="#3a3e45" stroke-width="2.4" stroke-linecap="round"/>')
    clip = svg.Clip('<rect x="1.5" y="12" width="30" height="15" rx="1.5"/>')
    stripes = ''.join(f'<path d="M{x},30 L{x + 8},9 L{x + 14},9 L{x + 6},30 Z" fill="#e52a22"/>'
                      for x in range(-14, 36, 12))
    svg.Add(f'<rect x="1.5" y="12" width="30" height="15" rx="1.5" fill="#f6f6f2"/>')
    svg.Add(f'<g clip-path="{clip}">{stripes}</g>')
    svg.Add('<rect x="1.5" y="12" width="30" height="15" rx="1.5" fill="none" stroke="#17181b" stroke-width="1"/>')
    svg.Add('<rect x="2.5" y="13" width="28" height="2" fill="#ffffff" opacity="0.35"/>')
    # Warning lamp on top.
    lamp = svg.Radial([(0, '#fff3b0'), (0.6, '#ffb020'), (1, '#c86a00')])
    svg.Add('<rect x="15" y="8" width="3" height="4" fill="#3a3e45"/>')
    svg.Add(f'<circle cx="16.5" cy="5.5" r="4" fill="{lamp}" stroke="#17181b" stroke-width="0.8"/>')
    Write(svg, 'level_3', 'Car')


def Tracer():
    """Three tracer streaks of 30 x 3 stacked, each a white-hot core line
    between two orange glow lines, fading out towards the tail (left)."""
    svg = Svg(30, 9)
    for row, length in enumerate([30, 26, 22]):
        y = row * 3
        x0 = 30 - length
        glow = svg.Linear([(0, '#ff5a00', 0), (0.3, '#ff7a1a'), (1, '#ffb347')], x0, 0, 30, 0, user=True)
        core = svg.Linear([(0, '#ffb347', 0), (0.25, '#ffd86b'), (0.8, '#fff6cf'), (1, '#ffffff')],
                          x0, 0, 30, 0, user=True)
        svg.Add(f'<rect x="{x0 + 4}" y="{y}" width="{length - 5}" height="1" fill="{glow}"/>')
        svg.Add(f'<rect x="{x0 + 4}" y="{y + 2}" width="{length - 5}" height="1" fill="{glow}"/>')
        svg.Add(f'<rect x="{x0}" y="{y + 1}" width="{length}" height="1" fill="{core}"/>')
    Write(svg, 'level_3', 'Fire')


if __name__ == '__main__':
    Road()
    SkyLevel1()
    BackFonLevel1()
    Cars()
    Motorcycle('level_1', gun=False)
    Motorcycle('level_3', gun=True)
    Bang()
    Finish()
    SkyLevel2()
    Pit()
    Dust()
    Bridge()
    BackFonLevel3()
    Barrier()
    Tracer()
    if kLayoutFile:
        words.WriteLayout(kLayoutFile, kLayout)
    if kDiffering:
        print('differ from their drawings: ' + ', '.join(kDiffering))
        sys.exit(1)
