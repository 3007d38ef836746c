#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a layer it may not use.

The layers and what each may include are the table in docs/ARCHITECTURE.md; keep the two alike.
--self-test plants an upward include in a copy of the tree and expects the check to catch it.
"""
import os
import re
import shutil
import sys
import tempfile

# Each layer, and the layers it may include besides itself. main/ wires everything together.
ALLOWED = {
    "services": set(),
    "text": {"services"},
    "skin": {"services", "text"},
    "feeds": {"services", "text"},
    "behaviour": {"services", "text", "skin", "feeds"},
    "window": {"services", "text", "skin"},
    "balloonparts": {"services", "text", "skin", "feeds", "window"},
    "sharing": {"services", "text", "skin", "feeds", "window", "balloonparts"},
    "answers": {"services", "text", "skin", "feeds", "window", "balloonparts"},
    "balloons": {"services", "text", "skin", "feeds", "window", "behaviour", "balloonparts",
                 "sharing", "answers"},
    "app": {"services", "text", "skin", "feeds", "behaviour", "window", "balloons"},
    "platform/posix": {"services", "text"},
    "platform/headless": {"services", "text", "skin", "window"},
    "platform/qt": {"services", "text", "skin", "window", "platform/posix"},
    "platform/win32": {"services", "text", "skin", "window"},
    "cli": set(),
    "main": None,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(relative):
    parts = relative.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def violations(src):
    found = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".in")):
                continue
            path = os.path.join(root, name)
            layer = layer_of(os.path.relpath(path, src))
            if layer not in ALLOWED:
                found.append(f"{path}: folder is in no layer (add it to the table)")
                continue
            allowed = ALLOWED[layer]
            if allowed is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                header = match.group(1)
                target = layer_of(header)
                if target is None or target == layer or target not in ALLOWED:
                    continue
                if target not in allowed:
                    found.append(f"{path}: {layer}/ may not include {header}")
    return found


def self_test(src):
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "src")
        shutil.copytree(src, copy)
        planted = os.path.join(copy, "skin", "PlantedClimb.h")
        with open(planted, "w", encoding="utf-8") as f:
            f.write('#pragma once\n#include "app/CRssMobbitDlg.h"\n')
        caught = [line for line in violations(copy) if "PlantedClimb.h" in line]
        if not caught:
            print("check_layers: a planted include of app/ from skin/ went unnoticed")
            return 1
        print("check_layers: the planted climb was caught:", caught[0])
        return 0


def main():
    args = sys.argv[1:]
    test = "--self-test" in args
    args = [a for a in args if a != "--self-test"]
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    if test:
        return self_test(src)
    found = violations(src)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
