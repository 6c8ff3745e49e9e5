// The component life cycle: hook order, execution order across types, activation, deferred
// destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ComponentRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Recorder components write "label.Hook" into this one journal, and the tests step the engine and
// compare its content, so the order of the hooks counts as much as their presence. It is shared by
// all tests of the file: the fixture clears it before each, and a test clears it again to look at
// a single phase. A component on an active node gets Awake and OnEnable as soon as it is added,
// while Start waits for the next frame, ahead of the first Update.
std::vector<std::string> journal;

struct Recorder : Component {
  Recorder() = default;
  explicit Recorder(std::string name, bool fixed = false) : label(std::move(name)), recordFixed(fixed) {}
  std::string label = "r";
  // Off by default, because 50 Hz steps fall unevenly on 60 Hz frames and would break the exact
  // lists that other tests compare.
  bool recordFixed = false;
  void Awake() override { journal.push_back(label + ".Awake"); }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override { journal.push_back(label + ".Start"); }
  void Update() override { journal.push_back(label + ".Update"); }
  void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override {
    if (recordFixed) journal.push_back(label + ".FixedUpdate");
  }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { journal.push_back(label + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { journal.push_back(label + ".Quit"); }
};

// It behaves as a Recorder but is a type of its own, so it can be registered with a different
// execution order.
struct Coordinator : Recorder {};
// Overrides no hook, so the runner has nothing to call on it each frame.
struct Idle : Component {};

class LifecycleTest : public grocer::testing::EngineTest {
 protected:
  LifecycleTest() {
    journal.clear();
    // The lower number runs first, so a Coordinator at -1000 comes before a Recorder at 0.
    ComponentRegistry::Global().Register<Coordinator>("TestCoordinator", -1000);
    ComponentRegistry::Global().Register<Recorder>("TestRecorder", 0);
  }
  static int Count(const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossAFrame) {
  auto* r = NewNode("a")->AddComponent<Recorder>("r", true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  journal.clear();
  // 1/60 s frames with a 50 Hz physics step: the first frame has no fixed step yet.
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
  journal.clear();
  Step(5);
  EXPECT_EQ(Count("r.Start"), 0);
  EXPECT_EQ(Count("r.Update"), 5);
  // All five steps fall in these five frames, since the first frame had none.
  EXPECT_EQ(Count("r.FixedUpdate"), 5);  // six frames of 1/60 s hold five 1/50 s steps
  journal.clear();
  scene().Destroy(&r->node());
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  // The component is still alive here, although its node is marked for destruction; the handle
  // turns false once the frame has ended.
  Ref<Recorder> handle(r);
  Step();
  // Seven frames are 0.1167 s: no sixth physics step yet.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, ExecutionOrderBeatsCreationOrder) {
  // Built inactive and woken together, as the scene loader does.
  auto* root = scene().CreateNode("root", nullptr, false);
  // The plain recorder is made first and on the parent, so only the registered order can put
  // "coord" ahead of it.
  root->AddComponent<Recorder>()->label = "plain";
  NewNode("child", root)->AddComponent<Coordinator>()->label = "coord";
  root->SetActive(true);
  // Each component gets its Awake and OnEnable together before the next one wakes; the Awake calls
  // are not all made first.
  EXPECT_EQ(journal, (std::vector<std::string>{"coord.Awake", "coord.OnEnable", "plain.Awake", "plain.OnEnable"}));
  journal.clear();
  Step();
  // Both Start calls come before the first Update, so an Update can rely on every component of the
  // frame having started.
  EXPECT_EQ(journal[0], "coord.Start");
  EXPECT_EQ(journal[1], "plain.Start");
  EXPECT_EQ(journal[2], "coord.Update");
  EXPECT_EQ(journal[3], "plain.Update");
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndAwakeWaitsForActivation) {
  auto* parent = NewNode("parent");
  auto* child = NewNode("child", parent);
  parent->SetActive(false);
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(journal.empty()) << "no Awake on an inactive node";
  // The child was never switched off itself; it wakes because its parent no longer holds it
  // inactive.
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  journal.clear();
  Step();
  parent->SetActive(false);
  // This frame adds nothing: OnDisable was written by SetActive itself, and the child then gets no
  // frame hooks.
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate", "c.OnDisable"}));
  journal.clear();
  parent->SetActive(true);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable", "c.Update", "c.LateUpdate"})) << "Awake and Start once";
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameHooks) {
  auto* r = NewNode("a")->AddComponent<Recorder>();
  Step();
  journal.clear();
  r->SetEnabled(false);
  // OnDisable comes from the SetEnabled call, so the frame itself leaves no entry.
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      // Without this guard each later frame would add one more Recorder.
      if (spawned) return;
      spawned = true;
      node().AddComponent<Recorder>("late");
    }
  };
  NewNode("s")->AddComponent<Spawner>();
  // The new component wakes inside the Spawner's Update, but the frame under way gives it no
  // Start, Update or LateUpdate.
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  journal.clear();
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsSafeForLaterComponents) {
  struct Killer : Component {
    // A handle and not a pointer: after the first frame the node is gone, the handle tests false,
    // and the second Update leaves it alone.
    Ref<SceneNode> victim;
    void Update() override {
      if (victim) scene().Destroy(victim.get());
    }
  };
  auto* victimNode = NewNode("victim");
  victimNode->AddComponent<Recorder>()->label = "v";
  auto* killer = NewNode("killer")->AddComponent<Killer>();
  killer->victim = victimNode;
  Step();
  Step();
  // The victim is destroyed once, even though the killer keeps running for another frame.
  EXPECT_EQ(Count("v.OnDestroy"), 1);
  EXPECT_EQ(scene().Find("victim"), nullptr);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachLiveComponents) {
  NewNode("a")->AddComponent<Recorder>();
  auto* off = NewNode("off");
  off->AddComponent<Recorder>("off");
  // It was active when the component was added, so "off" has already been awake; the clear below
  // drops those entries, and none of the three calls reaches it.
  off->SetActive(false);
  journal.clear();
  engine->SetPaused(true);
  engine->SetPaused(false);
  engine->Quit();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Pause", "r.Resume", "r.Quit"}));
}

TEST_F(LifecycleTest, IdleComponentsStayOutOfTheFrameLists) {
  for (int i = 0; i < 100; ++i) NewNode("n")->AddComponent<Idle>();
  // No step is needed before the count: a component enters the update list when it is added, and
  // only if it overrides Update.
  EXPECT_EQ(engine->components().updateCount(), 0u);
  NewNode("r")->AddComponent<Recorder>();
  EXPECT_EQ(engine->components().updateCount(), 1u);
}

TEST_F(LifecycleTest, FindByNameTagAndPath) {
  auto* store = NewNode("Store");
  // The inner call runs first, so the tree is Store, Checkout1, Counter.
  auto* counter = NewNode("Counter", NewNode("Checkout1", store));
  counter->SetTag("CheckOut");
  EXPECT_EQ(scene().Find("Store/Checkout1/Counter"), counter);
  // A search from a node takes a path below that node, so "Store" is left out here.
  EXPECT_EQ(store->Find("Checkout1/Counter"), counter);
  EXPECT_EQ(scene().FindByName("Counter"), counter);
  EXPECT_EQ(scene().FindWithTag("CheckOut"), counter);
  EXPECT_EQ(scene().Find("Store/Nope"), nullptr);
  store->SetActive(false);
  // Counter is switched off only through its parent, and that is enough to hide it; the second
  // argument brings inactive nodes back into the search.
  EXPECT_EQ(scene().FindByName("Counter"), nullptr);
  EXPECT_EQ(scene().FindByName("Counter", true), counter);
}

TEST_F(LifecycleTest, WorldTransformFollowsParents) {
  auto* parent = NewNode("p");
  auto* child = NewNode("c", parent);
  parent->SetPosition({1, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  child->SetLocalPosition({0, 0, 1});
  // A turn of 90 degrees about y takes the local (0, 0, 1) to (1, 0, 0), and adding the parent's
  // (1, 0, 0) gives x = 2 and z = 0.
  EXPECT_NEAR(child->position().x, 2, 1e-5);
  EXPECT_NEAR(child->position().z, 0, 1e-5);
  // With no parent the local pose is the world pose, so SetParent has to rewrite it: the position
  // becomes (2, 0, 0) and the child takes over the turn of 90 degrees.
  child->SetParent(nullptr);
  EXPECT_NEAR(child->position().x, 2, 1e-5) << "reparenting keeps the world pose";
  EXPECT_NEAR(child->eulerAngles().y, 90, 1e-3);
}

}  // namespace
