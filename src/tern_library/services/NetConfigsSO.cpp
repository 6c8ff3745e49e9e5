/*
 * Resolves the settings and the default documents through the running engine's assets. Each
 * default tries its document first and takes the settings field only when no text came back.
 */
#include "src/tern_library/services/NetConfigsSO.h"

#include "engine/app/Engine.h"
#include "engine/assets/Assets.h"

namespace Tern_Library::NET {

namespace {

// Holds a NetConfigsSO with its member defaults as an engine service, so ins() has an object to
// point to when the asset does not load.
struct DefaultSettings final : engine::EngineService {
  explicit DefaultSettings(engine::Engine&) {}
  NetConfigsSO value;
};

}  // namespace

NetConfigsSO* NetConfigsSO::ins() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (NetConfigsSO* asset = e->assets().Load<NetConfigsSO>(kAssetName)) return asset;
  return &e->RequireService<DefaultSettings>().value;
}

std::optional<std::string> NetConfigsSO::BuiltInDocument(const std::string& key) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return std::nullopt;
  return e->assets().ReadText("remote/" + key + ".json");
}

std::string NetConfigsSO::DataNetworkDefault() const {
  return BuiltInDocument("dataNetwork").value_or(dataNetworkAndroid);
}

std::string NetConfigsSO::AdsConfigsDefault() const {
  return BuiltInDocument("ads_config").value_or(adsConfigsAndroid);
}

std::string NetConfigsSO::CustomConfigsDefault() const {
  return BuiltInDocument("custom_config").value_or(customConfigsAndroid);
}

}  // namespace Tern_Library::NET
