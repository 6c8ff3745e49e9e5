// The store through a day as the README's pictures show it, drawn in a real window (run under
// xvfb-run): the first morning, a full shelf up close, the checkout with a customer paying cash,
// the computer, the store late in the day with customers, night, and the day report. Each frame
// must be a drawn picture (not one flat colour), every HUD text must ink inside its box, and no
// shown text may be a raw key or an internal name. GROCER_SHOTS=<folder> keeps a PNG of each
// (scripts/screenshots uses that for docs/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/graphics/Bitmap.h"
#include "engine/locale/NumberFormat.h"
#include "src/computer/UIStoreController.h"
#include "src/coordinator/DayNightCycle.h"
#include "src/customers/CashOutMainUI.h"
#include "src/customers/CustomerController.h"
#include "tests/render/TextFit.h"
#include "tests/support/CustomerScene.h"
#include "tests/support/ShownTexts.h"
#include "tests/support/WindowedGameplay.h"

using namespace Game::Scripts;
using namespace Game::Scripts::GamePlay;

namespace {

// One shelf of four full slots, standing an arm's length in front of the player's spawn.
constexpr const char* kShelfUpClose =
    R"({"list": [{"id": 1, "itemName": ["CornFlakes", "TomatoSoup", "PotatoChips", "OliveOil"],)"
    R"( "itemNumber": [8, 36, 20, 18], "tagPrice": [2.5, 1.5, 1.75, 4.5],)"
    R"( "position": {"x": 0, "y": 0, "z": 5.6}, "eulerAngles": {"x": 0, "y": 180, "z": 0}, "place": 0}]})";

class StoreViewsRenderTest : public grocer::testing::WindowedGameplayTest {
 protected:
  void Load(const std::string& shelves) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    if (IsSkipped()) return;
    engine->prefs().SetInt("PlayerTutorialStep", 24);
    engine->prefs().SetString("ShelfData", shelves);
    ASSERT_TRUE(grocer::testing::LoadGameplay(*engine));
    engine->device().hasTouchScreen = false;    // the desktop's view: no on-screen stick
    PlayerDataPref::userData().storeLevel = 5;  // no level-up panel over the views
    Step(30);
  }

  engine::UiEventSystem& ui() { return engine->RequireService<engine::UiEventSystem>(); }
  MainUI::UIController& hud() { return *MainUI::UIController::Instance(); }
  Checkout& checkout() { return *gm().store->GetCheckoutTableById(2); }
  void Press(const std::string& path) { ASSERT_TRUE(ui().Press(path)) << path; }

  /// Turns the player to `yaw` degrees and tilts the eyes to `pitch`.
  void Look(float yaw, float pitch) {
    auto& p = *gm().player;
    p.node().SetLocalEulerAngles({0, yaw, 0});
    if (auto* eyes = p.cameraPoint.get()) eyes->SetLocalEulerAngles({pitch, 0, 0});
  }

  /// Draws the view, keeps it as <name>.png under GROCER_SHOTS, and fails on what is wrong.
  void Check(const std::string& name) {
    Step();
    SCOPED_TRACE(name);
    std::string error;
    if (const char* shots = std::getenv("GROCER_SHOTS")) {
      EXPECT_TRUE(renderer->SaveScreenshot(std::filesystem::path(shots) / (name + ".png"), error)) << error;
    }
    const engine::Bitmap frame = renderer->ReadBackBuffer();
    window->Present();
    ASSERT_GT(frame.width, 0);

    // A drawn store has hundreds of distinct colours; a blank or one-colour frame a handful.
    std::set<uint32_t> colours;
    for (int y = 0; y < frame.height; y += 4)
      for (int x = 0; x < frame.width; x += 4) {
        const uint8_t* p = frame.Pixel(x, y);
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    EXPECT_GT(colours.size(), 150u) << "the frame is nearly one colour";

    const auto& d = engine->device();
    for (const auto& p : grocer::testing::TextsOutOfPlace(*scene().Find("HUD"), static_cast<float>(d.screenWidth),
                                                          static_cast<float>(d.screenHeight), true))
      ADD_FAILURE() << p;
    std::vector<std::string> raw;
    grocer::testing::FindRawTexts(scene(), engine->RequireService<engine::Localization>(), names_, name, raw);
    for (const auto& p : raw) ADD_FAILURE() << p;
  }

  /// A customer from the pool at the counter with a few products, as if it had just shopped.
  Customer* CustomerAtCounter() {
    auto* pool = PoolingController::Instance();
    auto* controller = CustomerController::instance;
    Customer* customer = pool->SpawnCustomer(&controller->node(), false);
    controller->listCustomer.emplace_back(customer);
    customer->points = controller->points;
    customer->index = 2;
    customer->targetPoint = customer->points[2];
    for (const char* name : {"CornFlakes", "TomatoSoup", "PotatoChips"}) {
      auto* unit = pool->SpawnProduct(&customer->node(), ItemDataList::Instance()->GetItemDataByName(name));
      unit->node().SetLocalScale(engine::Vec3(0));
      customer->listBuyItems.emplace_back(unit);
    }
    customer->status = Customer::STATUS::WALKING_TO_PAY;
    customer->checkoutTable = &checkout();
    checkout().AddCustomer(customer);
    const engine::Vec3 place = checkout().GetCustomerPosition(customer);
    customer->agent->SetEnabled(true);
    customer->agent->Warp(place + engine::Vec3(0.5f, 0, 0.5f));
    customer->agent->SetDestination(place);
    return customer;
  }

  /// Taps what the main camera sees at `world`; false when it is off screen or the UI took it.
  bool TapWorld(const engine::Vec3& world) {
    const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    if (s.z <= 0) return false;
    const bool tookByUi = ui().Tap({s.x, s.y});
    Step();
    return !tookByUi;
  }
  bool Tap(engine::SceneNode& n) {
    auto* c = n.GetComponent<engine::Collider>();
    return TapWorld(c ? c->bounds().center : n.position());
  }

  /// Serves customers until one holds out cash, and leaves that one paying.
  bool CustomerPaysCash() {
    Checkout& c = checkout();
    for (int served = 0; served < 12; ++served) {
      CustomerAtCounter();
      const bool ready = StepUntil(
          [&] {
            return c.activeCustomer && c.activeCustomer->status == Customer::STATUS::PAY && c.isReadyCheckout &&
                   !c.waitingProduct.empty();
          },
          60 * 30);
      if (!ready) return false;
      Step(20);
      for (int guard = 0; !c.waitingProduct.empty() && guard < 20; ++guard)
        if (!Tap(c.waitingProduct.front()->node())) return false;
      Customer* customer = c.activeCustomer.get();
      if (!customer) return false;
      Step(10);
      if (customer->payType == Customer::PAY_TYPE::CASH) return Tap(*customer->cash.get());
      if (!Tap(*customer->creditCard.get())) return false;
      for (char ch : engine::NumberFormat::TwoDecimals(c.totalPrice)) {
        const std::string key = ch == '.' ? "KeyPoint" : std::string("Key") + ch;
        if (!ui().Press("HUD/CashOutMainUI/Credit/" + key)) return false;
      }
      if (!ui().Press("HUD/CashOutMainUI/Credit/Confirm")) return false;
      Step(30);
    }
    return false;
  }

  std::set<std::string> names_ = grocer::testing::AssetNames();
};

TEST_F(StoreViewsRenderTest, AFullShelfUpClose) {
  ASSERT_NO_FATAL_FAILURE(Load(kShelfUpClose));
  if (IsSkipped()) return;
  Look(0, 8);
  Check("full-shelf");
}

TEST_F(StoreViewsRenderTest, TheStoreThroughADay) {
  ASSERT_NO_FATAL_FAILURE(Load(grocer::testing::StockedShelves(6)));
  if (IsSkipped()) return;
  Check("first-morning");

  hud().uIStoreController->ActiveComputer();
  Step(30);
  Check("computer");
  hud().uIStoreController->OnStopComputer();
  Step(30);

  gm().dayNightCycle->SetHour(24);
  Step();
  Press("HUD/BtnEndDay");
  Step(20);
  Check("day-report");
  Press("HUD/DailyRevPanel/Panel/Content/BtnNoThanks");
  Step(30);
  if (auto* popup = hud().removeAdsPopup.get()) popup->node().SetActive(false);
  gm().dayNightCycle->SetHour(9);
  Step();

  Press("HUD/DefaultButtons/BtnChangeBoardStore");
  gm().player->checkoutTable = &checkout();
  hud().ActiveBtnCheckout(true);
  Press("HUD/DefaultButtons/BtnCheckout");
  Step(40);
  ASSERT_TRUE(CustomerPaysCash()) << "no customer came to pay in cash";
  Step(10);
  ASSERT_TRUE(gm().cashOutMainUI->objCash->activeSelf());
  Check("checkout-cash");
}

TEST_F(StoreViewsRenderTest, TheStoreLateInTheDayAndAtNight) {
  ASSERT_NO_FATAL_FAILURE(Load(grocer::testing::StockedShelves(6)));
  if (IsSkipped()) return;
  Press("HUD/DefaultButtons/BtnChangeBoardStore");
  gm().dayNightCycle->SetHour(18);
  // Customers come in from the street at the store's own pace, sped up.
  engine->time().SetTimeScale(4);
  ASSERT_TRUE(StepUntil([] { return CustomerController::instance->listCustomer.size() >= 6; }, 60 * 120));
  Step(60 * 5);
  engine->time().SetTimeScale(1);
  Look(0, 5);
  Step(30);
  Check("late-day");
  // Towards the shop front: the lamps keep the store lit against the dark street.
  gm().dayNightCycle->SetHour(23);
  Look(185, 0);
  Step(30);
  Check("night");
}

}  // namespace
