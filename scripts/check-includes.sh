#!/usr/bin/env bash
# Lists every include in the module that points from a lower folder to a
# higher one, and fails when there is one.
#
#   scripts/check-includes.sh [repository root]
#
# Layers, low to high; a folder includes only headers of its own layer and
# of the layers below it (library/ is below the whole module):
#   common < dxf, labels, slabstock, threads < the screens < entry
# Folders of one layer may include each other. A module folder missing from
# the layers fails the check, so that each new folder gets its place.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
exec python3 - "$root" <<'PYTHON'
import os
import re
import sys

LAYERS = [
    ["common"],
    ["dxf", "labels", "slabstock", "threads"],
    ["orders", "manifests", "nesting", "cutting", "terminal", "holidays"],
    ["entry"],
]

root = sys.argv[1]
rank = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE = (".h", ".cpp")


def sources(top):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE):
                yield os.path.join(folder, name)


def module_folder(path):
    # "module/<folder>/..." -> "<folder>"; library files -> "library".
    parts = os.path.relpath(path, root).split(os.sep)
    return parts[1] if parts[0] == "module" else parts[0]


failures = []
unplaced = sorted(
    name for name in os.listdir(os.path.join(root, "module"))
    if os.path.isdir(os.path.join(root, "module", name)) and name not in rank
    and any(True for _ in sources(os.path.join("module", name))))
for name in unplaced:
    failures.append(f"module/{name}/: no layer for this folder")

# Headers are found by name: every module folder is an include folder.
owner = {}
for path in list(sources("library")) + list(sources("module")):
    if path.endswith(".h"):
        owner.setdefault(os.path.basename(path), path)

upward = []
for top in ("library", "module"):
    for path in sources(top):
        with open(path, encoding="utf-8", errors="replace") as stream:
            text = stream.read()
        source = module_folder(path)
        source_rank = -1 if source == "library" else rank.get(source)
        if source_rank is None:
            continue
        for include in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(os.path.dirname(path), include))
            target = beside if os.path.isfile(beside) else owner.get(os.path.basename(include))
            if target is None:
                continue
            folder = module_folder(target)
            if folder == "library":
                continue
            target_rank = rank.get(folder)
            if target_rank is None or target_rank <= source_rank:
                continue
            line = f"{os.path.relpath(path, root)} -> {os.path.relpath(target, root)}"
            upward.append(f"  {line}  POINTS UP")
            failures.append(f"{line}: points up")

print("Includes pointing up:" if upward else "No include points up.")
for line in upward:
    print(line)
for failure in failures:
    print(f"error: {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
PYTHON
