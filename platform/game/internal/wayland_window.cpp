// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/wayland_window.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <system_error>

#ifdef TRASSA_GAME_WAYLAND
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/game/internal/frame_scaler.h"
#endif

namespace trassa::game::internal {

// Looks for a DRM render node, and shows frames in a Wayland window by writing them into memory
// shared with the compositor. WaylandPresenter borrows SDL's display and surface, and Init binds
// wl_shm through a private event queue. Each Present then reads buffer releases, makes the pool
// large enough, picks a buffer the compositor does not hold, draws into it and commits it. When
// /dev/dri cannot be opened, the error code keeps the directory loop from throwing and the answer
// is false. Without TRASSA_GAME_WAYLAND no window counts as Wayland.
bool RenderNodeExists() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

#ifdef TRASSA_GAME_WAYLAND

namespace {

struct WaylandWindow {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
};

WaylandWindow Find(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller was built with, so it
  // must be filled in before the query.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return {};
  return {info.info.wl.display, info.info.wl.surface};
}

// Two buffers, so one can be drawn while the compositor still holds the
// other; a frame that finds both held is not shown (the next one is).
class WaylandPresenter final : public Presenter {
 public:
  explicit WaylandPresenter(SDL_Window* window) : window_(window) {}

  ~WaylandPresenter() override {
    if (surface_ != nullptr) {
      // Attaching no buffer and committing takes the picture off the surface before the buffers
      // behind it are destroyed.
      wl_surface_attach(surface_, nullptr, 0, 0);
      wl_surface_commit(surface_);
    }
    for (Buffer& b : buffers_)
      if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    if (pool_ != nullptr) wl_shm_pool_destroy(pool_);
    if (memory_ != nullptr) munmap(memory_, poolBytes_);
    if (fd_ >= 0) close(fd_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (wrapper_ != nullptr) wl_proxy_wrapper_destroy(wrapper_);
    if (display_ != nullptr) wl_display_flush(display_);
    // Last, because the objects destroyed above were assigned to this queue. display_ and surface_
    // are SDL's and are not destroyed here.
    if (queue_ != nullptr) wl_event_queue_destroy(queue_);
  }

  bool Init() {
    const WaylandWindow w = Find(window_);
    if (w.display == nullptr || w.surface == nullptr) return false;
    display_ = w.display;
    surface_ = w.surface;
    // Our objects' events on a queue of our own, dispatched only here, so
    // SDL's handlers and ours never meet.
    queue_ = wl_display_create_queue(display_);
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (queue_ == nullptr || wrapper_ == nullptr) return false;
    // Objects made through the wrapper inherit its queue from the start, so none of their events
    // can slip into SDL's queue first.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    static const wl_registry_listener kRegistry = {
        [](void* self, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
          if (std::strcmp(interface, wl_shm_interface.name) == 0)
            static_cast<WaylandPresenter*>(self)->shm_ =
                static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(registry_, &kRegistry, this);
    // The round trip returns once the compositor has announced its globals, so a null shm_ now
    // means it offers no shared memory.
    if (wl_display_roundtrip_queue(display_, queue_) < 0 || shm_ == nullptr) return false;
    return tables_.Set(0xFF0000, 0xFF00, 0xFF);  // WL_SHM_FORMAT_XRGB8888, which every compositor takes
  }

  bool OwnThread() const override { return false; }

  bool Present(std::span<const std::uint16_t> frame, bool repaint) override {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width <= 0 || height <= 0) return false;
    // Comes before the search for a buffer, since the held flags change only when release events
    // are dispatched.
    Dispatch();
    if (!MakeRoom(width, height)) return false;
    Buffer* buffer = nullptr;
    for (Buffer& b : buffers_)
      if (!b.held && buffer == nullptr) buffer = &b;
    if (buffer == nullptr) return false;
    // A buffer object has a fixed size. After a resize that still fits the pool, only this object
    // is made anew, at the same offset.
    if (buffer->buffer != nullptr && (buffer->width != width || buffer->height != height)) {
      wl_buffer_destroy(buffer->buffer);
      buffer->buffer = nullptr;
    }
    if (buffer->buffer == nullptr) {
      buffer->buffer = wl_shm_pool_create_buffer(pool_, static_cast<std::int32_t>(buffer->offset), width, height,
                                                 width * 4, WL_SHM_FORMAT_XRGB8888);
      if (buffer->buffer == nullptr) return false;
      static const wl_buffer_listener kRelease = {[](void* held, wl_buffer*) { *static_cast<bool*>(held) = false; }};
      // The listener keeps the address of held, so a Buffer must not move while its wl_buffer
      // exists; the fixed array buffers_ ensures that.
      wl_buffer_add_listener(buffer->buffer, &kRelease, &buffer->held);
      buffer->width = width;
      buffer->height = height;
      // The slot may still hold pixels laid out for another window size.
      buffer->barsDrawn = false;
    }
    auto* pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory_) + buffer->offset);
    const PictureRect rect = Letterbox(width, height);
    // The flag is kept per buffer, because clearing one does nothing for the bars in the other.
    if (repaint || !buffer->barsDrawn) {
      std::memset(pixels, 0, static_cast<std::size_t>(width) * height * 4);
      buffer->barsDrawn = true;
    }
    // Rows are packed without padding, so the row length in pixels is simply the window's width.
    ScaleFrame(frame, tables_, pixels + static_cast<std::ptrdiff_t>(rect.y) * width + rect.x, width, rect.width,
               rect.height);
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    wl_surface_damage(surface_, 0, 0, width, height);
    wl_surface_commit(surface_);
    // From the commit on, the compositor may read the memory, so the buffer is not drawn into
    // again until its release event clears the flag.
    buffer->held = true;
    // EAGAIN means the socket is full for now; the requests stay queued and go out with a later
    // flush.
    return wl_display_flush(display_) >= 0 || errno == EAGAIN;
  }

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::size_t offset = 0;
    int width = 0, height = 0;
    bool held = false;
    bool barsDrawn = false;
  };

  // The compositor's answers to our requests (buffers it let go), read
  // without waiting.
  void Dispatch() {
    while (wl_display_prepare_read_queue(display_, queue_) != 0) wl_display_dispatch_queue_pending(display_, queue_);
    wl_display_flush(display_);
    pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
    // The zero timeout keeps the tick loop from waiting. A prepared read must end in either a read
    // or a cancel, or other threads reading this display would be held up.
    if (poll(&readable, 1, 0) > 0)
      wl_display_read_events(display_);
    else
      wl_display_cancel_read(display_);
    // Reading only sorts events into their queues; the release listeners run here.
    wl_display_dispatch_queue_pending(display_, queue_);
  }

  // A pool with room for both buffers at this window size.
  bool MakeRoom(int width, int height) {
    // At 800 by 600 a slot takes 800 * 600 * 4 = 1920000 bytes, and the pool for two buffers
    // 3840000.
    const std::size_t slot = static_cast<std::size_t>(width) * height * 4;
    // The pool only grows: after the window shrinks, the larger slots and their offsets stay in
    // use.
    if (pool_ != nullptr && slot <= slotBytes_) return true;
    // Buffers of the old pool stay valid until they are destroyed; held
    // ones are let go of by the compositor in time, so all are dropped.
    for (Buffer& b : buffers_) {
      if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
      // Also clears held, since a destroyed wl_buffer delivers no more release events and the flag
      // would stay set for good.
      b = Buffer{};
    }
    if (pool_ != nullptr) wl_shm_pool_destroy(pool_);
    if (memory_ != nullptr) munmap(memory_, poolBytes_);
    if (fd_ >= 0) close(fd_);
    pool_ = nullptr;
    memory_ = nullptr;
    fd_ = memfd_create("trassa-frames", MFD_CLOEXEC);
    slotBytes_ = slot;
    // Changed only after the munmap above, which needs the old pool's length.
    poolBytes_ = slot * buffers_.size();
    // A new memfd is empty; it needs its full length before the mapping is written, or the access
    // would raise SIGBUS.
    if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(poolBytes_)) != 0) return false;
    void* memory = mmap(nullptr, poolBytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (memory == MAP_FAILED) return false;
    // Stored only after the check, because MAP_FAILED is not null and the destructor would try to
    // unmap it.
    memory_ = memory;
    pool_ = wl_shm_create_pool(shm_, fd_, static_cast<std::int32_t>(poolBytes_));
    for (std::size_t i = 0; i < buffers_.size(); ++i) buffers_[i].offset = i * slot;
    return pool_ != nullptr;
  }

  SDL_Window* window_;
  wl_display* display_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_display* wrapper_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_shm_pool* pool_ = nullptr;
  int fd_ = -1;
  void* memory_ = nullptr;
  std::size_t slotBytes_ = 0;
  std::size_t poolBytes_ = 0;
  std::array<Buffer, 2> buffers_;
  Rgb565Tables tables_;
};

}  // namespace

bool IsWaylandWindow(SDL_Window* window) { return Find(window).display != nullptr; }

std::unique_ptr<Presenter> CreateWaylandPresenter(SDL_Window* window) {
  auto presenter = std::make_unique<WaylandPresenter>(window);
  // After a failed Init the destructor releases whatever was made so far, testing each pointer.
  if (!presenter->Init()) return nullptr;
  return presenter;
}

#else  // no Wayland

bool IsWaylandWindow(SDL_Window*) { return false; }
std::unique_ptr<Presenter> CreateWaylandPresenter(SDL_Window*) { return nullptr; }

#endif

}  // namespace trassa::game::internal
