#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context through libepoxy, and the event pump
// that feeds the engine (close, focus and minimise as application pause and resume).
#include <memory>
#include <string>

namespace engine {

class Engine;

class Window {
 public:
  struct Settings {
    std::string title = "Grocer";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;
  };

  /// Opens a window; null with `error` set when no display or GL context is available.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending events; false once the window was closed.
  bool PumpEvents(Engine& engine);
  /// Clears the whole drawable to a colour.
  void Clear(float r, float g, float b);
  /// Shows the drawn frame.
  void Present();
  /// Drawable size in pixels (may differ from the window size on high-DPI screens).
  int pixelWidth() const;
  int pixelHeight() const;
  void ToggleFullscreen();
  void* nativeWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace engine
