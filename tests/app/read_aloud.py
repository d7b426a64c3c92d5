"""Reads the running program through AT-SPI as a screen reader does, and works it as one:
the scorecard's rows with their values while a test is answered, a help text as one text,
the main window disabled while the help is shown, and enabled again once it is closed."""
import subprocess
import sys
import time

import pyatspi

import desktop
from desktop import descendants, program, window


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(what, condition, seconds=60.0):
    value = desktop.wait_for(condition, seconds)
    if not value:
        fail("timed out waiting for " + what)
    return value


def find(node, role, name):
    for child in descendants(node):
        if child.getRole() == role and child.name == name:
            return child
    fail(f"no {role} named {name!r} in {node.name!r}")


def labels(node):
    """The texts shown: labels and the status line."""
    return [c.name for c in descendants(node)
            if c.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_NOTIFICATION)]


def text_lines(node):
    """The lines of a window's painted text, read through its text interface."""
    for child in descendants(node):
        if child.getRole() == pyatspi.ROLE_TEXT:
            text = child.queryText()
            return text.getText(0, text.characterCount).split("\n")
    return []


def press(node):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "press", "click"):
            actions.doAction(i)
            return
    actions.doAction(0)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def rows():
    return [" ".join(line.split()) for line in text_lines(window("Scorecard"))]


def value(row_label):
    for line in rows():
        if line.startswith(row_label):
            return int(line.rsplit(" ", 1)[1])
    fail(f"no scorecard row {row_label!r} in {rows()}")


help_lines = [line for line in open(sys.argv[1], "rb").read().split(b"\\")[0].decode("ascii").split("\r\n")]
help_text = [line.rstrip(" ") for line in help_lines[:-1]]

wait_for("the program on the accessibility bus", program)
main = wait_for("the main window", lambda: window("AURELOPHON"))
press(find(main, pyatspi.ROLE_PUSH_BUTTON, "Start"))
wait_for("the test to be ready", lambda: "USE KEYS 1-6 FOR ANSWER" in labels(main) or
         "CLICK ONE OF THE EXAMPLES" in labels(main))
press(find(main, pyatspi.ROLE_PUSH_BUTTON, "Score"))
wait_for("the scorecard", lambda: window("Scorecard"))
expected = ["Number of tests since start or reset of options: 1", "Correct on first attempt: 0",
            "Correct after two attempts: 0", "Correct after three or more attempts: 0",
            "Number of incomplete tests: 1"]
wait_for(f"the rows {expected}", lambda: rows() == expected)
print("scorecard:", rows())

# Answer with the example buttons in turn until the scorecard counts the test as answered.
examples = [c for c in descendants(main) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and
            c.name.startswith("Example ")]
if len(examples) != 6:
    fail(f"six example buttons expected, found {len(examples)}")
for example in examples:
    press(example)
    time.sleep(0.3)
    if wait_for("the answer to be judged", lambda: "WRONG......." in labels(main) or
                "CORRECT !!!!" in labels(main)) and "CORRECT !!!!" in labels(main):
        break
wait_for("the scorecard to count the answer",
         lambda: value("Number of incomplete tests:") == 0)
answered = sum(value(r) for r in ("Correct on first attempt:", "Correct after two attempts:",
                                  "Correct after three or more attempts:"))
if answered != 1:
    fail(f"one correct answer expected on the scorecard: {rows()}")
print("scorecard after the answer:", rows())

# The scorecard's Help, from its menu with the keyboard.
desktop.activate(desktop.window_id("Scorecard"))
subprocess.run(["xdotool", "key", "alt+h"], check=True)
help_window = wait_for("the scorecard's help", lambda: window("Scorecard Help"))
wait_for("the help text's lines", lambda: text_lines(help_window) == help_text)
print("help:", len(help_text), "lines, the first:", help_text[0])
main = window("AURELOPHON")
wait_for("the main window to show as disabled", lambda: not enabled(main))
if not enabled(window("Scorecard")):
    fail("the scorecard is disabled while its help is shown")
press(find(help_window, pyatspi.ROLE_PUSH_BUTTON, "Close Window"))
wait_for("the help to close", lambda: window("Scorecard Help") is None)
wait_for("the main window to show as enabled", lambda: enabled(window("AURELOPHON")))

press(find(window("Scorecard"), pyatspi.ROLE_MENU_ITEM, "Reset"))
wait_for("the reset rows", lambda: [r.rsplit(" ", 1)[1] for r in rows()] == ["0"] * 5)
print("after Reset:", rows())
print("PASS")
