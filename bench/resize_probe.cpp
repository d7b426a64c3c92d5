// resize_probe WIDTH HEIGHT COUNT COMMAND [ARGS...]: starts COMMAND on the display named by
// DISPLAY (one with no window manager), sizes its first top-level window to WIDTH x HEIGHT,
// then COUNT times makes it 16 x 14 pixels larger and back. For each resize it prints one line:
// the frames in which the window's repaint reached the server, and the microseconds from the
// resize to the last of them. A frame is what the server drew of the window between two looks
// of the probe, each taken with the server grabbed, so that no request of the program is
// handled while the probe gathers the damage: the drawings that one flush of the program
// sends arrive together, and two flushes are two frames unless the probe was too slow to
// look between them. The command is ended with SIGTERM afterwards.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A repaint is over once the window has had no damage for this long.
constexpr std::int64_t quietUs = 400'000;
constexpr std::int64_t giveUpUs = 10'000'000;

std::int64_t nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Probe {
  Display *display = nullptr;
  int damageEvent = 0;
  Window shown = 0;
  Damage damage = 0;

  // Waits for an event until the deadline; false when none came.
  bool waitUntil(std::int64_t deadline) const {
    if (XPending(display) > 0)
      return true;
    const std::int64_t left = deadline - nowUs();
    if (left <= 0)
      return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display), &readable);
    timeval timeout{static_cast<time_t>(left / 1'000'000),
                    static_cast<suseconds_t>(left % 1'000'000)};
    select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout);
    return XPending(display) > 0;
  }

  // Takes the events come so far; whether the window was damaged among them.
  bool takeEvents() {
    bool damaged = false;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && shown == 0 && !event.xmap.override_redirect)
        shown = event.xmap.window;
      else if (event.type == damageEvent + XDamageNotify)
        damaged = true;
    }
    return damaged;
  }

  // With the server grabbed: everything the server has drawn so far, as one frame.
  bool takeFrame() {
    XGrabServer(display);
    XSync(display, False);
    const bool damaged = takeEvents();
    if (damage != 0)
      XDamageSubtract(display, damage, None, None);
    XUngrabServer(display);
    XFlush(display);
    return damaged;
  }

  // Counts the frames until the window has been quiet; the time of the last one, from start.
  int framesUntilQuiet(std::int64_t start, std::int64_t quiet, std::int64_t *lastUs) {
    int frames = 0;
    std::int64_t last = start;
    while (nowUs() - start < giveUpUs && waitUntil(last + quiet)) {
      const std::int64_t arrived = nowUs();
      if (takeFrame()) {
        ++frames;
        last = arrived;
      }
    }
    *lastUs = last - start;
    return frames;
  }

  void resize(int width, int height) const {
    XResizeWindow(display, shown, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
  }
};

} // namespace

int main(int argc, char **argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: resize_probe WIDTH HEIGHT COUNT COMMAND [ARGS...]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const int count = std::atoi(argv[3]);
  Probe probe;
  probe.display = XOpenDisplay(nullptr);
  if (probe.display == nullptr) {
    std::fprintf(stderr, "resize_probe: cannot open the display\n");
    return 2;
  }
  int damageError = 0;
  if (!XDamageQueryExtension(probe.display, &probe.damageEvent, &damageError)) {
    std::fprintf(stderr, "resize_probe: the display has no DAMAGE extension\n");
    return 2;
  }
  XSelectInput(probe.display, DefaultRootWindow(probe.display), SubstructureNotifyMask);
  XSync(probe.display, False);
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  const std::int64_t started = nowUs();
  while (probe.shown == 0 && nowUs() - started < giveUpUs)
    if (probe.waitUntil(started + giveUpUs))
      probe.takeEvents();
  int status = 0;
  if (probe.shown == 0) {
    std::fprintf(stderr, "resize_probe: no window was shown within ten seconds\n");
    status = 1;
  } else {
    probe.damage = XDamageCreate(probe.display, probe.shown, XDamageReportNonEmpty);
    XMoveResizeWindow(probe.display, probe.shown, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    std::int64_t last = 0;
    // The first paint and whatever follows it at start (a SoundFont's load), until the window
    // is quiet for longer.
    probe.framesUntilQuiet(nowUs(), 4 * quietUs, &last);
    for (int i = 0; i < count; ++i)
      for (const int grown : {1, 0}) {
        probe.resize(width + 16 * grown, height + 14 * grown);
        const int frames = probe.framesUntilQuiet(nowUs(), quietUs, &last);
        std::printf("%d %lld\n", frames, static_cast<long long>(last));
      }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(probe.display);
  return status;
}
