#pragma once
// The hire popup for a waiting cashier candidate: its name, picture, work time and price, an
// energy choice that trades energy for money, and hiring for money or after a rewarded video.
// The player is locked while it shows.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Label;
class Slider;
}  // namespace engine

namespace Game::Scripts::GamePlay {
class Business;
class Checkout;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::MainUI {

class TextLocalizedChange;

class HireCashierPopup : public engine::Component {
 public:
  /// Energy chosen when the popup opens.
  static constexpr float kBaseEnergy = 5;
  /// Dollars each energy point above kBaseEnergy takes off the price (and each point below adds).
  static constexpr float kDollarsPerEnergy = 9.8f;

  engine::Ref<engine::Image> avatar;
  engine::Ref<engine::Label> cashierName;
  engine::Ref<engine::Label> txtPrice;
  engine::Ref<engine::Label> txtEnergyCost;
  /// One argument: the work time in day-clock hours.
  engine::Ref<TextLocalizedChange> txtWorkTime;
  engine::Ref<engine::Slider> priceSlider;
  engine::Ref<engine::SceneNode> content;
  /// The pay-and-hire controls.
  engine::Ref<engine::SceneNode> consumableObject;
  /// The watch-a-video control.
  engine::Ref<engine::SceneNode> rewardObject;
  engine::Ref<GamePlay::Business> currentBusiness;
  float minslider = 1;
  float maxSlider = 10;
  float currentPrice = 0;
  float energyCost = kBaseEnergy;

  /// Shows the terms of `business` and locks the player.
  void Init(GamePlay::Business* business);
  void OnSliderChange();
  void AddOnclick();
  void MinusOnClick();
  /// The money price for the energy chosen; never below zero.
  void CalculateCashPrice();
  /// Hires for money and energy at the first free counter; nothing without a free counter or
  /// enough of both.
  void ConfirmHireCashier();
  /// A rewarded video hires a free candidate at the first free counter.
  void OnRewardOk();
  /// The candidate walks away.
  void Reject();
  void Hide();
  bool shown() const;

  /// Counters nobody works at.
  static std::vector<GamePlay::Checkout*> FreeCheckouts();
  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("avatar", avatar);
    v("cashierName", cashierName);
    v("txtPrice", txtPrice);
    v("txtEnergyCost", txtEnergyCost);
    v("txtWorkTime", txtWorkTime);
    v("priceSlider", priceSlider);
    v("content", content);
    v("consumableObject", consumableObject);
    v("rewardObject", rewardObject);
    v("minslider", minslider);
    v("maxSlider", maxSlider);
  }

 private:
  void ShowEnergy();
  /// Hides and releases the player.
  void Close();
  /// Hires the candidate at `checkout` when both are still available.
  bool Hire(GamePlay::Checkout* checkout);
};

}  // namespace Game::Scripts::MainUI
