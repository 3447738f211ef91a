#!/usr/bin/python3
"""The two hand-written pages the web page is measured against, filled in from the one place
the program takes its layout and its band from:

    floors.py OUT     writes OUT/html/index.html (floor.html) and OUT/band/index.html (band.html)

floor.html is the six controls and a canvas written out as markup; band.html scrolls the
band on a canvas every 30 ms. Their @Name.Property@ places are the form layout's
(app/Unit1.dfm: places, captions, texts, tab order, the field font's height) and the
band's constants (barcode/Renderer.h, barcode/Scrolling.h), so a change to either moves
the floors with the program.
"""

import html
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

import facts  # noqa: E402  the layout and the barcode constants, as the end-to-end cases read them


def fill(template, values):
    def value(match):
        key = match.group(1)
        if key not in values:
            raise KeyError(f"{key} is neither in {facts.LAYOUT} nor in the barcode headers")
        return html.escape(values[key], quote=True)

    return re.sub(r"@([\w.]+)@", value, template)


def floor_values():
    values = {f"{name}.{key}": str(value) for name, properties in facts.read_layout().items()
              for key, value in properties.items()}
    values.update({name: str(value) for name, value in facts.read_constants().items()})
    for name in ("Edit1", "Edit2", "Button1", "Button2", "Button3"):
        values[f"{name}.TabIndex"] = str(int(values[f"{name}.TabOrder"]) + 1)
    # A negative font height is the characters' height in pixels, which is CSS's font size.
    values["Font.Size"] = str(-int(values["Edit1.Font.Height"]))
    return values


def write_floors(out):
    values = floor_values()
    written = {}
    for name, template in (("html", "floor.html"), ("band", "band.html")):
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(HERE, template), encoding="utf-8") as f:
            page = fill(f.read(), values)
        with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
            f.write(page)
        written[name] = folder
    return written


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} OUT")
    for name, folder in write_floors(sys.argv[1]).items():
        print(f"{name}: {folder}/index.html")
