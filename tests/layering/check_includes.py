#!/usr/bin/env python3
"""Checks that the libraries form no cycle and that every include between tarno's libraries follows the declared
direction: a file may include headers of its own library and of the libraries
its library declares (directly or through them) in tarno_library(... DEPENDS ...).

usage: check_includes.py SOURCE_ROOT   (prints offending lines, exits 1 on any)
"""
import os, re, sys

root = sys.argv[1]
src = os.path.join(root, "src")

# Library folders and their declared dependencies, read from the CMake files.
libs = {}      # folder (relative to src) -> library name
deps = {}      # library name -> declared dependencies
for dirpath, _, files in os.walk(src):
    if "CMakeLists.txt" not in files:
        continue
    text = open(os.path.join(dirpath, "CMakeLists.txt")).read()
    m = re.search(r"tarno_library\((\w+)([^)]*)\)", text, re.S)
    if m:
        name = m.group(1)
        d = re.search(r"DEPENDS(.*?)(GENERATED|$)", m.group(2), re.S)
        deps[name] = [w for w in (d.group(1).split() if d else []) if w.startswith("tarno_")]
    else:
        m = re.search(r"add_library\((\w+)", text)
        name = m.group(1)
        deps[name] = []
    libs[os.path.relpath(dirpath, src)] = name


def library_of(path):
    """The library of a path relative to src: the deepest library folder above it."""
    best = None
    for folder in libs:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return libs.get(best) if best else None


closure = {}
def reach(lib):
    if lib not in closure:
        closure[lib] = {lib}
        for d in deps.get(lib, []):
            closure[lib] |= reach(d)
    return closure[lib]

# The platform folder is below everything.
for lib in deps:
    if lib != "tarno_platform":
        deps[lib].append("tarno_platform")

bad = 0
for lib in deps:
    for d in deps[lib]:
        if d != lib and lib in reach(d):
            print(f"library cycle: {lib} and {d} depend on each other")
            bad += 1

for dirpath, _, files in os.walk(src):
    for f in files:
        if not re.search(r"\.(h|cpp|l|y)$", f):
            continue
        path = os.path.relpath(os.path.join(dirpath, f), src)
        lib = library_of(path)
        for n, line in enumerate(open(os.path.join(dirpath, f), errors="replace"), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m or "/" not in m.group(1):
                continue
            target = library_of(m.group(1))
            if target and lib and target not in reach(lib):
                print(f"src/{path}:{n}: {lib} includes {m.group(1)} of {target}")
                bad += 1
print(f"{bad} include(s) against the direction")
sys.exit(1 if bad else 0)
