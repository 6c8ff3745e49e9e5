// Scene and template files read from any text, with the game's components: the document built
// into a scene of its own, references resolved, the nodes awake, then the scene thrown away.
#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/json/Json.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& engine = grocer::fuzz::FuzzEngine();
  const auto [asTemplate, text] = grocer::fuzz::Select(data, size, 2);
  {
    engine::Scene scene(engine, "fuzz");
    if (asTemplate) {
      // Stands in for a template the game has, so that it is found by its name.
      engine.assets().Override("templates/FuzzTemplate.json", std::string(text));
      engine::SceneBuilder::Instantiate(engine, scene, "FuzzTemplate");
    } else if (const auto document = engine::Json::Parse(text)) {
      engine::SceneBuilder builder(engine, scene, *document, "fuzz");
      while (!builder.Step(64)) {
      }
      builder.Finish();
    }
  }
  grocer::fuzz::ForgetLog();
  return 0;
}
