#pragma once
// Sandbox of the phone's service platform that remote configuration and analytics run on: the
// start-up check of its dependencies, answered asynchronously on the main thread. The answer
// comes from the profile, so tests can start without the platform.
#include <functional>
#include <string_view>

#include "engine/app/Engine.h"

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

/// The status's name as the platform spells it ("Available", "UnavailableOther", ...).
std::string_view DependencyStatusName(DependencyStatus status);

class ServicePlatform final : public engine::EngineService {
 public:
  explicit ServicePlatform(engine::Engine& engine) : engine_(engine) {}
  static ServicePlatform& Of(engine::Engine& engine) { return engine.RequireService<ServicePlatform>(); }

  /// What the check answers, and after how many real seconds.
  struct Profile {
    DependencyStatus status = DependencyStatus::Available;
    double latencySeconds = 0.1;
  };
  void SetProfile(Profile profile) { profile_ = profile; }

  /// Answers the dependency status on the main thread after the profile's latency.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

 private:
  engine::Engine& engine_;
  Profile profile_;
};

}  // namespace sdk
