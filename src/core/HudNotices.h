#pragma once
// What the world below the HUD tells the player: floating messages in the HUD's palette and the
// offers shown when energy or cash runs short. The HUD supplies it.
#include <string>

#include "engine/core/Math.h"
#include "src/core/Supplied.h"

namespace Game::Scripts {

class HudNotices {
 public:
  /// The HUD's colours by their role: good news (green), refusals (red), an open store (dark
  /// green).
  enum class Tone { Good, Bad, Open };

  /// A floating message by localisation key.
  virtual void ShowMessage(const std::string& key, Tone tone) = 0;
  virtual engine::Colour ToneColour(Tone tone) const = 0;
  /// The out-of-energy offer for the caller's `position`.
  virtual void ShowSuggestEnergy(const std::string& position) = 0;
  /// The out-of-cash offer for the caller's `position`.
  virtual void ShowSuggestCash(const std::string& position) = 0;

  /// The supplied HUD, or null.
  static HudNotices* Current() { return Supplied<HudNotices>::Get(); }

 protected:
  ~HudNotices() = default;
};

}  // namespace Game::Scripts
