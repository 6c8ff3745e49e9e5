#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }
}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Outlines mark their models' silhouettes in the stencil buffer.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           settings.width, settings.height, flags);
  if (!sdlWindow) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    error = SDL_GetError();
    SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  window->context_ = context;
  window->SetVsync(settings.vsync);
  LogInfo("window {}x{} ({}x{} pixels), OpenGL {}, vsync {}", settings.width, settings.height, window->pixelWidth(),
          window->pixelHeight(), reinterpret_cast<const char*>(glGetString(GL_VERSION)), window->vsync_ ? "on" : "off");
  return window;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(Sdl(window_));
  SDL_Quit();
}

bool Window::PumpEvents(Engine& engine) {
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        // Leaving the foreground is the phone's pause: the game saves then.
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetPaused(false); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat) break;
        if (event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (event.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
        break;
      default: break;
    }
  }
  UpdateDevice(engine);
  return open;
}

void Window::UpdateDevice(Engine& engine) const {
  Device& device = engine.device();
  device.screenWidth = pixelWidth();
  device.screenHeight = pixelHeight();
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(Sdl(window_));
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) device.dpi = dpi;
}

void Window::Clear(float r, float g, float b) {
  glViewport(0, 0, pixelWidth(), pixelHeight());
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Present() { SDL_GL_SwapWindow(Sdl(window_)); }

void Window::PaceFrame(int targetFrameRate) {
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  const int refresh = refreshRate();
  if (targetFrameRate <= 0 || (vsync_ && refresh > 0 && std::abs(refresh - targetFrameRate) <= 2)) {
    nextFrame_ = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  // Deadlines advance by whole periods so the rate holds on average; after a long hitch the
  // schedule restarts instead of rushing frames to catch up.
  nextFrame_ += period;
  if (nextFrame_ < now - period) nextFrame_ = now;
  if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
}

int Window::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
  return h;
}

float Window::pixelScale() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  return w > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(w) : 1.0f;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(Sdl(window_));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(Sdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(Sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogWarning("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
}

bool Window::SetVsync(bool on) {
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
    return true;
  }
  // Adaptive vsync tears a late frame instead of waiting a whole refresh for it.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  return vsync_;
}

bool Window::TakeScreenshotRequest() {
  const bool requested = screenshotRequested_;
  screenshotRequested_ = false;
  return requested;
}

}  // namespace engine
