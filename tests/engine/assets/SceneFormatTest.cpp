// The JSON scene and template format: building, references, templates with overrides, clones,
// loading immediately and over frames, and the errors a designer sees.
#include <gtest/gtest.h>

#include "engine/app/SceneManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using grocer::testing::LogCapture;

namespace {

// Feeds JSON text to the engine through asset overrides, then inspects the node tree that comes
// out, using two small component types and one template set up by the fixture. Scenes go in
// through the scene manager, while instances and clones are made directly with SceneBuilder. The
// name list sits at file level because the components append to it from Awake, out of the
// fixture's reach; the fixture constructor empties it so that names from one test do not leak into
// the next.
std::vector<std::string> awakeOrder;

// Has one field of each kind the format must fill: plain numbers, a node reference, a component
// reference and a list of references. The strings in VisitFields are the JSON keys, so a key
// missing there is reported as an unknown field, as "slotz" is below.
struct Counter : Component {
  int slots = 1;
  float price = 0;
  Ref<SceneNode> label;
  Ref<Counter> neighbour;
  std::vector<Ref<SceneNode>> points;
  template <class V>
  void VisitFields(V& v) {
    v("slots", slots);
    v("price", price);
    v("label", label);
    v("neighbour", neighbour);
    v("points", points);
  }
  void Awake() override { awakeOrder.push_back(node().name()); }
};

struct Boss : Component {
  void Awake() override { awakeOrder.push_back("boss:" + node().name()); }
};

class SceneFormatTest : public grocer::testing::EngineTest {
 protected:
  SceneFormatTest() {
    awakeOrder.clear();
    ComponentRegistry::Global().Register<Counter>("TestCounter");
    // The last argument is the execution order. Lower values wake first, so this type wakes ahead
    // of TestCounter, which is registered without one.
    ComponentRegistry::Global().Register<Boss>("TestBoss", -1000);
    // The template names its layer instead of numbering it, so the name has to exist before the
    // template is instantiated.
    Layers::SetName(9, "CheckOut");
    // Reference paths here start at the node that carries the component: "." is that node itself
    // and "Screen/Label" is its grandchild.
    engine->assets().Override("templates/test/TestCheckout.json", R"({
      "name": "Checkout", "tag": "CheckOut", "layer": "CheckOut",
      "components": [{"type": "TestCounter", "fields": {"slots": 2, "label": "Screen/Label", "points": [".", "Screen"]}}],
      "children": [{"name": "Screen", "position": [0, 1, 0], "children": [{"name": "Label"}]}]
    })");
  }
  Assets& assets() { return engine->assets(); }
};

TEST_F(SceneFormatTest, BuildsNodesWithFieldsReferencesAndTemplates) {
  // Checkout1 lists a TestCounter again to change the template's component, not to add a second
  // one: slots stays 2, price becomes 2.5 and the node wakes once. Its neighbour comes later in
  // the file, so references can only be resolved after the nodes exist.
  assets().Override("scenes/TestStore.json", R"({"nodes": [
    {"name": "Store", "children": [
      {"template": "TestCheckout", "name": "Checkout1", "position": [1, 0, 0],
       "components": [{"type": "TestCounter", "fields": {"price": 2.5, "neighbour": "Store/Checkout2"}}]},
      {"template": "TestCheckout", "name": "Checkout2", "position": [3, 0, 0], "rotation": [0, 90, 0],
       "overrides": {"Screen": {"active": false}}}
    ]},
    {"name": "GameManager", "components": [{"type": "TestBoss"}]}
  ]})");
  ASSERT_TRUE(engine->scenes().LoadSceneNow("TestStore"));
  auto* one = scene().Find("Store/Checkout1");
  auto* two = scene().Find("Store/Checkout2");
  ASSERT_TRUE(one && two);
  auto* c1 = one->GetComponent<Counter>();
  EXPECT_EQ(c1->slots, 2) << "template value kept";
  EXPECT_FLOAT_EQ(c1->price, 2.5f) << "instance override applied";
  EXPECT_EQ(c1->label.get(), one->Find("Screen/Label")) << "template paths resolve inside the instance";
  // The JSON gives a node path, but the field is a component reference, so it resolves to the
  // Counter on that node.
  EXPECT_EQ(c1->neighbour.get(), two->GetComponent<Counter>());
  ASSERT_EQ(c1->points.size(), 2u);
  EXPECT_EQ(c1->points[0].get(), one);
  EXPECT_EQ(one->layer(), 9);
  EXPECT_EQ(one->tag(), "CheckOut");
  EXPECT_FALSE(two->Find("Screen")->activeSelf());
  EXPECT_NEAR(two->eulerAngles().y, 90, 1e-3);
  // The turn of 90 degrees about Y leaves heights alone, so the child's local height of 1 is also
  // its world height.
  EXPECT_NEAR(two->Find("Screen")->position().y, 1, 1e-5);
  EXPECT_EQ(awakeOrder, (std::vector<std::string>{"boss:GameManager", "Checkout1", "Checkout2"}))
      << "execution order decides Awake, not file order";
}

TEST_F(SceneFormatTest, ErrorsNameTheFileAndThePlace) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"nodes\": [\n {\"name\": \"A\",}\n]}", "scenes/Bad.json:2:"},
      {R"({"nodes": [{"name": "A", "components": [{"type": "TestCounter", "fields": {"neighbour": "Nowhere"}}]}]})",
       "scenes/Bad.json at /nodes/0/components/0/fields/neighbour: no node at path \"Nowhere\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})",
       "/nodes/0/components/0: unknown component type \"NoSuchType\""},
      {R"({"nodes": [{"template": "Missing"}]})", "/nodes/0: no template named \"Missing\""},
      {R"({"nodes": [{"name": "A", "components": [{"type": "TestCounter", "fields": {"slotz": 3}}]}]})",
       "TestCounter has no field \"slotz\""},
  };
  for (const auto& c : cases) {
    assets().Override("scenes/Bad.json", c.text);
    // A new capture for each case keeps a message from an earlier case from satisfying this one.
    LogCapture capture;
    engine->scenes().LoadSceneNow("Bad");
    EXPECT_TRUE(capture.Contains(c.expected))
        << c.expected << "\n got: " << (capture.errors().empty() ? "" : capture.errors()[0]);
  }
}

TEST_F(SceneFormatTest, InstantiateAndCloneRemapInnerReferences) {
  auto* original = SceneBuilder::Instantiate(*engine, scene(), "TestCheckout", Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_TRUE(original);
  EXPECT_NEAR(original->position().x, 5, 1e-5);
  auto* outside = NewNode("Outside");
  // The template fills two points, so this one lands at index 2. It is added to the live
  // component, so the clone has to copy current field values and not the template's.
  original->GetComponent<Counter>()->points.push_back(outside);
  auto* copy = SceneBuilder::Clone(*original, nullptr);
  ASSERT_TRUE(copy);
  auto* counter = copy->GetComponent<Counter>();
  EXPECT_EQ(counter->label.get(), copy->Find("Screen/Label")) << "inner references point into the copy";
  ASSERT_EQ(counter->points.size(), 3u);
  EXPECT_EQ(counter->points[0].get(), copy);
  EXPECT_EQ(counter->points[2].get(), outside) << "outer references keep their target";
  EXPECT_EQ(SceneBuilder::Instantiate(*engine, scene(), "NoSuchTemplate"), nullptr);
}

TEST_F(SceneFormatTest, AsyncLoadReportsProgressAndSwitchesAtTheEnd) {
  std::string nodes;
  // Twenty root nodes are enough that a single frame leaves the load part way, with progress
  // strictly between 0 and 1.
  for (int i = 0; i < 20; ++i) nodes += std::string(i ? "," : "") + "{\"name\": \"N" + std::to_string(i) + "\"}";
  assets().Override("scenes/Big.json", "{\"nodes\": [" + nodes + "]}");
  NewNode("OldStuff");
  std::vector<std::string> loaded;
  engine->scenes().AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
  auto load = engine->scenes().LoadSceneAsync("Big");
  Step();
  EXPECT_FALSE(load->isDone);
  EXPECT_GT(load->progress, 0);
  EXPECT_LT(load->progress, 1);
  EXPECT_NE(scene().Find("OldStuff"), nullptr) << "the old scene stays until the new one is ready";
  EXPECT_TRUE(StepUntil([&] { return load->isDone; }, 10));
  EXPECT_EQ(scene().name(), "Big");
  // Exactly 20 roots also shows that OldStuff went away with the old scene.
  EXPECT_EQ(scene().rootCount(), 20u);
  EXPECT_EQ(loaded, std::vector<std::string>{"Big"});
}

TEST_F(SceneFormatTest, PersistentNodesSurviveSceneChanges) {
  assets().Override("scenes/Empty.json", R"({"nodes": []})");
  auto* hub = NewNode("DDOL");
  hub->AddComponent<Counter>();
  engine->scenes().DontDestroyOnLoad(*hub);
  NewNode("Temporary");
  EXPECT_TRUE(engine->scenes().LoadScene("Empty"));
  // The outcome is examined only after a frame has run, unlike with LoadSceneNow, whose result is
  // used at once.
  Step();
  EXPECT_EQ(scene().Find("Temporary"), nullptr);
  // Compares pointers: the persistent node is the same object as before, not a copy.
  EXPECT_EQ(engine->scenes().persistent().Find("DDOL"), hub);
  EXPECT_FALSE(engine->scenes().LoadScene("NoSuchScene"));
}

}  // namespace
