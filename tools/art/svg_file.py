# SPDX-License-Identifier: GPL-3.0-or-later
"""The SVG document around a picture's shapes, and the write-or-check step
that both picture generators end with.

A generator run with --check writes nothing: it compares what it would write
with the committed file, so a drawing changed without its output shows.
"""

import os

# The pictures are the game's art: the licence every file names.
kLicenceLine = 'SPDX-License-Identifier: CC-BY-SA-4.0'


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
