#!/usr/bin/env bash
# Lists every resource path that two resource files (.qrc) register with
# different content, and every resource path that the programs' files name
# that no resource file registers, and fails when there is one: a program that
# loads both would show whichever file registered first, and a path nobody
# registers shows nothing (Qt 6.4 still makes a non-null icon of it).
#
#   scripts/check-resources.sh [repository root]
#
# The resource files of library/, module/, gui/, server/ and resources/ count
# as one program's: the office client loads them all. A path is read from every
# file there that can name one (sources, forms, style sheets, QML, scripts and
# pages), however it is written: ":/...", ':/...', url(:/...), url(':/...'),
# url(":/..."), qrc:/... (qrc:///... too), and in a form's text or escaped
# rich text.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
exec python3 - "$root" <<'PYTHON'
import hashlib
import os
import posixpath
import sys
import re
import xml.etree.ElementTree as ElementTree

root = sys.argv[1]
TOPS = ("library", "module", "gui", "server", "resources")
# The kinds of file that can name a resource path.
NAMING = (".cpp", ".cc", ".cxx", ".h", ".hpp", ".ui", ".qss", ".css", ".qml", ".js", ".html", ".htm")
# Paths the code names that are not ours to register.
NOT_REGISTERED = {
    # A time zone value ("TZ=:/etc/localtime"), not a resource.
    ":/etc/localtime",
    # Fonts the screens ask for when they are there: Liberation Sans Narrow
    # comes from the system's fonts-liberation; the Swiss fonts are licensed
    # per plant and not shipped. The font database skips a missing file.
    ":/Fonts/liberation-sans-narrow_202.ttf",
    ":/Fonts/swisscl.ttf",
    ":/Fonts/swisscli.ttf",
}
# A path begins after a quote (double, single, or one escaped in a form's rich
# text), a tag, "url(" or "qrc", and ends at the quote, tag or bracket that
# closes it.
NAMED = re.compile(r"""(?:url\(\s*|["'>]|&quot;|&apos;|&#39;|qrc)(:/+[^"'<>)&\n]*)""")


def resource_files():
    for top in TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(".qrc"):
                    yield os.path.join(folder, name)


def digest(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


# ":/<prefix>/<alias or file name>" -> [(resource file, source file, digest)]
registered = {}
failures = []
for qrc in resource_files():
    relative = os.path.relpath(qrc, root)
    try:
        tree = ElementTree.parse(qrc)
    except ElementTree.ParseError as error:
        failures.append(f"{relative}: {error}")
        continue
    for block in tree.getroot().iter("qresource"):
        prefix = block.get("prefix", "/")
        for entry in block.iter("file"):
            source = (entry.text or "").strip()
            name = entry.get("alias") or source
            path = ":" + posixpath.normpath(posixpath.join("/", prefix.strip("/"), name))
            full = os.path.join(os.path.dirname(qrc), source)
            if not os.path.isfile(full):
                failures.append(f"{relative}: {path} names {source}, which does not exist")
                continue
            registered.setdefault(path, []).append((relative, source, digest(full)))

for path, entries in sorted(registered.items()):
    if len({content for _, _, content in entries}) > 1:
        failures.append(f"{path} is registered with different content by "
                        + ", ".join(f"{qrc} ({source})" for qrc, source, _ in entries))

named = 0
for top in TOPS:
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if not name.lower().endswith(NAMING):
                continue
            source = os.path.join(folder, name)
            with open(source, encoding="utf-8", errors="replace") as stream:
                text = stream.read()
            for match in NAMED.finditer(text):
                # "qrc:///a" names ":/a"; blanks before a closing bracket are not the name's.
                path = ":/" + match.group(1).lstrip(":/").rstrip()
                # A path built at run time ("%1") or a folder is not one file.
                if "%" in path or path.endswith("/") or path in NOT_REGISTERED:
                    continue
                named += 1
                if path not in registered:
                    line = text.count("\n", 0, match.start()) + 1
                    failures.append(f"{os.path.relpath(source, root)}:{line}: {path} is registered by no resource file")

print(f"{len(registered)} resource paths checked.")
print(f"{named} paths named by the code checked.")
for failure in failures:
    print(f"error: {failure}", file=sys.stderr)
sys.exit(1 if failures else 0)
PYTHON
