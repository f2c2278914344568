#!/usr/bin/env python3
"""Writes the launcher's picture sources (the SVG files next to this script).

The SVG files are committed; the build renders them with rsvg-convert and needs
no Python.  Run this script after changing a drawing here and commit both.

Style of the whole launcher: dark gunmetal surfaces, brushed-steel rims, one
orange accent, white or pale-steel lettering in DejaVu Sans.
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette shared by every picture.
kInk = '#0b0d10'
kDeep = '#14171c'
kGun = '#23272e'
kGunLight = '#3a404a'
kSteelDark = '#5d6673'
kSteel = '#a9b2bd'
kSteelLight = '#e8ecf1'
kOrange = '#ff7a1a'
kOrangeLight = '#ffb347'
kOrangeDeep = '#c24a00'
kFont = "'DejaVu Sans'"
kFontCond = "'DejaVu Sans Condensed', 'DejaVu Sans'"


class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []

    def Text(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<svg xmlns="http://www.w3.org/2000/svg" '
               'xmlns:xlink="http://www.w3.org/1999/xlink" '
               f'width="{self.width}" height="{self.height}" '
               f'viewBox="0 0 {self.width} {self.height}">']
        if self.defs:
            out.append('<defs>')
            out.extend(self.defs)
            out.append('</defs>')
        out.extend(self.body)
        out.append('</svg>')
        return '\n'.join(out) + '\n'


def LinearV(gid, stops, y1=0, y2=1, x1=0, x2=0, units=None, extra=''):
    """A linear gradient; stops are (offset, colour[, opacity])."""
    u = f' gradientUnits="{units}"' if units else ''
    s = ''.join(_Stop(st) for st in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{u}{extra}>'
            f'{s}</linearGradient>')


def Radial(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None, extra=''):
    u = f' gradientUnits="{units}"' if units else ''
    f = ''
    if fx is not None:
        f = f' fx="{fx}" fy="{fy}"'
    s = ''.join(_Stop(st) for st in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}{u}{extra}>{s}</radialGradient>'


def _Stop(st):
    if len(st) == 3:
        return f'<stop offset="{st[0]}" stop-color="{st[1]}" stop-opacity="{st[2]}"/>'
    return f'<stop offset="{st[0]}" stop-color="{st[1]}"/>'


def Write(name, svg):
    with open(os.path.join(HERE, name), 'w', encoding='utf-8') as f:
        f.write(svg.Text())


# ---------------------------------------------------------------------------
# The sport bike with its rider, side view facing right, in a 400 x 240 box.

class SportBike:
    @staticmethod
    def Defs(p):
        return '\n'.join([
            LinearV(p + 'paint', [(0, kOrangeLight), (0.45, kOrange), (1, kOrangeDeep)]),
            LinearV(p + 'dark', [(0, '#4a515c'), (0.5, '#262a31'), (1, '#121418')]),
            LinearV(p + 'leather', [(0, '#3d434d'), (0.6, '#1d2026'), (1, '#0f1114')]),
            LinearV(p + 'chrome', [(0, '#f4f6f8'), (0.5, '#8d96a1'), (1, '#444a53')]),
            LinearV(p + 'glass', [(0, '#9fc4e0', 0.85), (1, '#1c2c3b', 0.9)], x1=0, y1=0, x2=1, y2=1),
            LinearV(p + 'visor', [(0, '#ffcf7a'), (0.4, '#7a3a10'), (1, '#1a0d05')], x1=0, y1=0, x2=1, y2=1),
            Radial(p + 'tyre', [(0, '#2b2e34'), (0.78, '#1c1e22'), (0.93, '#33373e'), (1, '#0d0e10')]),
            Radial(p + 'disc', [(0, '#d9dee4'), (0.7, '#9aa3ad'), (1, '#5b636d')]),
        ])

    @staticmethod
    def Wheel(p, cx, cy, front):
        out = [f'<circle cx="{cx}" cy="{cy}" r="46" fill="url(#{p}tyre)"/>',
               f'<circle cx="{cx}" cy="{cy}" r="35" fill="#0f1114"/>',
               f'<circle cx="{cx}" cy="{cy}" r="34" fill="none" stroke="{kOrange}" stroke-width="3"/>']
        if front:
            out.append(f'<circle cx="{cx}" cy="{cy}" r="24" fill="url(#{p}disc)"/>')
            for i in range(10):
                a = i * math.pi / 5
                out.append(f'<circle cx="{cx + 18 * math.cos(a):.1f}" cy="{cy + 18 * math.sin(a):.1f}" '
                           'r="1.8" fill="#3a3f47"/>')
            out.append(f'<circle cx="{cx}" cy="{cy}" r="12" fill="#15171b"/>')
        # Three split spokes, as on a sport bike's cast wheel.
        for i in range(3):
            a = i * 2 * math.pi / 3 + (0.5 if front else 1.1)
            for d in (-0.12, 0.12):
                x2 = cx + 32 * math.cos(a + d)
                y2 = cy + 32 * math.sin(a + d)
                out.append(f'<line x1="{cx}" y1="{cy}" x2="{x2:.1f}" y2="{y2:.1f}" '
                           'stroke="#b9c1cb" stroke-width="4" stroke-linecap="round"/>')
        out.append(f'<circle cx="{cx}" cy="{cy}" r="7" fill="url(#{p}chrome)"/>')
        out.append(f'<circle cx="{cx}" cy="{cy}" r="2.5" fill="#2a2e34"/>')
        return '\n'.join(out)

    @staticmethod
    def Draw(p):
        rx, ry, fx, fy = 92, 182, 318, 182
        parts = []
        # Swingarm and chain guard behind the rear wheel's hub.
        parts.append(SportBike.Wheel(p, rx, ry, False))
        parts.append(f'<path d="M 172,146 L 178,160 L {rx + 4},{ry + 6} L {rx - 2},{ry - 6} Z" '
                     f'fill="url(#{p}chrome)" stroke="#2a2e34" stroke-width="1"/>')
        # Engine and frame.
        parts.append(f'<path d="M 160,128 L 246,112 L 262,150 L 236,176 L 186,178 L 162,160 Z" '
                     f'fill="url(#{p}dark)"/>')
        parts.append('<path d="M 182,140 L 232,132 L 240,156 L 196,164 Z" fill="#3c424c"/>')
        for i in range(4):
            x = 190 + i * 11
            parts.append(f'<line x1="{x}" y1="{140 - i * 2}" x2="{x + 5}" y2="{162 - i * 2}" '
                         'stroke="#1a1d22" stroke-width="2"/>')
        parts.append(f'<path d="M 170,124 L 276,96 L 280,106 L 176,138 Z" fill="url(#{p}chrome)" opacity="0.9"/>')
        # Header pipe and a short muffler rising under the tail.
        parts.append('<path d="M 240,170 Q 214,192 176,176" fill="none" stroke="#7d8590" '
                     'stroke-width="7" stroke-linecap="round"/>')
        parts.append(f'<path d="M 182,160 L 120,130 L 112,146 L 176,178 Z" fill="url(#{p}chrome)" '
                     'stroke="#30343b" stroke-width="1"/>')
        parts.append('<ellipse cx="116" cy="138" rx="5" ry="9" transform="rotate(26 116 138)" '
                     'fill="#202328" stroke="#6b737e" stroke-width="1.5"/>')
        # Front fork, then the front wheel over it.
        parts.append(f'<line x1="{fx}" y1="{fy}" x2="284" y2="86" stroke="url(#{p}chrome)" '
                     'stroke-width="10" stroke-linecap="round"/>')
        parts.append(SportBike.Wheel(p, fx, fy, True))
        parts.append(f'<path d="M {fx - 8},{fy} L 302,130 L 310,128 L {fx + 4},{fy - 4} Z" '
                     'fill="#d8a531" stroke="#6d5216" stroke-width="1"/>')
        # Front mudguard.
        parts.append(f'<path d="M 282,150 Q 312,124 352,148 L 346,154 Q 314,136 290,156 Z" '
                     f'fill="url(#{p}paint)"/>')
        # Tail, seat and tank.
        parts.append(f'<path d="M 40,84 L 120,100 L 172,96 L 168,128 L 118,126 L 54,104 Q 40,96 40,84 Z" '
                     f'fill="url(#{p}paint)"/>')
        parts.append('<path d="M 44,86 L 60,100 L 112,114 L 118,104 Z" fill="#1b1e23" opacity="0.55"/>')
        parts.append('<path d="M 110,96 Q 132,92 168,92 L 168,100 L 114,104 Z" fill="#1b1e23"/>')
        parts.append(f'<path d="M 160,96 Q 176,70 226,72 L 252,96 L 240,126 L 168,130 Z" '
                     f'fill="url(#{p}paint)"/>')
        # Main fairing with its dark lower panel and number plate.
        parts.append(f'<path d="M 226,72 L 268,76 Q 300,80 332,100 L 356,118 Q 344,130 322,132 '
                     f'L 300,160 Q 266,182 214,178 L 196,170 L 214,140 L 240,126 Z" fill="url(#{p}paint)"/>')
        parts.append(f'<path d="M 214,140 L 262,132 L 300,140 L 300,160 Q 266,182 214,178 L 196,170 Z" '
                     f'fill="url(#{p}dark)"/>')
        parts.append(f'<path d="M 244,100 L 300,96 L 326,108 L 300,124 L 252,124 Z" fill="{kSteelLight}" '
                     'opacity="0.92"/>')
        parts.append(f'<text x="282" y="120" font-family={kFont!r} font-weight="bold" font-size="20" '
                     f'text-anchor="middle" fill="{kInk}">7</text>'.replace("'DejaVu Sans'", 'DejaVu Sans'))
        # Headlight and windscreen.
        parts.append('<path d="M 330,102 L 352,116 L 340,118 Z" fill="#fff3c8"/>')
        parts.append(f'<path d="M 268,76 Q 286,56 312,70 L 330,100 Q 300,80 268,76 Z" fill="url(#{p}glass)"/>')
        # Rider: leg, torso, arm, helmet.
        parts.append(f'<path d="M 136,92 Q 170,88 206,112 L 212,126 L 196,134 L 150,114 Z" '
                     f'fill="url(#{p}leather)"/>')
        parts.append(f'<path d="M 196,116 L 214,126 L 184,164 L 170,156 Z" fill="url(#{p}leather)"/>')
        parts.append(f'<path d="M 166,154 L 190,158 L 192,168 L 160,166 Z" fill="#101215" '
                     f'stroke="{kOrange}" stroke-width="1.5"/>')
        parts.append(f'<path d="M 126,96 Q 138,58 196,44 Q 230,38 252,52 L 252,70 Q 220,70 196,82 '
                     f'Q 170,96 158,112 Z" fill="url(#{p}leather)"/>')
        parts.append(f'<path d="M 136,84 Q 160,58 214,46" fill="none" stroke="{kOrange}" '
                     'stroke-width="4" stroke-linecap="round"/>')
        parts.append(f'<path d="M 142,96 Q 170,70 222,60" fill="none" stroke="{kSteelLight}" '
                     'stroke-width="2" stroke-linecap="round" opacity="0.7"/>')
        parts.append(f'<path d="M 232,56 L 256,86 L 288,90" fill="none" stroke="url(#{p}leather)" '
                     'stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>')
        parts.append('<circle cx="290" cy="90" r="6" fill="#101215"/>')
        parts.append(f'<path d="M 244,30 Q 262,18 282,30 Q 292,40 288,56 L 270,66 Q 248,66 240,54 '
                     f'Q 236,40 244,30 Z" fill="url(#{p}paint)" stroke="#3a1a05" stroke-width="1"/>')
        parts.append(f'<path d="M 266,34 Q 282,32 290,46 L 286,54 Q 274,52 264,46 Z" fill="url(#{p}visor)"/>')
        parts.append(f'<path d="M 246,34 Q 258,26 272,28" fill="none" stroke="{kSteelLight}" '
                     'stroke-width="2.5" stroke-linecap="round" opacity="0.8"/>')
        return '\n'.join(parts)


# ---------------------------------------------------------------------------
# Push buttons with real alpha: the menu column and the panels' buttons.

kStates = ('up', 'en', 'down')


def PlateButton(width, height, label, state, fontSize):
    """A rounded gunmetal plate in a brushed-steel rim with orange slashes.

    up: at rest; en: lit (orange rim glow, brighter face); down: pressed in
    (rim lit from below, dark face, label one pixel lower and orange).
    """
    svg = Svg(width, height)
    w, h = width, height
    r = min(10, h // 4)
    if state == 'down':
        rim = [(0, '#2b3038'), (0.5, kSteelDark), (1, kSteelLight)]
        face = [(0, '#07080a'), (0.35, '#121418'), (1, '#1f232a')]
    elif state == 'en':
        rim = [(0, '#fff4e6'), (0.45, kOrangeLight), (1, kOrangeDeep)]
        face = [(0, '#535b67'), (0.5, '#2e333b'), (1, '#1b1e24')]
    else:
        rim = [(0, kSteelLight), (0.5, kSteel), (1, '#3c434d')]
        face = [(0, '#434a55'), (0.5, '#262a31'), (1, '#15171b')]
    svg.defs.append(LinearV('rim', rim))
    svg.defs.append(LinearV('face', face))
    svg.defs.append(LinearV('gloss', [(0, '#ffffff', 0.22), (1, '#ffffff', 0.0)]))
    svg.defs.append(LinearV('shade', [(0, '#000000', 0.65), (1, '#000000', 0.0)]))
    svg.defs.append(Radial('glow', [(0, kOrange, 0.55), (1, kOrange, 0.0)], cx=0.5, cy=1.0, r=0.7))
    svg.defs.append('<filter id="soft" x="-20%" y="-40%" width="140%" height="180%">'
                    '<feGaussianBlur stdDeviation="1.6"/></filter>')
    svg.defs.append(f'<clipPath id="inner"><rect x="2.5" y="2.5" width="{w - 5}" height="{h - 5}" '
                    f'rx="{r - 2}"/></clipPath>')
    b = svg.body
    b.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{r}" fill="url(#rim)"/>')
    b.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{r}" fill="none" '
             f'stroke="{kInk}" stroke-opacity="0.8" stroke-width="1"/>')
    b.append(f'<rect x="2.5" y="2.5" width="{w - 5}" height="{h - 5}" rx="{r - 2}" fill="url(#face)"/>')
    b.append('<g clip-path="url(#inner)">')
    if state == 'en':
        b.append(f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#glow)"/>')
    if state == 'down':
        b.append(f'<rect x="0" y="2" width="{w}" height="{h * 0.45:.1f}" fill="url(#shade)"/>')
    else:
        b.append(f'<rect x="0" y="2" width="{w}" height="{(h - 4) * 0.48:.1f}" fill="url(#gloss)"/>')
    # Two slashes at either end: the racing accent of the whole launcher.
    slash = {'up': kOrange, 'en': kOrangeLight, 'down': kOrangeDeep}[state]
    dy = 1 if state == 'down' else 0
    sw = 4 if h >= 40 else 3
    gap = sw + 3
    count = 2 if w >= 150 else 1
    for x0 in (9, w - 9 - (count - 1) * gap - sw - 6):
        for i in range(count):
            x = x0 + i * gap
            b.append(f'<path d="M {x + 6},{8 + dy} L {x + 6 + sw},{8 + dy} L {x + sw},{h - 8 + dy} '
                     f'L {x},{h - 8 + dy} Z" fill="{slash}" opacity="{0.95 if i == 0 else 0.6}"/>')
    b.append('</g>')
    # The label: dark drop shadow, then the letters; the lit state adds a glow.
    ty = h / 2 + fontSize * 0.36 + dy
    font = (f'font-family="DejaVu Sans" font-stretch="condensed" font-weight="bold" '
            f'font-size="{fontSize}" letter-spacing="{1.0 if fontSize >= 15 else 0.5}" '
            'text-anchor="middle"')
    cx = w / 2
    b.append(f'<text x="{cx}" y="{ty + 1.2:.1f}" {font} fill="#000000" fill-opacity="0.85">{label}</text>')
    if state == 'en':
        b.append(f'<text x="{cx}" y="{ty:.1f}" {font} fill="{kOrange}" filter="url(#soft)">{label}</text>')
        fill = '#ffffff'
    elif state == 'down':
        fill = kOrangeLight
    else:
        fill = kSteelLight
    b.append(f'<text x="{cx}" y="{ty:.1f}" {font} fill="{fill}">{label}</text>')
    return svg


kMenu = [('BBut4', 'СТАРТ'), ('BBut5', 'РЕЗУЛЬТАТЫ'), ('BBut6', 'ПОМОЩЬ'),
         ('BBut7', 'ОБ ИГРЕ'), ('BBut8', 'ВЫХОД')]
kCardButtons = [('BBut10', 106, 38, 'СТАРТ'), ('BBut11', 105, 38, 'ОТМЕНА')]


def WriteButtons():
    for name, label in kMenu:
        for state in kStates:
            Write(f'{name}-{state}.svg', PlateButton(180, 40, label, state, 16))
    for name, w, h, label in kCardButtons:
        for state in kStates:
            Write(f'{name}-{state}.svg', PlateButton(w, h, label, state, 13))


# ---------------------------------------------------------------------------
# The title strip (top 29 rows of the window skin) and its three small keys.

kStripHeight = 29


def StripGradient(gid, top):
    """Brushed-steel strip colours by window row; top = the window row at y 0.

    The small keys are opaque pictures laid over the strip, so they paint their
    background with this same gradient shifted to their own row.
    """
    return LinearV(gid, [(0, '#f3f5f8'), (0.08, '#d4d9df'), (0.45, '#a4adb8'),
                         (0.55, '#8c96a2'), (0.9, '#5a626e'), (1, '#3a404a')],
                   y1=-top, y2=kStripHeight - 1 - top, units='userSpaceOnUse')


kStripKeys = [('BBut3', 'bar', 505), ('BBut2', 'square', 524), ('BBut1', 'cross', 542)]
kStripKeyTop = 9


def StripKey(glyph, state):
    """A 14 x 15 key: a small dark plate on the strip with a pale glyph.

    en lights the plate orange; down presses it in and moves the glyph down and
    right by one pixel.
    """
    svg = Svg(14, 15)
    svg.defs.append(StripGradient('strip', kStripKeyTop))
    if state == 'en':
        face = [(0, kOrangeLight), (0.5, kOrange), (1, kOrangeDeep)]
        ink = '#ffffff'
        rim = '#7a2e00'
    elif state == 'down':
        face = [(0, '#050607'), (0.6, '#15181c'), (1, '#2a2f36')]
        ink = kOrange
        rim = '#000000'
    else:
        face = [(0, '#4a515c'), (0.5, '#2a2e35'), (1, '#15171b')]
        ink = kSteelLight
        rim = '#1a1d22'
    svg.defs.append(LinearV('face', face))
    b = svg.body
    b.append('<rect width="14" height="15" fill="url(#strip)"/>')
    b.append(f'<rect x="0.5" y="0.5" width="13" height="14" rx="2.5" fill="url(#face)" '
             f'stroke="{rim}" stroke-width="1"/>')
    if state != 'down':
        b.append('<path d="M 2,2.5 L 12,2.5" stroke="#ffffff" stroke-opacity="0.35" stroke-width="1"/>')
    d = 1 if state == 'down' else 0
    if glyph == 'bar':
        b.append(f'<rect x="{3.5 + d}" y="{9.5 + d}" width="7" height="2" fill="{ink}"/>')
    elif glyph == 'square':
        b.append(f'<rect x="{3.5 + d}" y="{4 + d}" width="7" height="7" fill="none" stroke="{ink}" '
                 'stroke-width="1.2"/>')
        b.append(f'<rect x="{3.5 + d}" y="{4 + d}" width="7" height="2" fill="{ink}"/>')
    else:
        b.append(f'<path d="M {3.6 + d},{4.1 + d} L {10.4 + d},{10.9 + d} M {10.4 + d},{4.1 + d} '
                 f'L {3.6 + d},{10.9 + d}" stroke="{ink}" stroke-width="1.9" stroke-linecap="round"/>')
    return svg


def WriteStripKeys():
    for name, glyph, _ in kStripKeys:
        for state in kStates:
            Write(f'{name}-{state}.svg', StripKey(glyph, state))


# ---------------------------------------------------------------------------
# The window skin, 562 x 452.

kMenuLeft, kMenuTop, kMenuWidth, kMenuHeight, kMenuStep = 192, 88, 185, 41, 56


def Backdrop(svg, w, h, top=0):
    """Dark gunmetal ground with a faint diagonal weave, shared by the panels."""
    svg.defs.append(Radial('ground', [(0, '#262b33'), (0.6, '#171a1f'), (1, '#090a0c')],
                           cx=0.5, cy=0.45, r=0.75))
    svg.defs.append('<pattern id="weave" width="6" height="6" patternUnits="userSpaceOnUse">'
                    '<path d="M 0,6 L 6,0" stroke="#ffffff" stroke-opacity="0.035" stroke-width="1"/>'
                    '<path d="M -1,1 L 1,-1 M 5,7 L 7,5" stroke="#ffffff" stroke-opacity="0.035" '
                    'stroke-width="1"/></pattern>')
    svg.body.append(f'<rect y="{top}" width="{w}" height="{h - top}" fill="url(#ground)"/>')
    svg.body.append(f'<rect y="{top}" width="{w}" height="{h - top}" fill="url(#weave)"/>')


def SpeedLines(svg, x0, x1, ys, colour, opacity):
    for i, y in enumerate(ys):
        length = (x1 - x0) * (0.55 + 0.45 * ((i * 37) % 10) / 10)
        svg.body.append(f'<path d="M {x1 - length:.0f},{y} L {x1},{y}" stroke="{colour}" '
                        f'stroke-opacity="{opacity}" stroke-width="{1 + (i % 3)}" stroke-linecap="round"/>')


def Skin():
    w, h = 562, 452
    svg = Svg(w, h)
    Backdrop(svg, w, h, kStripHeight)
    svg.defs.append(SportBike.Defs('bk'))
    svg.defs.append('<filter id="fade" x="0" y="0" width="1" height="1">'
                    '<feColorMatrix type="saturate" values="0.55"/></filter>')
    svg.defs.append(LinearV('logo', [(0, kOrangeLight), (0.55, kOrange), (1, kOrangeDeep)]))
    svg.defs.append(LinearV('plate', [(0, '#000000', 0.55), (1, '#000000', 0.7)]))
    svg.defs.append(LinearV('floor', [(0, '#000000', 0.0), (1, '#000000', 0.65)]))
    svg.defs.append(StripGradient('strip', 0))
    svg.defs.append(LinearV('edge', [(0, kSteelLight), (1, kSteelDark)]))
    b = svg.body
    # Motion streaks behind the faded bike.
    SpeedLines(svg, 0, 250, range(210, 400, 11), kSteel, 0.07)
    SpeedLines(svg, 0, 180, range(236, 380, 23), kOrange, 0.10)
    b.append('<g opacity="0.30" filter="url(#fade)" transform="translate(12,128) scale(1.34)">')
    b.append(SportBike.Draw('bk'))
    b.append('</g>')
    b.append(f'<rect y="{h - 120}" width="{w}" height="120" fill="url(#floor)"/>')
    # The game's name above the menu.
    cx = kMenuLeft + kMenuWidth / 2
    b.append(f'<text x="{cx + 2}" y="74" font-family="DejaVu Sans" font-weight="bold" font-style="oblique" '
             'font-size="38" letter-spacing="5" text-anchor="middle" fill="#000000" '
             'fill-opacity="0.6">ТРАССА</text>')
    b.append(f'<text x="{cx}" y="71" font-family="DejaVu Sans" font-weight="bold" font-style="oblique" '
             'font-size="38" letter-spacing="5" text-anchor="middle" fill="url(#logo)" '
             f'stroke="#3a1600" stroke-width="1">ТРАССА</text>')
    # The calm plate under the menu column.
    px, py = kMenuLeft - 12, kMenuTop - 8
    pw, ph = kMenuWidth + 24, 4 * kMenuStep + kMenuHeight + 16
    b.append(f'<rect x="{px}" y="{py}" width="{pw}" height="{ph}" rx="12" fill="url(#plate)" '
             f'stroke="{kSteelDark}" stroke-opacity="0.7" stroke-width="1"/>')
    b.append(f'<path d="M {px + 14},{py + 0.5} L {px + pw - 14},{py + 0.5}" stroke="{kOrange}" '
             'stroke-width="2"/>')
    b.append(f'<path d="M {px + 14},{py + ph - 0.5} L {px + pw - 14},{py + ph - 0.5}" stroke="{kOrange}" '
             'stroke-opacity="0.5" stroke-width="1"/>')
    # Title strip: brushed steel, the emblem and the name; the right end stays
    # plain for the three small keys.
    b.append(f'<rect width="{w}" height="{kStripHeight}" fill="url(#strip)"/>')
    for y in range(3, kStripHeight - 3, 2):
        b.append(f'<path d="M 0,{y + 0.5} L 500,{y + 0.5}" stroke="#ffffff" stroke-opacity="0.06"/>')
    b.append(f'<path d="M 0,{kStripHeight - 0.5} L {w},{kStripHeight - 0.5}" stroke="{kInk}"/>')
    b.append(f'<path d="M 0,{kStripHeight + 0.5} L {w},{kStripHeight + 0.5}" stroke="{kOrange}" '
             'stroke-opacity="0.75"/>')
    for i in range(3):
        x = 10 + i * 7
        b.append(f'<path d="M {x + 5},7 L {x + 9},7 L {x + 4},22 L {x},22 Z" fill="{kOrange}" '
                 f'stroke="#7a2e00" stroke-width="0.6" opacity="{1 - i * 0.25}"/>')
    b.append('<text x="38" y="20.5" font-family="DejaVu Sans" font-weight="bold" font-size="14" '
             'letter-spacing="2" fill="#ffffff" fill-opacity="0.7">ТРАССА</text>')
    b.append(f'<text x="38" y="19.5" font-family="DejaVu Sans" font-weight="bold" font-size="14" '
             f'letter-spacing="2" fill="{kGun}">ТРАССА</text>')
    b.append(f'<text x="124" y="19" font-family="DejaVu Sans" font-size="11" fill="{kSteelDark}">'
             '· мотогонки в трёх уровнях</text>')
    # Window edge: a dark outline with a thin steel bevel inside it.
    b.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{kInk}"/>')
    b.append(f'<path d="M 1.5,{kStripHeight + 1} L 1.5,{h - 1.5} L {w - 1.5},{h - 1.5} '
             f'L {w - 1.5},{kStripHeight + 1}" fill="none" stroke="{kSteelDark}" stroke-opacity="0.8"/>')
    return svg


def Main():
    WriteButtons()
    WriteStripKeys()
    Write('Image1.svg', Skin())


if __name__ == '__main__':
    Main()
