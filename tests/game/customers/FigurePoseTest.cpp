// People's limbs in the real scene: every customer and cashier template finds its four limbs and
// its animator, and a customer walking up to the counter swings its legs both ways, one against
// the other.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/SceneBuilder.h"
#include "engine/graphics/MeshRenderer.h"
#include "src/customers/FigurePose.h"
#include "tests/support/CustomerScene.h"

namespace {

using namespace Game::Scripts::GamePlay;

class FigurePoseTest : public grocer::testing::CustomerSceneTest {
 protected:
  // Signed degrees about x of a limb node.
  static float Swing(const engine::SceneNode& limb) {
    const float x = limb.localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
};

TEST_F(FigurePoseTest, EveryPersonTemplateFindsItsLimbs) {
  Load();
  for (const char* name :
       {"Customer_1", "Customer_2", "Customer_3", "Customer_4", "Customer_5", "Customer_6", "Cashier_Anna",
        "Cashier_Ben", "Cashier_Carla", "Cashier_Diego", "Cashier_Emma", "Cashier_Farah"}) {
    SCOPED_TRACE(name);
    engine::SceneNode* person = engine::SceneBuilder::Instantiate(*engine, scene(), name);
    ASSERT_TRUE(person);
    auto* pose = person->GetComponent<FigurePose>();
    ASSERT_TRUE(pose);
    EXPECT_TRUE(pose->animator);
    for (const auto* limb : {&pose->armLeft, &pose->armRight, &pose->legLeft, &pose->legRight}) {
      ASSERT_TRUE(*limb);
      EXPECT_TRUE((*limb)->GetComponent<engine::MeshRenderer>()) << (*limb)->name() << " has no model";
    }
    scene().Destroy(person);
  }
}

TEST_F(FigurePoseTest, AWalkingCustomerStrides) {
  Load();
  OpenStore();
  Checkout& c = checkout(2);
  Customer* customer = CustomerAtCounter(c, {{"CornFlakes", 1}});
  customer->agent->Warp(c.GetCustomerPosition(customer) + engine::Vec3(4, 0, 4));
  auto* pose = customer->GetComponent<FigurePose>();
  ASSERT_TRUE(pose);
  float legMin = 0, legMax = 0;
  bool opposite = true;
  for (int i = 0; i < 90; ++i) {
    Step();
    const float l = Swing(*pose->legLeft), r = Swing(*pose->legRight);
    legMin = std::min(legMin, l);
    legMax = std::max(legMax, l);
    if (std::abs(l) > 5 && l * r > 0) opposite = false;
  }
  EXPECT_LT(legMin, -10) << "the left leg swings back";
  EXPECT_GT(legMax, 10) << "and forward";
  EXPECT_TRUE(opposite) << "the legs swing against each other";
}

}  // namespace
