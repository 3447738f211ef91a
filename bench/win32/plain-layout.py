#!/usr/bin/env python3
"""Writes the hand-written window's layout header from the program's layout:

  plain-layout.py app/Unit1.dfm OUTPUT.h

the form's rectangle, caption and font, and each field and button (TEdit, TButton)
with its rectangle, text, font and tab order, in tab order; the timer's interval. So
the floor builds the very window the layout describes, and a change of the layout
changes the floor with it. Only what the layout uses is understood: a string with
#nnn characters, or a property of some other form, stops the build with its line
rather than giving the floor something else."""

import re
import sys

OBJECT = re.compile(r"^\s*object (\w+): (\w+)\s*$")
PROPERTY = re.compile(r"^\s*([\w.]+) = (.*?)\s*$")
WANTED = {"Left", "Top", "Width", "Height", "Caption", "Text", "TabOrder", "Font.Height", "Font.Name", "Interval"}


def value(text, where):
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    if re.fullmatch(r"'([^']|'')*'", text):
        return text[1:-1].replace("''", "'")
    raise SystemExit(f"{where}: the floor's layout reads numbers and plain strings only, not {text}")


def read(path):
    stack, objects = [], []
    with open(path, encoding="utf-8") as layout:
        for number, line in enumerate(layout, 1):
            where = f"{path}:{number}"
            if match := OBJECT.match(line):
                stack.append({"name": match[1], "class": match[2]})
                objects.append(stack[-1])
            elif line.strip() == "end":
                stack.pop()
            elif (match := PROPERTY.match(line)) and match[1] in WANTED and stack:
                stack[-1][match[1]] = (match[2], where)
    return objects


def get(component, name, default=None):
    """A property's value, read only for what the floor uses."""
    if name not in component:
        if default is None:
            raise SystemExit(f"{component['name']} has no {name} for the floor")
        return default
    return value(*component[name])


def wide(text):
    return 'L"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    source, output = sys.argv[1:3]
    form, *children = read(source)
    controls = sorted((c for c in children if c["class"] in ("TEdit", "TButton")), key=lambda c: get(c, "TabOrder"))
    timer = next(c for c in children if c["class"] == "TTimer")
    lines = [
        f"// Written from {source.split('/')[-2]}/{source.split('/')[-1]} by bench/win32/plain-layout.py.",
        "#pragma once",
        "",
        "namespace Plain {",
        "",
        "struct TControl {",
        "    bool Field;   // an EDIT, else a BUTTON",
        "    const wchar_t* Text;",
        "    int Left, Top, Width, Height;",
        "    int FontHeight;",
        "    const wchar_t* FontName;",
        "};",
        "",
        f"constexpr const wchar_t* FormCaption = {wide(get(form, 'Caption'))};",
        f"constexpr int FormLeft = {get(form, 'Left')}, FormTop = {get(form, 'Top')}, "
        f"FormWidth = {get(form, 'Width')}, FormHeight = {get(form, 'Height')};",
        f"constexpr int FormFontHeight = {get(form, 'Font.Height')};",
        f"constexpr const wchar_t* FormFontName = {wide(get(form, 'Font.Name'))};",
        f"constexpr unsigned TimerInterval = {get(timer, 'Interval')};",
        "",
        "// In tab order.",
        "constexpr TControl Controls[] = {",
    ]
    for c in controls:
        field = c["class"] == "TEdit"
        text = get(c, "Text" if field else "Caption")
        lines.append(f"    {{{'true' if field else 'false'}, {wide(text)}, {get(c, 'Left')}, {get(c, 'Top')}, "
                     f"{get(c, 'Width')}, {get(c, 'Height')}, {get(c, 'Font.Height')}, {wide(get(c, 'Font.Name'))}}},"
                     f"   // {c['name']}")
    lines += ["};", "", "} // namespace Plain", ""]
    with open(output, "w", encoding="utf-8") as header:
        header.write("\n".join(lines))


if __name__ == "__main__":
    main()
