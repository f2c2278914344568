# SPDX-License-Identifier: GPL-3.0-or-later
"""The words of the pictures: their translations, their fit and the record
of where each is drawn.

Every picture generator draws its words through Words: the text in the
language being drawn (from the compiled catalogue of po/<language>.po; the
Russian text where the catalogue has none), a box the word must stay in, and
the SVG elements that draw it.  A translated word that is wider than its box
is drawn smaller until it fits (measured by rendering it with rsvg-convert,
as the build renders the picture); a Russian word is drawn as designed.

Each picture keeps the list of its words (Svg.words); a generator run with
--layout writes them out for the fit test (tests/art/text_fit.py), which
renders each word alone and checks it against its box and its neighbours.
"""

import gettext
import json
import os
import struct
import subprocess
import tempfile
import zlib
from xml.sax.saxutils import escape

kCatalogue = None  # the language being drawn; None: Russian
kLanguage = 'ru'


def UseCatalogue(language, path):
    """Draws in `language` from the compiled catalogue at `path` (None: Russian)."""
    global kCatalogue, kLanguage
    kLanguage = language
    kCatalogue = None
    if path:
        with open(path, 'rb') as f:
            kCatalogue = gettext.GNUTranslations(f)


def T(russian):
    """The text in the language being drawn, escaped for SVG."""
    text = kCatalogue.gettext(russian) if kCatalogue else russian
    return escape(text)


def Options(argv):
    """Reads --language L --catalogue PATH --out FOLDER --layout FILE from argv.

    Returns (out folder or None, layout file or None); the language is in use
    afterwards.
    """
    def Value(flag):
        if flag in argv:
            i = argv.index(flag)
            if i + 1 < len(argv):
                return argv[i + 1]
        return None
    UseCatalogue(Value('--language') or 'ru', Value('--catalogue'))
    return Value('--out'), Value('--layout')


# ---------------------------------------------------------------------------
# Ink: a word rendered alone, and the box of its visible pixels.

kInkAlpha = 96  # a pixel at least this opaque is ink; a faint glow is not


def _Png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG, as rsvg writes."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour == 6 and interlace == 0, 'not 8-bit RGBA'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - 4] if i >= 4 else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b = previous[i]
                c = previous[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        previous = line
    return width, height, rows


def InkBox(elements, view):
    """The box (x0, y0, x1, y1), x1 and y1 excluded, of the ink the SVG
    elements leave in the view (x, y, width, height), in the elements' own
    coordinates; None when they leave none."""
    x, y, w, h = view
    doc = ('<?xml version="1.0" encoding="UTF-8"?>'
           '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{w}" height="{h}" viewBox="{x} {y} {w} {h}">' + ''.join(elements) + '</svg>')
    with tempfile.NamedTemporaryFile('w', suffix='.svg', encoding='utf-8', delete=False) as f:
        f.write(doc)
        path = f.name
    try:
        png = subprocess.run(['rsvg-convert', '--format=png', path], check=True, capture_output=True).stdout
    finally:
        os.unlink(path)
    width, height, rows = _Png(png)
    xs0, ys0, xs1, ys1 = width, height, -1, -1
    for row, line in enumerate(rows):
        alpha = line[3::4]
        if max(alpha) < kInkAlpha:
            continue
        ys0 = min(ys0, row)
        ys1 = row
        first = next(i for i, a in enumerate(alpha) if a >= kInkAlpha)
        last = len(alpha) - 1 - next(i for i, a in enumerate(reversed(alpha)) if a >= kInkAlpha)
        xs0, xs1 = min(xs0, first), max(xs1, last)
    if ys1 < 0:
        return None
    return (x + xs0, y + ys0, x + xs1 + 1, y + ys1 + 1)


def Around(box, margin):
    """A view of the box grown by margin on every side."""
    x0, y0, x1, y1 = box
    return (x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin)


# ---------------------------------------------------------------------------
# Drawing a word.

kSmallest = 0.55  # a word is never drawn smaller than this share of its size


def Words(svg, russian, box, draw, size):
    """Draws the word `russian` (or its translation) into svg.

    draw(text, size) returns the SVG elements of the word at a font size;
    box (x0, y0, x1, y1) is where the word may leave ink, in the
    coordinates of those elements.  A translation that leaves the box is drawn
    smaller, in steps of a twentieth, until it fits.
    """
    text = T(russian)
    chosen = size
    if text != escape(russian):
        width = box[2] - box[0]
        while chosen > size * kSmallest:
            ink = InkBox(draw(text, chosen), Around(box, width))
            if ink is None or (box[0] <= ink[0] and box[1] <= ink[1] and ink[2] <= box[2] and ink[3] <= box[3]):
                break
            chosen = round(chosen - size / 20, 2)
    elements = draw(text, chosen)
    svg.words.append({'russian': russian, 'text': text, 'box': list(box), 'size': size, 'drawn': chosen,
                      'elements': elements})
    return elements


def WriteLayout(path, pictures):
    """Writes every word of the pictures ({file name: words}) for the fit test."""
    with open(path, 'w', encoding='utf-8') as f:
        json.dump({'language': kLanguage, 'pictures': pictures}, f, ensure_ascii=False, indent=1)
