// SPDX-License-Identifier: GPL-3.0-or-later
// Times a program from its start to the first picture it puts on the screen.
//
// Usage: first_frame_probe TIMEOUT_MS HOLD_MS PROGRAM [ARGS...]
//
// Starts PROGRAM (in a process group of its own) and samples three rows of
// the X root window (at a third, a half and two thirds of its height) about
// every millisecond; the first sample with a pixel that is not black is the
// first frame with content.  The program then runs on for HOLD_MS (so its
// peak memory includes the first seconds of use) and is ended with SIGKILL,
// together with everything in its group.  When PROGRAM is /usr/bin/time the
// kill goes to the program it timed, so time still writes its report.
//
// Prints "first_frame_ms=N" (or "first_frame_ms=timeout") on standard output.
// Exit 0 when content was seen, 1 on timeout, 2 on a usage or display error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool RowHasContent(Display* display, Window root, int width, int y) {
  XImage* row = XGetImage(display, root, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
  if (row == nullptr) return false;
  bool content = false;
  for (int x = 0; x < width && !content; ++x) content = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
  XDestroyImage(row);
  return content;
}

// The process that /usr/bin/time started, or the child itself.
pid_t TimedProgram(pid_t child) {
  std::ifstream children("/proc/" + std::to_string(child) + "/task/" + std::to_string(child) + "/children");
  pid_t grandchild = 0;
  if (children >> grandchild && grandchild > 0) return grandchild;
  return child;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TIMEOUT_MS HOLD_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const double timeoutMs = std::atof(argv[1]);
  const double holdMs = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame_probe: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  if (RowHasContent(display, root, attributes.width, attributes.height / 2)) {
    std::fprintf(stderr, "first_frame_probe: the screen is not black before the start\n");
    return 2;
  }

  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  setpgid(child, child);
  double seen = -1;
  int status = 0;
  while (NowMs() - start < timeoutMs) {
    const double now = NowMs();
    for (int third = 1; third <= 3 && seen < 0; ++third)
      if (RowHasContent(display, root, attributes.width, attributes.height * third / 4)) seen = now - start;
    if (seen >= 0) break;
    if (waitpid(child, &status, WNOHANG) == child) break;
    usleep(500);
  }
  if (seen >= 0)
    std::printf("first_frame_ms=%.1f\n", seen);
  else
    std::printf("first_frame_ms=timeout\n");
  std::fflush(stdout);

  while (NowMs() - start < seen + holdMs && waitpid(child, &status, WNOHANG) == 0) usleep(10000);
  kill(TimedProgram(child), SIGKILL);
  // time writes its report and ends; then whatever is left of the group goes.
  for (int i = 0; i < 200 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(10000);
  kill(-child, SIGKILL);
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  return seen >= 0 ? 0 : 1;
}
