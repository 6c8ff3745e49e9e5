/*
 * Supplies the pieces engine tests share: a seeded headless engine, a scratch folder and a
 * recorder of error lines. Constructors acquire and destructors release, so an object's scope
 * bounds its effect.
 */
#include "tests/support/EngineTest.h"

#include <atomic>
#include <random>

#include "engine/core/Log.h"

namespace grocer::testing {

engine::EngineOptions TestEngineOptions() {
  engine::EngineOptions options;
  options.assetsDir = GROCER_TEST_ASSET_DIR;
  options.seed = 1;
  options.headless = true;
  return options;
}

EngineTest::EngineTest() {
  engine = std::make_unique<engine::Engine>(TestEngineOptions());
}

EngineTest::~EngineTest() {
  // Does nothing if the test already dropped its engine.
  engine.reset();
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The counter keeps folders of one process apart, the random number those of parallel processes.
  path_ = std::filesystem::path(GROCER_BINARY_DIR) / "test-tmp" /
          ("t" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code, a failed removal does not throw out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so the destructor must remove it.
  sink_ = engine::Logger::Instance().AddSink([this](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  engine::Logger::Instance().RemoveSink(sink_);
}

bool LogCapture::Contains(const std::string& fragment) const {
  for (const auto& e : errors_)
    if (e.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace grocer::testing
