#pragma once
// Registers the services' component types so scene files can name them.

namespace Tern_Library::IAP {

void RegisterServicesComponents();

}  // namespace Tern_Library::IAP
