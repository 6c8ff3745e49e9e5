#pragma once
// The real gameplay scene set up for hired cashiers: the customer scene with helpers that open
// the hiring service, wait for candidates at their spots, and hire one the way a player does,
// by looking at it and pressing the hire button and the popup's buttons.
#include <cmath>
#include <vector>

#include "src/core/CashierData.h"
#include "src/core/GameDataManager.h"
#include "src/customers/Business.h"
#include "src/customers/BusinessController.h"
#include "src/hud/HireCashierPopup.h"
#include "tests/support/CustomerScene.h"

namespace grocer::testing {

class CashierSceneTest : public CustomerSceneTest {
 protected:
  using Business = Game::Scripts::GamePlay::Business;
  using BusinessController = Game::Scripts::GamePlay::BusinessController;
  using HireCashierPopup = Game::Scripts::MainUI::HireCashierPopup;
  using UIController = Game::Scripts::MainUI::UIController;

  /// Frames a character needs from the sidewalk to the far waiting spot, with room to spare.
  static constexpr int kWalkFrames = 60 * 40;

  BusinessController& controller() { return *gm().businessController; }
  UIController& hud() { return *UIController::Instance(); }
  HireCashierPopup& popup() { return *hud().hireCashierPopup; }
  Game::Scripts::UserData& user() { return Game::Scripts::PlayerDataPref::userData(); }
  std::vector<std::shared_ptr<Game::Scripts::CashierData>>& records() {
    return gm().gameDataManager->CashierDatas.datas;
  }

  /// The hiring service bought, as the management tab does it.
  void BuyHiring() {
    Game::Scripts::PlayerDataPref::SetWorkerHire(true);
    controller().CheckSpawn();
  }

  std::vector<Business*> Candidates() {
    std::vector<Business*> list;
    for (const auto& b : controller().business)
      if (b) list.push_back(b.get());
    return list;
  }

  /// Steps until `n` candidates stand at their spots.
  bool WaitForCandidates(size_t n) {
    return StepUntil(
        [&] {
          const auto list = Candidates();
          return list.size() == n &&
                 std::all_of(list.begin(), list.end(), [](Business* b) { return b->IsWaitingToHire(); });
        },
        kWalkFrames);
  }

  /// A waiting candidate with `price`, or null.
  Business* CandidatePriced(float price) {
    for (Business* b : Candidates())
      if (b->price == price && b->IsWaitingToHire()) return b;
    return nullptr;
  }

  /// Puts the player's feet at `feet` and turns the view to `look`, then runs one frame.
  void Stand(const engine::Vec3& feet, const engine::Vec3& look) {
    engine::SceneNode& body = player().node();
    body.SetPosition(feet);
    const engine::Vec3 eye = feet + player().cameraPoint->localPosition();
    const engine::Vec3 d = look - eye;
    body.SetLocalEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
    player().cameraPoint->SetLocalEulerAngles({glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), 0, 0});
    Step();
  }

  /// Looks at `b` from a step away and presses the hire button.
  void OpenPopupFor(Business& b) {
    const engine::Vec3 at = b.node().position();
    Stand(at + engine::Vec3(1.5f, 0, 0), at + engine::Vec3(0, 1.4f, 0));
    ASSERT_TRUE(UIController::Shown(hud().btnBusiness)) << "no hire button for the candidate looked at";
    PressUi("HUD/DefaultButtons/BtnBusiness");
    ASSERT_TRUE(popup().shown());
    ASSERT_EQ(popup().currentBusiness.get(), &b);
  }

  /// Hires `b` for money at the popup's starting energy; it then walks to the first free counter.
  void HireForMoney(Business& b) {
    OpenPopupFor(b);
    PressUi("HUD/HireCashierPopup/Content/Consumable/BtnHire");
  }

  /// Steps until `b` stands behind its counter.
  bool WaitAtCounter(Business& b) {
    return StepUntil([&] { return b.state == Business::State::ConfirmCheckout; }, kWalkFrames);
  }
};

}  // namespace grocer::testing
