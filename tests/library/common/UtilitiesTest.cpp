// Utilities: random selection, time texts, node lookups, the singleton base, pools, resource
// loading and the internet wait.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "src/tern_library/common/InternetManager.h"
#include "src/tern_library/common/LoadSceneSettings.h"
#include "src/tern_library/common/LoadSource.h"
#include "src/tern_library/common/Master.h"
#include "src/tern_library/common/ObjectPool.h"
#include "src/tern_library/common/PoolingObj.h"
#include "src/tern_library/common/RandomMaster.h"
#include "src/tern_library/common/RandomNoRepeat.h"
#include "src/tern_library/common/SingletonMono.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace Tern_Library::Common;

namespace {

// Component with a single field, exposed to templates under the key "value". Tests read it to see
// where a copy came from: 7 means the test template, another number a live original.
struct Pooled : Component {
  int value = 0;
  template <class V>
  void VisitFields(V& v) {
    v("value", value);
  }
};

// Counts how often a copy is set up. inits is static, so it can be read without an instance, but
// it also outlives a test and the fixture has to reset it.
struct Counted : SingletonMono<Counted> {
  static inline int inits = 0;
  void Init() override { ++inits; }
};

// Not registered under a name, unlike Counted, so the node created for it takes the class name.
struct Unnamed : SingletonMono<Unnamed> {};

class UtilitiesTest : public grocer::testing::EngineTest {
 protected:
  // Registration must come before a template or scene naming TestPooled or TestCounted is loaded.
  // Override supplies the template's text under its asset path; the pools then ask for it by the
  // bare name "TestPooled".
  UtilitiesTest() {
    ComponentRegistry::Global().Register<Pooled>("TestPooled");
    ComponentRegistry::Global().Register<Counted>("TestCounted");
    engine->assets().Override("templates/test/TestPooled.json",
                              R"({"name": "Pooled", "components": [{"type": "TestPooled", "fields": {"value": 7}}]})");
    Counted::inits = 0;
  }
};

// ---- random -------------------------------------------------------------------------------------

TEST_F(UtilitiesTest, WeightedChoiceWalksTheRunningSums) {
  // A draw picks the first index whose running sum is above it. For 20, 30, 50 the sums are 20,
  // 50, 100, so a draw of 20 already belongs to index 1. A weight of 0 adds nothing to the sum and
  // is passed over. A draw beyond the total, 60 against 50, gives the number of weights, one past
  // the last index.
  struct Case {
    std::vector<float> weights;
    float draw;
    int index;
  };
  const std::vector<Case> cases = {
      {{20, 30, 50}, 10, 0},
      {{20, 30, 50}, 20, 1},
      {{20, 30, 50}, 99.9f, 2},
      {{20, 30, 50}, 0, 0},
      {{20, 30}, 60, 2},
      {{0, 50}, 0, 1},
      {{}, 5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RandomMaster::IndexOfDraw(c.weights, c.draw), c.index) << "draw " << c.draw;
}

TEST_F(UtilitiesTest, RandomHelpersDrawFromTheSeededEngineService) {
  // Repeated because a single draw could pass by luck: a rate of 0 must fail even on the lowest
  // draw, and 100 must succeed even on the highest.
  for (int i = 0; i < 500; ++i) {
    EXPECT_FALSE(RandomMaster::RandomRate(0.0f));
    EXPECT_TRUE(RandomMaster::RandomRate(100.0f));
    EXPECT_EQ(RandomMaster::RandomRate({0, 100}), 1);
  }
  auto draws = [&] {
    // Reseeding inside the lambda starts both runs from the same state, so their results match if
    // the helpers take their numbers from the engine's generator.
    engine->random().Seed(42);
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) out.push_back(RandomMaster::RandomRate({25, 25, 25, 25}));
    out.push_back(RandomMaster::RandomInList(std::vector<int>{1, 2, 3, 4, 5}));
    return out;
  };
  const std::vector<int> first = draws();
  EXPECT_EQ(draws(), first);
  // A generator stuck on one value would repeat itself too, so the 20 weighted draws must also
  // differ among themselves. The list pick at the end is left out.
  EXPECT_GT(std::set<int>(first.begin(), first.begin() + 20).size(), 1u);

  EXPECT_EQ(RandomMaster::RandomInList(std::vector<std::string>{}), "");
  const int picked = RandomMaster::RandomInList(std::array<int, 3>{4, 5, 6});
  EXPECT_TRUE(picked >= 4 && picked <= 6);
}

TEST_F(UtilitiesTest, NoRepeatPickerReturnsEveryElementOncePerPass) {
  RandomNoRepeat<std::string> picker({"a", "b", "c"});
  // Draws are checked in groups of three from one picker: the order may vary, but an element must
  // not return before the others have had their turn. A multiset ignores order yet counts
  // duplicates, so {1, 1, 2} has to yield 1 twice.
  for (int pass = 0; pass < 50; ++pass) {
    std::multiset<std::string> seen;
    for (int i = 0; i < 3; ++i) seen.insert(picker.Random());
    EXPECT_EQ(seen, (std::multiset<std::string>{"a", "b", "c"})) << "pass " << pass;
  }
  RandomNoRepeat<int> duplicates({1, 1, 2});
  std::multiset<int> seen;
  for (int i = 0; i < 3; ++i) seen.insert(duplicates.Random());
  EXPECT_EQ(seen, (std::multiset<int>{1, 1, 2}));
  EXPECT_EQ(RandomNoRepeat<int>({}).Random(), 0);
}

// ---- text ---------------------------------------------------------------------------------------

TEST_F(UtilitiesTest, TimeTexts) {
  // convert adds units as they are needed: 5 gives "05", 125 "02:05" and 3725 "01:02:05". convert2
  // shows just the minutes and seconds within the hour, so 3725 reads "02:05" as 125 does.
  // Fractions are cut, not rounded, and negative input counts as 0.
  struct Case {
    double seconds;
    const char* convert;
    const char* convert2;
    const char* withPara;
  };
  const std::vector<Case> cases = {
      {0, "00", "00:00", "0s"},
      {5, "05", "00:05", "5s"},
      {59, "59", "00:59", "59s"},
      {59.9, "59", "00:59", "59s"},
      {125, "02:05", "02:05", "02m 05s"},
      {3600, "01:00:00", "00:00", "01h 00m 00s"},
      {3725, "01:02:05", "02:05", "01h 02m 05s"},
      {86399, "23:59:59", "59:59", "23h 59m 59s"},
      {86400, "1d 00:00:00", "00:00", "> 2 days"},
      {90061, "1d 01:01:01", "01:01", "> 2 days"},
      {-3, "00", "00:00", "0s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Master::ConvertSecond(c.seconds), c.convert) << c.seconds;
    EXPECT_EQ(Master::ConvertSecond2(c.seconds), c.convert2) << c.seconds;
    EXPECT_EQ(Master::ConvertSecondWithPara(c.seconds), c.withPara) << c.seconds;
  }
  // Parts that are zero are left out, except that 0 itself gives "0m". 1501 = 1440 + 60 + 1 has
  // all three parts; 2940 = 2 x 1440 + 60 has no minutes.
  const std::vector<std::pair<int, const char*>> minutes = {
      {0, "0m"},    {45, "45m"},        {60, "1h"},      {65, "1h 5m"},   {1439, "23h 59m"},
      {1440, "1d"}, {1501, "1d 1h 1m"}, {1441, "1d 1m"}, {2940, "2d 1h"},
  };
  for (const auto& [m, text] : minutes) EXPECT_EQ(Master::ConvertMinute(m), text) << m;
  EXPECT_EQ(Master::ColorRichText("Sale", "00FF00"), "<color=#00FF00>Sale</color>");
}

// ---- nodes and device ---------------------------------------------------------------------------

TEST_F(UtilitiesTest, ChildLookupAndFindAllIncludeInactiveNodes) {
  SceneNode* root = NewNode("Tutorial");
  SceneNode* panel = NewNode("Panel", root);
  SceneNode* arrow = NewNode("Arrow", panel);
  panel->SetActive(false);
  arrow->AddComponent<Pooled>();
  NewNode("Other")->AddComponent<Pooled>();
  EXPECT_EQ(Master::GetChildByName(root, "Arrow"), arrow);
  EXPECT_EQ(Master::GetChildByName(root, "Tutorial"), root);
  EXPECT_EQ(Master::GetChildByName(panel, "Other"), nullptr);
  EXPECT_EQ(Master::GetChildByName(nullptr, "Arrow"), nullptr);
  EXPECT_EQ(Master::FindAllObjectsOfType<Pooled>().size(), 2u);
}

TEST_F(UtilitiesTest, DeviceFacts) {
  Device& device = engine->device();
  EXPECT_TRUE(Master::IsAndroid()) << "the desktop build stands in for the editor";
  device.platform = "iOS";
  device.isMobile = true;
  EXPECT_FALSE(Master::IsAndroid());
  device.platform = "Android";
  EXPECT_TRUE(Master::IsAndroid());
  device.screenWidth = 720;
  device.screenHeight = 1280;
  EXPECT_TRUE(Master::IsPortrait());
}

// ---- singleton ----------------------------------------------------------------------------------

TEST_F(UtilitiesTest, SingletonIsFoundOrCreatedAndLaterCopiesRemoveThemselves) {
  // IsNull looks without creating, so it has to be asked before the first Instance().
  EXPECT_TRUE(Counted::IsNull());
  Counted* created = Counted::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->node().name(), "TestCounted");
  EXPECT_EQ(Counted::inits, 1);
  EXPECT_EQ(Counted::Instance(), created);

  // The copy marks its node for destruction as soon as it is added, but the object lives until the
  // next step. A Ref can be tested in both states, where a raw pointer would dangle after Step.
  Ref<Counted> second(NewNode("copy")->AddComponent<Counted>());
  EXPECT_TRUE(second->node().pendingDestroy());
  EXPECT_EQ(Counted::inits, 1) << "a copy that goes sets nothing up";
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(Counted::Instance(), created);

  EXPECT_EQ(Unnamed::Instance()->node().name(), "Unnamed");
}

TEST_F(UtilitiesTest, SingletonTakesTheSceneCopyAndCanOutliveTheScene) {
  engine->assets().Override(
      "scenes/TestSingletonScene.json",
      R"({"nodes": [{"name": "Keeper", "components": [{"type": "TestCounted", "fields": {"_dontDestroyOnLoad": true}}]}]})");
  engine->assets().Override("scenes/TestEmptyScene.json", R"({"nodes": []})");
  // Instance() takes the component loaded with the scene instead of making a node, hence the name
  // "Keeper". With _dontDestroyOnLoad set it lives in the persistent scene, so loading the empty
  // scene leaves the pointer valid.
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestSingletonScene"));
  Counted* kept = Counted::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->node().name(), "Keeper");
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestEmptyScene"));
  EXPECT_EQ(Counted::Instance(), kept);
  EXPECT_EQ(&kept->node().scene(), &engine->scenes().persistent());
}

// ---- pools --------------------------------------------------------------------------------------

TEST_F(UtilitiesTest, KeyedPoolReusesBeforeCreatingAndNamesCopiesAfterTheKey) {
  PoolingObj<Pooled> pool;
  SceneNode* shelf = NewNode("Shelf");
  SceneNode* waiting = NewNode("Waiting");
  Pooled* a = pool.GetObject("Can", "TestPooled", shelf);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->node().name(), "Can(Clone)");
  EXPECT_EQ(a->value, 7);
  EXPECT_EQ(a->node().parent(), shelf);

  pool.ReturnObject("Can", *a, waiting);
  pool.ReturnObject("Can", *a, waiting);
  EXPECT_FALSE(a->node().activeSelf());
  EXPECT_EQ(a->node().parent(), waiting);
  EXPECT_EQ(pool.waitingCount("Can"), 1u) << "returning twice must not hand it out twice";

  const Vec3 spot(1, 2, 3);
  Pooled* again = pool.GetObject("Can", "TestPooled", spot, Quat(1, 0, 0, 0), shelf);
  EXPECT_EQ(again, a);
  EXPECT_TRUE(a->node().activeInHierarchy());
  EXPECT_EQ(a->node().parent(), shelf);
  EXPECT_EQ(a->node().position(), spot);

  // Another key, and a clone of a live object as the original.
  a->value = 9;
  // The original is the live a, so the clone takes its present 9, not the template's 7. The next
  // request for "Can" finds nothing waiting, as a is in use, and makes the shelf's third child.
  Pooled* b = pool.GetObject("Box", *a, shelf);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->node().name(), "Box(Clone)");
  EXPECT_EQ(b->value, 9);
  EXPECT_EQ(pool.GetObject("Can", "TestPooled", shelf)->node().name(), "Can(Clone)");
  EXPECT_EQ(shelf->childCount(), 3u);
}

TEST_F(UtilitiesTest, KeyedPoolSkipsObjectsDestroyedWhileWaiting) {
  PoolingObj<Pooled> pool;
  SceneNode* waiting = NewNode("Waiting");
  Pooled* a = pool.GetObject("Can", "TestPooled", nullptr);
  pool.ReturnObject("Can", *a, waiting);
  scene().Destroy(&a->node());
  Step();
  // a was waiting when its node was destroyed, so handing it out would give a dangling pointer.
  // fresh is not compared with a, because a new object may get the old address.
  Pooled* fresh = pool.GetObject("Can", "TestPooled", nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->node().activeInHierarchy());
}

TEST_F(UtilitiesTest, ListPoolMovesObjectsBetweenItsLists) {
  SceneNode* spawner = NewNode("Spawner");
  SceneNode* elsewhere = NewNode("Elsewhere");
  ObjectPool pool("TestPooled", spawner);
  std::vector<SceneNode*> removed;
  pool.OnObjRemoved.AddListener([&](SceneNode* n) { removed.push_back(n); });
  SceneNode* first = pool.GetObjInPool();
  SceneNode* second = pool.GetObjInPool();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->parent(), spawner);
  EXPECT_EQ(pool.ListCurrent(), (std::vector<SceneNode*>{first, second}));

  first->SetParent(elsewhere);
  // RemoveObj moves the node from current to available, puts it back under the spawner and fires
  // OnObjRemoved. The two ignored calls must not fire it, or removed would hold more than first.
  pool.RemoveObj(first);
  pool.RemoveObj(first);      // no longer current: ignored
  pool.RemoveObj(elsewhere);  // never pooled: ignored
  EXPECT_EQ(removed, (std::vector<SceneNode*>{first}));
  EXPECT_EQ(first->parent(), spawner);
  EXPECT_EQ(pool.ListAvailable(), (std::vector<SceneNode*>{first}));
  EXPECT_EQ(pool.GetObjInPool(), first) << "an available object is used before a new one is made";

  pool.RemoveAllCurrentObj();
  EXPECT_TRUE(pool.ListCurrent().empty());
  EXPECT_EQ(pool.ListAvailable().size(), 2u);
  Ref<SceneNode> gone(first);
  pool.DestroyListAvailable();
  Step();
  EXPECT_FALSE(gone);
  EXPECT_TRUE(pool.ListAvailable().empty());

  // A clone pool of a node kept aside in the scene.
  SceneNode* original = NewNode("Coin");
  // 3 differs from the template's 7 and the default 0, so it shows that the copy was made from
  // this node.
  original->AddComponent<Pooled>()->value = 3;
  ObjectPool coins(*original, spawner);
  SceneNode* coin = coins.GetObjInPool();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->GetComponent<Pooled>()->value, 3);
}

// ---- resources and internet ---------------------------------------------------------------------

TEST_F(UtilitiesTest, ResourcesLoadByName) {
  grocer::testing::LogCapture log;
  const LoadSceneSettings* settings = LoadSource::LoadObject<LoadSceneSettings>("Load scene settings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->loadSceneAnimDefault, "AnimLoadSceneDemo");
  EXPECT_EQ(LoadSource::LoadObject<LoadSceneSettings>("Load scene settings"), settings) << "loaded once";
  EXPECT_EQ(LoadSource::LoadObject<LoadSceneSettings>("No such asset"), nullptr);

  // The lookup name leaves out the folder and extension: "Texts/Welcome" is read from
  // resources/Texts/Welcome.txt. A path that climbs out with ".." yields no value.
  engine->assets().Override("resources/Texts/Welcome.txt", "hello");
  EXPECT_EQ(LoadSource::LoadSourceData("Texts/Welcome"), "hello");
  EXPECT_TRUE(LoadSource::LoadSourceData("Configs SO").has_value());
  EXPECT_FALSE(LoadSource::LoadSourceData("../CMakeLists").has_value());
  EXPECT_FALSE(LoadSource::LoadSprite("Icons/Nothing").has_value());
  EXPECT_TRUE(log.Contains("no sprite resource named \"Icons/Nothing\""));
}

TEST_F(UtilitiesTest, WaitInternetCallsBackOnceReachableAndNeverAfterItsHostWent) {
  struct Host : Component {};
  Host* host = NewNode("host")->AddComponent<Host>();
  engine->device().internetReachable = false;
  EXPECT_FALSE(InternetManager::IsInternetAvailable());
  int calls = 0;
  InternetManager::WaitInternet(*host, [&] { ++calls; });
  Step(10);
  EXPECT_EQ(calls, 0);
  engine->device().internetReachable = true;
  Step();
  EXPECT_EQ(calls, 1);

  engine->device().internetReachable = false;
  // This time the host goes while the wait is pending, and the callback must go with it. The count
  // staying at 1 also shows that the first wait ended after its one call, though the network was
  // reachable again for five frames.
  InternetManager::WaitInternet(*host, [&] { ++calls; });
  scene().Destroy(&host->node());
  Step();
  engine->device().internetReachable = true;
  Step(5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
