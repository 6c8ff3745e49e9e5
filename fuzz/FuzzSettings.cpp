// The desktop settings file read from any text: whatever it holds, every value stays in its range
// and no key serves two actions or a key the game keeps for itself.
#include <cstdlib>
#include <set>

#include "engine/prefs/DesktopSettings.h"
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& settings = engine::DesktopSettings::Of(grocer::fuzz::FuzzEngine());
  settings.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto& v = settings.values();
  const bool inRange =
      v.uiScale >= engine::DesktopSettings::kMinUiScale && v.uiScale <= engine::DesktopSettings::kMaxUiScale &&
      v.fieldOfView >= engine::DesktopSettings::kMinFieldOfView &&
      v.fieldOfView <= engine::DesktopSettings::kMaxFieldOfView &&
      (v.frameCap == 0 ||
       (v.frameCap >= engine::DesktopSettings::kMinFrameCap && v.frameCap <= engine::DesktopSettings::kMaxFrameCap)) &&
      (!v.quality || (*v.quality >= 0 && *v.quality <= 4));
  if (!inRange) std::abort();
  std::set<engine::Key> taken;
  for (const auto& action : settings.keys().actions())
    if (engine::KeyBindings::IsReserved(action.key) || !taken.insert(action.key).second) std::abort();
  grocer::fuzz::ForgetLog();
  return 0;
}
