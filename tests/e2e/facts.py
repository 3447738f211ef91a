"""What the program's own files define, read from them rather than written out again: the
layout (app/Unit1.dfm: where each control stands, its caption or text, its accessible name,
the window's title, the save dialog's title) and the renderer's and the scrolling's constants
(barcode/Renderer.h, barcode/Scrolling.h: the band's rows, the quiet zone, the module width,
where a scroll starts and the start block's colour). A change to any of them reaches every
case, and a file that no longer says what is looked for fails loudly here."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
LAYOUT = os.path.join(ROOT, "app", "Unit1.dfm")
HEADERS = [os.path.join(ROOT, *path) for path in (("vcl", "core", "Colors.h"), ("barcode", "Renderer.h"),
                                                   ("barcode", "Scrolling.h"))]


class FactMissing(Exception):
    pass


# -- the layout -----------------------------------------------------------

_STRING_PART = re.compile(r"'((?:[^']|'')*)'|#(\d+)")


def _value(text, path, number):
    """A property's value as the layout writes it: an integer, a string of quoted parts and #nnn
    characters, or anything else (an identifier, a set) as its text."""
    text = text.strip()
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    if text.startswith(("'", "#")):
        parts, at = [], 0
        for match in _STRING_PART.finditer(text):
            if match.start() != at:
                raise FactMissing(f"{path}:{number}: cannot read the string {text}")
            parts.append(match.group(1).replace("''", "'") if match.group(1) is not None
                         else chr(int(match.group(2))))
            at = match.end()
        if at != len(text):
            raise FactMissing(f"{path}:{number}: cannot read the string {text}")
        return "".join(parts)
    return text


def read_layout(path=LAYOUT):
    """Every object of a form layout by name: {"class": "TEdit", "parent": "Form1", property: value}.
    Each property stands on one line, as the program's layout writes them."""
    objects, open_objects = {}, []
    with open(path, encoding="utf-8") as layout:
        for number, line in enumerate(layout, 1):
            words = line.split()
            if len(words) == 3 and words[0] == "object":
                name = words[1].rstrip(":")
                objects[name] = {"class": words[2], "parent": open_objects[-1] if open_objects else None}
                open_objects.append(name)
            elif words == ["end"]:
                open_objects.pop()
            elif "=" in line and open_objects:
                key, value = line.split("=", 1)
                objects[open_objects[-1]][key.strip()] = _value(value, path, number)
    if open_objects or not objects:
        raise FactMissing(f"{path} is no complete form layout")
    return objects


def title(objects):
    """The window's title: the Caption of the layout's first object, the form."""
    return next(iter(objects.values()))["Caption"]


def layout_bounds(objects):
    """(left, top, width, height) of each object that gives all four, by name."""
    keys = ("Left", "Top", "Width", "Height")
    return {name: tuple(o[key] for key in keys) for name, o in objects.items() if all(key in o for key in keys)}


# -- the renderer's constants ---------------------------------------------

_CONSTANT = re.compile(r"constexpr\s+[\w:]+\s+(\w+)\s*=\s*([^;]+);")


def read_constants(paths=HEADERS):
    """Each `constexpr <type> Name = value;` of the headers whose value is a number or names one
    defined before it (Vcl::clBlack), by name."""
    constants = {}
    for path in paths:
        with open(path, encoding="utf-8") as header:
            for name, value in _CONSTANT.findall(header.read()):
                value = value.strip()
                if re.fullmatch(r"-?(0x[0-9A-Fa-f]+|\d+)", value):
                    constants[name] = int(value, 0)
                elif value.split("::")[-1] in constants:
                    constants[name] = constants[value.split("::")[-1]]
    return constants


def constant(constants, name):
    if name not in constants:
        raise FactMissing(f"no constexpr {name} with a plain value in {', '.join(map(os.path.basename, HEADERS))}")
    return constants[name]


def read_runs(path):
    """The runs {begin, end, 0xBBGGRR} of the one table a C++ header writes out, as (begin, end, (r, g, b))."""
    with open(path, encoding="utf-8") as header:
        runs = [(int(begin), int(end), rgb(int(colour, 16)))
                for begin, end, colour in re.findall(r"\{(\d+), (\d+), 0x([0-9A-Fa-f]{6})\}", header.read())]
    if not runs:
        raise FactMissing(f"{path} writes out no runs")
    return runs


def read_string(path, name):
    """The value of `inline constexpr const char* Name = "...";` in a C++ header."""
    with open(path, encoding="utf-8") as header:
        found = re.search(r"\b" + name + r'\s*=\s*"([^"\\]*)";', header.read())
    if not found:
        raise FactMissing(f"{path} defines no string {name}")
    return found.group(1)


def rgb(colour):
    """A TColor (0x00BBGGRR, red in the low byte) as an (r, g, b) screenshot pixel."""
    return colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF
