#!/usr/bin/env python3
"""Refuses an #include that points to a higher layer, or to the window system from outside platform/."""

import re
import sys

from sandbox import SOURCE_DIR

MAY_INCLUDE = {
    "platform": {"X11", "cairo", "fontconfig", "freetype"},
    "runtime": set(),
    "kernel": {"runtime"},
    "elaborate": {"kernel", "runtime"},
    "host": {"platform", "kernel", "runtime"},
    "gui": {"host", "kernel", "runtime"},
    "boxes": {"elaborate", "gui", "host", "kernel", "runtime"},
}
RESTRICTED = {*MAY_INCLUDE, *MAY_INCLUDE["platform"], "tests"}
FIRST_WORD_OF_INCLUDE = re.compile(r'\s*#\s*include\s*["<](?:\.\./)*([A-Za-z0-9]+)[/.-]')


def violations(layer):
    forbidden = RESTRICTED - MAY_INCLUDE[layer] - {layer}
    for path in sorted((SOURCE_DIR / layer).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(path.read_text("latin-1").split("\n"), 1):
            found = FIRST_WORD_OF_INCLUDE.match(line)
            if found and found[1] in forbidden:
                yield f"{path.relative_to(SOURCE_DIR)}:{number}: {layer} may not include {found[1]}"


if __name__ == "__main__":
    sys.exit("\n".join(message for layer in MAY_INCLUDE for message in violations(layer)) or 0)
