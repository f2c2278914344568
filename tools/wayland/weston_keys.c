// SPDX-License-Identifier: GPL-3.0-or-later
// A weston module that gives a headless compositor a seat with a keyboard,
// whose keys are pressed and released by lines written to a FIFO, so the
// game's Wayland tests and benchmarks can play under `weston --backend=
// headless-backend.so --modules=<this module>`.  (SDL's Wayland driver
// needs a seat to start at all, and a headless weston has none.)
//
// TRASSA_WESTON_KEYS names the FIFO (made by the caller).  Each line is
// "KEY STATE": KEY a Linux input key code (KEY_RIGHT is 106, KEY_LEFTALT 56,
// KEY_ENTER 28, KEY_J 36 ...), STATE 1 for pressed, 0 for released.  The
// keys go to the surface the shell gave the keyboard focus, which is the
// window it mapped last.
//
// The seat and key entry points below are libweston 10's own, exported by
// the library for its backends but kept out of its public headers.
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <weston/weston.h>

void weston_seat_init(struct weston_seat *seat, struct weston_compositor *compositor, const char *seat_name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void weston_seat_release(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

struct keys {
  struct weston_seat seat;
  struct weston_compositor *compositor;
  struct wl_event_source *source;
  struct wl_listener destroy;
  int fd;
  char line[256];
  size_t used;
};

static void press(struct keys *keys, const char *line) {
  unsigned key = 0, state = 0;
  if (sscanf(line, "%u %u", &key, &state) != 2) {
    weston_log("weston_keys: not a key line: '%s'\n", line);
    return;
  }
  struct timespec now;
  weston_compositor_get_time(&now);
  notify_key(&keys->seat, &now, key, state != 0 ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
             STATE_UPDATE_AUTOMATIC);
}

static int readable(int fd, uint32_t mask, void *data) {
  (void)mask;
  struct keys *keys = data;
  char chunk[256];
  const ssize_t got = read(fd, chunk, sizeof chunk);
  for (ssize_t i = 0; i < got; ++i) {
    if (chunk[i] == '\n') {
      keys->line[keys->used] = '\0';
      press(keys, keys->line);
      keys->used = 0;
    } else if (keys->used + 1 < sizeof keys->line) {
      keys->line[keys->used++] = chunk[i];
    }
  }
  return 0;
}

static void destroyed(struct wl_listener *listener, void *data) {
  (void)data;
  struct keys *keys = wl_container_of(listener, keys, destroy);
  wl_list_remove(&keys->destroy.link);
  if (keys->source != NULL) wl_event_source_remove(keys->source);
  if (keys->fd >= 0) close(keys->fd);
  weston_seat_release(&keys->seat);
  free(keys);
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
  (void)argc;
  (void)argv;
  struct keys *keys = calloc(1, sizeof *keys);
  if (keys == NULL) return -1;
  keys->compositor = compositor;
  keys->fd = -1;
  weston_seat_init(&keys->seat, compositor, "default");
  if (weston_seat_init_keyboard(&keys->seat, NULL) < 0) {
    weston_log("weston_keys: no keyboard\n");
    weston_seat_release(&keys->seat);
    free(keys);
    return -1;
  }
  const char *path = getenv("TRASSA_WESTON_KEYS");
  if (path != NULL && *path != '\0') {
    // Read and write, so the FIFO never reads as ended between writers.
    keys->fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (keys->fd < 0) {
      weston_log("weston_keys: cannot open %s\n", path);
    } else {
      keys->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), keys->fd,
                                          WL_EVENT_READABLE, readable, keys);
    }
  }
  keys->destroy.notify = destroyed;
  wl_signal_add(&compositor->destroy_signal, &keys->destroy);
  weston_log("weston_keys: a seat with a keyboard%s%s\n", keys->source != NULL ? ", keys from " : "",
             keys->source != NULL ? path : "");
  return 0;
}
