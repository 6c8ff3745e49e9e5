/*
 * Answers the start-up dependency check from the profile, delivering the status through
 * DelayedCalls once the latency has passed.
 */
#include "sdk/remoteconfig/ServicePlatform.h"

#include "sdk/common/DelayedCalls.h"

namespace sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      // Leaves the switch for the shared return, so a value outside the enumerators also reads
      // "UnavailableOther".
      break;
  }
  return "UnavailableOther";
}

void ServicePlatform::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Copied at the time of the request: a SetProfile during the wait affects later checks, not this
  // answer.
  const DependencyStatus status = profile_.status;
  DelayedCalls::Of(engine_).After(profile_.latencySeconds, [status, done = std::move(done)] {
    if (done) done(status);
  });
}

}  // namespace sdk
