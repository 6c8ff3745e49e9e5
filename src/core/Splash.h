#pragma once
// The boot scene's driver. It fixes the frame rate (60, or the player's cap of the desktop
// settings), applies the saved language and the saved music and sound switches (a switched-off
// channel starts muted at -80 dB), then waits at least
// `minimumSeconds` of game time and until the remote configuration has its data, and loads the
// gameplay scene through the library's animated transition. The loading bar fills over the wait.
#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
}

namespace Game::Scripts {

class Splash : public engine::Component {
 public:
  /// The mixer level of a channel switched on and off.
  static constexpr float kOnDb = 0;
  static constexpr float kOffDb = -80;

  /// Whether the remote configuration has its data (fetched, or given up with its cached or
  /// built-in documents) and, when the attribution step runs, that step has applied the
  /// source's documents; tests replace it. Without a configuration component the built-in
  /// documents are the data, there at once.
  static std::function<bool()> isDataFetched;

  engine::Ref<engine::Image> loadingBar;
  float minimumSeconds = 5;
  std::string sceneName = "Gameplay";
  /// The game's own transition (AnimLoadScene), which ends as soon as the scene is in.
  std::string loadAnimation = "AnimLoadScene";

  /// Sets the mixer parameter "V_<typeName>" to 0 dB when on and -80 dB when off; a type the
  /// audio settings lack is logged ("CANNOT FIND TYPE: ") and changes nothing.
  void AudStatus(const std::string& typeName, bool status);
  /// Loads the gameplay scene with the animated transition.
  void OnLoadingComplete();
  /// Game seconds the splash has waited.
  float waited() const { return waited_; }

  void Awake() override;
  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("loadingBar", loadingBar);
    v("minimumSeconds", minimumSeconds);
    v("sceneName", sceneName);
    v("loadAnimation", loadAnimation);
  }

 private:
  void FixFrameRate();
  engine::Routine Wait();
  float waited_ = 0;
  bool loading_ = false;
};

}  // namespace Game::Scripts
