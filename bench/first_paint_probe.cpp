// first_paint_probe COMMAND [ARGS...]: starts COMMAND on the display named by DISPLAY and
// prints, in microseconds, how long after the exec its first top-level window showed its
// first drawing: the first moment the window's pixels hold more than one colour (a window
// shows one colour, its background or the black root behind it, until something is drawn).
// The command is ended with SIGTERM afterwards. Exit status 1 when nothing was drawn within
// ten seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::int64_t nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool drawnOn(Display *display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
    return false;
  XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr)
    return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool drawn = false;
  if (image->bits_per_pixel == 32) {
    // Read straight from the rows: a pixel at a time through XGetPixel takes milliseconds
    // for a large window, while the drawing goes on.
    const std::uint32_t mask = attributes.depth >= 32 ? 0xFFFFFFFFu : (1u << attributes.depth) - 1;
    const auto firstWord = static_cast<std::uint32_t>(first) & mask;
    for (int y = 0; y < attributes.height && !drawn; ++y) {
      const auto *row = reinterpret_cast<const std::uint32_t *>(
          image->data + std::ptrdiff_t{y} * image->bytes_per_line);
      for (int x = 0; x < attributes.width && !drawn; ++x)
        drawn = (row[x] & mask) != firstWord;
    }
  } else {
    for (int y = 0; y < attributes.height && !drawn; ++y)
      for (int x = 0; x < attributes.width && !drawn; ++x)
        drawn = XGetPixel(image, x, y) != first;
  }
  XDestroyImage(image);
  return drawn;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_paint_probe COMMAND [ARGS...]\n");
    return 2;
  }
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_paint_probe: cannot open the display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first_paint_probe: the display has no DAMAGE extension\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XDamageCreate(display, root, XDamageReportNonEmpty);
  XSync(display, False);

  const std::int64_t start = nowUs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  Window shown = 0;
  std::int64_t drawnAt = -1;
  const int fd = ConnectionNumber(display);
  while (drawnAt < 0 && nowUs() - start < 10'000'000) {
    if (XPending(display) == 0) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd, &readable);
      timeval timeout{0, 100'000};
      select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    // The drawing is timed when its damage arrives: reading the window's pixels back to
    // tell a drawing from a fill takes long for a large window, and is the probe's own time.
    // A damage that came in behind the pixels read back may be what drew them: then the
    // drawing is timed at the end of the reading.
    const std::int64_t arrivedAt = nowUs() - start;
    bool check = false;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && shown == 0 && !event.xmap.override_redirect) {
        shown = event.xmap.window;
        check = true;
      } else if (event.type == damageEvent + XDamageNotify) {
        const auto *damage = reinterpret_cast<XDamageNotifyEvent *>(&event);
        XDamageSubtract(display, damage->damage, None, None);
        check = shown != 0;
      }
    }
    if (check && drawnOn(display, shown)) {
      XEvent later;
      drawnAt = XCheckTypedEvent(display, damageEvent + XDamageNotify, &later) ? nowUs() - start
                                                                               : arrivedAt;
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (drawnAt < 0) {
    std::fprintf(stderr, "first_paint_probe: no window was drawn within ten seconds\n");
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(drawnAt));
  return 0;
}
