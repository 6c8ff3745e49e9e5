// The persistent hub and the scene loader: persistence, duplicates, the application events, and
// the phases of plain and animated scene changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "src/tern_library/common/AnimLoadSceneDemo.h"
#include "src/tern_library/common/CommonComponents.h"
#include "src/tern_library/common/DDOL.h"
#include "src/tern_library/common/LoadSceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace Tern_Library::Common;

namespace {

// At file scope because both the fixture's captureless listeners and ManualAnim write to it. One
// shared list lets a test compare the order of animation phases and manager events in a single
// vector. It outlives a test, so the fixture clears it before each one.
std::vector<std::string> journal;

void Note(const std::string& entry) {
  journal.push_back(entry);
}

// An animation whose end the test releases by hand.
struct ManualAnim : AnimLoadSceneBase {
  // Empty until EndLoad runs, so testing it as a bool tells whether the load has reached its
  // closing phase. Calling it hands control back to the manager.
  std::function<void()> finish;
  std::vector<float> progress;
  // Completes at once, so the load starts without waiting. The note is written first, which keeps
  // "BeforeLoad" ahead of whatever the callback causes to be noted.
  void BeforeLoad(const std::string& sceneName, const std::function<void()>& onComplete) override {
    Note("BeforeLoad " + sceneName);
    onComplete();
  }
  void StartLoad(const std::string& sceneName) override { Note("StartLoad " + sceneName); }
  void UpdateLoad(float p) override { progress.push_back(p); }
  // Stores the callback instead of calling it. The manager therefore stays in its loading state
  // until the test calls finish.
  void EndLoad(const std::string& sceneName, std::function<void()> onComplete) override {
    Note("EndLoad " + sceneName);
    finish = std::move(onComplete);
  }
};

// Ends at once, as the game's own loading animation does.
struct InstantAnim : AnimLoadSceneBase {
  void StartLoad(const std::string&) override {}
  void EndLoad(const std::string&, std::function<void()> onComplete) override { onComplete(); }
};

// Builds the JSON of a scene with the given number of bare root nodes. Roots(2) gives {"nodes":
// [{"name": "n0"},{"name": "n1"}]}, the comma being added before every node but the first;
// Roots(0) gives an empty list.
std::string Roots(int count) {
  std::string nodes;
  for (int i = 0; i < count; ++i) nodes += std::string(i ? "," : "") + "{\"name\": \"n" + std::to_string(i) + "\"}";
  return "{\"nodes\": [" + nodes + "]}";
}

// Gives each test an empty journal, the test animations, small scenes and templates held as
// overrides, and listeners that note the four manager events.
class SceneLoadingTest : public grocer::testing::EngineTest {
 protected:
  // The animation types are registered under the names that the templates below use as component
  // types, so this has to happen before a test spawns one of those templates.
  SceneLoadingTest() {
    journal.clear();
    RegisterCommonComponents();
    ComponentRegistry::Global().Register<ManualAnim>("TestManualAnim");
    ComponentRegistry::Global().Register<InstantAnim>("TestInstantAnim");
    auto& assets = engine->assets();
    assets.Override("scenes/TestSceneA.json", Roots(1));
    // Built over three frames (eight roots a frame), so progress is seen on the way.
    assets.Override("scenes/TestSceneBig.json", Roots(20));
    // Carries its own DDOL. The same scene serves two cases: a hub already exists and this one is
    // a duplicate, or none exists and this one takes the role.
    assets.Override("scenes/TestSceneWithHub.json",
                    R"({"nodes": [{"name": "Hub", "components": [{"type": "DDOL"}]}]})");
    assets.Override("templates/test/TestManualAnim.json",
                    R"({"name": "TestManualAnim", "components": [{"type": "TestManualAnim"}]})");
    assets.Override("templates/test/TestInstantAnim.json",
                    R"({"name": "TestInstantAnim", "components": [{"type": "TestInstantAnim"}]})");
    // Has a node but no component, so it can be spawned yet yields no animation.
    assets.Override("templates/test/TestNoAnim.json", R"({"name": "TestNoAnim"})");
    // The events are static members of the manager and keep their listeners between tests. Without
    // clearing them first, an entry could be noted twice.
    ClearCallbacks();
    LoadSceneManager::BeforeExitScene.AddListener([] { Note("BeforeExitScene"); });
    LoadSceneManager::OnLoadingScene.AddListener([] { Note("OnLoadingScene"); });
    LoadSceneManager::OnLoadSceneDone.AddListener([](const std::string& s) { Note("OnLoadSceneDone " + s); });
    LoadSceneManager::OnSceneReady.AddListener([](const std::string& s) { Note("OnSceneReady " + s); });
  }
  // Some tests add listeners that capture their locals by reference. Those must be gone before
  // anything else can fire the events, since the locals end with the test body.
  ~SceneLoadingTest() override { ClearCallbacks(); }
  static void ClearCallbacks() {
    LoadSceneManager::BeforeExitScene.RemoveAllListeners();
    LoadSceneManager::OnLoadingScene.RemoveAllListeners();
    LoadSceneManager::OnLoadSceneDone.RemoveAllListeners();
    LoadSceneManager::OnSceneReady.RemoveAllListeners();
  }
  // Looks for an exact entry anywhere in the journal, for tests that wait on one event and do not
  // care what was noted around it.
  static bool Noted(const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
  }
  uint64_t Frame() const { return engine->time().frameCount(); }
};

TEST_F(SceneLoadingTest, HubSurvivesSceneChangesAndLaterCopiesRemoveThemselves) {
  // No scene has supplied a hub here, so the one returned is called DDOL and already lives in the
  // persistent scene, which is why the scene change below leaves it in place.
  DDOL* hub = DDOL::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->node().name(), "DDOL");
  EXPECT_EQ(&hub->node().scene(), &engine->scenes().persistent());
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestSceneA"));
  EXPECT_EQ(DDOL::Instance(), hub);

  // The duplicate marks its node for destruction while it is being added, before any frame has
  // run. The Ref is kept because it turns false once the component is gone, where a raw pointer
  // would dangle.
  Ref<DDOL> second(NewNode("another")->AddComponent<DDOL>());
  EXPECT_TRUE(second->node().pendingDestroy());
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestSceneWithHub"));
  // Destruction is deferred, so a frame must pass before the copies can be expected to be gone.
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(DDOL::Instance(), hub);
  EXPECT_EQ(scene().FindByName("Hub"), nullptr) << "the scene's copy went away";
}

TEST_F(SceneLoadingTest, HubFoundInASceneBecomesTheInstanceWhenThereIsNone) {
  // The scene is loaded before anything asks for DDOL::Instance(). Asking first would produce a
  // hub named DDOL, and the scene's own would then be the duplicate.
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestSceneWithHub"));
  DDOL* hub = DDOL::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->node().name(), "Hub");
  EXPECT_EQ(&hub->node().scene(), &engine->scenes().persistent());
}

TEST_F(SceneLoadingTest, FirstResumeRunsOnBackToTheGameLaterOnesOnAppResume) {
  DDOL* hub = DDOL::Instance();
  int updates = 0;
  hub->OnBackToTheGame.AddListener([] { Note("back"); });
  hub->OnAppPause.AddListener([] { Note("pause"); });
  hub->OnAppResume.AddListener([] { Note("resume"); });
  hub->OnApplicationPauseE.AddListener([](bool p) { Note(p ? "paused true" : "paused false"); });
  hub->OnApplicationQuitE.AddListener([] { Note("quit"); });
  hub->OnUpdateE.AddListener([&] { ++updates; });
  // Three frames give three updates but a single "back", so the opening resume is reported once
  // and not per frame.
  Step(3);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"back", "paused false"}));
  EXPECT_EQ(hub->state, AppState::OpenApp);
  journal.clear();
  // No frame is stepped from here on: pausing, resuming and quitting reach the hub inside the
  // engine calls themselves.
  engine->SetPaused(true);
  EXPECT_EQ(hub->state, AppState::PauseApp);
  engine->SetPaused(false);
  EXPECT_EQ(hub->state, AppState::ResumeApp);
  // A second round shows that "back" does not return: each later resume is noted as "resume". In
  // both directions the specific event comes before the general one that carries the flag.
  engine->SetPaused(true);
  engine->SetPaused(false);
  engine->Quit();
  EXPECT_EQ(journal, (std::vector<std::string>{"pause", "paused true", "resume", "paused false", "pause", "paused true",
                                               "resume", "paused false", "quit"}));
}

TEST_F(SceneLoadingTest, ManagerHangsUnderTheHubWithItsSettingsAndHiddenDefaultAnimation) {
  LoadSceneSettings::Preload();
  LoadSceneManager* manager = LoadSceneManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->node().parent(), &DDOL::Instance()->node());
  ASSERT_NE(manager->setting, nullptr);
  EXPECT_EQ(manager->setting->orderInLayer, 100);
  ASSERT_TRUE(manager->animDefault);
  EXPECT_NE(dynamic_cast<AnimLoadSceneDemo*>(manager->animDefault.get()), nullptr);
  // The default animation is created together with the manager but its node stays inactive, so
  // nothing covers the screen until a load uses it.
  EXPECT_FALSE(manager->animDefault->node().activeSelf());
  // The name reported before any load. The animated test below meets it again as LastScene.
  EXPECT_EQ(manager->CurrentScene(), "Untitled");
}

TEST_F(SceneLoadingTest, PlainLoadClearsIsLoadingOnlyWhenTheEngineReportsTheScene) {
  LoadSceneManager* manager = LoadSceneManager::Instance();
  // Null here means that no animation is involved, not that the load failed. BeforeExitScene has
  // already fired when the call returns, while the scene itself arrives with the next frame.
  EXPECT_EQ(manager->LoadScene("TestSceneA"), nullptr);
  EXPECT_TRUE(LoadSceneManager::IsLoading);
  EXPECT_EQ(journal, (std::vector<std::string>{"BeforeExitScene"}));
  Step();
  EXPECT_FALSE(LoadSceneManager::IsLoading);
  EXPECT_EQ(manager->CurrentScene(), "TestSceneA");
  // The full list also proves an absence: a plain load fires neither OnLoadingScene nor
  // OnSceneReady.
  EXPECT_EQ(journal, (std::vector<std::string>{"BeforeExitScene", "OnLoadSceneDone TestSceneA"}));
  EXPECT_EQ(LoadSceneManager::Instance(), manager);
}

TEST_F(SceneLoadingTest, AnimatedLoadRunsItsPhasesAndEndsOnlyWithTheAnimation) {
  LoadSceneManager* manager = LoadSceneManager::Instance();
  journal.clear();
  // LoadScene hands back the spawned animation through its base type. The cast gives access to the
  // finish callback and the recorded progress.
  auto* anim = dynamic_cast<ManualAnim*>(manager->LoadScene(
      "TestSceneBig", "TestManualAnim", [] { Note("onDone"); }, LoadType::LoadSceneAnim));
  ASSERT_NE(anim, nullptr);
  // finish is filled by EndLoad, so this steps until the scene is in and the animation has been
  // asked to end, giving up after 20 frames.
  ASSERT_TRUE(StepUntil([&] { return bool(anim->finish); }, 20));
  EXPECT_EQ(manager->CurrentScene(), "TestSceneBig");
  EXPECT_EQ(manager->LastScene, "Untitled");
  // Half a second more shows that time alone does not end the load; the animation has to report
  // its end.
  Step(30);
  EXPECT_TRUE(LoadSceneManager::IsLoading) << "still behind the animation";
  EXPECT_FALSE(Noted("OnSceneReady TestSceneBig"));
  anim->finish();
  EXPECT_FALSE(LoadSceneManager::IsLoading);
  // onDone runs after the scene is reported but before EndLoad, so it is called while the
  // animation still covers the screen. OnSceneReady comes last, released by finish.
  EXPECT_EQ(journal, (std::vector<std::string>{"BeforeLoad TestSceneBig", "StartLoad TestSceneBig", "BeforeExitScene",
                                               "OnLoadingScene", "OnLoadSceneDone TestSceneBig", "onDone",
                                               "EndLoad TestSceneBig", "OnSceneReady TestSceneBig"}));
  // Twenty roots at eight a frame take 8, 8 and 4, hence at least three reports. They may repeat a
  // value but must not fall, and the last must be exactly full.
  ASSERT_GE(anim->progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(anim->progress.begin(), anim->progress.end()));
  EXPECT_FLOAT_EQ(anim->progress.back(), 1.0f);

  // One instance per animation type: the next load with the same template reuses it.
  EXPECT_EQ(manager->LoadScene("TestSceneA", "TestManualAnim", {}, LoadType::LoadSceneAnim), anim);
  // Still one entry after two loads. The default animation is not counted in this list.
  EXPECT_EQ(manager->listAnim.size(), 1u);
}

TEST_F(SceneLoadingTest, InstantAnimationIsReadyInTheFrameTheLoadCompletes) {
  LoadSceneManager* manager = LoadSceneManager::Instance();
  // Zero stands for "not fired yet".
  uint64_t loadedFrame = 0, doneFrame = 0, readyFrame = 0;
  LoadSceneManager::OnLoadSceneDone.AddListener([&](const std::string&) { loadedFrame = Frame(); });
  LoadSceneManager::OnSceneReady.AddListener([&](const std::string&) { readyFrame = Frame(); });
  manager->LoadScene(
      "TestSceneA", "TestInstantAnim", [&] { doneFrame = Frame(); }, LoadType::LoadSceneAnim);
  ASSERT_TRUE(StepUntil([&] { return !LoadSceneManager::IsLoading; }, 20));
  // Without this check the two comparisons below would also pass if no callback had run, since all
  // three values would be zero.
  EXPECT_NE(loadedFrame, 0u);
  EXPECT_EQ(doneFrame, loadedFrame);
  EXPECT_EQ(readyFrame, loadedFrame);
}

TEST_F(SceneLoadingTest, DefaultAnimationShowsTheSceneNameAndFadesAfterTheLoadOnTheGameClock) {
  LoadSceneManager* manager = LoadSceneManager::Instance();
  // An empty template name selects the default animation.
  auto* demo = dynamic_cast<AnimLoadSceneDemo*>(manager->LoadScene("TestSceneA", "", {}, LoadType::LoadSceneAnim));
  ASSERT_NE(demo, nullptr);
  CanvasGroup* group = demo->canvasGroup.get();
  Label* title = demo->text.get();
  ASSERT_NE(group, nullptr) << "the template wires the panel's group";
  ASSERT_NE(title, nullptr) << "and its label";
  EXPECT_TRUE(demo->node().activeInHierarchy());
  EXPECT_EQ(title->text, "TestSceneA");
  EXPECT_FLOAT_EQ(group->alpha, 1);
  ASSERT_TRUE(StepUntil([&] { return Noted("OnLoadSceneDone TestSceneA"); }, 20));
  // Taken from the game clock, in the frame in which the load was noted. The hold and the fade are
  // both measured from here.
  const double loadedAt = engine->time().time();
  // With the time scale at zero, 120 frames pass without moving the game clock, so neither the
  // hold nor the fade may advance.
  engine->time().SetTimeScale(0);
  Step(120);
  EXPECT_TRUE(LoadSceneManager::IsLoading) << "the hold waits on the game clock";
  EXPECT_FLOAT_EQ(group->alpha, 1);
  engine->time().SetTimeScale(1);
  ASSERT_TRUE(StepUntil([&] { return group->alpha < 1; }, 200));
  // The change is seen only at frame ends, so the tolerance is two and a half frames at 60 a
  // second, about 0.04 s.
  EXPECT_NEAR(engine->time().time() - loadedAt, AnimLoadSceneDemo::kHoldSeconds, 2.5 / 60);
  float last = group->alpha;
  bool falling = true;
  // The limit of three game seconds ends the loop if the fade never finishes; the checks after it
  // then fail instead of the test hanging.
  while (LoadSceneManager::IsLoading && engine->time().time() - loadedAt < 3) {
    Step();
    falling = falling && group->alpha <= last;
    last = group->alpha;
  }
  EXPECT_TRUE(falling) << "the fade only goes down";
  EXPECT_FALSE(LoadSceneManager::IsLoading);
  EXPECT_NEAR(engine->time().time() - loadedAt, AnimLoadSceneDemo::kHoldSeconds + AnimLoadSceneDemo::kFadeSeconds,
              2.5 / 60);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(demo->node().activeSelf());
  EXPECT_TRUE(Noted("OnSceneReady TestSceneA"));

  // The next load shows the panel again at full opacity.
  manager->LoadScene("TestSceneBig", "", {}, LoadType::LoadSceneAnim);
  // The earlier demo pointer is still used here, so this also shows that the default animation was
  // hidden after its first use, not destroyed.
  EXPECT_TRUE(demo->node().activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(title->text, "TestSceneBig");
}

TEST_F(SceneLoadingTest, LoadingCanvasDrawsAtTheSettingsOrderAgainAfterEveryLoad) {
  LoadSceneManager* manager = LoadSceneManager::Instance();
  auto* canvas = manager->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 100);
  // Plays the part of other code changing the order. The load must bring back 100 from the
  // settings, not keep whatever it finds.
  canvas->sortingOrder = 3;
  manager->LoadScene("TestSceneA");
  Step();
  EXPECT_EQ(canvas->sortingOrder, 100);
}

TEST_F(SceneLoadingTest, LoadSceneDemoLoadsItsSceneOnTheLKeyBehindTheDefaultAnimation) {
  engine->assets().Override("scenes/TestDemo.json",
                            R"({"nodes": [{"name": "Demo", "components": [{"type": "LoadSceneDemo",
                                 "fields": {"sceneName": "TestSceneA"}}]}]})");
  // Loaded through the engine and not through the manager, so IsLoading is still false when the
  // keys are tried.
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestDemo"));
  Input& input = engine->RequireService<Input>();
  input.InjectKey(Key::K, true);
  Step(2);
  EXPECT_FALSE(LoadSceneManager::IsLoading) << "another key does nothing";
  input.InjectKey(Key::L, true);
  Step();
  EXPECT_TRUE(LoadSceneManager::IsLoading);
  EXPECT_EQ(LoadSceneManager::currentLoadType, LoadType::LoadSceneAnim);
  EXPECT_TRUE(LoadSceneManager::Instance()->animDefault->node().activeSelf());
  // 300 frames are five seconds, enough for the load followed by the default animation's hold and
  // fade.
  ASSERT_TRUE(StepUntil([&] { return Noted("OnSceneReady TestSceneA"); }, 300));
  EXPECT_EQ(LoadSceneManager::Instance()->CurrentScene(), "TestSceneA");
}

TEST_F(SceneLoadingTest, BadLoadsAreRefusedOrFinishWithoutLeavingTheLoaderStuck) {
  grocer::testing::LogCapture log;
  LoadSceneManager* manager = LoadSceneManager::Instance();
  EXPECT_EQ(manager->LoadScene("NoSuchScene"), nullptr);
  EXPECT_FALSE(LoadSceneManager::IsLoading);
  // The text stops after an opening bracket, so the scene exists but cannot be parsed. It has to
  // be refused before anything is announced, as the empty journal below confirms.
  engine->assets().Override("scenes/TestBroken.json", "{\"nodes\": [");
  EXPECT_EQ(manager->LoadScene("TestBroken", "", {}, LoadType::LoadSceneAnim), nullptr);
  EXPECT_FALSE(LoadSceneManager::IsLoading);
  EXPECT_TRUE(log.Contains("TestBroken"));
  EXPECT_TRUE(journal.empty()) << "nothing announced for a scene that cannot load";

  // A template without an animation: logged, and the load goes on without one.
  bool done = false;
  // This null looks the same as a refusal, but here the load does go on. Only the done flag and
  // the later events tell the two apart.
  EXPECT_EQ(manager->LoadScene(
                "TestSceneA", "TestNoAnim", [&] { done = true; }, LoadType::LoadSceneAnim),
            nullptr);
  EXPECT_TRUE(log.Contains("Cannot spawn anim TestNoAnim"));
  // A second change while one is under way would abandon the first.
  EXPECT_EQ(manager->LoadScene("TestSceneBig"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return !LoadSceneManager::IsLoading; }, 20));
  EXPECT_TRUE(done);
  // OnSceneReady still fires although there is no animation to wait for, because the load was
  // asked for as LoadSceneAnim.
  EXPECT_TRUE(Noted("OnSceneReady TestSceneA"));
  // Also shows that the second request was dropped and not queued.
  EXPECT_EQ(manager->CurrentScene(), "TestSceneA");
}

TEST_F(SceneLoadingTest, RemoveAllAnimObjKeepsOnlyTheDefaultAnimation) {
  LoadSceneManager* manager = LoadSceneManager::Instance();
  // Held as Refs so that the test can see the objects disappear after the removal.
  Ref<AnimLoadSceneBase> manual(manager->GetAnim("TestManualAnim"));
  Ref<AnimLoadSceneBase> instant(manager->GetAnim("TestInstantAnim"));
  EXPECT_EQ(manager->listAnim.size(), 2u);
  // Asking again for the same template returns the existing instance, so the list stays at two.
  EXPECT_EQ(manager->GetAnim("TestManualAnim"), manual.get());
  manager->RemoveAllAnimObj();
  // The removed objects go away at the end of a frame, not inside RemoveAllAnimObj.
  Step();
  EXPECT_FALSE(manual);
  EXPECT_FALSE(instant);
  EXPECT_TRUE(manager->animDefault);
  EXPECT_TRUE(manager->listAnim.empty());
}

}  // namespace
