#pragma once
// The game's tuning record, served by the remote configuration ("custom_config").

namespace Game::Scripts {

struct CustomConfigValue {
  /// Interstitials are shown only from this store level on.
  int showAdsLevel = 0;
  int energyStart = 100;
  float moneyStart = 40;
  int levelStart = 1;
  /// Tutorial step of a new player; the default of the saved step.
  int tutorialStep = 0;

  template <class V>
  void VisitFields(V& v) {
    v("showAdsLevel", showAdsLevel);
    v("energyStart", energyStart);
    v("moneyStart", moneyStart);
    v("levelStart", levelStart);
    v("tutorialStep", tutorialStep);
  }
};

}  // namespace Game::Scripts
