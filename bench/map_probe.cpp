// Starts a program and reports, in milliseconds from its start, when its
// first top-level window named with a given prefix is mapped, waiting on the
// X server's events rather than polling it, and when that window first shows
// what it still shows a while later (drawn); the program is left running.
//
//   map_probe PREFIX PROGRAM [ARG...]   prints "MAPPED DRAWN PID WINDOW"
//
// Exits 1 when the program ends, or 10 s pass, before such a window maps.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int TIMEOUT_MS = 10000;
// After mapping: how long the window is watched, and how often it is read.
constexpr int WATCH_MS = 1500;
constexpr int LOOK_EVERY_MS = 5;

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A digest of the window's pixels as they are now (FNV-1a), 0 when unreadable.
uint64_t Look(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    uint64_t hash = 1469598103934665603ull;
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * image->height;
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ static_cast<uint8_t>(image->data[i])) * 1099511628211ull;
    XDestroyImage(image);
    return hash;
}

// When the window first showed what it shows at the end of the watch.
long DrawnAt(Display* display, Window window, Clock::time_point start)
{
    struct Sight {
        long ms;
        uint64_t hash;
    };
    std::vector<Sight> sights;
    const long until = MsSince(start) + WATCH_MS;
    while (MsSince(start) < until) {
        sights.push_back({MsSince(start), Look(display, window)});
        usleep(LOOK_EVERY_MS * 1000);
    }
    const uint64_t last = Look(display, window);
    long drawn = -1;
    for (auto it = sights.rbegin(); it != sights.rend() && it->hash == last; ++it)
        drawn = it->ms;
    return drawn;
}

// A window gone by the time it is asked about is no reason to stop: Xlib's
// own handler would end the probe.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool NameStartsWith(Display* display, Window window, const char* prefix)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool match = std::strncmp(name, prefix, std::strlen(prefix)) == 0;
    XFree(name);
    return match;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_probe PREFIX PROGRAM [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    const Window root = DefaultRootWindow(display);
    // Without a window manager a top-level window is the root's child: its
    // mapping is reported to whoever watches the root's substructure.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        // The report alone goes to standard output, which a caller reading
        // it waits on till every writer has closed it.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    if (child < 0) {
        std::perror("map_probe: fork");
        return 1;
    }
    while (MsSince(started) < TIMEOUT_MS) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && NameStartsWith(display, event.xmap.window, argv[1])) {
                const long mapped = MsSince(started);
                const long drawn = DrawnAt(display, event.xmap.window, started);
                std::printf("%ld %ld %d %lu\n", mapped, drawn, static_cast<int>(child),
                            event.xmap.window);
                return 0;
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "map_probe: the program ended before its window mapped\n");
            return 1;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    kill(child, SIGTERM);
    std::fprintf(stderr, "map_probe: no window within %d ms\n", TIMEOUT_MS);
    return 1;
}
