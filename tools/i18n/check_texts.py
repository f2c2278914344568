#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every text of the game goes through the catalogue.

  check_texts.py template CHECKOUT XGETTEXT...  the committed po/trassa.pot
      holds exactly the texts xgettext finds in the files of po/POTFILES
      (run `cmake --build <build> --target trassa_pot` when it does not);
  check_texts.py marked CHECKOUT  no Russian string literal of the game's code
      (levels/, launcher/, shared/) is left unmarked (N_, Tr, TrCp1251);
  check_texts.py latin CATALOGUE.po  no translation holds a Cyrillic letter
      (the pseudo-language: nothing Russian is left in it);
  check_texts.py pictures FOLDER  no picture drawn in the pseudo-language (the
      SVG files below FOLDER) holds a Cyrillic letter: a word a generator
      draws without the catalogue stays Russian there.
"""

import os
import re
import subprocess
import sys
import tempfile


def Cyrillic(text):
    return any('\u0400' <= c <= '\u04ff' for c in text)


def Entries(po_text):
    """(msgid, msgstr) of each entry of a .po or .pot text, header left out."""
    out = []
    for block in po_text.split('\n\n'):
        lines = [line for line in block.strip('\n').split('\n') if line and not line.startswith('#')]
        key, parts, entry = None, {}, {}
        for line in lines:
            m = re.match(r'^(msgid|msgstr|msgctxt|msgid_plural)\s+(".*")$', line)
            if m:
                key = m.group(1)
                parts[key] = [m.group(2)]
            elif line.startswith('"') and key:
                parts[key].append(line)
        for k, v in parts.items():
            entry[k] = ''.join(eval(x) for x in v)  # the .po's own C string syntax
        if entry.get('msgid'):
            out.append((entry['msgid'], entry.get('msgstr', '')))
    return out


def Template(checkout, xgettext):
    with open(os.path.join(checkout, 'po', 'POTFILES'), encoding='utf-8') as f:
        files = [line.strip() for line in f if line.strip() and not line.startswith('#')]
    with tempfile.TemporaryDirectory() as folder:
        fresh = os.path.join(folder, 'fresh.pot')
        subprocess.run(xgettext + [f'--output={fresh}'] + files, check=True, cwd=checkout)
        with open(fresh, encoding='utf-8') as f:
            found = sorted(Entries(f.read()))
    with open(os.path.join(checkout, 'po', 'trassa.pot'), encoding='utf-8') as f:
        committed = sorted(Entries(f.read()))
    missing = sorted({m for m, _ in found} - {m for m, _ in committed})
    stale = sorted({m for m, _ in committed} - {m for m, _ in found})
    for text in missing:
        print(f'not in po/trassa.pot: {text!r}')
    for text in stale:
        print(f'in po/trassa.pot but no longer in the code: {text!r}')
    return not missing and not stale


# A string literal, with what stands right before it on its line.
kLiteral = re.compile(r'"(?:[^"\\]|\\.)*"')
kMarkers = ('N_(', 'Tr(', 'TrCp1251(')


def Marked_(before, earlier):
    """Whether the literal after `before` (its line's text in front of it,
    `earlier` the lines above) is an argument of a marker: literals joined
    to it, on this line or the lines above, are passed over."""
    earlier = list(earlier)
    while True:
        before = before.rstrip()
        literals = list(kLiteral.finditer(before))
        if literals and literals[-1].end() == len(before):
            before = before[:literals[-1].start()]
            continue
        if before or not earlier:
            return before.endswith(kMarkers)
        before = earlier.pop()


def Marked(checkout):
    ok = True
    for part in ('levels', 'launcher', 'shared'):
        for root, _, names in os.walk(os.path.join(checkout, part)):
            for name in names:
                if not name.endswith(('.cpp', '.h', '.in')):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding='utf-8') as f:
                    lines = f.read().split('\n')
                for number, line in enumerate(lines, 1):
                    code = line.split('//')[0] if not line.lstrip().startswith('"') else line
                    for m in kLiteral.finditer(code):
                        if not Cyrillic(m.group(0)):
                            continue
                        if not Marked_(code[:m.start()], lines[:number - 1]):
                            print(f'{os.path.relpath(path, checkout)}:{number}: Russian text not marked: {m.group(0)}')
                            ok = False
    return ok


def Latin(catalogue):
    with open(catalogue, encoding='utf-8') as f:
        entries = Entries(f.read())
    left = [(m, s) for m, s in entries if not s or Cyrillic(s)]
    for msgid, msgstr in left:
        print(f'Russian left: {msgid!r} -> {msgstr!r}')
    return bool(entries) and not left


def Pictures(folder):
    drawn, ok = 0, True
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if not name.endswith('.svg'):
                continue
            drawn += 1
            path = os.path.join(root, name)
            with open(path, encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    if Cyrillic(line):
                        print(f'{os.path.relpath(path, folder)}:{number}: Russian left: {line.strip()[:120]}')
                        ok = False
    if not drawn:
        print(f'no pictures below {folder}')
    return ok and drawn > 0


if __name__ == '__main__':
    what = sys.argv[1]
    if what == 'template':
        ok = Template(sys.argv[2], sys.argv[3:])
    elif what == 'marked':
        ok = Marked(sys.argv[2])
    elif what == 'latin':
        ok = Latin(sys.argv[2])
    elif what == 'pictures':
        ok = Pictures(sys.argv[2])
    else:
        sys.exit(f'unknown check {what}')
    sys.exit(0 if ok else 1)
