// first_paint_probe COMMAND [ARGS...]: starts COMMAND on the display named by DISPLAY and
// prints, in microseconds, how long after the exec its first top-level window showed its
// first drawing: the first moment the window's pixels hold more than one colour (a window
// shows one colour, its background or the black root behind it, until something is drawn).
// The command is ended with SIGTERM afterwards. Exit status 1 when nothing was drawn within
// ten seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::int64_t nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The window's pixels, read through shared memory where the display offers it. The X server
// serves one client at a time: a plain read of a large window takes it about 10 ms, during
// which the program under test waits for it, and the program's frame would arrive late
// because the probe looked.
class WindowReader {
public:
  explicit WindowReader(Display *on) : display(on), shared(XShmQueryExtension(on) != 0) {}
  WindowReader(const WindowReader &) = delete;
  WindowReader &operator=(const WindowReader &) = delete;
  ~WindowReader() { release(); }

  // Before the display closes.
  void release() {
    if (image == nullptr)
      return;
    if (attached) {
      XShmDetach(display, &segment);
      XSync(display, False);
      shmdt(segment.shmaddr);
      image->data = nullptr;
      attached = false;
    }
    XDestroyImage(image);
    image = nullptr;
  }

  // Null when the window cannot be read; the image stays valid until the next read.
  XImage *read(Window window, const XWindowAttributes &attributes) {
    if (!shared) {
      release();
      image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
      return image;
    }
    if (image == nullptr || image->width != attributes.width ||
        image->height != attributes.height || image->depth != attributes.depth) {
      release();
      if (!attach(attributes))
        return nullptr;
    }
    return XShmGetImage(display, window, image, 0, 0, AllPlanes) != 0 ? image : nullptr;
  }

private:
  bool attach(const XWindowAttributes &attributes) {
    image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                            ZPixmap, nullptr, &segment, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height));
    if (image == nullptr)
      return false;
    segment.shmid = shmget(IPC_PRIVATE,
                           static_cast<std::size_t>(image->bytes_per_line) *
                               static_cast<std::size_t>(image->height),
                           IPC_CREAT | 0600);
    void *address = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : nullptr;
    if (address == nullptr || address == reinterpret_cast<void *>(-1)) {
      if (segment.shmid >= 0)
        shmctl(segment.shmid, IPC_RMID, nullptr);
      XDestroyImage(image);
      image = nullptr;
      return false;
    }
    segment.shmaddr = image->data = static_cast<char *>(address);
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    // Gone once both sides have let go of it, however the probe ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    attached = true;
    return true;
  }

  Display *display;
  bool shared;
  bool attached = false;
  XShmSegmentInfo segment{};
  XImage *image = nullptr;
};

bool drawnOn(Display *display, WindowReader &reader, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
    return false;
  XImage *image = reader.read(window, attributes);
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

  WindowReader reader(display);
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
    if (check && drawnOn(display, reader, shown)) {
      XEvent later;
      drawnAt = XCheckTypedEvent(display, damageEvent + XDamageNotify, &later) ? nowUs() - start
                                                                               : arrivedAt;
    }
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  reader.release();
  XCloseDisplay(display);
  if (drawnAt < 0) {
    std::fprintf(stderr, "first_paint_probe: no window was drawn within ten seconds\n");
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(drawnAt));
  return 0;
}
