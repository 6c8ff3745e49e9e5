#pragma once
// A fresh engine on the real assets, with helpers for the catalogue and the preference store.
#include <string>

#include "engine/assets/Assets.h"
#include "engine/prefs/PrefStore.h"
#include "src/core/ItemDataList.h"
#include "tests/support/EngineTest.h"

namespace grocer::testing {

class CoreTest : public EngineTest {
 protected:
  engine::PrefStore& prefs() { return engine->prefs(); }
  const Game::Scripts::ItemDataList& catalogue() {
    const auto* list = Game::Scripts::ItemDataList::Instance();
    if (!list) ADD_FAILURE() << "the catalogue did not load";
    return *list;
  }
  const Game::Scripts::ProductSOData& Product(const std::string& name) {
    const auto* p = catalogue().GetItemDataByName(name);
    if (!p) ADD_FAILURE() << "no catalogue item " << name;
    return *p;
  }
  /// Replaces an asset file for this engine only.
  void OverrideAsset(const std::string& path, const std::string& text) { engine->assets().Override(path, text); }
};

}  // namespace grocer::testing
