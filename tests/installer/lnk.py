#!/usr/bin/env python3
"""Prints the target and the working folder of a Windows shortcut (.lnk), one a line, from the
file's own records (the Shell Link binary format): the link information's local path, and the
working-folder string."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 0x10
IS_UNICODE = 0x80

data = open(sys.argv[1], "rb").read()
if struct.unpack_from("<I", data, 0)[0] != 0x4C:
    sys.exit("not a shortcut")
flags = struct.unpack_from("<I", data, 20)[0]
pos = 0x4C
if flags & HAS_ID_LIST:
    pos += 2 + struct.unpack_from("<H", data, pos)[0]
target = ""
if flags & HAS_LINK_INFO:
    size, header, info_flags, _volume, base, _net, suffix = struct.unpack_from("<7I", data, pos)
    def ansi(offset):
        end = data.index(b"\0", pos + offset)
        return data[pos + offset:end].decode("mbcs" if sys.platform == "win32" else "latin-1")
    if info_flags & 1:
        target = ansi(base) + ansi(suffix)
    pos += size


def string():
    global pos
    count = struct.unpack_from("<H", data, pos)[0]
    pos += 2
    width = 2 if flags & IS_UNICODE else 1
    text = data[pos:pos + count * width].decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
    pos += count * width
    return text


working = ""
for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
    if flags & flag:
        text = string()
        if flag == HAS_WORKING_DIR:
            working = text
print(target)
print(working)
