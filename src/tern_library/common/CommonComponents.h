#pragma once
// Registers the common library's component types so scene and template files can name them.

namespace Tern_Library::Common {

void RegisterCommonComponents();

}  // namespace Tern_Library::Common
