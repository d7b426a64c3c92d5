"""Opens every dialog and window of the program by the keyboard and reads each as a screen
reader does, through AT-SPI: every focusable control has a spoken name, with its group, that
no other control of its window has; every scroll bar's value is the number its field shows;
a help text and the scorecard are one text each, whose lines are those shown.
Usage: every_window_check.py HELP_FOLDER"""
import os
import subprocess
import sys
import time

import pyatspi

import desktop
from desktop import descendants, program, wait_for, window

HELP = sys.argv[1]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        time.sleep(0.2)


def spoken_name(node):
    """The control's name as a screen reader says it: with the group box around it."""
    parent = node.parent
    if parent is not None and parent.getRole() == pyatspi.ROLE_PANEL and parent.name:
        return f"{parent.name}, {node.name}"
    return node.name


def help_text(name):
    data = open(os.path.join(HELP, name), "rb").read().split(b"\\")[0].decode("ascii")
    return [line.rstrip(" ") for line in data.split("\r\n")[:-1]]


def texts(node):
    found = []
    for child in descendants(node):
        if child.getRole() == pyatspi.ROLE_TEXT:
            text = child.queryText()
            found.append(text.getText(0, text.characterCount).split("\n"))
    return found


def check_names(title, node):
    names = []
    for child in descendants(node):
        state = child.getState()
        if not (state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING)):
            continue
        name = spoken_name(child)
        if not child.name:
            fail(f"{title}: a focusable {child.getRoleName()} without a name")
        names.append(name)
    for name in set(names):
        if names.count(name) > 1:
            fail(f"{title}: {names.count(name)} controls are read as {name!r}")
    return names


def check_scroll_bars(title, node):
    """Each scroll bar reads the number of the field beside it on its row, if it has one."""
    children = list(descendants(node))
    fields = [c for c in children if c.getRole() == pyatspi.ROLE_LABEL and c.name.isdigit()]
    read = []
    for bar in children:
        if bar.getRole() != pyatspi.ROLE_SCROLL_BAR or \
                not bar.getState().contains(pyatspi.STATE_FOCUSABLE):
            continue
        box = bar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        beside = []
        for field in fields:
            f = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            same_row = f.y < box.y + box.height and box.y < f.y + f.height
            gap = min(abs(f.x - (box.x + box.width)), abs(box.x - (f.x + f.width)))
            if same_row and gap <= 8:
                beside.append((gap, field))
        value = bar.queryValue().currentValue
        if beside:
            shown = int(min(beside, key=lambda b: b[0])[1].name)
            if value != shown:
                fail(f"{title}: {bar.name!r} reads {value:g}, its field shows {shown}")
        read.append(f"{bar.name}={value:g}")
    return read


# Each window: how it is opened from the main window, how it is closed, and the lines its
# one text must have (None: it has no text).
WINDOWS = [
    ("Select Test Options", ["alt+o"], ["Escape"], None),
    ("Choose Tempo", ["alt+t"], ["Escape"], None),
    ("Select MIDI Options", ["alt+s", "m"], ["Escape"], None),
    ("About", ["alt+h", "a"], ["Return"], None),
    ("General Introduction", ["alt+h", "i"], ["space"], help_text("intro.txt")),
    ("Using the Keyboard", ["alt+h", "k"], ["space"], help_text("keys.txt")),
    ("MIDI Details", ["alt+h", "m"], ["space"], help_text("midi.txt")),
]

if not wait_for(program, 60):
    print("FAIL: the program never appeared on the accessibility bus", file=sys.stderr)
    sys.exit(1)
main_id = desktop.window_id("AURELOPHON", os.environ["AURELOPHON_PID"])
desktop.activate(main_id)
main = wait_for(lambda: window("AURELOPHON"))
print("AURELOPHON:", check_names("AURELOPHON", main))

for title, opening, closing, lines in WINDOWS:
    desktop.activate(main_id)
    key(*opening)
    node = wait_for(lambda: window(title))
    if node is None:
        fail(f"{title} did not open with {opening}")
        continue
    names = check_names(title, node)
    bars = check_scroll_bars(title, node)
    found = texts(node)
    if lines is None and found:
        fail(f"{title}: a text where none is painted")
    if lines is not None and found != [lines]:
        fail(f"{title}: its text reads {found}, not the one text shown")
    print(f"{title}: {names} {bars}")
    key(*closing)
    if not wait_for(lambda: window(title) is None):
        fail(f"{title} did not close with {closing}")

# The scorecard and its help, opened from it.
desktop.activate(main_id)
key("c")
card = wait_for(lambda: window("Scorecard"))
if card is None:
    fail("the scorecard did not open")
else:
    rows = [[" ".join(line.split()) for line in t] for t in texts(card)]
    expected = ["Number of tests since start or reset of options: 0",
                "Correct on first attempt: 0", "Correct after two attempts: 0",
                "Correct after three or more attempts: 0", "Number of incomplete tests: 0"]
    if rows != [expected]:
        fail(f"the scorecard reads {rows}")
    print("Scorecard:", check_names("Scorecard", card))
    key("alt+h")
    score_help = wait_for(lambda: window("Scorecard Help"))
    if score_help is None:
        fail("the scorecard's help did not open")
    else:
        if texts(score_help) != [help_text("score.txt")]:
            fail(f"Scorecard Help reads {texts(score_help)}")
        print("Scorecard Help:", check_names("Scorecard Help", score_help))
        key("space")
        wait_for(lambda: window("Scorecard Help") is None)

sys.exit(1 if failures else 0)
