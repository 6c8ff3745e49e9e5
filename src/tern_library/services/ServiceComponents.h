#pragma once
// Registers the services' scene components (RemoteConfig, AdjustManager, NotificationControl).

namespace Tern_Library::NET {

void RegisterServiceComponents();

}  // namespace Tern_Library::NET
