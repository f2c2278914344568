#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The fit test of the pictures' words: every word, in the language of the
layout, rendered alone in its font by rsvg-convert (with its picture's
definitions), leaves ink only inside its box; the boxes of a picture's words
lie inside the picture and do not overlap, so no word runs into another.

Usage: text_fit.py LAYOUT.json...   (written by the generators' --layout)
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import words  # noqa: E402


def Overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def CheckPicture(name, picture, language):
    faults = []
    placed = []
    for word in picture['words']:
        box = word['box']
        label = f'{language} {name}: {word["text"]!r}'
        frame = word.get('frame')
        if frame is None and not (0 <= box[0] < box[2] <= picture['width'] and 0 <= box[1] < box[3] <= picture['height']):
            faults.append(f'{label}: its box {box} leaves the picture')
        for other_box, other_frame, other_text in placed:
            if frame == other_frame and Overlap(box, other_box):
                faults.append(f'{label}: its box {box} overlaps that of {other_text!r} {other_box}')
        placed.append((box, frame, word['text']))
        margin = max(box[2] - box[0], box[3] - box[1])
        ink = words.InkBox(['<defs>'] + picture['defs'] + ['</defs>'] + word['elements'], words.Around(box, margin))
        if ink is None:
            faults.append(f'{label}: draws nothing')
        elif not (box[0] <= ink[0] and box[1] <= ink[1] and ink[2] <= box[2] and ink[3] <= box[3]):
            faults.append(f'{label}: its ink {ink} leaves its box {box} (drawn at {word["drawn"]} of {word["size"]})')
    return faults


def Main(paths):
    faults, count = [], 0
    for path in paths:
        with open(path, encoding='utf-8') as f:
            layout = json.load(f)
        for name, picture in sorted(layout['pictures'].items()):
            count += len(picture['words'])
            faults += CheckPicture(name, picture, layout['language'])
    for fault in faults:
        print(fault)
    print(f'{count} words checked, {len(faults)} faults')
    return not faults and count > 0


if __name__ == '__main__':
    sys.exit(0 if Main(sys.argv[1:]) else 1)
