// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/internal/sdl_presenters.h"

#include <SDL.h>

#include <cstring>

#include "platform/game/display.h"
#include "platform/game/internal/frame_scaler.h"

namespace trassa::game::internal {

namespace {

// Shows 16-bit frames in an SDL window in one of three ways: scaled by the processor into the
// window surface, uploaded to a streaming texture that the renderer scales, or not at all under
// the dummy driver. Both drawing presenters set up Rgb565Tables for their target's colour masks
// before ScaleFrame uses them, and both take the picture's place in the window from Letterbox. The
// creating functions at the end return null when their way cannot be used, which leaves the caller
// free to try another.
SDL_Rect ToSdl(const PictureRect& r) { return {r.x, r.y, r.width, r.height}; }

bool SetTables(Rgb565Tables& tables, Uint32 format) {
  const SDL_PixelFormatEnum f = static_cast<SDL_PixelFormatEnum>(format);
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  // ScaleFrame writes whole 32-bit words, so a format of any other pixel size is refused and
  // Present lets SDL convert instead.
  if (SDL_PixelFormatEnumToMasks(f, &bpp, &r, &g, &b, &a) == SDL_FALSE || SDL_BYTESPERPIXEL(format) != 4) return false;
  return tables.Set(r, g, b);
}

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  bool OwnThread() const override { return false; }

  bool Present(std::span<const std::uint16_t> frame, bool repaint) override {
    // Fetched at every present, because SDL makes a new surface after a resize and the old pointer
    // is then invalid.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return false;
    const PictureRect rect = Letterbox(target->w, target->h);
    // The size is compared too, since a new surface may be allocated at the old one's address.
    const bool changed = target != last_ || target->w != lastWidth_ || target->h != lastHeight_;
    if (changed) {
      direct_ = SetTables(tables_, target->format->format);
      last_ = target;
      lastWidth_ = target->w;
      lastHeight_ = target->h;
    }
    // An ordinary frame covers only the picture's rectangle, so the bars last until a repaint or a
    // new surface.
    if (repaint || changed) SDL_FillRect(target, nullptr, 0);
    if (direct_) {
      if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
      // Byte address of the picture's top left corner. With x 10, y 2 and a pitch of 2560 it lies
      // 2 * 2560 + 10 * 4 = 5160 bytes in; the pitch is used because rows may be padded.
      auto* pixels = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(rect.y) * target->pitch +
                     static_cast<std::ptrdiff_t>(rect.x) * 4;
      ScaleFrame(frame, tables_, reinterpret_cast<std::uint32_t*>(pixels), target->pitch / 4, rect.width, rect.height);
      if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    } else {
      // A framebuffer that is not 32 bits a pixel: SDL converts and scales.
      SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint16_t*>(frame.data()), kScreenWidth,
                                                               kScreenHeight, 16, kScreenWidth * 2,
                                                               SDL_PIXELFORMAT_RGB565);
      if (source == nullptr) return false;
      SDL_Rect dst = ToSdl(rect);
      SDL_BlitScaled(source, nullptr, target, &dst);
      // The source surface only borrowed the frame's pixels, so freeing it leaves the frame itself
      // alone.
      SDL_FreeSurface(source);
    }
    // Freshly cleared bars must reach the screen as well, hence the whole window; otherwise the
    // picture's rectangle is enough.
    if (repaint || changed) return SDL_UpdateWindowSurface(window_) == 0;
    const SDL_Rect dst = ToSdl(rect);
    return SDL_UpdateWindowSurfaceRects(window_, &dst, 1) == 0;
  }

 private:
  SDL_Window* window_;
  Rgb565Tables tables_;
  bool direct_ = false;
  SDL_Surface* last_ = nullptr;
  int lastWidth_ = -1;
  int lastHeight_ = -1;
};

// Names of Mesa's and others' renderers that draw on the processor.
bool SoftwareGlRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // A renderer that cannot be queried counts as software, which makes Create turn it down unless
  // software was allowed.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  // The prefix also matches SDL's OpenGL ES renderers; one with another name has no GL string to
  // ask for and counts as hardware.
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
    if (std::strstr(name, software) != nullptr) return true;
  return false;
}

// Keeps a texture of the frame's own size and leaves the scaling to the renderer. A null texture_
// means that the renderer and texture have to be made before the next frame can be drawn.
class GlPresenter final : public RendererPresenter {
 public:
  explicit GlPresenter(SDL_Window* window) : window_(window) {}
  ~GlPresenter() override { Destroy(); }

  bool Create(bool evenInSoftware) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) return false;
    // The renderer just made stays in renderer_ on this and later failures; Destroy releases it.
    if (!evenInSoftware && SoftwareGlRenderer(renderer_)) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return tables_.Set(0xFF0000, 0xFF00, 0xFF);
  }

  bool OwnThread() const override { return false; }

  bool Present(std::span<const std::uint16_t> frame, bool /*repaint: every present draws it all*/) override {
    // Destroy runs first because a window can have only one renderer, and a Create that failed
    // halfway may have left one. Passing true skips the software check, so a presenter already in
    // use carries on with whatever renderer it gets.
    if (texture_ == nullptr && !(Destroy(), Create(true))) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
      Reset();
      return false;
    }
    // Source and target have the same size here, so this call only converts colours.
    ScaleFrame(frame, tables_, static_cast<std::uint32_t*>(pixels), pitch / 4, kScreenWidth, kScreenHeight);
    SDL_UnlockTexture(texture_);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect dst = ToSdl(Letterbox(width, height));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The back buffer's content is undefined after a present, so the bars are cleared for every
    // frame.
    SDL_RenderClear(renderer_);
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &dst) != 0) {
      Reset();
      return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
  }

  // Made anew at the next present.
  void Reset() override { Destroy(); }

 private:
  void Destroy() {
    // The texture goes first, because destroying a renderer also frees its textures. The pointers
    // are nulled below so that a second call does nothing.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Rgb565Tables tables_;
};

}  // namespace

std::unique_ptr<Presenter> CreateUnseenPresenter() {
  class Unseen final : public Presenter {
   public:
    bool OwnThread() const override { return false; }
    bool Present(std::span<const std::uint16_t>, bool) override { return true; }
  };
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "dummy") != 0) return nullptr;
  // SDL reads the variable itself at every update; a hint of that name
  // reads it too.
  if (SDL_GetHint("SDL_VIDEO_DUMMY_SAVE_FRAMES") != nullptr) return nullptr;
  return std::make_unique<Unseen>();
}

std::unique_ptr<Presenter> CreateSurfacePresenter(SDL_Window* window) {
  // SDL would otherwise back the surface with a renderer of its own (and,
  // on Linux, first make a GL context to see whether to).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Creates the surface, so the hint above has to be set before this call.
  if (SDL_GetWindowSurface(window) == nullptr) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}

std::unique_ptr<RendererPresenter> RendererPresenter::Create(SDL_Window* window, bool evenInSoftware) {
  auto presenter = std::make_unique<GlPresenter>(window);
  // On failure the presenter's destructor releases a renderer already made, which leaves the
  // window free for another presenter.
  if (!presenter->Create(evenInSoftware)) return nullptr;
  return presenter;
}

}  // namespace trassa::game::internal
