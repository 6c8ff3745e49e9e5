#pragma once
// The management tab of the store computer: the licence, expansion and service lists, and what
// completes a licence or expansion purchase.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Label;
}

namespace Game::Scripts {
class LicenseSOData;
class SectionSOData;
}  // namespace Game::Scripts

namespace Game::Scripts::MainUI {
class TextLocalizedChange;
}

namespace Game::Scripts::UIComputer {

class LicensesView;
class SectionView;
class ServiceView;

class ManagementView : public engine::Component {
 public:
  /// Shown when a purchase needs a higher store level.
  static constexpr const char* kLevelTooLow = "_levelTooLow";

  engine::Ref<LicensesView> licensesView;
  engine::Ref<SectionView> sectionView;
  engine::Ref<ServiceView> serviceView;

  /// The licence is the player's: its products join the store tab's list; the game is saved.
  void LicenseItemBuySuccess(const LicenseSOData* itemData);
  /// The section is the player's: the store opens its area to customers; the game is saved.
  void SectionItemBuySuccess(const SectionSOData* itemData);

  /// Takes `price` for something that needs `requiredLevel`: with too low a level it says so,
  /// without the money it offers the out-of-money suggestion for `position`; either way nothing
  /// changes and false is returned. A purchase counts in the day's spending and the visit's log
  /// (`logLine`).
  static bool Pay(float price, int requiredLevel, const std::string& position, const std::string& logLine);
  /// The "{0} | {0} {1} | 1 | {2}" line of a licence or expansion bought.
  static std::string LogLine(const std::string& kind, int index, float price);
  /// The texts of a licence or expansion row: its number, price and required level.
  static void ShowRowTexts(MainUI::TextLocalizedChange* name, engine::Label* priceText,
                           MainUI::TextLocalizedChange* required, int index, float price, int requiredLevel);
  /// A row's level cover (the parent of its required-level text) shows while the store is below
  /// the level.
  static void CoverBelowLevel(MainUI::TextLocalizedChange* required, int requiredLevel);

  template <class V>
  void VisitFields(V& v) {
    v("licensesView", licensesView);
    v("sectionView", sectionView);
    v("serviceView", serviceView);
  }
};

}  // namespace Game::Scripts::UIComputer
