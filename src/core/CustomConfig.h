#pragma once
// Holds the current tuning record and applies the tuning document when the remote configuration
// has fetched it: at once when the boot's configuration step has already completed, else when it
// does. The component survives scene changes.
#include <string_view>

#include "engine/scene/Component.h"
#include "src/core/CustomConfigValue.h"

namespace Game::Scripts {

class CustomConfig : public engine::Component {
 public:
  /// The current tuning record: the defaults until a document has been applied.
  static CustomConfigValue& customConfigValue();

  /// Makes the tuning document `json` (one object with CustomConfigValue's members) the current
  /// record. Members it lacks keep their defaults; an unreadable document, or one whose values
  /// would break a new player (non-finite or negative money, energy or steps, a level below 1),
  /// falls back to the defaults of those values. Returns false when anything was wrong (logged).
  /// The remote configuration calls this on fetch-complete with its "custom_config" text.
  static bool ApplyDocument(std::string_view json);

  void Awake() override;
  void OnDestroy() override;

 private:
  int fetchListener_ = 0;
};

}  // namespace Game::Scripts
