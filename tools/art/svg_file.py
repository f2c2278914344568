# SPDX-License-Identifier: GPL-3.0-or-later
"""The one SVG picture every generator draws into (its shapes, gradients and
clips), the document around them, and the write-or-check step that every
picture generator ends with.

A generator run with --check writes nothing: it compares what it would write
with the committed file, so a drawing changed without its output shows.
"""

import os

# The pictures are the game's art: the licence every file names.
kLicenceLine = 'SPDX-License-Identifier: CC-BY-SA-4.0'


def F(v):
    """A coordinate as short text."""
    s = f'{v:.2f}'.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def Pts(points):
    return ' '.join(f'{F(x)},{F(y)}' for x, y in points)


def Stop(s):
    """A gradient stop from (offset, colour[, opacity])."""
    offset, colour = s[0], s[1]
    opacity = f' stop-opacity="{F(s[2])}"' if len(s) > 2 else ''
    return f'<stop offset="{F(offset)}" stop-color="{colour}"{opacity}/>'


class Svg:
    """A picture being drawn: its definitions and its body, in order.

    Shapes go into body (Add, or the list itself); Linear, Radial and Clip add
    a definition with a fresh id and return the url() that refers to it.
    xlink declares the xlink namespace, for pictures that refer to their own
    shapes with xlink:href.
    """

    def __init__(self, width, height, xlink=False):
        self.width = width
        self.height = height
        self.xlink = xlink
        self.defs = []
        self.body = []
        self.ids = 0
        self.words = []  # what words.Words drew into it, for the fit test

    def Id(self, stem):
        self.ids += 1
        return f'{stem}{self.ids}'

    def Add(self, text):
        self.body.append(text)

    def Linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient; stops are (offset, colour[, opacity])."""
        gid = self.Id('g')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{F(x1)}" y1="{F(y1)}" x2="{F(x2)}" y2="{F(y2)}"{units}>'
            + ''.join(Stop(s) for s in stops) + '</linearGradient>')
        return f'url(#{gid})'

    def Radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self.Id('r')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        focus = ''
        if fx is not None:
            focus = f' fx="{F(fx)}" fy="{F(fy)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{F(cx)}" cy="{F(cy)}" r="{F(r)}"{focus}{units}>'
            + ''.join(Stop(s) for s in stops) + '</radialGradient>')
        return f'url(#{gid})'

    def Clip(self, inner):
        cid = self.Id('c')
        self.defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f'url(#{cid})'

    def Text(self):
        return Document(self.width, self.height, self.defs, self.body, xlink=self.xlink)


def Document(width, height, defs, body, xlink=False):
    """The whole SVG text: the licence line, the gradient and clip
    definitions, then the body.

    xlink declares the xlink namespace for drawings that refer to their own
    shapes with xlink:href.
    """
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<!-- {kLicenceLine} -->',
           '<svg xmlns="http://www.w3.org/2000/svg" '
           + ('xmlns:xlink="http://www.w3.org/1999/xlink" ' if xlink else '')
           + f'width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}">']
    if defs:
        out.append('<defs>')
        out.extend(defs)
        out.append('</defs>')
    out.extend(body)
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def WriteOrCheck(path, text, check):
    """Writes text to path, making its folder; with check, writes nothing.

    Returns False only when checking and the file at path does not hold
    exactly text (or cannot be read).
    """
    if check:
        try:
            with open(path, encoding='utf-8') as f:
                return f.read() == text
        except OSError:
            return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return True
