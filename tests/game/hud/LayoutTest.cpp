// The HUD's layout and wiring: at phone and desktop sizes, in portrait and landscape, every
// widget that can show at the same time as others lies on screen, apart from them, and takes a
// tap at its centre; every wired call names a registered method and every text key exists.
#include <gtest/gtest.h>

#include "engine/locale/Localization.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "src/computer/Cart.h"
#include "src/computer/ComputerToggle.h"
#include "src/computer/ProductView.h"
#include "src/computer/SetPriceView.h"
#include "src/computer/StoreItemView.h"
#include "src/computer/StoreView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/computer/UIStoreController.h"
#include "src/core/ItemDataList.h"
#include "src/hud/DailyRevPanel.h"
#include "src/hud/LevelUpPanel.h"
#include "src/hud/SuggestPanel.h"
#include "tests/support/HudScene.h"

using namespace Game::Scripts;

namespace {

// Checks the HUD by geometry and by raycast, without comparing pictures. Each layout test sets a
// screen size, activates a set of widgets that belong together and passes their paths to Problems,
// which returns readable complaints; the test reports each one with the size and the set it came
// from. Because one scene serves all sizes, whatever a round shows has to be hidden again before
// the next, or it would cover other widgets. The last test walks the scene's nodes instead and
// looks up their wired calls and text keys in the component registry and the localization service.
const char* kStore = "Computer/MainContent/Pages/StorePage";

class LayoutTest : public grocer::testing::HudTest {
 protected:
  /// Shows what the computer, the cart and its rows need, so every widget exists.
  void OpenComputerWithALine() {
    // Product rows and cart lines are built at run time, so paths to them resolve only after this.
    // The single item added becomes the cart's Line0.
    hud().uIStoreController->ActiveComputer();
    hud().uIStoreController->storeView->cart->AddItem(ItemDataList::Instance()->listItems[0], 1);
    Step(30);
  }
  std::string FirstRow() {
    // The row's name is read from the live view, so the product list must already be filled; on an
    // empty list index 0 is out of range.
    return std::string(kStore) + "/ProductPage/Viewport/Content/" +
           hud().uIStoreController->storeView->productView->listItems[0]->node().name();
  }
  void Show(const std::vector<std::string>& paths) {
    for (const auto& p : paths) {
      engine::SceneNode* n = Node(p);
      ASSERT_TRUE(n) << p;
      // A node counts as shown only when its ancestors are active too, so the parents up to, but
      // not including, HUD are switched on. They stay on afterwards, and callers have to hide
      // them.
      for (engine::SceneNode* up = n; up && up->name() != "HUD"; up = up->parent()) up->SetActive(true);
    }
  }
  /// The problems of one set of widgets shown together; empty when the layout holds.
  std::vector<std::string> Problems(const std::vector<std::string>& taps, const std::vector<std::string>& looks) {
    std::vector<std::string> out;
    // Recomputes the rectangles first; a screen size set just before would otherwise be judged by
    // the old positions.
    ui().UpdateLayout();
    const engine::UiRect screen{
        {0, 0}, {static_cast<float>(engine->device().screenWidth), static_cast<float>(engine->device().screenHeight)}};
    std::vector<std::pair<std::string, engine::UiRect>> rects;
    auto add = [&](const std::string& p, bool tap) {
      engine::SceneNode* n = Node(p);
      auto* rt = n ? n->GetComponent<engine::RectTransform>() : nullptr;
      // A wrong path, a node without a RectTransform and an inactive widget all end here. The
      // widget is then left out of the overlap check, so one mistake gives one complaint.
      if (!rt || !n->activeInHierarchy()) {
        out.push_back(p + " is not shown");
        return;
      }
      const engine::UiRect r = rt->screenRect();
      // One pixel of tolerance on each side absorbs rounding: on a 1280 wide screen a right edge
      // at 1281 passes and one at 1281.5 does not.
      if (r.min.x < screen.min.x - 1 || r.min.y < screen.min.y - 1 || r.max.x > screen.max.x + 1 ||
          r.max.y > screen.max.y + 1)
        out.push_back(p + " runs off the screen");
      if (tap) {
        // The topmost hit may be the widget or something inside it, such as its caption. A hit on
        // any other node, or no hit at all, means a tap at the centre would not reach the widget.
        engine::Graphic* hit = ui().Raycast(r.center());
        if (!hit || (&hit->node() != n && !hit->node().IsChildOf(n)))
          out.push_back(p + " is covered by " + (hit ? hit->node().path() : std::string("nothing")));
      }
      rects.emplace_back(p, r);
    };
    for (const auto& p : taps) add(p, true);
    for (const auto& p : looks) add(p, false);
    // Compares each pair once, tappable widgets and plain displays alike. An overlap counts only
    // when it exceeds one pixel in both directions, so touching edges pass. A parent and its child
    // would always be reported, so a set should not name both.
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const engine::UiRect o = rects[i].second.Intersect(rects[j].second);
        if (o.width() > 1 && o.height() > 1) out.push_back(rects[i].first + " overlaps " + rects[j].first);
      }
    return out;
  }
};

// The first list is taken by value, so the shared list passed in stays unchanged between groups.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(LayoutTest, WidgetsShownTogetherStayOnScreenApartAndTappable) {
  const std::vector<std::string> always = {"BtnAddCash",
                                           "BtnAddEnergy",
                                           "CleanStore/BtnClear",
                                           "BtnSetName",
                                           "BtnEndDay",
                                           "BtnSkipDelivery",
                                           "Joystick",
                                           "DefaultButtons/BtnChangeBoardStore"};
  // These are only looked at, so they are checked for place and overlap but not for taps. Show is
  // not called for them, so they must already be visible in the loaded scene.
  const std::vector<std::string> counters = {
      "LevelPanel", "Cash", "Energy", "TextDay", "TextTime", "StoreName", "StoreStatusBackground"};
  const std::vector<std::string> primary = {"BtnPickUp",    "BtnComputer",   "BtnCheckout",  "BtnSetPrice",
                                            "BtnOpenStore", "BtnCloseStore", "BtnPickTrash", "BtnBusiness",
                                            "BtnMove",      "BtnPlace"};
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  // Each primary button forms a group of its own, so two of them may occupy the same spot without
  // a failure.
  for (const auto& p : primary) groups.push_back({p, Join(always, {"DefaultButtons/" + p})});
  // Unlike the primary buttons, these six are on at the same time and must also keep clear of each
  // other.
  groups.push_back({"carrying", Join(always, {"DefaultButtons/BtnDropBox", "DefaultButtons/BtnThrow",
                                              "DefaultButtons/BtnRestoreItem", "DefaultButtons/BtnOpen",
                                              "DefaultButtons/BtnPlace", "DefaultButtons/BtnThrowTrash"})});
  groups.push_back(
      {"moving", Join(always, {"DefaultButtons/MoveShelfGroup/BtnDone", "DefaultButtons/MoveShelfGroup/BtnCancel",
                               "DefaultButtons/MoveShelfGroup/BtnSell", "DefaultButtons/MoveShelfGroup/BtnRotateLeft",
                               "DefaultButtons/MoveShelfGroup/BtnRotateRight"})});
  // Checkout does not use the shared list: buttons such as BtnEndDay and BtnSkipDelivery are not
  // expected there.
  groups.push_back({"checkout", {"BtnLeave", "BtnAddCash", "BtnAddEnergy", "BtnSetName", "Joystick"}});

  const std::pair<int, int> screens[] = {{1280, 720},  {1920, 1080}, {2400, 1080},
                                         {1080, 2400}, {720, 1280},  {1024, 768}};
  // Six sizes times thirteen groups (ten primary, carrying, moving, checkout) make 78 rounds on
  // one scene.
  for (const auto& [w, h] : screens) {
    engine->device().screenWidth = w;
    engine->device().screenHeight = h;
    for (const auto& [name, widgets] : groups) {
      // Switches the HUD into or out of its checkout state first; Show comes second so that it has
      // the last word on which widgets are active.
      hud().ActiveBtnLeaveCheckout(name == "checkout");
      Show(widgets);
      for (const auto& p : Problems(widgets, counters)) ADD_FAILURE() << w << "x" << h << " " << name << ": " << p;
      // Hides what this group brought, so that its buttons cannot overlap the next group's. The
      // widgets excepted here are left on between rounds.
      for (const auto& p : widgets)
        if (p != "Joystick" && p != "DefaultButtons/BtnChangeBoardStore" && p != "BtnSetName" && p != "BtnAddCash" &&
            p != "BtnAddEnergy" && p != "CleanStore/BtnClear")
          Node(p)->SetActive(false);
      // Show activated this node as the parent of the moving buttons, and hiding the buttons alone
      // would leave it on.
      Node("DefaultButtons/MoveShelfGroup")->SetActive(false);
    }
  }
}

TEST_F(LayoutTest, PopupsFitEveryScreen) {
  // The computer is opened once and not closed, so the popups below are tapped with it behind
  // them: a popup drawn under the computer would be reported as covered.
  OpenComputerWithALine();
  const std::string line = std::string(kStore) + "/CartPanel/CartList/Viewport/Content/Line0";
  const std::vector<std::string> computer = {"Computer/MainContent/Tabs/TabStore",
                                             "Computer/MainContent/Tabs/TabManagement",
                                             "Computer/MainContent/Tabs/TabBank",
                                             "Computer/MainContent/Tabs/TabShop",
                                             "Computer/MainContent/BtnClose",
                                             std::string(kStore) + "/SubTabs/TabProducts",
                                             std::string(kStore) + "/SubTabs/TabFurniture",
                                             FirstRow() + "/BtnMinus",
                                             FirstRow() + "/BtnPlus",
                                             FirstRow() + "/BtnAdd",
                                             line + "/BtnMinus",
                                             line + "/BtnPlus",
                                             std::string(kStore) + "/CartPanel/BtnClear",
                                             std::string(kStore) + "/CartPanel/BtnBuy"};
  const std::vector<std::string> price = {"SetPriceView/Content/BtnClose",   "SetPriceView/Content/BtnMinus",
                                          "SetPriceView/Content/Slider",     "SetPriceView/Content/BtnPlus",
                                          "SetPriceView/Content/PriceInput", "SetPriceView/Content/BtnOk"};
  const std::vector<std::string> suggest = {"SuggestPanel/MoneyContent/BtnVideo", "SuggestPanel/MoneyContent/BtnShop",
                                            "SuggestPanel/MoneyContent/BtnClose"};
  const std::vector<std::string> name = {"SetNamePopup/Panel/NameField", "SetNamePopup/Panel/BtnConfirm",
                                         "SetNamePopup/Panel/BtnClose"};
  const std::pair<int, int> screens[] = {{1280, 720}, {2400, 1080}, {1080, 2400}, {720, 1280}};
  for (const auto& [w, h] : screens) {
    engine->device().screenWidth = w;
    engine->device().screenHeight = h;
    for (const auto& p : Problems(computer, {})) ADD_FAILURE() << w << "x" << h << " computer: " << p;
    for (const auto& [popup, widgets] :
         {std::pair{"SetPriceView", price}, std::pair{"SuggestPanel", suggest}, std::pair{"SetNamePopup", name}}) {
      Show(widgets);
      // Show switches on the panel and its money side only; the energy side is put out of the way
      // in case it is active and covers the same place.
      if (std::string(popup) == "SuggestPanel") Node("SuggestPanel/EnergyContent")->SetActive(false);
      for (const auto& p : Problems(widgets, {})) ADD_FAILURE() << w << "x" << h << " " << popup << ": " << p;
      // Hiding the root is enough to stop the popup from catching taps meant for the next popup,
      // or for the computer at the next size.
      Node(popup)->SetActive(false);
    }
  }
}

TEST_F(LayoutTest, ProgressionPanelsFitEveryScreen) {
  auto& user = PlayerDataPref::userData();
  const std::string content = "LevelUpPanel/Panel/Content/";
  const std::vector<std::string> levelUp = {content + "BtnTake", content + "BtnX2"};
  const std::vector<std::string> sideLayout = {content + "Left", content + "Right"};
  const std::string report = "DailyRevPanel/Panel/Content/";
  const std::vector<std::string> reportButtons = {report + "BtnFreeTax", report + "BtnNoThanks"};
  const std::vector<std::string> reportRows = {report + "Title",    report + "Customers", report + "Revenue",
                                               report + "Spending", report + "Yesterday", report + "Tax",
                                               report + "Balance"};
  const std::string page = "Computer/MainContent/Pages/ManagementPage/";
  const std::vector<std::string> subTabs = {page + "SubTabs/TabLicenses", page + "SubTabs/TabSections",
                                            page + "SubTabs/TabServices"};
  const std::string services = page + "ServicesPage/List/";
  const std::vector<std::string> hire = {
      "HireCashierPopup/Content/BtnClose",           "HireCashierPopup/Content/Consumable/BtnMinus",
      "HireCashierPopup/Content/Consumable/Slider",  "HireCashierPopup/Content/Consumable/BtnPlus",
      "HireCashierPopup/Content/Consumable/BtnHire", "HireCashierPopup/Content/BtnReject"};
  const std::pair<int, int> screens[] = {{1280, 720}, {2400, 1080}, {1080, 2400}, {720, 1280}};
  for (const auto& [w, h] : screens) {
    engine->device().screenWidth = w;
    engine->device().screenHeight = h;
    const std::string size = std::to_string(w) + "x" + std::to_string(h) + " ";
    // Level 3 unlocks a licence and an expansion (the side layout); 7 nothing (the central one).
    for (int level : {3, 7}) {
      user.storeLevel = level;
      MainUI::LevelUpPanel::instance()->Show();
      // The two layouts exclude each other, so the parts expected depend on the level: Left and
      // Right at 3, Main at 7.
      const auto shown = level == 3 ? sideLayout : std::vector<std::string>{content + "Main"};
      for (const auto& p : Problems(levelUp, shown)) ADD_FAILURE() << size << "level " << level << ": " << p;
      MainUI::LevelUpPanel::instance()->Hide(false);
      Step(30);
      // A level-up can queue these offers behind it. They are closed by hand and the waiting list
      // is emptied, so that nothing opens over the next panel.
      for (const char* queued : {"RemoveAdsPopup", "ReviewPopup"}) Node(queued)->SetActive(false);
      hud().waitingShowPanel.clear();
    }

    // Day 3 is the first taxed one: 10% of 1000 is 100, which a balance of 1000 can pay, so the
    // refund button is offered. With no tax taken BtnFreeTax would be hidden and reported as not
    // shown. The values are set anew for each size because a paid tax lowers the money.
    PlayerDataPref::endDayData().passDay = 3;
    PlayerDataPref::endDayData().totalRev = 1000;
    user.money = 1000;
    hud().dailyRevPanel->Show();
    for (const auto& p : Problems(reportButtons, reportRows)) ADD_FAILURE() << size << "report: " << p;
    hud().dailyRevPanel->Hide();
    Step(30);
    Node("RemoveAdsPopup")->SetActive(false);

    // The rows checked next are expected to be locked, with their Cover showing; the level is
    // still 7 from the loop above, so it has to be lowered before the tab opens.
    user.storeLevel = 1;
    hud().uIStoreController->ActiveComputer();
    Step(30);
    ASSERT_TRUE(Tap("Computer/MainContent/Tabs/TabManagement"));
    // Licences and sections use entry 1 of their lists, since the first of each is owned from the
    // start and would not be locked. The services row has a fixed name.
    for (const auto& [tab, row] : {std::pair{"Licenses", page + "LicensesPage/Viewport/Content/" +
                                                             ItemDataList::Instance()->listLicense[1]->name},
                                   std::pair{"Sections", page + "SectionsPage/Viewport/Content/" +
                                                             ItemDataList::Instance()->listSection[1]->name},
                                   std::pair{"Services", services + "HireCashier"}}) {
      ASSERT_TRUE(Tap(page + "SubTabs/Tab" + std::string(tab)));
      // The Cover is checked as a tap target, so it must be the topmost thing at its centre and
      // catch the tap before whatever lies beneath it.
      for (const auto& p : Problems(Join(subTabs, {row + "/Cover"}), {})) ADD_FAILURE() << size << tab << ": " << p;
    }
    user.storeLevel = 3;
    // The loop ended on Services. Going to Licenses and back opens that page again after the level
    // was raised to 3, where BtnBuy must be reachable.
    ASSERT_TRUE(Tap(page + "SubTabs/TabLicenses"));
    ASSERT_TRUE(Tap(page + "SubTabs/TabServices"));
    for (const auto& p :
         Problems({services + "HireCashier/BtnBuy"},
                  {services + "HireCashier/Price", services + "ClearStore/Price", services + "ClearStore/Done"}))
      ADD_FAILURE() << size << "services: " << p;
    // The computer is closed and given 30 frames before the hire popup is checked, so here the
    // popup is not judged with it open.
    hud().uIStoreController->OnStopComputer();
    Step(30);

    Show(hire);
    // Only the Consumable side is measured; the Reward side is switched off so that it cannot
    // catch its taps.
    Node("HireCashierPopup/Content/Reward")->SetActive(false);
    for (const auto& p : Problems(hire, {})) ADD_FAILURE() << size << "hire: " << p;
    Node("HireCashierPopup")->SetActive(false);
  }
}

TEST_F(LayoutTest, EveryWiredCallReachesARegisteredMethodAndEveryTextKeyExists) {
  // Rows made at run time carry wired calls and text keys of their own, so the pages are opened
  // first to have them built before the walk.
  OpenComputerWithALine();
  ASSERT_TRUE(Tap(std::string(kStore) + "/SubTabs/TabFurniture"));  // builds the furniture rows too
  // and the management tab's rows.
  ASSERT_TRUE(Tap("Computer/MainContent/Tabs/TabManagement"));
  for (const char* list : {"Licenses", "Sections", "Services"})
    ASSERT_TRUE(Tap(std::string("Computer/MainContent/Pages/ManagementPage/SubTabs/Tab") + list));
  auto& registry = engine::ComponentRegistry::Global();
  auto& texts = engine->RequireService<engine::Localization>();
  int calls = 0;
  // ASSERT_TRUE returns from this lambda only. A call without a target or with an unknown
  // component ends the check of that list, while the walk goes on to the other nodes.
  auto check = [&](const engine::SceneNode& from, const std::vector<engine::PersistentCall>& list) {
    for (const auto& c : list) {
      ++calls;
      const engine::SceneNode* target = c.target.get();
      const engine::ComponentType* type = registry.Find(c.component);
      const std::string where = from.path() + " -> " + c.component + "." + c.method;
      ASSERT_TRUE(target) << where << ": no target";
      ASSERT_TRUE(type) << where << ": unknown component";
      EXPECT_TRUE(type->FindMethod(c.method)) << where << ": no such method";
      bool has = false;
      for (size_t i = 0; i < target->componentCount(); ++i) {
        const engine::Component& component = *target->component(i);
        // Compares the exact runtime type, so a component merely derived from the named one does
        // not count as a match.
        has = has || std::type_index(typeid(component)) == type->type;
      }
      EXPECT_TRUE(has) << where << ": the target has no " << c.component;
    }
  };
  scene().ForEachNode([&](engine::SceneNode& n) {
    if (auto* b = n.GetComponent<engine::Button>()) check(n, b->clickCalls);
    if (auto* s = n.GetComponent<engine::Slider>()) check(n, s->valueCalls);
    if (auto* t = n.GetComponent<engine::Toggle>()) check(n, t->valueCalls);
    if (auto* tab = n.GetComponent<UIComputer::ComputerToggle>()) check(n, tab->onClick);
    if (auto* e = n.GetComponent<engine::EventTrigger>())
      for (const auto& entry : e->entries()) check(n, entry.calls);
    // A text without a key has nothing to look up and is passed over.
    if (auto* t = n.GetComponent<MainUI::TextLocalizedChange>(); t && !t->currentKey.empty()) {
      EXPECT_TRUE(texts.Has(t->currentKey)) << n.path() << ": " << t->currentKey;
    }
  });
  // Keeps the test from passing on nothing: if the walk found no wired calls, the checks above
  // would never run and could not fail.
  EXPECT_GT(calls, 60);
  // Keys the code shows.
  for (const char* key : {"_tapLaptop",
                          "_tapPickup",
                          "_tapCheckOut",
                          "_tapSetPrice",
                          "_holdToMove",
                          "_open",
                          "_close",
                          "_boxItems",
                          "_validName",
                          "_notEnoughEnergy",
                          "_addProductToCart",
                          "_rewardLoadFail",
                          "_day",
                          "_levelTooLow",
                          "_previousSectionFirst",
                          "_tax",
                          "_tax_day",
                          "_taxUnpaid",
                          "_unlockLicense",
                          "_unlockSection"})
    EXPECT_TRUE(texts.Has(key)) << key;
}

}  // namespace
