#!/usr/bin/python3
"""Cuts the game's font down to the characters its texts use, for the browser build.

    font.py SOURCE.ttc INDEX OUT.otf TEXT...

Every TEXT is a JSON file (its strings count, escapes decoded) or a source file (its
characters beyond ASCII count). The cut font keeps those characters and all of printable ASCII.
Then every text is read again against the cut font: a character that it cannot draw (one the
source font lacks) stops the build, naming the file and the character.
"""
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def characters(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".json"):
        found = set()
        for s in strings(json.loads(text)):
            found.update(s)
        return found
    return {c for c in text if ord(c) > 0x7E}


def drawable(c):
    # Line breaks and other controls are never drawn as glyphs.
    return ord(c) >= 0x20 and c not in "\u200b\ufeff"


def main():
    source, index, out, texts = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    wanted = {chr(c) for c in range(0x20, 0x7F)}
    per_file = {}
    for t in texts:
        per_file[t] = {c for c in characters(t) if drawable(c)}
        wanted |= per_file[t]

    options = subset.Options()
    options.font_number = index
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = False
    font = subset.load_font(source, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in wanted])
    cutter.subset(font)
    subset.save_font(font, out, options)

    cmap = TTFont(out).getBestCmap()
    missing = []
    for t, chars in per_file.items():
        for c in sorted(chars):
            if ord(c) not in cmap:
                missing.append(f"{t}: U+{ord(c):04X} '{c}' has no glyph in the game's font")
    if missing:
        print("\n".join(missing), file=sys.stderr)
        sys.exit(1)
    print(f"font: {len(wanted)} characters from {len(texts)} texts -> {out}")


if __name__ == "__main__":
    main()
