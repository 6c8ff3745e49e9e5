#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context through libepoxy (depth and stencil
// buffers), high-DPI aware and resizable, with a fullscreen toggle, vsync and frame pacing to
// the target frame rate, and the event pump that feeds the engine: close; focus and minimise as
// application pause and resume (losing focus also lets go of every key, button and touch); the
// drawable size as the device's screen size; mouse, wheel, keys, typed text, touch fingers and
// game controllers (plugged in and out while running) into engine/input through PlatformInput.
// It starts the platform's text input while a text field has the keyboard and switches the
// mouse to relative motion while the input service captures it.
#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;
class InputTap;
class PlatformInput;

class Window {
 public:
  struct Settings {
    std::string title = "Grocer";
    /// Size in screen points; the drawable may have more pixels on high-DPI screens.
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;
    bool fullscreen = false;
    bool resizable = true;
  };

  /// Opens a window; null with `error` set when no display or GL context is available.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending events; false once the window was closed. F11 toggles fullscreen, F12
  /// asks for a screenshot (see TakeScreenshotRequest).
  bool PumpEvents(Engine& engine);
  /// Clears the whole drawable to a colour.
  void Clear(float r, float g, float b);
  /// Shows the drawn frame.
  void Present();
  /// Sleeps out the rest of the frame at `targetFrameRate` (0 or less: no limit), unless vsync
  /// already holds the display's rate to about that.
  void PaceFrame(int targetFrameRate);

  /// Drawable size in pixels (may differ from the window size on high-DPI screens).
  int pixelWidth() const;
  int pixelHeight() const;
  /// Pixels per screen point: pointer positions arrive in points.
  float pixelScale() const;
  /// The display's refresh rate in Hz, 0 when unknown.
  int refreshRate() const;

  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  /// Turns vsync on (adaptive where offered) or off; false when the driver refused.
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }
  /// Whether F12 was pressed since the last call.
  bool TakeScreenshotRequest();
  /// A listener that sees input before the game (the developer overlay); null for none.
  void SetInputTap(InputTap* tap);

  void* nativeWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window();
  void UpdateDevice(Engine& engine) const;
  void Translate(const void* sdlEvent, Engine& engine);
  void SyncInputModes(Engine& engine);

  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool vsync_ = false;
  bool screenshotRequested_ = false;
  bool focused_ = true;
  std::chrono::steady_clock::time_point nextFrame_{};
  Engine* inputEngine_ = nullptr;
  std::unique_ptr<PlatformInput> input_;
  InputTap* tap_ = nullptr;
  std::map<int, void*> controllers_;  // SDL_GameController* by instance id
};

}  // namespace engine
