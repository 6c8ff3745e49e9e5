#pragma once
// The store computer: a full-screen window of tabs (store, management, bank, shop) over the
// scene. It opens on its default tabs from the store or on a given tab for a shop visit, keeps
// where the visit came from and the visit's purchase log for analytics, and closes.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "src/core/Supplied.h"

namespace engine {
class ScrollRect;
}

namespace Game::Scripts::UIComputer {

class ComputerToggle;
class StoreView;

class UIStoreController : public engine::Component {
 public:
  enum class Type : int { OUT_OF_SOURCE = 0, BUY = 1 };
  /// The entry of `storeToggle` that is the shop tab.
  static constexpr int kShopTab = 3;

  /// The HUD's computer, or null.
  static UIStoreController* Current() { return Supplied<UIStoreController>::Get(); }

  /// Tabs and sub-tabs switched on when the computer is opened from the store.
  std::vector<engine::Ref<ComputerToggle>> defaultStartUp;
  /// Scrolled back to the top on every opening.
  std::vector<engine::Ref<engine::ScrollRect>> allScrollInComputer;
  /// The management tab's page.
  engine::Ref<engine::SceneNode> managementView;
  engine::Ref<StoreView> storeView;
  /// The top-level tabs in order: entry 0 opens by default, entry kShopTab is the shop.
  std::vector<engine::Ref<ComputerToggle>> storeToggle;
  /// The window's panel, animated on opening.
  engine::Ref<engine::SceneNode> mainContent;
  /// Where the visit came from: "computer", "cash" or "energy".
  std::string location;
  Type openType = Type::BUY;
  /// Orders paid on this computer since the scene started (the run report).
  int ordersPlaced = 0;

  /// Money spent during the current visit.
  static inline float spendCash = 0;
  /// One line per bought package, licence or expansion since the application started.
  static inline std::string area;

  /// Opens from the store, on the default tabs.
  void ActiveComputer();
  /// Opens on tab `index` for a shop visit from `aLocation`.
  void ActiveComputer(int index, const std::string& aLocation, Type type);
  void OpenWithComputer();
  /// Closes (the close button, and after an order).
  void OnStopComputer();
  bool IsOpen() const;

  static void RegisterMethods();

  template <class V>
  void VisitFields(V& v) {
    v("defaultStartUp", defaultStartUp);
    v("allScrollInComputer", allScrollInComputer);
    v("managementView", managementView);
    v("storeView", storeView);
    v("storeToggle", storeToggle);
    v("mainContent", mainContent);
  }

 private:
  /// Shows the window and plays the panel's opening; its end can tell the tutorial.
  void OpenAnimation(bool tellTutorial);
  void ScrollAllToTop();
};

}  // namespace Game::Scripts::UIComputer
