#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the game's icon: art/icon/icon.svg.

The icon is made of the game's own pictures: the orange motorcycle with its
rider, drawn by the same function as the race programs' sprite (scaled up),
riding the level road's asphalt with its kerbs and centre dash, under the
first level's sky, on a gunmetal tile with the launcher's brushed-steel rim.

The SVG is committed like the other picture sources; the build renders it
with rsvg-convert for the desktop (48, 64, 128 and 256 pixels, and the SVG
itself as the scalable icon) and for the launcher's window (64 pixels,
through the art manifest).  `draw_icon.py --check` writes nothing and fails
when the committed file differs from the drawing here.
"""

import os
import sys

import draw_levels
import svg_file
from svg_file import F, Svg

kSize = 256
# The tile: inset so a desktop's icon grid keeps some air around it.
kInset = 12
kRadius = 46
# The bike's 88 x 58 cell, scaled; its wheels stand on cell row 55.5.
kBikeScale = 2.35
kBikeLeft = 26
kBikeTop = 58
kRoadTop = 150
kRoadBottom = 222


def Icon():
    svg = Svg(kSize, kSize)
    inner = kSize - 2 * kInset
    tile = (f'<rect x="{kInset}" y="{kInset}" width="{inner}" height="{inner}" rx="{kRadius}" '
            f'ry="{kRadius}"/>')
    clip = svg.Clip(tile)
    sky = svg.Linear([(0, '#2a6cc0'), (0.55, '#4f8fd8'), (1, '#cfe6f7')], 0, kInset, 0, kRoadTop, user=True)
    asphalt = svg.Linear([(0, '#8d8f93'), (0.07, '#8d8f93'), (0.08, '#3c3e42'), (0.16, draw_levels.kAsphaltTop),
                          (0.5, draw_levels.kAsphaltMid), (0.9, draw_levels.kAsphaltLow), (1, '#3c3e42')],
                         0, kRoadTop, 0, kRoadBottom, user=True)
    ground = svg.Linear([(0, '#3a404a'), (1, '#14171c')], 0, kRoadBottom, 0, kSize - kInset, user=True)
    glow = svg.Radial([(0, draw_levels.kBikeOrange, 0.55), (0.6, draw_levels.kBikeOrange, 0.12),
                       (1, draw_levels.kBikeOrange, 0)], 0.5, 0.5, 0.5)
    body = []
    body.append(f'<rect width="{kSize}" height="{kRoadTop}" fill="{sky}"/>')
    body.append(f'<rect y="{kRoadTop}" width="{kSize}" height="{kRoadBottom - kRoadTop}" fill="{asphalt}"/>')
    body.append(f'<rect y="{kRoadBottom}" width="{kSize}" height="{kSize - kRoadBottom}" fill="{ground}"/>')
    # Kerb stones along the far edge, the edge lines and one centre dash.
    stone = 21.1
    for i in range(13):
        x = i * stone
        body.append(f'<rect x="{F(x + 0.8)}" y="{kRoadTop}" width="{F(stone - 1.6)}" height="6" fill="#a3a5a9"/>')
    body.append(f'<rect y="{kRoadTop + 10}" width="{kSize}" height="3" fill="#d9d9d2"/>')
    body.append(f'<rect y="{kRoadBottom - 6}" width="{kSize}" height="3" fill="#d9d9d2"/>')
    body.append(f'<rect x="150" y="{(kRoadTop + kRoadBottom) // 2 + 8}" width="92" height="6" rx="2" '
                'fill="#e9e6da"/>')
    # Speed: orange streaks behind the bike and a glow around it.
    body.append(f'<ellipse cx="132" cy="142" rx="112" ry="70" fill="{glow}"/>')
    for y, length, opacity in ((96, 60, 0.9), (118, 84, 0.75), (140, 48, 0.6)):
        body.append(f'<rect x="{kInset + 6}" y="{y}" width="{length}" height="7" rx="3.5" '
                    f'fill="{draw_levels.kBikeOrange}" opacity="{F(opacity)}"/>')
    # The shadow under the wheels, then the motorcycle itself.
    wheels_y = kBikeTop + 55.5 * kBikeScale
    body.append(f'<ellipse cx="{F(kBikeLeft + 44 * kBikeScale)}" cy="{F(wheels_y)}" rx="{F(40 * kBikeScale)}" '
                f'ry="7" fill="#000000" opacity="0.35"/>')
    body.append(f'<g transform="translate({kBikeLeft},{kBikeTop}) scale({kBikeScale})">'
                + draw_levels.Bike(svg, 0, False) + '</g>')
    svg.Add(f'<g clip-path="{clip}">' + ''.join(body) + '</g>')
    # The rim: brushed steel, light from the upper left.
    rim = svg.Linear([(0, '#e8ecf1'), (0.5, '#a9b2bd'), (1, '#5d6673')], 0, 0, 1, 1)
    svg.Add(f'<rect x="{kInset + 2}" y="{kInset + 2}" width="{inner - 4}" height="{inner - 4}" '
            f'rx="{kRadius - 2}" ry="{kRadius - 2}" fill="none" stroke="{rim}" stroke-width="5"/>')
    return svg.Text()


if __name__ == '__main__':
    check = '--check' in sys.argv
    path = os.path.join(draw_levels.ART, 'icon', 'icon.svg')
    if not svg_file.WriteOrCheck(path, Icon(), check):
        print('differs from its drawing: icon/icon.svg')
        sys.exit(1)
