#!/usr/bin/env python3
"""Checks that every source file includes only its own floor and the floors below it.

    layers.py PROJECT_DIR QT_WIDGETS_INCLUDE_DIR

The floors, from the bottom: the core without Qt (src/model, src/estimation, src/experiment),
src/formats, src/requests, src/pictures (Qt Gui, no widget), src/views, src/app; the faces cli/
and python/src stand on the floors up to src/pictures, each apart from the other. The one
include upwards allowed: src/views reaches src/app, where the main frame is. Prints each include
that breaks the order and exits 1 when there is one.
"""

import re
import sys
from pathlib import Path

FLOORS = ["model", "estimation", "experiment", "formats", "requests", "pictures", "views", "app"]
FIRST_WITH_QT = FLOORS.index("pictures")
FIRST_WITH_WIDGETS = FLOORS.index("views")
FACES = {"cli": "cli", "python/src": "python"}
ALLOWED_UPWARDS = {("views", "app")}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def place_of(path, root):
    """The floor index or the face's name of a source file, None for any other."""
    relative = path.relative_to(root).as_posix()
    for folder, face in FACES.items():
        if relative.startswith(folder + "/"):
            return face
    parts = relative.split("/")
    if len(parts) >= 3 and parts[0] == "src" and parts[1] in FLOORS:
        return FLOORS.index(parts[1])
    return None


def broken(place, header, quoted, widgets):
    """Why including `header` breaks the order, or None."""
    if not quoted:
        is_qt = header.startswith("Q") or header.startswith("Qt")
        if isinstance(place, int) and is_qt and place < FIRST_WITH_QT:
            return "Qt in a floor below src/pictures"
        if (place == FIRST_WITH_QT or place in FACES.values()) and (widgets / header).exists():
            return "a Qt Widgets header below src/views"
        return None
    top = header.split("/")[0]
    if top == "cli" and place != "cli":
        return "the commands' code outside cli/"
    if top not in FLOORS:
        return None
    floor = FLOORS.index(top)
    if isinstance(place, str):
        return f"src/{top} under a face" if floor > FIRST_WITH_QT else None
    if floor > place and (FLOORS[place], top) not in ALLOWED_UPWARDS:
        return f"src/{top} from src/{FLOORS[place]}, a floor below it"
    return None


def main():
    root = Path(sys.argv[1])
    widgets = Path(sys.argv[2])
    faults = []
    files = sorted(p for folder in ("src", "cli", "python/src")
                   for p in (root / folder).glob("**/*") if p.suffix in (".h", ".cpp"))
    checked = 0
    for path in files:
        place = place_of(path, root)
        if place is None:
            continue
        checked += 1
        for quote, header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            why = broken(place, header, quote == '"', widgets)
            if why:
                closing = '"' if quote == '"' else ">"
                faults.append(f"{path.relative_to(root)}: #include {quote}{header}{closing}: {why}")
    print("\n".join(faults) if faults else f"{checked} files, every include on its own floor or below")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
