"""What the accessibility checks ask of the desktop they run on: finding a window of the
program and bringing it to the front with the keyboard focus, and finding the program and
its windows in the accessibility tree, and waiting for what they look for."""
import subprocess
import time

import pyatspi


def window_id(name, pid=None):
    """The id of the shown window with exactly that title, waiting for it to appear."""
    command = ["xdotool", "search", "--sync", "--onlyvisible"]
    if pid is not None:
        # Both conditions, not either: xdotool's search takes any one of them otherwise.
        command += ["--all", "--pid", str(pid)]
    command += ["--name", f"^{name}$"]
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()[0]


def activate(window, seconds=30.0):
    """Activates the window; a window manager still starting up may refuse at first."""
    deadline = time.monotonic() + seconds
    while True:
        done = subprocess.run(["xdotool", "windowactivate", "--sync", window],
                              capture_output=True, text=True)
        if done.returncode == 0:
            return
        if time.monotonic() > deadline:
            raise RuntimeError(f"window {window} could not be activated: {done.stderr.strip()}")
        time.sleep(0.2)


def wait_for(condition, seconds=30.0):
    """What condition() gives once it is true, asked every tenth of a second; None when the
    time runs out first."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


def program():
    """The program in the accessibility tree; None before it is there."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "AURELOPHON":
            return app
    return None


def window(title):
    """The program's shown window of that title; None when there is none."""
    app = program()
    for i in range(app.childCount if app else 0):
        # A window that goes while the list is read leaves a gap.
        try:
            child = app.getChildAtIndex(i)
            if child is not None and child.name == title and \
                    child.getState().contains(pyatspi.STATE_SHOWING):
                return child
        except Exception:
            continue
    return None


def descendants(node):
    """Every object below node, depth first; a part that goes while it is read is left out."""
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        if child is not None:
            yield child
            yield from descendants(child)
