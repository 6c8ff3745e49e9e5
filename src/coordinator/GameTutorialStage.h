#pragma once
// The tutorial's stage in the gameplay scene: the HUD's hand and hints, the player, the free
// box, the scripted customers and the price popup, reached through the coordinator.
#include "src/tutorial/TutorialStage.h"

namespace Game::Scripts {

class GameManager;

class GameTutorialStage final : public TutorialStage {
 public:
  explicit GameTutorialStage(GameManager& gm) : gm_(gm) {}

  void ShowHand(TutorialHand button) override;
  void HideHand() override;
  void ShowThrowHint() override;
  void ShowScrollHint(bool shown) override;
  void FadeButtons(float alpha, float seconds) override;
  void LockPlayer() override;
  void ReleasePlayer() override;
  void TurnPlayerTo(const engine::Vec3& point, float seconds) override;
  void MovePlayerTo(const engine::Vec3& position, const engine::Vec3& eulerDegrees, float seconds) override;
  void ThrowAwayCarriedBox() override;
  engine::SceneNode* SpawnFreeBox(const engine::Vec3& position) override;
  int BoxesInStore() const override;
  engine::SceneNode* FirstShelfA() const override;
  void SpawnDefaultCustomers() override;
  void PressSetPrice() override;

 private:
  GameManager& gm_;
};

}  // namespace Game::Scripts
