"""Takes tests with the keys alone, as a musician who cannot see the screen would, and checks
what a screen reader is told through AT-SPI: the example buttons' names and descriptions,
every new text of the status line as it is announced; then, still by keys alone, resets the
scorecard and reads its help, reads a help text line by line, and opens, changes and closes
each dialog, following where the focus goes and what it reads."""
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


def controls(app):
    found = {}
    for node in desktop.descendants(app):
        role = node.getRoleName()
        if node.name.startswith("Example "):
            found[node.name] = node
        elif role == "notification":
            found["status"] = node
    return found


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        if len(names) > 1:
            time.sleep(0.3)


def on_name_changed(event):
    if event.source is not None and event.source.getRoleName() == "notification":
        announced.append(event.source.name)


focus = []


def on_focus(event):
    if event.detail1 and event.source is not None:
        focus.append(event.source)


def focused_reads(expected, timeout=15.0):
    """Waits until the focus is on a control read as expected (its name, after its group box's
    name where it has one); gives the control."""
    def reads():
        if not focus:
            return None
        node = focus[-1]
        try:
            parent = node.parent
            name = node.name
            if parent is not None and parent.getRole() == pyatspi.ROLE_PANEL and parent.name:
                name = f"{parent.name}, {name}"
            return node if name == expected else None
        except Exception:
            return None
    if not wait_for(reads, timeout):
        last = focus[-1].name if focus else None
        fail(f"the focus is not on {expected!r} but on {last!r}")
        return None
    print(f"  focus: {expected}")
    return reads()


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def line_at_caret(node):
    text = node.queryText()
    return text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0].strip()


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


app = desktop.wait_for(desktop.program, 60.0)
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
if failures:
    sys.exit(1)

pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

# The scorecard: its rows, Reset announced once and the focus back on the rows, its help read
# and closed, the focus back on the scorecard, and Hide back to the main window.
key("c")
rows = focused_reads("Scorecard")
if rows is not None:
    print("  scorecard:", rows.queryText().getText(0, -1).replace("\n", " | "))
    announced.clear()
    key("alt+r")
    wait_for(lambda: any("Number of tests since start or reset of options: 0" in a
                         for a in announced))
    if len([a for a in announced if "Number of tests" in a]) != 1:
        fail(f"Reset was not announced once: heard {announced}")
    print("  after Reset:", announced)
    focused_reads("Scorecard")
    key("alt+h")
    focused_reads("Close Window")
    key("Tab")
    help_text = focused_reads("Scorecard Help")
    if help_text is not None:
        print("  help, first line:", line_at_caret(help_text))
        key("Down", "Down")
        if not wait_for(lambda: line_at_caret(help_text).startswith("-  Values are reset every")):
            fail(f"Down does not read the help's lines: {line_at_caret(help_text)!r}")
        print("  help, third line:", line_at_caret(help_text))
    key("Tab", "space")
    focused_reads("Scorecard")
    key("alt+i")
    if not wait_for(lambda: desktop.window("Scorecard") is None):
        fail("Hide left the scorecard shown")
    # The main window again, on the example last answered.
    if not wait_for(lambda: focus and focus[-1].name.startswith("Example ")):
        fail(f"after Hide the focus is on {focus[-1].name if focus else None!r}")
    print("  after Hide:", focus[-1].name if focus else None)

# A help text of the main window: the keys start no test while it is on screen.
key("alt+h", "i")
focused_reads("Close Window")
announced.clear()
key("s")
time.sleep(1.0)
if announced:
    fail(f"s started a test while the help disabled the main window: heard {announced}")
key("Tab")
intro = focused_reads("General Introduction")
if intro is not None:
    print("  introduction:", line_at_caret(intro))
key("Tab", "Return")
if not wait_for(lambda: desktop.window("General Introduction") is None):
    fail("Return on Close Window did not close the help")

# The dialogs: each opened, changed and closed by keys, read with its groups and values.
key("alt+o")
focused_reads("Notes, Two")
key("Down")
three = focused_reads("Notes, Three")
if three is not None and not wait_for(lambda: checked(three)):
    fail("Down did not choose three notes")
key("Tab")
focused_reads("Voices, One")
announced.clear()
key("Return")
if not wait_for(lambda: "SELECT Start FOR NEW TEST" in announced):
    fail(f"OK in the Options dialog was not announced: heard {announced}")

key("alt+t")
focused_reads("Tempi, Moderato, mm = 92")
key("Down", "Down")
vivace = focused_reads("Tempi, Vivace, mm = 160")
if vivace is not None and not wait_for(lambda: checked(vivace)):
    fail("Down did not choose Vivace")
key("Return")
if not wait_for(lambda: desktop.window("Choose Tempo") is None):
    fail("Return did not close the Tempo dialog")

key("alt+s", "m")
focused_reads("MIDI Devices, Mpu401")
key("Tab", "Tab", "Tab")
volume = focused_reads("Voice 3 volume")
if volume is not None:
    key("Right")
    if not wait_for(lambda: volume.queryValue().currentValue == 81):
        fail(f"Right read {volume.queryValue().currentValue:g}, not 81")
key("Tab", "Tab", "Tab")
channel = focused_reads("Voice 3 channel")
if channel is not None:
    if channel.queryValue().currentValue != 1:
        fail(f"channel 1 reads {channel.queryValue().currentValue:g}")
    key("Right")
    if not wait_for(lambda: channel.queryValue().currentValue == 2):
        fail(f"Right on channel 1 read {channel.queryValue().currentValue:g}, not 2")
key("Escape")
if not wait_for(lambda: desktop.window("Select MIDI Options") is None):
    fail("Escape did not close the MIDI dialog")

key("alt+h", "a")
focused_reads("OK")
about = desktop.window("About")
if about is not None and "Version" not in about.description:
    fail(f"the About box is described as {about.description!r}")
key("Return")
if not wait_for(lambda: desktop.window("About") is None):
    fail("Return did not close the About box")
wait_for(lambda: focus and focus[-1].name.startswith("Example"))
print("  back in the main window on", focus[-1].name if focus else None)
sys.exit(1 if failures else 0)
