"""What the accessibility checks ask of the desktop they run on: finding a window of the
program and bringing it to the front with the keyboard focus."""
import subprocess
import time


def window_id(name, pid=None):
    """The id of the shown window with exactly that title, waiting for it to appear."""
    command = ["xdotool", "search", "--sync", "--onlyvisible"]
    if pid is not None:
        command += ["--pid", str(pid)]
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
