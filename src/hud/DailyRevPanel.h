#pragma once
// The end-of-day report: the day's customers, revenue and spending, yesterday's balance, the tax
// and the balance after it. The tax is taken as the report opens; energy buys it back. Closing
// the report starts the next day.
//
// A tax the player cannot afford is not taken (there is no partial charge), and then there is
// nothing to refund: the refund always gives back exactly what was taken. A day's tax is taken
// once, even when its report opens again after a restart.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace Game::Scripts::MainUI {

class TextLocalizedChange;

class DailyRevPanel : public engine::Component {
 public:
  /// Days 0 to this one are tax free.
  static constexpr int kLastTaxFreeDay = 2;
  /// Energy per started hundred dollars of tax refunded.
  static constexpr int kEnergyPerHundred = 5;

  /// The tax of a day: a tenth of its revenue, to the cent, from the fourth day (passDay 3) on;
  /// none before, and none on a revenue below zero.
  static float TaxOf(int passDay, float totalRev);
  /// Energy that refunds `tax`: 5 per started 100 dollars.
  static int RefundPrice(float tax);
  /// "${0}": a dollar sign and the general number format.
  static std::string Money(float value);

  /// One argument: the day number.
  engine::Ref<TextLocalizedChange> txtDay;
  engine::Ref<engine::Label> txtCustomer;
  engine::Ref<engine::Label> txtRevenues;
  engine::Ref<engine::Label> txtTotalSpending;
  engine::Ref<engine::Label> txtTaxValue;
  /// "_tax", "_tax_day" with the tax-free days left, or "_taxUnpaid".
  engine::Ref<TextLocalizedChange> txtTax;
  engine::Ref<engine::Label> yesterdayBalance;
  engine::Ref<engine::Label> txtBalance;
  engine::Ref<engine::Label> txtEnergyCost;
  /// The refund button, shown only while there is tax to give back.
  engine::Ref<engine::SceneNode> btnFreeTax;
  /// The panel itself, shown and faded; the component's own node stays active.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  /// The tax of this report by the rule.
  float tax = 0;
  /// What was taken of it: the tax, or 0 when the money did not cover it.
  float taxTaken = 0;
  /// Energy price of the refund.
  int energyCost = 0;

  /// Opens the report and takes the tax.
  void Show();
  /// Sets the refund price and its text.
  void CalculateEnergyCost();
  /// Pays the energy and gets the tax back, then closes; nothing without enough energy or with
  /// no tax taken.
  void FreeTax();
  void NoThanks();
  /// Closes the report and ends the day; ignored unless the report is open.
  void Hide();
  /// Open and not closing.
  bool isOpen() const { return open_ && !closing_; }

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("txtDay", txtDay);
    v("txtCustomer", txtCustomer);
    v("txtRevenues", txtRevenues);
    v("txtTotalSpending", txtTotalSpending);
    v("txtTaxValue", txtTaxValue);
    v("txtTax", txtTax);
    v("yesterdayBalance", yesterdayBalance);
    v("txtBalance", txtBalance);
    v("txtEnergyCost", txtEnergyCost);
    v("btnFreeTax", btnFreeTax);
    v("canvasGroup", canvasGroup);
  }

 private:
  bool open_ = false;
  bool closing_ = false;
};

}  // namespace Game::Scripts::MainUI
