// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/x11_window.h"

#include <SDL.h>

#ifdef TRASSA_GAME_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/game/display.h"
#include "platform/game/internal/frame_scaler.h"
#endif

namespace trassa::game::internal {

#ifdef TRASSA_GAME_X11

namespace {

struct X11Window {
  ::Display* display = nullptr;
  ::Window window = 0;
};

X11Window Find(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

Atom Intern(::Display* display, const char* name) { return XInternAtom(display, name, False); }

// The EWMH check: the root names a window that names itself.
bool WindowManagerRuns(::Display* display) {
  const Atom check = Intern(display, "_NET_SUPPORTING_WM_CHECK");
  auto named = [&](::Window on, ::Window& out) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                       &data) == Success &&
                    type == XA_WINDOW && format == 32 && count == 1;
    if (ok) out = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    return ok;
  };
  ::Window child = 0, self = 0;
  if (!named(DefaultRootWindow(display), child)) return false;
  // A window manager that ended leaves a stale id: asking it for its
  // property would then be an error, so its existence is checked first.
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  bool exists = false;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && !exists; ++i) exists = children[i] == child;
    if (children != nullptr) XFree(children);
  }
  return exists && named(child, self) && self == child;
}

// _MOTIF_WM_HINTS: decorations on or off.
void SetDecorations(::Display* display, ::Window window, bool decorated) {
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{2, 0, decorated ? 1ul : 0ul, 0, 0};
  const Atom atom = Intern(display, "_MOTIF_WM_HINTS");
  XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

void SetSizeHints(::Display* display, ::Window window, const WindowRect& rect) {
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  hints->flags = USPosition | USSize | PMinSize;
  hints->x = rect.x;
  hints->y = rect.y;
  hints->width = rect.width;
  hints->height = rect.height;
  hints->min_width = 320;
  hints->min_height = 240;
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}

bool trappedError = false;
int TrapError(::Display*, XErrorEvent*) {
  trappedError = true;
  return 0;
}

bool LocalDisplay(::Display* display) {
  const char* name = XDisplayString(display);
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

class X11Presenter final : public Presenter {
 public:
  ~X11Presenter() override {
    if (display_ == nullptr) return;
    DropServerScaling();
    if (image_ != nullptr) {
      if (shared_) {
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        shmdt(segment_.shmaddr);
        image_->data = nullptr;  // not the image's to free
      }
      XDestroyImage(image_);
    }
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    XCloseDisplay(display_);
  }

  bool Init(const X11Window& target, int maxWidth, int maxHeight, bool serverScales) {
    // The window exists for the server once SDL's requests have gone out.
    XSync(target.display, False);
    display_ = XOpenDisplay(XDisplayString(target.display));
    if (display_ == nullptr) return false;
    window_ = target.window;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window_, &attributes) == 0) return false;
    Visual* visual = attributes.visual;
    // Xvfb's default visual is DirectColor, whose pixels carry their channels
    // at the masks' places just as TrueColor's do.
    if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
        (attributes.depth != 24 && attributes.depth != 32))
      return false;
    if (!tables_.Set(static_cast<std::uint32_t>(visual->red_mask), static_cast<std::uint32_t>(visual->green_mask),
                     static_cast<std::uint32_t>(visual->blue_mask)))
      return false;
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    if (gc_ == nullptr) return false;
    XSetForeground(display_, gc_, 0);
    if (serverScales && InitServerScaling(visual, attributes.depth)) return true;
    const PictureRect largest = Letterbox(maxWidth, maxHeight);
    return CreateSharedImage(visual, attributes.depth, largest) || CreatePlainImage(visual, attributes.depth, largest);
  }

  bool OwnThread() const override { return true; }
  bool ServerScales() const { return windowPicture_ != 0; }

  bool Present(std::span<const std::uint16_t> frame, bool repaint) override {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window_, &attributes) == 0) return false;
    const int width = attributes.width, height = attributes.height;
    if (ServerScales()) return PresentScaledByServer(frame, repaint, width, height);
    PictureRect rect = Letterbox(width, height);
    if (rect.width > image_->width || rect.height > image_->height) {
      // A window larger than the image was made for gets the largest picture
      // the image holds, centred.
      rect = Letterbox(std::min(width, image_->width), std::min(height, image_->height));
      rect.x = (width - rect.width) / 2;
      rect.y = (height - rect.height) / 2;
    }
    ScaleFrame(frame, tables_, reinterpret_cast<std::uint32_t*>(image_->data), image_->bytes_per_line / 4,
               rect.width, rect.height);
    if (repaint || width != lastWidth_ || height != lastHeight_) {
      FillBars(width, height, rect);
      lastWidth_ = width;
      lastHeight_ = height;
    }
    if (shared_)
      XShmPutImage(display_, window_, gc_, image_, 0, 0, rect.x, rect.y, static_cast<unsigned>(rect.width),
                   static_cast<unsigned>(rect.height), False);
    else
      XPutImage(display_, window_, gc_, image_, 0, 0, rect.x, rect.y, static_cast<unsigned>(rect.width),
                static_cast<unsigned>(rect.height));
    // The server has read the image before the next frame is written into it.
    XSync(display_, False);
    return true;
  }

  // The frame at its own size in a pixmap of the server, scaled into the
  // window by the server's picture transform with the nearest pixel.
  bool PresentScaledByServer(std::span<const std::uint16_t> frame, bool repaint, int width, int height) {
    const PictureRect rect = Letterbox(width, height);
    ScaleFrame(frame, tables_, reinterpret_cast<std::uint32_t*>(image_->data), image_->bytes_per_line / 4,
               kScreenWidth, kScreenHeight);
    if (!sharedPixmap_) {
      if (shared_)
        XShmPutImage(display_, pixmap_, gc_, image_, 0, 0, 0, 0, kScreenWidth, kScreenHeight, False);
      else
        XPutImage(display_, pixmap_, gc_, image_, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    }
    if (rect.width != transformWidth_ || rect.height != transformHeight_) {
      // Window pixels to frame pixels; whole scales of 2 and 4 are exact in
      // the server's 16.16 fixed point, 1/3 is off by 5e-6, far too little
      // to move any pixel's centre to another source pixel.
      XTransform transform{};
      transform.matrix[0][0] = XDoubleToFixed(static_cast<double>(kScreenWidth) / rect.width);
      transform.matrix[1][1] = XDoubleToFixed(static_cast<double>(kScreenHeight) / rect.height);
      transform.matrix[2][2] = XDoubleToFixed(1);
      XRenderSetPictureTransform(display_, framePicture_, &transform);
      transformWidth_ = rect.width;
      transformHeight_ = rect.height;
    }
    XRenderComposite(display_, PictOpSrc, framePicture_, None, windowPicture_, 0, 0, 0, 0, rect.x, rect.y,
                     static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
    if (repaint || width != lastWidth_ || height != lastHeight_) {
      FillBars(width, height, rect);
      lastWidth_ = width;
      lastHeight_ = height;
    }
    // The server has read the frame before the next one is written.
    XSync(display_, False);
    return true;
  }

 private:
  bool CreateSharedImage(Visual* visual, int depth, const PictureRect& size) {
    if (!LocalDisplay(display_) || XShmQueryExtension(display_) == False) return false;
    image_ = XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment_,
                             static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    if (image_ == nullptr) return false;
    if (image_->bits_per_pixel != 32) return DropImage();
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
                            IPC_CREAT | 0600);
    if (segment_.shmid < 0) return DropImage();
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
      shmctl(segment_.shmid, IPC_RMID, nullptr);
      image_->data = nullptr;
      return DropImage();
    }
    segment_.readOnly = False;
    // A server that cannot reach the segment answers with an error, which
    // must not end the program: the plain image is used then.
    trappedError = false;
    XSync(display_, False);
    auto* previous = XSetErrorHandler(TrapError);
    const bool attached = XShmAttach(display_, &segment_) != False;
    XSync(display_, False);
    XSetErrorHandler(previous);
    // Removed now, freed when both sides have let go of it.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (!attached || trappedError) {
      shmdt(segment_.shmaddr);
      image_->data = nullptr;
      return DropImage();
    }
    shared_ = true;
    return true;
  }

  bool CreatePlainImage(Visual* visual, int depth, const PictureRect& size) {
    const std::size_t bytes = static_cast<std::size_t>(size.width) * size.height * 4;
    char* pixels = static_cast<char*>(std::calloc(bytes, 1));
    if (pixels == nullptr) return false;
    image_ = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, pixels,
                          static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), 32, 0);
    if (image_ == nullptr) {
      std::free(pixels);
      return false;
    }
    if (image_->bits_per_pixel != 32) return DropImage();
    return true;
  }

  bool DropImage() {
    if (image_ != nullptr) XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }

  // A 640 x 480 image and a pixmap of the window's depth for it (the image's
  // own shared memory where the server offers shared pixmaps), pictures of
  // it and of the window, and the nearest-pixel filter.  Needs the render
  // extension 0.6 (transforms and filters).
  bool InitServerScaling(Visual* visual, int depth) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XRenderQueryExtension(display_, &event, &error) || XRenderQueryVersion(display_, &major, &minor) == 0 ||
        (major == 0 && minor < 6))
      return false;
    XRenderPictFormat* format = XRenderFindVisualFormat(display_, visual);
    if (format == nullptr) return false;
    const PictureRect frame{0, 0, kScreenWidth, kScreenHeight};
    if (!CreateSharedImage(visual, depth, frame) && !CreatePlainImage(visual, depth, frame)) return false;
    int shmMajor = 0, shmMinor = 0;
    Bool pixmaps = False;
    if (shared_ && XShmQueryVersion(display_, &shmMajor, &shmMinor, &pixmaps) && pixmaps &&
        XShmPixmapFormat(display_) == ZPixmap) {
      pixmap_ = XShmCreatePixmap(display_, window_, segment_.shmaddr, &segment_, kScreenWidth, kScreenHeight,
                                 static_cast<unsigned>(depth));
      sharedPixmap_ = pixmap_ != 0;
    }
    if (pixmap_ == 0) pixmap_ = XCreatePixmap(display_, window_, kScreenWidth, kScreenHeight, static_cast<unsigned>(depth));
    framePicture_ = XRenderCreatePicture(display_, pixmap_, format, 0, nullptr);
    windowPicture_ = XRenderCreatePicture(display_, window_, format, 0, nullptr);
    XRenderSetPictureFilter(display_, framePicture_, FilterNearest, nullptr, 0);
    // An error (no such filter, a refused pixmap) leaves our own scaling.
    trappedError = false;
    auto* previous = XSetErrorHandler(TrapError);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (!trappedError) return true;
    DropServerScaling();
    DropImage();
    shared_ = false;
    return false;
  }

  void DropServerScaling() {
    if (windowPicture_ != 0) XRenderFreePicture(display_, windowPicture_);
    if (framePicture_ != 0) XRenderFreePicture(display_, framePicture_);
    if (pixmap_ != 0) XFreePixmap(display_, pixmap_);
    windowPicture_ = framePicture_ = 0;
    pixmap_ = 0;
    sharedPixmap_ = false;
  }

  void FillBars(int width, int height, const PictureRect& rect) {
    XRectangle bars[4];
    int n = 0;
    auto add = [&](int x, int y, int w, int h) {
      if (w > 0 && h > 0)
        bars[n++] = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                     static_cast<unsigned short>(h)};
    };
    add(0, 0, width, rect.y);
    add(0, rect.y + rect.height, width, height - rect.y - rect.height);
    add(0, rect.y, rect.x, rect.height);
    add(rect.x + rect.width, rect.y, width - rect.x - rect.width, rect.height);
    if (n > 0) XFillRectangles(display_, window_, gc_, bars, n);
  }

  ::Display* display_ = nullptr;
  ::Window window_ = 0;
  GC gc_ = nullptr;
  // Scaled by the server: the frame's pixmap (the shared image's memory when
  // shared) and the pictures of it and of the window.
  Pixmap pixmap_ = 0;
  bool sharedPixmap_ = false;
  Picture framePicture_ = 0;
  Picture windowPicture_ = 0;
  int transformWidth_ = -1;
  int transformHeight_ = -1;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  Rgb565Tables tables_;
  int lastWidth_ = -1;
  int lastHeight_ = -1;
};

}  // namespace

bool X11ServerHasGpu() {
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  int opcode = 0, event = 0, error = 0;
  bool gpu = false;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
    gpu = gpu || XQueryExtension(display, name, &opcode, &event, &error) != False;
  XCloseDisplay(display);
  return gpu;
}

bool IsX11Window(SDL_Window* window) { return Find(window).display != nullptr; }

namespace {
void SetStateProperty(const X11Window& w, bool fullScreen) {
  const Atom state = Intern(w.display, "_NET_WM_STATE");
  if (fullScreen) {
    const Atom full = Intern(w.display, "_NET_WM_STATE_FULLSCREEN");
    XChangeProperty(w.display, w.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&full), 1);
  } else {
    XDeleteProperty(w.display, w.window, state);
  }
}
}  // namespace

void X11SetInitialFullScreen(SDL_Window* window, bool fullScreen) {
  const X11Window w = Find(window);
  if (w.display == nullptr) return;
  SetStateProperty(w, fullScreen);
  // SDL reads the changed property of the unmapped window as the window
  // being minimised and says so; nothing of that is true, and a level that
  // heard it would wait as if in the background.
  XSync(w.display, False);
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
}

bool X11FrameBeforeMapping(SDL_Window* window, int waitMs, FrameExtents& frame) {
  const X11Window w = Find(window);
  if (w.display == nullptr || !WindowManagerRuns(w.display)) return false;
  const Atom extents = Intern(w.display, "_NET_FRAME_EXTENTS");
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w.window;
  event.xclient.message_type = Intern(w.display, "_NET_REQUEST_FRAME_EXTENTS");
  event.xclient.format = 32;
  XSendEvent(w.display, DefaultRootWindow(w.display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(w.display);
  for (int waited = 0; waited <= waitMs; waited += 5) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool got = XGetWindowProperty(w.display, w.window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                        &after, &data) == Success &&
                     type == XA_CARDINAL && format == 32 && count == 4;
    if (got) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      frame = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
               static_cast<int>(values[3])};
    }
    if (data != nullptr) XFree(data);
    if (got) return true;
    SDL_Delay(5);
  }
  return false;
}

void X11SwitchWindowMode(SDL_Window* window, bool fullScreen, const WindowRect& rect) {
  const X11Window w = Find(window);
  if (w.display == nullptr) return;
  SetDecorations(w.display, w.window, !fullScreen);
  SetSizeHints(w.display, w.window, rect);
  if (WindowManagerRuns(w.display)) {
    // The EWMH request; the manager puts the window over the panels or
    // back, and the size asked for below follows in the same order.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.window;
    event.xclient.message_type = Intern(w.display, "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullScreen ? 1 : 0;  // add, remove
    event.xclient.data.l[1] = static_cast<long>(Intern(w.display, "_NET_WM_STATE_FULLSCREEN"));
    event.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(w.display, DefaultRootWindow(w.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
  } else {
    SetStateProperty(w, fullScreen);
  }
  XMoveResizeWindow(w.display, w.window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                    static_cast<unsigned>(rect.height));
  XFlush(w.display);
}

std::unique_ptr<Presenter> CreateX11Presenter(SDL_Window* window, int maxWidth, int maxHeight, X11Scaling scaling,
                                              bool* serverScales) {
  const X11Window w = Find(window);
  if (w.display == nullptr) return nullptr;
  auto presenter = std::make_unique<X11Presenter>();
  if (!presenter->Init(w, maxWidth, maxHeight, scaling == X11Scaling::kByServerWhereItCan)) return nullptr;
  if (serverScales != nullptr) *serverScales = presenter->ServerScales();
  return presenter;
}

#else  // no X11

bool X11ServerHasGpu() { return false; }
bool IsX11Window(SDL_Window*) { return false; }
void X11SetInitialFullScreen(SDL_Window*, bool) {}
bool X11FrameBeforeMapping(SDL_Window*, int, FrameExtents&) { return false; }
void X11SwitchWindowMode(SDL_Window*, bool, const WindowRect&) {}
std::unique_ptr<Presenter> CreateX11Presenter(SDL_Window*, int, int, X11Scaling, bool*) { return nullptr; }

#endif

}  // namespace trassa::game::internal
