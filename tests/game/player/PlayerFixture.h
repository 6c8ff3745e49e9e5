#pragma once
// The real gameplay scene at 1280 x 720 with the player placed by hand: stand somewhere and look
// at a point, boxes dropped from the pool as a delivery does, and a widget behind every context
// button so a test can read which buttons the player offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "src/core/ItemDataList.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/ProductSOData.h"
#include "src/floor/CardBox.h"
#include "src/floor/DisplayPack.h"
#include "src/floor/MyStore.h"
#include "src/floor/PoolingController.h"
#include "src/floor/ProductItem.h"
#include "src/floor/Shelf.h"
#include "src/hud/UIController.h"
#include "src/player/Player.h"
#include "src/tern_library/ads/AdsManager.h"
#include "src/tutorial/TutorialManager.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/PlayerInput.h"

namespace grocer::testing {

class PlayerTest : public GameplayTest {
 protected:
  using Player = Game::Scripts::GamePlay::Character::Player;
  using CardBox = Game::Scripts::GamePlay::CardBox;
  using DisplayPack = Game::Scripts::GamePlay::DisplayPack;
  using Shelf = Game::Scripts::GamePlay::Shelf;
  using UIController = Game::Scripts::MainUI::UIController;

  void SetUp() override {
    engine->device().screenWidth = 1280;
    engine->device().screenHeight = 720;
    Tern_Library::NET::AdsManager::SetRewardedReadyForTesting(false);
    ASSERT_TRUE(LoadGameplay(*engine));
    Step();
    UIController& h = hud();
    engine::SceneNode* extra = NewNode("TestButtons");
    for (auto* widget : {&h.btnPickUp, &h.btnRestoreItem, &h.btnDropBox, &h.btnThrow, &h.btnCheckout, &h.btnComputer,
                         &h.btnOpen, &h.btnClose, &h.btnOpenStore, &h.btnCloseStore, &h.btnPlace, &h.btnSetPr,
                         &h.btnThrowTrash, &h.btnBusiness, &h.btnPickTrash, &h.btnMove, &h.moveSheflGroup})
      if (!*widget) *widget = NewNode("Widget", extra);
    if (!h.moveShelfProgress) h.moveShelfProgress = NewNode("Progress", extra)->AddComponent<engine::Image>();
  }
  void TearDown() override { Tern_Library::NET::AdsManager::SetRewardedReadyForTesting(false); }

  Player& player() { return *gm().player; }
  UIController& hud() { return *UIController::Instance(); }
  const Game::Scripts::ProductSOData& Product(const char* name) {
    return *Game::Scripts::ItemDataList::Instance()->GetItemDataByName(name);
  }
  Shelf& ShelfById(int id) {
    for (Shelf* s : Game::Scripts::GamePlay::MyStore::Current()->Shelves())
      if (s->id == id) return *s;
    ADD_FAILURE() << "no shelf " << id;
    return *Game::Scripts::GamePlay::MyStore::Current()->Shelves().front();
  }

  /// Puts the feet at `feet` and turns the view to `look`, then runs one frame.
  void Stand(const engine::Vec3& feet, const engine::Vec3& look) {
    engine::SceneNode& body = player().node();
    body.SetPosition(feet);
    const engine::Vec3 eye = feet + player().cameraPoint->localPosition();
    const engine::Vec3 d = look - eye;
    body.SetLocalEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
    player().cameraPoint->SetLocalEulerAngles({glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), 0, 0});
    Step();
  }
  /// Looks up into the empty air above the entrance: nothing in reach.
  void LookAway() { Stand({0, 0, 6}, {0, 4, 7}); }

  /// A box of `product` dropped by the pool at `at`, as a delivery drops one.
  CardBox* Box(const char* product, const engine::Vec3& at, bool reward = false) {
    const auto& p = Product(product);
    CardBox* box = Game::Scripts::GamePlay::PoolingController::Instance()->SpawnCardBox(
        p.boxTemplate, at, engine::Quat(1, 0, 0, 0), gm().boxSpawnPosition.get());
    if (box) box->Init(&p, reward, reward ? 90.0f : 0.0f);
    return box;
  }
  /// Looks at `box` from `feet`, picks it up and waits until it is in the hands.
  void Carry(CardBox& box, const engine::Vec3& feet, bool open) {
    Stand(feet, box.node().position() + engine::Vec3(0, box.GetSize().y * 0.5f, 0));
    ASSERT_EQ(player().highlightObj.get(), &box.node()) << "the box is not targeted";
    player().PickUp();
    ASSERT_TRUE(StepUntil([&] { return box.isPicked; }, 120));
    if (open) {
      player().OpenBox();
      Step(60);
    }
  }
  /// Units of `product` laid on `slot` straight from the pool.
  void Fill(DisplayPack& slot, const char* product, int count) {
    auto* pool = Game::Scripts::GamePlay::PoolingController::Instance();
    for (int i = 0; i < count; ++i) {
      auto* unit = pool->SpawnProduct(&slot.node(), &Product(product));
      ASSERT_TRUE(unit && slot.AddProductItem(unit, false, {}));
    }
  }
  /// The point at the middle of a slot's front face.
  static engine::Vec3 FrontOf(const DisplayPack& slot) { return slot.node().TransformPoint({0, 0.2f, 0.34f}); }

  static bool Shown(const engine::Ref<engine::SceneNode>& widget) { return UIController::Shown(widget); }

  PlayerInput in{*engine};
};

}  // namespace grocer::testing
