/*
 * Wraps one SDL window and its OpenGL context and passes SDL's events on to an engine. Open builds
 * the whole or undoes it on failure, and the destructor shuts SDL down. PumpEvents refreshes the
 * engine's Device, sends input events through Translate to PlatformInput, then matches SDL's text
 * and mouse modes to what the Input service wants. PaceFrame sleeps between frames unless vsync_
 * and the display's rate already do the job. Sizes are asked of SDL each time, so a resize leaves
 * no stale copy here.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PlatformInput.h"

namespace engine {

namespace {

SDL_Window* Sdl(void* w) {
  return static_cast<SDL_Window*>(w);
}

// SDL's scan codes are the USB HID usages PlatformInput reads.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82 &&
              SDL_SCANCODE_LCTRL == 224);

// Returns false for an axis the engine has no name for and leaves `out` unset, so the caller must
// test the result before reading it.
bool AxisOf(Uint8 axis, GamepadAxis& out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = GamepadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = GamepadAxis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = GamepadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = GamepadAxis::RightY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = GamepadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = GamepadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

// Names the face buttons by position, so SDL's A becomes South. Buttons outside the list, such as
// the guide button, give false, and Translate drops them.
bool ButtonOf(Uint8 button, GamepadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      out = GamepadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = GamepadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = GamepadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = GamepadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = GamepadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = GamepadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = GamepadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = GamepadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = GamepadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = GamepadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = GamepadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = GamepadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = GamepadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = GamepadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

}  // namespace

Window::Window() = default;

// Each failure undoes the steps before it in reverse order. The error text is copied first,
// because SDL's cleanup calls may replace or clear it.
std::unique_ptr<Window> Window::Open(const Settings& settings, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // These must be set before the window is created, since SDL picks the window's pixel format from
  // them.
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
  // The desktop kind of fullscreen keeps the display's current resolution instead of switching its
  // mode.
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
  // The constructor is private, so std::make_unique cannot reach it. Once the two handles are
  // stored, the destructor is what releases them.
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  window->context_ = context;
  // Needs a current context, which SDL_GL_CreateContext has just provided.
  window->SetVsync(settings.vsync);
  // SDL starts with text input on; it follows the focused text field from here.
  SDL_StopTextInput();
  LogInfo("window {}x{} ({}x{} pixels), OpenGL {}, vsync {}", settings.width, settings.height, window->pixelWidth(),
          window->pixelHeight(), reinterpret_cast<const char*>(glGetString(GL_VERSION)), window->vsync_ ? "on" : "off");
  return window;
}

// Controllers, context and window go before SDL_Quit, which ends the subsystems they belong to.
// The context goes before the window it was made for.
Window::~Window() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(Sdl(window_));
  SDL_Quit();
}

// Kept in tap_ as well, because input_ does not exist until the first PumpEvents, which hands the
// tap on. The window does not own it, so the tap must outlive its use or be replaced with null.
void Window::SetInputTap(InputTap* tap) {
  tap_ = tap;
  if (input_) input_->SetTap(tap);
}

// A quit event does not stop the loop; the remaining events are still handled. `open` is local, so
// false comes back from the call that read the quit event and a later call starts at true again.
bool Window::PumpEvents(Engine& engine) {
  // input_ is tied to one engine's Input service and Device, so a different engine gets a new
  // PlatformInput with the same tap.
  if (inputEngine_ != &engine || !input_) {
    input_ = std::make_unique<PlatformInput>(engine.RequireService<Input>(), engine.device());
    input_->SetTap(tap_);
    inputEngine_ = &engine;
  }
  // The drawable size first: touches are placed in it.
  UpdateDevice(engine);
  input_->SetPixelScale(pixelScale());
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        // Leaving the foreground is the phone's pause: the game saves then.
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Minimising can bring both events. The flag lets go of held input once, on the first
            // of them, while the repeated pause just asks for the same state.
            if (focused_) input_->FocusLost();
            focused_ = false;
            engine.SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            engine.SetPaused(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Later events in this same loop are placed by the new size, so it cannot wait until
            // the loop ends.
            UpdateDevice(engine);
            input_->SetPixelScale(pixelScale());
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        // Key repeat is skipped so that holding F11 does not flip the window back and forth. Both
        // shortcut keys still go on to Translate like other keys.
        if (!event.key.repeat && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (!event.key.repeat && event.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
        Translate(&event, engine);
        break;
      default:
        Translate(&event, engine);
        break;
    }
  }
  // Again after the loop, as F11 may have changed the drawable, or the window may now be on a
  // display with another dpi.
  UpdateDevice(engine);
  SyncInputModes(engine);
  return open;
}

// Takes the event as a void pointer so the header needs no SDL types. input_ must be set, which
// PumpEvents sees to before polling. Mouse positions go on in window points, while finger
// positions are SDL's fractions of the window, from 0 to 1.
void Window::Translate(const void* sdlEvent, Engine&) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  PlatformInput& in = *input_;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // The last argument marks motion that SDL made up from a touch, so PlatformInput can tell it
      // from a real mouse.
      in.MouseMotion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                     {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)},
                     e.motion.which == SDL_TOUCH_MOUSEID);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      in.MouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                     {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                     e.button.which == SDL_TOUCH_MOUSEID);
      break;
    case SDL_MOUSEWHEEL:
      in.MouseWheel({e.wheel.preciseX, e.wheel.preciseY}, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED,
                    e.wheel.which == SDL_TOUCH_MOUSEID);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      in.KeyEvent(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      in.TextInput(e.text.text);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL makes up from the mouse would press twice.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const Vec2 at(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN)
        in.FingerDown(e.tfinger.touchId, e.tfinger.fingerId, at);
      else if (e.type == SDL_FINGERMOTION)
        in.FingerMotion(e.tfinger.touchId, e.tfinger.fingerId, at);
      else
        in.FingerUp(e.tfinger.touchId, e.tfinger.fingerId, at);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index in this event but an instance id in the removal event. The map
      // is therefore keyed by the id read from the opened controller.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (controllers_.count(id)) {
          SDL_GameControllerClose(c);  // opened before: SDL counts opens
        } else {
          controllers_[id] = c;
          LogInfo("game controller \"{}\" connected", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
          in.ControllerAdded(id);
        }
      } else {
        LogWarning("cannot open game controller {}: {}", e.cdevice.which, SDL_GetError());
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // An id that is not in the map was not opened here, so there is nothing to close or report.
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
        in.ControllerRemoved(e.cdevice.which);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // No controller id is passed on for axes or buttons, so PlatformInput cannot tell two
      // connected controllers apart by these calls.
      if (GamepadAxis axis; AxisOf(e.caxis.axis, axis)) in.ControllerAxis(axis, e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (GamepadButton button; ButtonOf(e.cbutton.button, button))
        in.ControllerButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

// Compares the wanted modes with SDL's own state and calls SDL just on a difference. A mode SDL
// changed or refused is thus put right or tried again on the next pump.
void Window::SyncInputModes(Engine& engine) {
  const Input& input = engine.RequireService<Input>();
  // Text input brings up the on-screen keyboard where there is one: only while a field listens.
  const bool typing = input.textInputActive();
  if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (typing)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  // Capture also needs focus, so switching to another application frees the pointer, and coming
  // back captures it again if the game still wants it.
  const bool relative = input.mouseCaptured() && focused_;
  if (relative != (SDL_GetRelativeMouseMode() == SDL_TRUE) &&
      SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE) != 0)
    LogWarning("cannot {} the mouse: {}", relative ? "capture" : "release", SDL_GetError());
}

// Writes straight into the engine's Device. When SDL cannot tell the display or its dpi, the
// earlier dpi stays in place instead of becoming 0.
void Window::UpdateDevice(Engine& engine) const {
  Device& device = engine.device();
  device.screenWidth = pixelWidth();
  device.screenHeight = pixelHeight();
  float dpi = 0;
  const int display = SDL_GetWindowDisplayIndex(Sdl(window_));
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) device.dpi = dpi;
}

void Window::Clear(float r, float g, float b) {
  // glClear does not depend on the viewport; setting it here fits the drawing that follows to the
  // current drawable after a resize.
  glViewport(0, 0, pixelWidth(), pixelHeight());
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Present() {
  SDL_GL_SwapWindow(Sdl(window_));
}

// Keeps a running deadline in nextFrame_ and sleeps until it. With vsync on, a 59 Hz display and a
// target of 60 differ by 1, so the swap does the pacing; at 144 Hz the same target sleeps.
void Window::PaceFrame(int targetFrameRate) {
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  const int refresh = refreshRate();
  if (targetFrameRate <= 0 || (vsync_ && refresh > 0 && std::abs(refresh - targetFrameRate) <= 2)) {
    // Moves the deadline along while pacing is off, so that turning it on later does not start
    // from an old time.
    nextFrame_ = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  // Deadlines advance by whole periods so the rate holds on average; after a long hitch the
  // schedule restarts instead of rushing frames to catch up.
  nextFrame_ += period;
  // At 50 frames a second the period is 20 ms. If the deadline has moved to 120 ms and it is now
  // 130, it stands, this frame does not sleep and the next aims for 140. If it is now 150, 120
  // lies before 130, so the schedule restarts at 150.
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

// A drawable 2560 pixels wide in a window of 1280 points gives 2. A window with no width gives 1,
// which avoids dividing by zero.
float Window::pixelScale() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  return w > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(w) : 1.0f;
}

// SDL also reports 0 for a rate it does not know, so both cases look alike; PaceFrame then sleeps
// even with vsync on.
int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(Sdl(window_));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// The desktop flag includes the bit of plain fullscreen, so either kind counts. Asking SDL instead
// of keeping a flag means a failed switch cannot leave ToggleFullscreen out of step.
bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(Sdl(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(Sdl(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogWarning("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
}

// The swap interval belongs to the current context. Interval -1 asks for adaptive vsync, and 1 is
// tried only if that fails. If both fail, vsync_ is false and PaceFrame limits the rate by
// sleeping.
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

// Reading clears the request, so several F12 presses between two calls yield one screenshot.
bool Window::TakeScreenshotRequest() {
  const bool requested = screenshotRequested_;
  screenshotRequested_ = false;
  return requested;
}

}  // namespace engine
