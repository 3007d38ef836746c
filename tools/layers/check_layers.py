#!/usr/bin/env python3
"""Fails when a source includes a header of a layer it may not use.

The layers and what each may include are read from the tables under "## Layers" in the maps,
docs/ARCHITECTURE.md (the mascot, its programs and the tools) and newsd/MAP.md (the news
service), so a map and the check cannot disagree and each layer's row lives in one place: the
first column names the layers, the second what each may include in backticks, "anything" or
"nothing of ours".
A layer named in the table lives in src/<name> when that folder exists (the mascot's layers,
whose headers are named from src/), else in <name> from the root (newsd/..., tools/...,
resources/). Every folder with code under src/, newsd/, tools/ and resources/ must be one of
them, and every layer of the table must exist.

--self-test plants a forbidden include in each of a few layers of a copy of the tree and
expects the check to catch every one; --plant NAME plants only that one.
"""
import os
import re
import shutil
import sys
import tempfile

CODE_ROOTS = ("src", "newsd", "tools", "resources")
CODE = (".h", ".cpp", ".in")
MAPS = (os.path.join("docs", "ARCHITECTURE.md"), os.path.join("newsd", "MAP.md"))

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TICKED = re.compile(r"`([^`]+)`")


def read_table(root):
    """{layer: set of layers it may include, or None for anything}, from the maps' tables."""
    table = {}
    for map_file in MAPS:
        rows = read_rows(root, map_file)
        for layer in rows:
            if layer in table:
                raise SystemExit(f"check_layers: {layer}/ has a row in two maps ({map_file})")
        table.update(rows)
    return table


def read_rows(root, map_file):
    with open(os.path.join(root, map_file), encoding="utf-8") as f:
        text = f.read()
    section = re.search(r"^## Layers\n(.*?)(?=^## )", text, re.MULTILINE | re.DOTALL)
    if not section:
        raise SystemExit(f"check_layers: {map_file} has no '## Layers' section")
    table = {}
    for line in section.group(1).splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not line.startswith("|") or len(cells) < 2 or not cells[0].startswith("`"):
            continue
        names = [name.rstrip("/") for name in TICKED.findall(cells[0])]
        if cells[1].startswith("anything"):
            allowed = None
        elif cells[1].startswith("nothing"):
            allowed = set()
        else:
            allowed = {name.rstrip("/") for name in TICKED.findall(cells[1])}
        for name in names:
            table[name] = allowed
    if not table:
        raise SystemExit(f"check_layers: the table under '## Layers' in {map_file} has no rows")
    return table


def folder_of(root, layer):
    inside_src = os.path.join(root, "src", layer)
    return inside_src if os.path.isdir(inside_src) else os.path.join(root, layer)


def layer_named(name, table):
    """The layer a path or an include names: the longest layer of the table it starts with."""
    best = None
    for layer in table:
        if (name == layer or name.startswith(layer + "/")) and (
            best is None or len(layer) > len(best)
        ):
            best = layer
    return best


def code_files(root):
    for top in CODE_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(CODE):
                    yield os.path.join(folder, name)


def violations(root):
    table = read_table(root)
    found = [
        f"layer {layer}/ of the maps has no folder ({folder_of(root, layer)})"
        for layer in table
        if not os.path.isdir(folder_of(root, layer))
    ]
    src = os.path.join(root, "src")
    for path in code_files(root):
        relative = os.path.relpath(path, root)
        if relative.startswith("src" + os.sep):
            relative = os.path.relpath(path, src)
        layer = layer_named(relative.replace(os.sep, "/"), table)
        if layer is None:
            found.append(f"{path}: folder is in no layer (give it a row in a map's table)")
            continue
        allowed = table[layer]
        if allowed is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            header = match.group(1)
            target = layer_named(header, table)
            if target is None or target == layer:
                continue
            if target not in allowed:
                found.append(f"{path}: {layer}/ may not include {header}")
    return found


# Each plant: where a forbidden include goes, and what it includes.
PLANTS = {
    "skin": ("src/skin", "app/CRssMobbitDlg.h"),
    "balloonparts": ("src/balloonparts", "balloons/CBalloon.h"),
    "newsd": ("newsd/http", "newsd/store/NewsStore.h"),
    "newsd-mascot": ("newsd/store", "feeds/FeedItem.h"),
    "artgen": ("tools/artgen", "skin/Skin.h"),
}


def copy_code(root, scratch):
    def keep_code(folder, names):
        return [
            n for n in names if not os.path.isdir(os.path.join(folder, n)) and not n.endswith(CODE)
        ]

    for top in CODE_ROOTS:
        shutil.copytree(os.path.join(root, top), os.path.join(scratch, top), ignore=keep_code)
    os.makedirs(os.path.join(scratch, "docs"))
    for map_file in MAPS:
        shutil.copy(os.path.join(root, map_file), os.path.join(scratch, map_file))


def self_test(root, names):
    missed = 0
    for name in names:
        folder, header = PLANTS[name]
        with tempfile.TemporaryDirectory() as scratch:
            copy_code(root, scratch)
            planted = os.path.join(scratch, folder, "PlantedClimb.h")
            with open(planted, "w", encoding="utf-8") as f:
                f.write(f'#pragma once\n#include "{header}"\n')
            found = violations(scratch)
            caught = [line for line in found if "PlantedClimb.h" in line]
            others = [line for line in found if "PlantedClimb.h" not in line]
            if others:
                print(f"check_layers: the copy for {name} fails without the plant:", others[0])
                missed += 1
            elif not caught:
                print(f"check_layers: {header} planted in {folder}/ went unnoticed")
                missed += 1
            else:
                print(f"check_layers: caught the plant in {folder}/:", caught[0])
    return 1 if missed else 0


def main():
    args = sys.argv[1:]
    test = "--self-test" in args
    args = [a for a in args if a != "--self-test"]
    plants = list(PLANTS)
    if "--plant" in args:
        at = args.index("--plant")
        plants = [args[at + 1]]
        del args[at : at + 2]
        if plants[0] not in PLANTS:
            print(f"check_layers: no plant named {plants[0]} (known: {', '.join(PLANTS)})")
            return 2
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..")
    if test:
        return self_test(root, plants)
    found = violations(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
