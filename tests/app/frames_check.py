"""Opens every kind of window of the running program with the keyboard and reads what each
asks of the window manager: the main window may be resized, minimised and maximised; every
dialog, message box, the scorecard and a help window keep their size (minimum = maximum in
WM_NORMAL_HINTS) and ask for no resizing, minimising or maximising in their Motif hints."""
import os
import re
import subprocess
import sys
import time

import desktop

PID = os.environ["AURELOPHON_PID"]

FUNCTION_RESIZE, FUNCTION_MINIMISE, FUNCTION_MAXIMISE, FUNCTION_CLOSE = 0x2, 0x8, 0x10, 0x20
DECOR_RESIZE_HANDLE, DECOR_MINIMISE, DECOR_MAXIMISE = 0x4, 0x20, 0x40

failures = []


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "100", *keys], check=True)


def prop(window, name):
    return subprocess.run(["xprop", "-id", window, name], check=True, capture_output=True,
                          text=True).stdout


def motif_hints(window):
    found = re.search(r"= (.*)", prop(window, "_MOTIF_WM_HINTS"))
    if found is None:
        return None
    return [int(v, 16) for v in found.group(1).split(", ")]


def size_limits(window):
    hints = prop(window, "WM_NORMAL_HINTS")
    limit = {}
    for kind in ("minimum", "maximum"):
        found = re.search(kind + r" size: (\d+) by (\d+)", hints)
        limit[kind] = (int(found.group(1)), int(found.group(2))) if found else None
    return limit


def check_fixed(title, window):
    limit = size_limits(window)
    hints = motif_hints(window)
    print(f"{title}: Motif hints {hints}, sizes {limit}")
    if limit["minimum"] is None or limit["minimum"] != limit["maximum"]:
        failures.append(f"{title!r} can be resized: {limit}")
    if hints is None or hints[0] & 0x3 != 0x3:
        failures.append(f"{title!r} names no functions and decorations: {hints}")
        return
    functions, decorations = hints[1], hints[2]
    if functions & (FUNCTION_RESIZE | FUNCTION_MINIMISE | FUNCTION_MAXIMISE):
        failures.append(f"{title!r} offers resizing, minimising or maximising: {hints}")
    if not functions & FUNCTION_CLOSE:
        failures.append(f"{title!r} cannot be closed: {hints}")
    if decorations & (DECOR_RESIZE_HANDLE | DECOR_MINIMISE | DECOR_MAXIMISE):
        failures.append(f"{title!r} asks for a resize handle, minimise or maximise: {hints}")


def opened(title, *keys, among=None):
    """The window that the keys open, found by its title among those not seen before."""
    before = set(among or [])
    key(*keys)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", PID, "--name",
                                f"^{title}$"], capture_output=True, text=True).stdout.split()
        new = [w for w in found if w not in before]
        if new:
            # Qt writes the hints as it maps the window; give the server a moment.
            time.sleep(0.3)
            return new[0]
        time.sleep(0.1)
    print(f"FAIL: {title!r} did not open")
    sys.exit(1)


main = desktop.window_id("AURELOPHON", PID)
hints = motif_hints(main)
limit = size_limits(main)
print(f"main window: Motif hints {hints}, sizes {limit}")
if hints is None or not hints[1] & FUNCTION_RESIZE or limit["minimum"] == limit["maximum"]:
    failures.append(f"the main window cannot be resized: {hints} {limit}")

for title, keys in (("Select Test Options", ["alt+o"]), ("Choose Tempo", ["alt+t"]),
                    ("About", ["alt+h", "a"])):
    desktop.activate(main)
    check_fixed(title, opened(title, *keys))
    key("Escape")

desktop.activate(main)
midi = opened("Select MIDI Options", "alt+s", "m")
check_fixed("Select MIDI Options", midi)
check_fixed("Attention", opened("Attention", "alt+1"))
key("Return")
time.sleep(0.5)
desktop.activate(midi)
key("Escape")

desktop.activate(main)
check_fixed("Confirm Exit", opened("Confirm Exit", "x"))
key("Escape")

# The Score button is enabled once a test has started.
desktop.activate(main)
key("s")
time.sleep(2)
desktop.activate(main)
check_fixed("Scorecard", opened("Scorecard", "c"))
desktop.activate(main)
check_fixed("General Introduction", opened("General Introduction", "alt+h", "i"))

if failures:
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1)
print("PASS")
