// The catalogue read from any text: the root that lists the entries, or one entry file of each
// kind. Each input gets an engine of its own, as a replaced catalogue stays in memory for good.
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "fuzz/FuzzEngine.h"
#include "src/core/ItemDataList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grocer::fuzz::FuzzEngine();
  static const std::vector<std::string> files = [] {
    std::vector<std::string> found{"resources/StoreDataList.json"};
    for (const std::string& f : grocer::fuzz::FuzzEngine().assets().ListJsonFiles("resources/catalogue"))
      found.push_back(f);
    return found;
  }();
  const auto [which, text] = grocer::fuzz::Select(data, size, files.size());
  engine::EngineOptions options;
  options.headless = true;
  engine::Engine engine(options);
  engine.assets().Override(files[which], std::string(text));
  Game::Scripts::ItemDataList::Setup();
  grocer::fuzz::ForgetLog();
  return 0;
}
