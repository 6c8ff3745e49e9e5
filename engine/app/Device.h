#pragma once
// Facts about the device the game runs on.
#include <string>

namespace engine {

/// Device facts the game reads; tests and the app set them.
struct Device {
  std::string systemLanguage = "English";
  std::string appVersion;
  std::string platform = "Linux";
  bool isMobile = false;
  bool internetReachable = true;
  /// Number culture of every formatted text; the game fixes it to en-US at boot.
  std::string culture = "en-US";
  int targetFrameRate = 60;
  int screenWidth = 1280;
  int screenHeight = 720;
  float dpi = 96;
  bool hasTouchScreen = false;
  int qualityLevel = 2;
  /// The player's size of the interface on top of the canvases' own scaling (1 = as designed).
  float uiScale = 1;

  bool isPortrait() const { return screenWidth < screenHeight; }
};

}  // namespace engine
