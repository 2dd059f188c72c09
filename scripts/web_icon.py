#!/usr/bin/env python3
"""Writes the page's icon: a tadpole head of the game's art on a rounded pond tile.

usage: web_icon.py ART_FOLDER OUT.svg
"""
import re
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    head = open(f"{sys.argv[1]}/head_01.svg", encoding="utf-8").read()
    inner = re.sub(r"<\?xml[^>]*>", "", head).strip()
    # The head keeps its own view box; placed as a nested picture it scales into
    # the tile, at the tile's place and size instead of its own.
    root = re.match(r"<svg\b[^>]*>", inner)
    if not root:
        sys.exit(f"web_icon.py: {sys.argv[1]}/head_01.svg has no <svg> element")
    tag = re.sub(r'\s(width|height|x|y)="[^"]*"', "", root.group(0))
    tag = tag.replace("<svg", '<svg x="96" y="96" width="320" height="320"', 1)
    inner = tag + inner[root.end():]
    icon = ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
            '<defs><radialGradient id="pond" cx="0.5" cy="0.35" r="0.75">'
            '<stop offset="0" stop-color="#2f8f83"/><stop offset="1" stop-color="#123c3c"/></radialGradient></defs>'
            '<rect width="512" height="512" rx="112" fill="url(#pond)"/>' + inner + "</svg>\n")
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(icon)


if __name__ == "__main__":
    main()
