// The desktop settings file: what is set is written at once and read back by the next start; a
// missing, unreadable or partly wrong file keeps the defaults for what is wrong, says why in the
// log, and never stops the game.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/DesktopSettings.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::TempDir;

namespace {

// The tests set values or write the settings file by hand, start a new engine on the same path,
// and check both the values read back and the device state they were applied to. The fixture's log
// sink gathers lines of warning level and above, so a test can also check the reason given for a
// refused value. Both tests go through Restart to show that a value came from the file and not
// from the memory of the engine that set it.
class DesktopSettingsTest : public grocer::testing::EngineTest {
 protected:
  DesktopSettingsTest() {
    // The sink captures this, so it must not outlive the fixture; the id in sink_ is what the
    // destructor removes it by.
    sink_ = Logger::Instance().AddSink([this](LogLevel level, const std::string& line) {
      if (level >= LogLevel::Warning) warnings.push_back(line);
    });
  }
  // The destructor body runs before the members are destroyed, so nothing logged during teardown
  // can reach a dead warnings vector.
  ~DesktopSettingsTest() override { Logger::Instance().RemoveSink(sink_); }

  // Looked up through the current engine on each call, so after Restart it gives the new engine's
  // settings.
  DesktopSettings& settings() { return DesktopSettings::Of(*engine); }
  // A fresh engine reading the file, as the next start would.
  DesktopSettings& Restart() {
    // Without this reset the new engine would be built while the old one still lives, since the
    // assignment destroys the old one last.
    engine.reset();
    engine = std::make_unique<Engine>(grocer::testing::TestEngineOptions());
    settings().Load(file);
    return settings();
  }
  // A file stream does not create folders, so they are made first; trunc drops the text of the
  // case before.
  void Write(const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::trunc);
    out << text;
  }
  bool Warned(const std::string& fragment) const {
    for (const auto& w : warnings)
      if (w.find(fragment) != std::string::npos) return true;
    return false;
  }

  TempDir dir;
  // Built from dir, so it must be declared after it. The two folders do not exist at the start, so
  // the first save has to create them.
  std::filesystem::path file = dir.path() / "config" / "grocer" / "settings.json";
  std::vector<std::string> warnings;

 private:
  int sink_ = 0;
};

TEST_F(DesktopSettingsTest, ChangesApplyAtOnceAndTheNextStartReadsThem) {
  settings().Load(file);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to write before a change";
  EXPECT_EQ(settings().values().fieldOfView, 60);
  EXPECT_FALSE(settings().values().quality);

  settings().SetUiScale(1.5f);
  EXPECT_EQ(engine->device().uiScale, 1.5f);
  // A value past the top is clamped, not refused: 9 becomes kMaxUiScale, which the restart below
  // reads back as 3.
  settings().SetUiScale(9);
  EXPECT_EQ(settings().values().uiScale, DesktopSettings::kMaxUiScale);
  settings().SetFieldOfView(85);
  settings().SetHeadBob(false);
  settings().SetColourBlind(true);
  // The held rate must come before SetFrameCap here: the test shows that a later choice by the
  // player ends it, even when that choice is 0.
  settings().HoldFrameRateForRun(30);
  EXPECT_EQ(settings().frameRate(), 30) << "the run's own rate, not saved";
  settings().SetFrameCap(0);
  EXPECT_EQ(engine->device().targetFrameRate, 0);
  EXPECT_EQ(settings().frameRate(), 0) << "the player's choice wins over the run's";
  settings().SetVsync(false);
  settings().SetFullscreen(true);
  settings().SetQuality(4);
  EXPECT_EQ(engine->device().qualityLevel, 4);
  ASSERT_EQ(settings().BindKey("pickUp", Key::F), KeyBindings::BindResult::Bound);
  const KeyBindings::Action* holder = nullptr;
  // "pickUp" took F just above, so the call changes nothing and points holder at that action;
  // "use" still has C after the restart.
  EXPECT_EQ(settings().BindKey("use", Key::F, &holder), KeyBindings::BindResult::InUse);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->name, "pickUp");

  const auto& v = Restart().values();
  EXPECT_EQ(v.uiScale, 3.0f);
  EXPECT_EQ(engine->device().uiScale, 3.0f);
  EXPECT_EQ(v.fieldOfView, 85);
  EXPECT_FALSE(v.headBob);
  EXPECT_TRUE(v.colourBlind);
  EXPECT_EQ(v.frameCap, 0);
  EXPECT_FALSE(v.vsync);
  EXPECT_TRUE(v.fullscreen);
  EXPECT_EQ(v.quality, 4);
  EXPECT_EQ(engine->device().qualityLevel, 4);
  EXPECT_EQ(settings().keys().Find("pickUp")->key, Key::F);
  EXPECT_EQ(settings().keys().Find("use")->key, Key::C);
  // The message is evaluated only when the check fails, and then there is at least one warning for
  // front() to return.
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  settings().ResetKeys();
  // No save call is needed after the reset: the restart already finds E in place of F.
  EXPECT_EQ(Restart().keys().Find("pickUp")->key, Key::E);
}

TEST_F(DesktopSettingsTest, ABadFileKeepsTheDefaultsForWhatIsBadAndSaysWhy) {
  struct Case {
    const char* text;
    const char* warning;
  };
  // The first three texts fail as a whole, even the one cut off after a good uiScale. The others
  // put a good uiScale beside one bad setting, so each shows that the fault stays with its own
  // setting.
  const Case cases[] = {
      {"{\"uiScale\": 1.25, \"fieldOfView\": ", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {"\xff\xfe garbage", "not a JSON object"},
      {R"({"uiScale": 1.25, "fieldOfView": "wide"})", "\"fieldOfView\" must be a number"},
      {R"({"uiScale": 1.25, "fieldOfView": 400})", "\"fieldOfView\" must be a number"},
      {R"({"uiScale": 1.25, "headBob": "yes"})", "\"headBob\" must be true or false"},
      {R"({"uiScale": 1.25, "frameCap": 5})", "\"frameCap\" must be 0 or at least"},
      {R"({"uiScale": 1.25, "quality": 9})", "\"quality\" must be a number"},
      {R"({"uiScale": 1.25, "keys": [1]})", "\"keys\" must be an object"},
      {R"({"uiScale": 1.25, "keys": {"fly": "F"}})", "no key action \"fly\""},
      {R"({"uiScale": 1.25, "keys": {"pickUp": "Escape"}})", "is not a key \"pickUp\" can take"},
      {R"({"uiScale": 1.25, "keys": {"pickUp": "Nope"}})", "is not a key \"pickUp\" can take"},
      {R"({"uiScale": 1.25, "keys": {"pickUp": "F", "use": "F"}})", "\"use\" cannot take \"F\""},
  };
  for (const Case& c : cases) {
    // A warning left from the case before could otherwise satisfy this one.
    warnings.clear();
    Write(c.text);
    const auto& v = Restart().values();
    EXPECT_TRUE(Warned(c.warning)) << c.text;
    EXPECT_EQ(v.fieldOfView, 60) << c.text;
    EXPECT_TRUE(v.headBob) << c.text;
    EXPECT_EQ(v.frameCap, 60) << c.text;
    EXPECT_FALSE(v.quality) << c.text;
    EXPECT_EQ(settings().keys().Find("use")->key, Key::C) << c.text;
    // What was good in the same file still counts.
    if (std::string(c.warning) != "not a JSON object") {
      // The default is 1, so 1.25 can only have come from the file.
      EXPECT_EQ(v.uiScale, 1.25f) << c.text;
    }
  }
  // This looks at the last case, whose engine is still running: both actions ask for F, "pickUp"
  // gets it and "use" falls back to C.
  EXPECT_EQ(settings().keys().Find("pickUp")->key, Key::F) << "the first taker of a key keeps it";

  // A folder where the file should be: defaults, and a change cannot be written but plays on.
  std::filesystem::remove(file);
  // The regular file had to be removed first, because a folder cannot be created where a file of
  // that name exists.
  std::filesystem::create_directories(file);
  warnings.clear();
  EXPECT_EQ(Restart().values().uiScale, 1);
  settings().SetUiScale(2);
  EXPECT_EQ(engine->device().uiScale, 2);
  EXPECT_TRUE(Warned("cannot write the settings")) << "the failed write is logged";
}

}  // namespace
