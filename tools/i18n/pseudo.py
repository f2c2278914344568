#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the pseudo-language's catalogue (code qps) from po/trassa.pot.

Every text becomes its Russian spelt in Latin letters, each word lengthened
by a third with '~', and bracketed: «СТАРТ» becomes «[START~~]».  A picture or a screen
that shows it shows whether each text goes through the catalogue (no
Cyrillic letter is left) and whether a text a third longer still fits
(nothing is cut off: the brackets show both ends).  Runs of spaces, "%s" and
the punctuation are kept.

Usage: pseudo.py TEMPLATE OUTPUT.po
"""

import math
import re
import sys

kLatin = dict(zip(
    'абвгдеёжзийклмнопрстуфхцчшщъыьэюя',
    ['a', 'b', 'v', 'g', 'd', 'e', 'yo', 'zh', 'z', 'i', 'y', 'k', 'l', 'm', 'n', 'o', 'p', 'r', 's', 't', 'u',
     'f', 'kh', 'ts', 'ch', 'sh', 'shch', '', 'y', '', 'e', 'yu', 'ya']))


def Latin(text):
    out = []
    for i, c in enumerate(text):
        lower = c.lower()
        if lower not in kLatin:
            out.append(c)
        elif c == lower:
            out.append(kLatin[lower])
        else:
            # A capital in a word of capitals stays all capitals (ЖИЗНИ: ZHIZNI).
            neighbours = text[max(i - 1, 0):i] + text[i + 1:i + 2]
            capitals = any(n.isupper() for n in neighbours)
            out.append(kLatin[lower].upper() if capitals else kLatin[lower].capitalize())
    return ''.join(out)


def Pseudo(text):
    """Each word a third longer, so a long text still wraps between words."""
    def Longer(word):
        return Latin(word) + '~' * math.ceil(len(word) / 3)
    return '[' + re.sub(r'[^ ]+', lambda m: Longer(m.group(0)), text) + ']'


def Unquote(lines):
    return ''.join(eval(line) for line in lines)  # the .pot's own C string syntax


def Quote(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


def Main(template, output):
    with open(template, encoding='utf-8') as f:
        blocks = f.read().split('\n\n')
    out = ['msgid ""\nmsgstr ""\n"Project-Id-Version: trassa\\n"\n"PO-Revision-Date: 2026-12-20 12:00+0000\\n"\n'
           '"Last-Translator: tools/i18n/pseudo.py\\n"\n"Language-Team: none\\n"\n"Language: qps\\n"\n'
           '"MIME-Version: 1.0\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Content-Transfer-Encoding: 8bit\\n"']
    for block in blocks[1:]:
        lines = [line for line in block.strip('\n').split('\n') if not line.startswith('#')]
        if not lines:
            continue
        i = next(k for k, line in enumerate(lines) if line.startswith('msgid '))
        j = next(k for k, line in enumerate(lines) if line.startswith('msgstr '))
        msgid = Unquote([lines[i][6:]] + lines[i + 1:j])
        flags = [line for line in block.split('\n') if line.startswith('#,')]
        out.append('\n'.join(flags + [f'msgid {Quote(msgid)}', f'msgstr {Quote(Pseudo(msgid))}']))
    with open(output, 'w', encoding='utf-8') as f:
        f.write('\n\n'.join(out) + '\n')


if __name__ == '__main__':
    Main(sys.argv[1], sys.argv[2])
