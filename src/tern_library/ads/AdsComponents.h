#pragma once
// Registers the ads library's component types (the facade, the tiers, the app-open and break
// ads, the reward button, the native-ad managers and panel parts) and the sandbox's test-ad
// presenter. Calling it again does nothing.
namespace Tern_Library::NET {

void RegisterAdsComponents();

}  // namespace Tern_Library::NET
