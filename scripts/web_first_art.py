#!/usr/bin/env python3
"""Where the packed files hold the first frame's pictures, for the page.

usage: web_first_art.py MIREFEN_JS FIRST_ART_TXT

Prints, as one line of JSON, [{"path", "start", "end"}, ...]: each picture that
FIRST_ART_TXT names (web/first-art.txt: picture names one a line, '#' comments)
with its byte range in mirefen.data, read from the file packager's table in
mirefen.js. scripts/web writes it into index.html, whose page decodes those
pictures as soon as the packed files are in. A name the packed files do not
hold is an error naming it.
"""
import json
import re
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    program, listing = sys.argv[1], sys.argv[2]
    packed = {m.group(1): (int(m.group(2)), int(m.group(3))) for m in re.finditer(
        r'\{"filename":\s*"([^"]+)",\s*"start":\s*(\d+),\s*"end":\s*(\d+)', open(program, encoding="utf-8").read())}
    first = []
    for number, line in enumerate(open(listing, encoding="utf-8"), 1):
        name = line.split("#", 1)[0].strip()
        if not name:
            continue
        path = f"/assets/art/{name}.svg"
        if path not in packed:
            sys.exit(f"{listing}:{number}: the packed files hold no picture {name} ({path})")
        start, end = packed[path]
        first.append({"path": path, "start": start, "end": end})
    print(json.dumps(first, separators=(",", ":")))


if __name__ == "__main__":
    main()
