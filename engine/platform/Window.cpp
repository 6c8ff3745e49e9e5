#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace engine {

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
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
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
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  window->context_ = context;
  LogInfo("window {}x{}, OpenGL {}", settings.width, settings.height,
          reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return window;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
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
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetPaused(true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetPaused(false);
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        break;
      default: break;
    }
  }
  engine.device().screenWidth = pixelWidth();
  engine.device().screenHeight = pixelHeight();
  return open;
}

void Window::Clear(float r, float g, float b) {
  glViewport(0, 0, pixelWidth(), pixelHeight());
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

int Window::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return w;
}

int Window::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return h;
}

void Window::ToggleFullscreen() {
  auto* w = static_cast<SDL_Window*>(window_);
  const bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine
