#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the launcher's picture sources (the SVG files next to this script).

The SVG files are committed; the build renders them with rsvg-convert and needs
no Python.  Run this script after changing a drawing here and commit both.

Style of the whole launcher: dark gunmetal surfaces, brushed-steel rims, one
orange accent, white or pale-steel lettering in DejaVu Sans.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'art'))
import svg_file  # noqa: E402  (found through the path above)
import words  # noqa: E402
from words import T  # noqa: E402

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


def Svg(width, height):
    """A launcher picture: its drawings refer to their own shapes (xlink:href)."""
    return svg_file.Svg(width, height, xlink=True)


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


# With --check nothing is written: the script lists the committed sources that
# differ from what it would write and fails if there are any.
kCheckOnly = False
kStale = []
# With --language L --catalogue PATH --out FOLDER the pictures with words are
# drawn in L into FOLDER, and --layout FILE lists their words (words.py).
kOut = None
kLayout = {}


def Write(name, svg):
    if svg.words:
        kLayout[name] = {'width': svg.width, 'height': svg.height, 'defs': svg.defs, 'words': svg.words}
    if kOut is not None:
        if svg.words:
            svg_file.WriteOrCheck(os.path.join(kOut, name), svg.Text(), False)
        return
    if not svg_file.WriteOrCheck(os.path.join(HERE, name), svg.Text(), kCheckOnly):
        kStale.append(name)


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
            LinearV(p + 'visor', [(0, '#8fb4d4'), (0.4, '#2a3a4a'), (1, '#0a0d10')], x1=0, y1=0, x2=1, y2=1),
            LinearV(p + 'helmet', [(0, '#ffffff'), (0.6, '#d9dee4'), (1, '#8d96a1')]),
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
        # Sprocket and chain run from the rear hub to the gearbox.
        parts.append(f'<circle cx="{rx}" cy="{ry}" r="15" fill="#3a3f47" stroke="#15171b" stroke-width="2" '
                     'stroke-dasharray="2.5 1.5"/>')
        parts.append(f'<path d="M {rx},{ry - 15} L 196,152 M {rx},{ry + 15} L 198,170" stroke="#8d96a1" '
                     'stroke-width="2.5" stroke-dasharray="3 1.5"/>')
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
                     f'Q 236,40 244,30 Z" fill="url(#{p}helmet)" stroke="#2a2e34" stroke-width="1"/>')
        parts.append(f'<path d="M 240,44 Q 256,30 284,30 L 287,36 Q 258,36 242,52 Z" fill="{kOrange}"/>')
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
    # It stays between the slashes.
    if state == 'en':
        fill = '#ffffff'
    elif state == 'down':
        fill = kOrangeLight
    else:
        fill = kSteelLight
    cx = w / 2

    def Label(text, size):
        ty = h / 2 + size * 0.36 + dy
        font = (f'font-family="DejaVu Sans" font-stretch="condensed" font-weight="bold" '
                f'font-size="{size}" letter-spacing="{1.0 if fontSize >= 15 else 0.5}" '
                'text-anchor="middle"')
        out = [f'<text x="{cx}" y="{ty + 1.2:.1f}" {font} fill="#000000" fill-opacity="0.85">{text}</text>']
        if state == 'en':
            out.append(f'<text x="{cx}" y="{ty:.1f}" {font} fill="{kOrange}" filter="url(#soft)">{text}</text>')
        out.append(f'<text x="{cx}" y="{ty:.1f}" {font} fill="{fill}">{text}</text>')
        return out
    inner = 9 + (count - 1) * gap + sw + 6 + 1
    b.extend(words.Words(svg, label, (inner, 3, w - inner, h - 3), Label, fontSize))
    return svg


# The words are translated where they are drawn (words.Words); T marks them
# for the catalogue here.
def N_(text):
    return text


kMenu = [('BBut4', N_('СТАРТ')), ('BBut5', N_('РЕЗУЛЬТАТЫ')), ('BBut6', N_('ПОМОЩЬ')),
         ('BBut7', N_('ОБ ИГРЕ')), ('BBut8', N_('ВЫХОД'))]
kCardButtons = [('BBut10', 106, 38, N_('СТАРТ')), ('BBut11', 105, 38, N_('ОТМЕНА'))]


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


def StripGround(svg, top, width):
    """The strip's gradient and its faint brushed rows, as seen from window row top."""
    svg.defs.append(StripGradient('strip', top))
    svg.body.append(f'<rect y="{-top}" width="{width}" height="{kStripHeight}" fill="url(#strip)"/>')
    for y in range(3, kStripHeight - 3, 2):
        svg.body.append(f'<path d="M 0,{y - top + 0.5} L {width},{y - top + 0.5}" stroke="#ffffff" '
                        'stroke-opacity="0.06"/>')


kStripKeys = [('BBut3', 'bar', 505), ('BBut2', 'square', 524), ('BBut1', 'cross', 542)]
kStripKeyTop = 9


def StripKey(glyph, state):
    """A 14 x 15 key: a small dark plate on the strip with a pale glyph.

    en lights the plate orange; down presses it in and moves the glyph down and
    right by one pixel.
    """
    svg = Svg(14, 15)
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
    StripGround(svg, kStripKeyTop, 14)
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


def ChequeredFlag(svg, x, y, width, height, opacity, mirror=False, cols=8, rows=4):
    """A chequered cloth bent by a sine wave, drawn as small quadrilaterals."""
    def P(u, v):
        uu = 1 - u if mirror else u
        px = x + uu * width
        py = y + v * height + math.sin(u * math.pi * 1.6) * height * 0.12 * (0.4 + u)
        return px, py
    out = [f'<g opacity="{opacity}">']
    for r in range(rows):
        for c in range(cols):
            if (r + c) % 2:
                continue
            pts = [P(c / cols, r / rows), P((c + 1) / cols, r / rows),
                   P((c + 1) / cols, (r + 1) / rows), P(c / cols, (r + 1) / rows)]
            d = ' '.join(f'{px:.1f},{py:.1f}' for px, py in pts)
            out.append(f'<polygon points="{d}" fill="#ffffff"/>')
    top = [P(c / 16, 0) for c in range(17)]
    bottom = [P(c / 16, 1) for c in range(17)]
    outline = ' '.join(f'{px:.1f},{py:.1f}' for px, py in top + bottom[::-1])
    out.append(f'<polygon points="{outline}" fill="none" stroke="#ffffff" stroke-width="1"/>')
    px, py = P(0, 0)
    out.append(f'<path d="M {px:.1f},{py - 4:.1f} L {px:.1f},{py + height * 1.8:.1f}" stroke="#ffffff" '
               'stroke-width="2.5" stroke-linecap="round"/>')
    out.append('</g>')
    svg.body.append('\n'.join(out))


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
    svg.defs.append(LinearV('edge', [(0, kSteelLight), (1, kSteelDark)]))
    b = svg.body
    # Motion streaks behind the faded bike.
    SpeedLines(svg, 0, 250, range(210, 400, 11), kSteel, 0.07)
    SpeedLines(svg, 0, 180, range(236, 380, 23), kOrange, 0.10)
    b.append('<g opacity="0.24" filter="url(#fade)" transform="translate(4,146) scale(1.38)">')
    b.append(SportBike.Draw('bk'))
    b.append('</g>')
    b.append(f'<rect y="{h - 120}" width="{w}" height="120" fill="url(#floor)"/>')
    # Faint chequered flags waving in the upper corners.
    ChequeredFlag(svg, 24, 52, 118, 62, 0.10)
    ChequeredFlag(svg, w - 24 - 118, 52, 118, 62, 0.10, mirror=True)
    # The game's name above the menu.
    cx = kMenuLeft + kMenuWidth / 2

    def Logo(text, size):
        return [f'<text x="{cx + 2}" y="74" font-family="DejaVu Sans" font-weight="bold" font-style="oblique" '
                f'font-size="{size}" letter-spacing="5" text-anchor="middle" fill="#000000" '
                f'fill-opacity="0.6">{text}</text>',
                f'<text x="{cx}" y="71" font-family="DejaVu Sans" font-weight="bold" font-style="oblique" '
                f'font-size="{size}" letter-spacing="5" text-anchor="middle" fill="url(#logo)" '
                f'stroke="#3a1600" stroke-width="1">{text}</text>']
    # Between the two flags, above the menu's plate.
    b.extend(words.Words(svg, 'ТРАССА', (146, 34, 416, 80), Logo, 38))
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
    StripGround(svg, 0, w)
    b.append(f'<path d="M 0,{kStripHeight - 0.5} L {w},{kStripHeight - 0.5}" stroke="{kInk}"/>')
    b.append(f'<path d="M 0,{kStripHeight + 0.5} L {w},{kStripHeight + 0.5}" stroke="{kOrange}" '
             'stroke-opacity="0.75"/>')
    for i in range(3):
        x = 10 + i * 7
        b.append(f'<path d="M {x + 5},7 L {x + 9},7 L {x + 4},22 L {x},22 Z" fill="{kOrange}" '
                 f'stroke="#7a2e00" stroke-width="0.6" opacity="{1 - i * 0.25}"/>')
    def StripName(text, size):
        return [f'<text x="38" y="20.5" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" '
                f'letter-spacing="2" fill="#ffffff" fill-opacity="0.7">{text}</text>',
                f'<text x="38" y="19.5" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" '
                f'letter-spacing="2" fill="{kGun}">{text}</text>']

    def Tagline(text, size):
        return [f'<text x="126" y="{19 + dy}" font-family="DejaVu Sans" font-size="{size}" fill="{fill}" '
                f'fill-opacity="{opacity}">{text}</text>'
                for dy, fill, opacity in ((1, '#ffffff', 0.55), (0, kGunLight, 1))]
    b.extend(words.Words(svg, 'ТРАССА', (36, 4, 122, 25), StripName, 14))
    # TRANSLATORS: the title strip's line after the game's name, from its dot.
    b.extend(words.Words(svg, '· мотогонки в трёх уровнях', (124, 4, 500, 25), Tagline, 11))
    # Window edge: a dark outline with a thin steel bevel inside it.
    b.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{kInk}"/>')
    b.append(f'<path d="M 1.5,{kStripHeight + 1} L 1.5,{h - 1.5} L {w - 1.5},{h - 1.5} '
             f'L {w - 1.5},{kStripHeight + 1}" fill="none" stroke="{kSteelDark}" stroke-opacity="0.8"/>')
    return svg


# ---------------------------------------------------------------------------
# Panels.

def SteelFrame(svg, w, h, gid='frame'):
    """A dark outline with a two-pixel brushed-steel bevel just inside it."""
    svg.defs.append(LinearV(gid, [(0, kSteelLight), (0.5, kSteel), (1, kSteelDark)]))
    svg.body.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{kInk}"/>')
    svg.body.append(f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" fill="none" stroke="url(#{gid})" '
                    'stroke-width="2"/>')
    svg.body.append(f'<rect x="3.5" y="3.5" width="{w - 7}" height="{h - 7}" fill="none" stroke="{kInk}" '
                    'stroke-opacity="0.6"/>')


def Slashes(svg, x, y, height, count, colour=kOrange):
    for i in range(count):
        xi = x + i * 7
        svg.body.append(f'<path d="M {xi + height * 0.33:.1f},{y} L {xi + height * 0.33 + 4:.1f},{y} '
                        f'L {xi + 4},{y + height} L {xi},{y + height} Z" fill="{colour}" '
                        f'opacity="{1 - i * 0.3:.2f}"/>')


def ShadowedWords(svg, x, y, text, size, box, font, fill, shadow, shadowOpacity):
    """Words with a dark shadow shifted by shadow (dx, dy) under them; font(size)
    gives their font attributes, box (x0, y0, x1, y1) is where they may go."""
    def Draw(shown, shownSize):
        attributes = font(shownSize)
        return [f'<text x="{x + shadow[0]}" y="{y + shadow[1]}" {attributes} fill="#000000" '
                f'fill-opacity="{shadowOpacity}">{shown}</text>',
                f'<text x="{x}" y="{y}" {attributes} fill="{fill}">{shown}</text>']
    svg.body.extend(words.Words(svg, text, box, Draw, size))


def Heading(svg, x, y, text, size, box, anchor='middle', fill=kSteelLight, spacing=2):
    ShadowedWords(svg, x, y, text, size, box,
                  lambda s: (f'font-family="DejaVu Sans" font-weight="bold" font-size="{s}" '
                             f'letter-spacing="{spacing}" text-anchor="{anchor}"'), fill, (0, 1.5), 0.8)


def Caption(svg, x, y, text, size, box, anchor='middle', fill='#ffffff', weight='normal', extra=''):
    ShadowedWords(svg, x, y, text, size, box,
                  lambda s: f'font-family="DejaVu Sans" font-weight="{weight}" font-size="{s}" '
                            f'text-anchor="{anchor}"{extra}', fill, (1, 1), 0.85)


kEditLeft, kEditTop, kEditWidth, kEditHeight = 40, 64, 137, 27


def NameCard():
    w, h = 218, 275
    svg = Svg(w, h)
    svg.defs.append(LinearV('blue', [(0, '#2f6fc0'), (0.35, '#1b4b8f'), (1, '#0b1f42')]))
    svg.defs.append(LinearV('band', [(0, '#0d1b33'), (1, '#17305a')]))
    svg.defs.append(LinearV('well', [(0, '#050a14'), (1, '#2a4f86')]))
    svg.defs.append('<pattern id="weave" width="6" height="6" patternUnits="userSpaceOnUse">'
                    '<path d="M 0,6 L 6,0" stroke="#ffffff" stroke-opacity="0.04" stroke-width="1"/></pattern>')
    b = svg.body
    b.append(f'<rect width="{w}" height="{h}" fill="url(#blue)"/>')
    b.append(f'<rect width="{w}" height="{h}" fill="url(#weave)"/>')
    # Header band.
    b.append(f'<rect x="4" y="4" width="{w - 8}" height="24" fill="url(#band)"/>')
    b.append(f'<path d="M 4,28.5 L {w - 4},28.5" stroke="{kOrange}" stroke-width="1.5"/>')
    Slashes(svg, 12, 9, 14, 3)
    Heading(svg, 40, 21, 'НОВАЯ ГОНКА', 11, (38, 6, 211, 28), anchor='start', spacing=1.5)
    # Prompt, then the field frame the edit sits in.
    Caption(svg, w / 2, 52, 'Введите имя:', 15, (8, 33, 210, 59), weight='bold')
    ex, ey, ew, eh = kEditLeft, kEditTop, kEditWidth, kEditHeight
    b.append(f'<rect x="{ex - 4}" y="{ey - 4}" width="{ew + 8}" height="{eh + 8}" rx="4" fill="url(#well)" '
             f'stroke="{kInk}" stroke-width="1"/>')
    b.append(f'<rect x="{ex - 1.5}" y="{ey - 1.5}" width="{ew + 3}" height="{eh + 3}" fill="none" '
             f'stroke="{kOrange}" stroke-width="1"/>')
    b.append(f'<rect x="{ex}" y="{ey}" width="{ew}" height="{eh}" fill="#ffffff"/>')
    # A quiet hint and a chequered band between the field and the buttons.
    Caption(svg, w / 2, 130, 'удачи на трассе!', 12, (8, 112, 210, 148), fill='#c9d8ee')
    for row in range(2):
        for col in range(20):
            if (row + col) % 2 == 0:
                b.append(f'<rect x="{14 + col * 9.5:.1f}" y="{150 + row * 7}" width="9.5" height="7" '
                         'fill="#ffffff" fill-opacity="0.22"/>')
    b.append(f'<rect x="14" y="150" width="190" height="14" fill="none" stroke="#ffffff" '
             'stroke-opacity="0.25"/>')
    SteelFrame(svg, w, h)
    return svg


kGridLeft, kGridTop, kGridWidth, kGridHeight = 8, 64, 305, 213
kGridColumns = [(N_('позиция'), 42), (N_('игрок'), 155), (N_('время'), 102)]
kGridFrame = 2  # the grid's sunken frame, in pixels
kCaptionSize = 9


def Records():
    w, h = 328, 340
    svg = Svg(w, h)
    Backdrop(svg, w, h)
    svg.defs.append(LinearV('bar', [(0, '#4a515c'), (0.5, '#2b3038'), (1, '#1a1d22')]))
    b = svg.body
    Slashes(svg, 14, 14, 18, 3)
    Heading(svg, w / 2, 32, 'РЕЗУЛЬТАТЫ', 20, (40, 8, 288, 40))
    Slashes(svg, w - 14 - 18 * 0.33 - 4 - 14, 14, 18, 3)
    b.append(f'<path d="M 60,40.5 L {w - 60},40.5" stroke="{kOrange}" stroke-width="1.5"/>')
    # Column captions on a steel bar right above the grid.
    gx, gy = kGridLeft, kGridTop
    b.append(f'<rect x="{gx}" y="{gy - 18}" width="{kGridWidth}" height="18" fill="url(#bar)" '
             f'stroke="{kInk}"/>')
    # Each caption over its column, all in one size; the dividers stand on the
    # grid's own lines: the grid draws a two-pixel frame, then each column
    # followed by a one-pixel line.
    x = gx + kGridFrame
    for i, (text, width) in enumerate(kGridColumns):
        Caption(svg, x + width / 2, gy - 5.5, text, kCaptionSize, (x + 1, gy - 17, x + width - 1, gy - 1),
                fill=kOrangeLight, weight='bold', extra=' font-stretch="condensed"')
        x += width
        if i < len(kGridColumns) - 1:
            b.append(f'<path d="M {x + 0.5},{gy - 16} L {x + 0.5},{gy - 2}" stroke="{kSteel}" '
                     'stroke-opacity="0.5"/>')
        x += 1
    # White ground under the grid, in a thin dark frame.
    b.append(f'<rect x="{gx - 1.5}" y="{gy - 0.5}" width="{kGridWidth + 3}" height="{kGridHeight + 2}" '
             f'fill="none" stroke="{kInk}"/>')
    b.append(f'<rect x="{gx}" y="{gy}" width="{kGridWidth}" height="{kGridHeight}" fill="#ffffff"/>')
    SteelFrame(svg, w, h)
    return svg


def About():
    """A racer leaning into a bend, faded into the dark: credits scroll over it."""
    w, h = 327, 326
    svg = Svg(w, h)
    svg.defs.append(Radial('ground', [(0, '#25324a'), (0.55, '#141b28'), (1, '#07090d')],
                           cx=0.55, cy=0.6, r=0.8))
    svg.defs.append(Radial('sun', [(0, kOrange, 0.35), (1, kOrange, 0.0)], cx=0.5, cy=0.5, r=0.5))
    svg.defs.append(LinearV('veil', [(0, '#000000', 0.35), (0.5, '#000000', 0.15), (1, '#000000', 0.5)]))
    svg.defs.append(SportBike.Defs('bk'))
    svg.defs.append('<filter id="fade" x="0" y="0" width="1" height="1">'
                    '<feColorMatrix type="saturate" values="0.45"/></filter>')
    b = svg.body
    b.append(f'<rect width="{w}" height="{h}" fill="url(#ground)"/>')
    b.append('<ellipse cx="200" cy="200" rx="170" ry="120" fill="url(#sun)"/>')
    # The straight: dark asphalt with a kerb, the bike lifting its front wheel.
    ground = 284
    b.append(f'<rect y="{ground}" width="{w}" height="{h - ground}" fill="#0b0e12"/>')
    for i in range(12):
        x = i * 30 - 6
        b.append(f'<path d="M {x},{ground - 6} L {x + 30},{ground - 6} L {x + 26},{ground} L {x - 4},{ground} Z" '
                 f'fill="{kOrange if i % 2 else "#d8dde3"}" opacity="0.22"/>')
    SpeedLines(svg, 0, 150, range(150, 280, 9), kSteel, 0.09)
    SpeedLines(svg, 0, 110, range(166, 270, 21), kOrange, 0.12)
    b.append('<ellipse cx="170" cy="286" rx="120" ry="6" fill="#000000" opacity="0.6"/>')
    b.append('<g opacity="0.42" filter="url(#fade)" '
             f'transform="translate(84,{ground}) rotate(-17) scale(0.74) translate(-92,-228)">')
    b.append(SportBike.Draw('bk'))
    b.append('</g>')
    b.append(f'<rect width="{w}" height="{h}" fill="url(#veil)"/>')
    b.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{kInk}"/>')
    b.append(f'<path d="M 1.5,{h} L 1.5,1.5 L {w - 1.5},1.5 L {w - 1.5},{h}" fill="none" '
             f'stroke="{kSteelDark}" stroke-opacity="0.8"/>')
    return svg


def BottomStrip():
    w, h = 327, 19
    svg = Svg(w, h)
    svg.defs.append(LinearV('steel', [(0, '#c9cfd6'), (0.15, '#9aa3ad'), (0.6, '#737c87'), (1, '#4a515c')]))
    b = svg.body
    b.append(f'<rect width="{w}" height="{h}" fill="url(#steel)"/>')
    for y in range(4, h - 2, 2):
        b.append(f'<path d="M 0,{y + 0.5} L {w},{y + 0.5}" stroke="#ffffff" stroke-opacity="0.07"/>')
    b.append(f'<path d="M 0,0.5 L {w},0.5" stroke="{kInk}"/>')
    b.append(f'<path d="M 0,1.5 L {w},1.5" stroke="{kOrange}" stroke-opacity="0.8"/>')
    b.append(f'<path d="M 0,{h - 0.5} L {w},{h - 0.5}" stroke="{kInk}"/>')
    Slashes(svg, 8, 5, 10, 3)
    Slashes(svg, w - 8 - 14 - 3.3 - 4, 5, 10, 3)
    for x in (60, w - 60):
        b.append(f'<circle cx="{x}" cy="10" r="2.2" fill="#3a404a" stroke="#d0d6dd" stroke-width="0.6"/>')
    return svg


def CloseCross():
    """14 x 14 red cross on nothing, with a dark edge so it reads on any ground."""
    svg = Svg(14, 14)
    svg.defs.append(LinearV('red', [(0, '#ff6a4d'), (0.5, '#e0281a'), (1, '#9a0f06')], x1=0, y1=0, x2=1, y2=1))
    d = 'M 3,3 L 11,11 M 11,3 L 3,11'
    svg.body.append(f'<path d="{d}" stroke="#2a0402" stroke-width="5" stroke-linecap="round"/>')
    svg.body.append(f'<path d="{d}" stroke="url(#red)" stroke-width="3" stroke-linecap="round"/>')
    svg.body.append('<path d="M 3.3,2.6 L 6,5.3 M 10.7,2.6 L 8.9,4.4" stroke="#ffc2b5" '
                    'stroke-opacity="0.8" stroke-width="0.8" stroke-linecap="round"/>')
    return svg


def KeyCap(svg, x, y, w, h, label='', arrow=None, size=14):
    """A dark keyboard key with a steel rim, seen slightly from above."""
    b = svg.body
    b.append(f'<rect x="{x + 1}" y="{y + 4}" width="{w}" height="{h}" rx="6" fill="#000000" opacity="0.45"/>')
    b.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="url(#keyrim)" stroke="{kInk}"/>')
    b.append(f'<rect x="{x + 3}" y="{y + 2}" width="{w - 6}" height="{h - 8}" rx="4" fill="url(#keytop)"/>')
    b.append(f'<path d="M {x + 6},{y + 3.5} L {x + w - 6},{y + 3.5}" stroke="#ffffff" stroke-opacity="0.3"/>')
    cx, cy = x + w / 2, y + (h - 6) / 2 + 1
    if arrow:
        # A solid arrow head on a short shaft, pointing the key's way.
        angle = {'up': 0, 'right': 90, 'down': 180, 'left': 270}[arrow]
        b.append(f'<path d="M 0,-9 L 8,1 L 3,1 L 3,8 L -3,8 L -3,1 L -8,1 Z" fill="{kOrange}" '
                 f'stroke="#5a2000" stroke-width="0.8" transform="translate({cx},{cy}) rotate({angle})"/>')
    if label:
        b.append(f'<text x="{cx}" y="{cy + size * 0.36:.1f}" font-family="DejaVu Sans" font-weight="bold" '
                 f'font-size="{size}" text-anchor="middle" fill="{kSteelLight}">{label}</text>')


def PoliceCar(svg, p):
    """A patrol saloon facing left, in a 190 x 58 box with the ground at y 52."""
    out = []
    out.append('<ellipse cx="96" cy="53" rx="92" ry="4" fill="#000000" opacity="0.45"/>')
    out.append(f'<path d="M 6,42 L 8,31 Q 10,26 22,24 L 56,20 L 78,7 Q 84,4 94,4 L 134,4 Q 142,4 148,10 '
               f'L 162,21 L 182,23 Q 188,25 188,33 L 188,44 Q 188,46 184,46 L 8,46 Q 6,46 6,42 Z" '
               f'fill="url(#{p}body)" stroke="#1a1d22" stroke-width="1.2"/>')
    # Windows: windscreen, two side windows, rear window.
    out.append(f'<path d="M 62,20 L 80,9 Q 84,7 92,7 L 108,7 L 108,20 Z" fill="url(#{p}glass)"/>')
    out.append(f'<path d="M 112,7 L 132,7 Q 140,7 145,12 L 154,20 L 112,20 Z" fill="url(#{p}glass)"/>')
    out.append('<path d="M 108,7 L 112,7 L 112,20 L 108,20 Z" fill="#1a1d22"/>')
    # The blue stripe and the lettering on the doors.
    out.append('<path d="M 7,30 L 188,30 L 188,36 L 6,36 Z" fill="#1f4fb4"/>')
    out.extend(words.Words(svg, 'ПОЛИЦИЯ', (62, 37, 158, 46), lambda text, size: [
        f'<text x="110" y="44" font-family="DejaVu Sans" font-weight="bold" font-size="{size}" '
        f'text-anchor="middle" fill="#1f4fb4" letter-spacing="0.6">{text}</text>'], 7.5))
    svg.words[-1]['frame'] = 'police car'
    out.append('<path d="M 110,21 L 110,45 M 60,21 L 58,45" stroke="#6b737e" stroke-width="0.8"/>')
    # Head and tail lamps, the light bar on the roof.
    out.append('<path d="M 7,28 L 16,27 L 16,31 L 7,31 Z" fill="#fff3c8"/>')
    out.append('<path d="M 181,25 L 188,26 L 188,30 L 181,30 Z" fill="#d4231a"/>')
    out.append('<rect x="96" y="-2" width="26" height="6" rx="2" fill="#1a1d22"/>')
    out.append('<rect x="97" y="-1" width="11" height="4" rx="1.5" fill="#ff3b30"/>')
    out.append('<rect x="110" y="-1" width="11" height="4" rx="1.5" fill="#3b7bff"/>')
    out.append(f'<ellipse cx="102" cy="1" rx="12" ry="7" fill="url(#{p}redglow)"/>')
    out.append(f'<ellipse cx="116" cy="1" rx="12" ry="7" fill="url(#{p}blueglow)"/>')
    for cx in (38, 152):
        out.append(f'<path d="M {cx - 14},46 A 14 14 0 0 1 {cx + 14},46 Z" fill="#2a2e34"/>')
        out.append(f'<circle cx="{cx}" cy="45" r="11" fill="#15171b"/>')
        out.append(f'<circle cx="{cx}" cy="45" r="6.5" fill="url(#{p}hub)"/>')
        out.append(f'<circle cx="{cx}" cy="45" r="2" fill="#2a2e34"/>')
    return '\n'.join(out)


def PoliceCarDefs(p):
    return '\n'.join([
        LinearV(p + 'body', [(0, '#ffffff'), (0.6, '#dfe4ea'), (1, '#9aa3ad')]),
        LinearV(p + 'glass', [(0, '#6d8fb0'), (1, '#1b2836')], x1=0, y1=0, x2=1, y2=1),
        LinearV(p + 'hub', [(0, '#e6e9ee'), (1, '#6b737e')]),
        Radial(p + 'redglow', [(0, '#ff3b30', 0.7), (1, '#ff3b30', 0.0)]),
        Radial(p + 'blueglow', [(0, '#3b7bff', 0.7), (1, '#3b7bff', 0.0)]),
    ])


def Help():
    """The keys of the race on a grey stone slab."""
    w, h = 475, 326
    svg = Svg(w, h)
    svg.defs.append('<filter id="stone" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
                    '<feTurbulence type="fractalNoise" baseFrequency="0.045" numOctaves="5" seed="11" result="n"/>'
                    '<feDiffuseLighting in="n" surfaceScale="3.2" lighting-color="#8d9198" result="lit">'
                    '<feDistantLight azimuth="235" elevation="58"/></feDiffuseLighting>'
                    '<feComposite in="lit" in2="SourceGraphic" operator="in"/></filter>')
    svg.defs.append('<filter id="grain" x="0" y="0" width="1" height="1">'
                    '<feTurbulence type="turbulence" baseFrequency="0.6" numOctaves="2" seed="4"/>'
                    '<feColorMatrix type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 0.5 0"/>'
                    '<feComposite in2="SourceGraphic" operator="in"/></filter>')
    svg.defs.append(Radial('vignette', [(0, '#000000', 0.1), (0.7, '#000000', 0.35), (1, '#000000', 0.7)],
                           cx=0.5, cy=0.45, r=0.75))
    svg.defs.append(LinearV('keyrim', [(0, '#6b737e'), (1, '#1a1d22')]))
    svg.defs.append(LinearV('keytop', [(0, '#4a515c'), (1, '#23272e')]))
    svg.defs.append(PoliceCarDefs('pc'))
    b = svg.body
    b.append(f'<rect width="{w}" height="{h}" fill="#6a6e74" filter="url(#stone)"/>')
    b.append(f'<rect width="{w}" height="{h}" fill="#000000" filter="url(#grain)" opacity="0.5"/>')
    # Joints between the stone blocks.
    for d in ('M 0,112 Q 120,106 236,114 T 475,108', 'M 236,114 L 232,200',
              'M 0,236 Q 150,242 300,232 T 475,238', 'M 118,236 L 122,326', 'M 360,236 L 356,326',
              'M 150,0 L 146,112', 'M 352,0 L 356,110', 'M 300,232 L 306,112'):
        b.append(f'<path d="{d}" fill="none" stroke="#2a2c30" stroke-opacity="0.55" stroke-width="2"/>')
        b.append(f'<path d="{d}" fill="none" stroke="#b8bcc2" stroke-opacity="0.25" stroke-width="1" '
                 'transform="translate(1,1.5)"/>')
    b.append(f'<rect width="{w}" height="{h}" fill="url(#vignette)"/>')
    # Heading.
    Slashes(svg, 56, 24, 20, 3)
    Heading(svg, w / 2, 42, 'Клавиши управления', 22, (82, 16, 393, 50), spacing=0.5)
    Slashes(svg, w - 56 - 14 - 6.6 - 4, 24, 20, 3)
    b.append(f'<path d="M 130,52.5 L {w - 130},52.5" stroke="{kOrange}" stroke-width="2"/>')
    # Arrow keys in their usual inverted T, each with its caption.
    k, gap = 40, 5
    ux, uy = 118, 76
    px = 290  # the keys of the pause and of leaving the race
    sx, sy, sw = 38, 222, 200  # the space bar
    KeyCap(svg, ux, uy, k, k, arrow='up')
    KeyCap(svg, ux - k - gap, uy + k + gap, k, k, arrow='left')
    KeyCap(svg, ux, uy + k + gap, k, k, arrow='down')
    KeyCap(svg, ux + k + gap, uy + k + gap, k, k, arrow='right')
    Caption(svg, ux + k + 8, uy + 24, 'вверх', 14, (ux + k + 6, uy, px - 8, uy + k), anchor='start')
    Caption(svg, ux - k - gap - 8, uy + k + gap + 24, 'влево', 14, (4, uy + k + gap, ux - k - gap - 6, uy + 2 * k + gap),
            anchor='end')
    Caption(svg, ux + 2 * k + gap + 8, uy + k + gap + 24, 'вправо', 14,
            (ux + 2 * k + gap + 6, uy + k + gap, px - 4, uy + 2 * k + gap), anchor='start')
    Caption(svg, ux + k / 2, uy + 2 * k + gap + 20, 'вниз', 14, (ux - k - gap, uy + 2 * k + gap + 4, ux + 2 * k + gap, sy - 2))
    KeyCap(svg, px, uy, k, k, label='P', size=18)
    Caption(svg, px + k + 12, uy + 25, 'пауза', 14, (px + k + 10, uy, w - 4, uy + k), anchor='start')
    KeyCap(svg, px, uy + k + gap, k + 6, k, label='Esc', size=14)
    Caption(svg, px + k + 18, uy + k + gap + 18, 'выход', 14, (px + k + 16, uy + k + gap, w - 4, uy + k + gap + 22),
            anchor='start')
    Caption(svg, px + k + 18, uy + k + gap + 34, 'в главное меню', 14,
            (px + k + 16, uy + k + gap + 22, w - 4, uy + 2 * k + gap + 6), anchor='start')
    # The space bar fires in the third level.
    KeyCap(svg, sx, sy, sw, 36)
    b.extend(words.Words(svg, 'ПРОБЕЛ', (sx + 6, sy + 4, sx + sw - 6, sy + 28), lambda text, size: [
        f'<text x="{sx + sw / 2}" y="{sy + 21}" font-family="DejaVu Sans" font-size="{size}" '
        f'letter-spacing="3" text-anchor="middle" fill="{kSteel}">{text}</text>'], 11))
    Caption(svg, sx + sw / 2, sy + 58, 'ПРОБЕЛ — огонь (3-й уровень)', 13, (4, sy + 42, 258, sy + 63), weight='bold',
            fill=kOrangeLight)
    # The police car and its rule.
    b.append('<g transform="translate(274,196) scale(0.95)">')
    b.append(PoliceCar(svg, 'pc'))
    b.append('</g>')
    # TRANSLATORS: three lines under the police car, read as one sentence.
    Caption(svg, 364, 272, 'в 1-м уровне полицейская', 13, (262, 259, 471, 276), weight='bold', fill=kOrangeLight)
    Caption(svg, 364, 289, 'машина отнимает вдвое', 13, (262, 276, 471, 293), weight='bold', fill=kOrangeLight)
    Caption(svg, 364, 306, 'больше жизней', 13, (262, 293, 471, 311), weight='bold', fill=kOrangeLight)
    b.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{kInk}"/>')
    return svg


def Main():
    WriteButtons()
    WriteStripKeys()
    Write('Image1.svg', Skin())
    Write('Image3.svg', NameCard())
    Write('Image2.svg', Records())
    Write('Image4.svg', About())
    Write('Image5.svg', BottomStrip())
    Write('Image7.svg', CloseCross())
    Write('Image6.svg', Help())


if __name__ == '__main__':
    kCheckOnly = '--check' in sys.argv[1:]
    kOut, layout = words.Options(sys.argv[1:])
    Main()
    if layout:
        words.WriteLayout(layout, kLayout)
    if kStale:
        print('stale launcher sources: ' + ', '.join(kStale))
        sys.exit(1)
