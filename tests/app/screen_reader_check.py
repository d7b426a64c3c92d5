"""Takes tests with the keys alone, as a musician who cannot see the screen would, and checks
what a screen reader is told through AT-SPI: the example buttons' names and descriptions, and
every new text of the status line as it is announced."""
import os
import re
import subprocess
import sys
import time

import pyatspi

import desktop
from gi.repository import GLib

DESCRIPTION = re.compile(
    r"^(Treble|Alto|Bass) clef, (no sharps or flats|\d sharps?|\d flats?)\."
    r"( [A-G]( (double )?(sharp|flat|natural))? ?-?\d(, [A-G][a-z ]* ?-?\d)*"
    r"( and [A-G][a-z ]* ?-?\d)?(;| then|\.)*)+$")
failures = []
announced = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def find_application(timeout=60.0):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "AURELOPHON":
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def controls(app):
    found = {}
    for node in descendants(app):
        role = node.getRoleName()
        if node.name.startswith("Example "):
            found[node.name] = node
        elif role == "notification":
            found["status"] = node
    return found


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def on_name_changed(event):
    if event.source is not None and event.source.getRoleName() == "notification":
        announced.append(event.source.name)


def wait_for(predicate, timeout=30.0):
    """Runs the event loop until predicate() holds or the time is up."""
    context = GLib.MainContext.default()
    end = time.time() + timeout
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        if predicate():
            return True
        time.sleep(0.02)
    return predicate()


app = find_application()
if app is None:
    print("FAIL: the program never appeared on the accessibility bus", file=sys.stderr)
    sys.exit(1)
found = {}
wait_for(lambda: len(controls(app)) == 7 or found.update(controls(app)))
found = controls(app)
for k in range(1, 7):
    button = found.get(f"Example {k}")
    if button is None:
        fail(f"no button named Example {k}")
    elif button.description != "No example yet: press Start for a test.":
        fail(f"Example {k} before the first test: {button.description!r}")
status = found.get("status")
if status is None:
    fail("no status line with the role of a status bar")
elif status.name != "SELECT Start BUTTON TO BEGIN":
    fail(f"status line at start: {status.name!r}")
if failures:
    sys.exit(1)

pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
desktop.activate(desktop.window_id("AURELOPHON", os.environ["AURELOPHON_PID"]))

tests = 0
for round_ in range(10):
    announced.clear()
    key("s")
    if not wait_for(lambda: "USE KEYS 1-6 FOR ANSWER" in announced):
        fail(f"test {round_ + 1}: Start was not announced; heard {announced}")
        break
    descriptions = [found[f"Example {k}"].description for k in range(1, 7)]
    for k, text in enumerate(descriptions, 1):
        if not DESCRIPTION.match(text):
            fail(f"test {round_ + 1}: Example {k} describes {text!r}")
    if len(set(descriptions)) != 6:
        fail(f"test {round_ + 1}: two examples are described alike: {descriptions}")
    print(f"test {round_ + 1}: " + " | ".join(descriptions))
    # The automatic play runs a moment after the six are drawn; the keys wait for it.
    for k in range(1, 7):
        announced.clear()
        key(str(k))
        if not wait_for(lambda: any(t in announced for t in ("CORRECT !!!!", "WRONG.......")),
                        timeout=30.0):
            fail(f"test {round_ + 1}: key {k} was not judged aloud; heard {announced}")
            break
        print(f"  key {k}: {announced[-1]}")
        if "CORRECT !!!!" in announced:
            tests += 1
            break
    if failures:
        break

if tests != 10 and not failures:
    fail(f"{tests} of 10 tests answered correctly")
print(f"{tests} tests taken by keyboard alone")
sys.exit(1 if failures else 0)
