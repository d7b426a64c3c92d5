#!/usr/bin/env python3
"""Prints what assistive technology reads of AURELOPHON's windows: every accessible object
with its role, name, states and, for scroll bars, value and range.

Run it beside the program on one session bus with the accessibility bus up, e.g.
  dbus-run-session -- bash -c '/usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1; QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/app/aurelophon & sleep 3;
    python3 scripts/atspi_tree.py "Select Test Options"'
With a window title as argument only that window is printed.
"""
import sys

import pyatspi

STATES = [("checked", pyatspi.STATE_CHECKED), ("sensitive", pyatspi.STATE_SENSITIVE),
          ("focused", pyatspi.STATE_FOCUSED), ("focusable", pyatspi.STATE_FOCUSABLE)]


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name and "aurelophon" in app.name.lower():
            return app
    return None


def show(node, depth=0):
    state = node.getState()
    line = "  " * depth + f'[{node.getRoleName()}] "{node.name}" ' + ",".join(
        name for name, s in STATES if state.contains(s))
    try:
        value = node.queryValue()
        line += f" value={value.currentValue:g} range={value.minimumValue:g}..{value.maximumValue:g}"
    except NotImplementedError:
        pass
    print(line)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            show(child, depth + 1)


def main():
    app = program()
    if app is None:
        print("AURELOPHON is not on the accessibility bus", file=sys.stderr)
        return 1
    title = sys.argv[1] if len(sys.argv) > 1 else None
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if title is None or window.name == title:
            show(window)
    return 0


if __name__ == "__main__":
    sys.exit(main())
