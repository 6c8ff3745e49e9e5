#pragma once
// A fixture with a fresh engine on the manual 60 Hz clock, in-memory preferences, the real
// assets and a fixed seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/Scene.h"

namespace grocer::testing {

engine::EngineOptions TestEngineOptions();

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::Scene& scene() { return engine->scenes().active(); }
  engine::SceneNode* NewNode(const std::string& name, engine::SceneNode* parent = nullptr) {
    return scene().CreateNode(name, parent);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step();
  }
  /// Steps until `done` holds, at most `maxFrames`; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000) { return engine->StepUntil(done, maxFrames); }

  std::unique_ptr<engine::Engine> engine;
};

/// A fresh folder under the build tree, removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Collects error lines logged while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& errors() const { return errors_; }
  bool Contains(const std::string& fragment) const;

 private:
  int sink_;
  std::vector<std::string> errors_;
};

}  // namespace grocer::testing
