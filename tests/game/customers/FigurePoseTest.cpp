// People's limbs in the real scene: every customer and cashier template finds its four limbs and
// its animator, and a figure swings its legs both ways, one against the other, as it moves,
// stands still when it stops (whatever its animator plays), and holds its payment out while money
// is handed over.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/nav/NavMeshAgent.h"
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

TEST_F(FigurePoseTest, AFigureStridesAsItMovesStandsWhenItStopsAndHoldsOutItsPayment) {
  Load();
  // The customer's own walking is switched off: the test moves the figure and sets the
  // animator's parameters the way the customer does.
  engine::SceneNode* person = engine::SceneBuilder::Instantiate(*engine, scene(), "Customer_2");
  ASSERT_TRUE(person);
  person->GetComponent<Customer>()->SetEnabled(false);
  person->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  auto* pose = person->GetComponent<FigurePose>();
  ASSERT_TRUE(pose && pose->animator);
  engine::Animator& animator = *pose->animator;
  person->SetPosition({2, 0, 6});

  animator.SetFloat("Speed", 1.2f);
  float legMin = 0, legMax = 0;
  bool opposite = true;
  for (int i = 0; i < 90; ++i) {
    person->SetPosition(person->position() + engine::Vec3(0, 0, 1.2f / 60));
    Step();
    const float l = Swing(*pose->legLeft), r = Swing(*pose->legRight);
    legMin = std::min(legMin, l);
    legMax = std::max(legMax, l);
    if (std::abs(l) > 5 && l * r > 0) opposite = false;
  }
  EXPECT_LT(legMin, -10) << "the left leg swings back";
  EXPECT_GT(legMax, 10) << "and forward";
  EXPECT_TRUE(opposite) << "the legs swing against each other";

  // Standing where its animator still walks (the speed asked of the agent, not its pace).
  Step(40);
  EXPECT_LT(std::abs(Swing(*pose->legLeft)), 3) << "a figure that stands does not walk on the spot";

  animator.SetBool("Handing Money", true);
  Step(30);
  EXPECT_LT(Swing(*pose->armRight), -30) << "the right arm reaches out with the payment";
  animator.SetBool("Handing Money", false);
  animator.SetFloat("Speed", 0);
  Step(60);
  EXPECT_LT(std::abs(Swing(*pose->armRight)), 5) << "and comes back down";
}

}  // namespace
