/*
 * Keeps the order lines of the computer's cart, draws them through a pool of reusable rows and
 * turns them into a paid delivery. The lines in datas are the truth; a row holds only a line
 * index, so each change to the list has to go through ShowItem, which rebinds the rows and sums
 * the total. BuyOnClick charges that total, records the spending, hands the order to the delivery
 * and then empties the cart and closes the computer.
 */
#include "src/computer/Cart.h"

#include <limits>

#include "engine/locale/NumberFormat.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "src/analytics/GameTracking.h"
#include "src/computer/CartItem.h"
#include "src/computer/UIStoreController.h"
#include "src/core/CommonHelper.h"
#include "src/core/HudNotices.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/RowTemplate.h"
#include "src/floor/DeliveryManager.h"
#include "src/tern_library/audio/AudioManager.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::UIComputer {

namespace {
void Click() {
  if (auto* audio = Tern_Library::Audio::AudioManager::Ins()) audio->PlayAudClick();
}
}  // namespace

// Price per piece times pieces per package times packages: 2.5 x 12 x 3 gives 90. A line without
// an item costs nothing.
float Cart::LinePrice(const CardItem& line) {
  if (!line.item) return 0;
  return line.item->GetPrice() * static_cast<float>(line.item->packageSize) * static_cast<float>(line.count);
}

void Cart::AddItem(const ProductSOData* itemData, int count) {
  if (!itemData || count < 1) return;
  for (CardItem& line : datas) {
    if (line.item != itemData) continue;
    // Only a line of exactly the maximum refuses more: 9 packages plus 5 become 14.
    if (line.count == kMaxPackages) return;
    // A big count from a list row may take the line past the maximum; only wrapping is stopped.
    line.count =
        count > std::numeric_limits<int>::max() - line.count ? std::numeric_limits<int>::max() : line.count + count;
    ShowItem();
    return;
  }
  datas.push_back({itemData, count});
  ShowItem();
}

void Cart::ShowItem() {
  for (size_t i = 0; i < datas.size(); ++i) {
    if (items.size() <= i) {
      CartItem* row = InstantiateRow<CartItem>(*this, rowTemplate, cartParent.get(), "CartItem");
      // If a row can't be made, the remaining lines stay undrawn but still count in the total.
      if (!row) break;
      row->node().SetName("Line" + std::to_string(i));
      items.emplace_back(row);
    }
    if (CartItem* row = items[i].get()) {
      row->SetUp(this, static_cast<int>(i));
      row->node().SetActive(true);
    }
  }
  for (size_t i = datas.size(); i < items.size(); ++i)
    if (CartItem* row = items[i].get()) {
      // Rows past the last line are hidden rather than destroyed, and serve again when the cart
      // grows.
      row->inCart = false;
      row->node().SetActive(false);
    }
  LoadTotalPrice();
}

void Cart::LoadTotalPrice() {
  totalPrice = 0;
  for (const CardItem& line : datas) totalPrice += LinePrice(line);
  if (auto* t = txtTotal.get()) t->text = CommonHelper::ConvertMoney(totalPrice);
}

void Cart::RemoveItem(int index) {
  if (index < 0 || static_cast<size_t>(index) >= datas.size()) return;
  // The later lines move down by one index, so the rows must be bound again at once.
  datas.erase(datas.begin() + index);
  ShowItem();
}

void Cart::ClearOnclick() {
  Click();
  datas.clear();
  ShowItem();
}

void Cart::BuyOnClick() {
  HudNotices* hud = HudNotices::Current();
  UIStoreController* computer = UIStoreController::Current();
  if (datas.empty()) {
    Click();
    if (hud) hud->ShowMessage("_addProductToCart", HudNotices::Tone::Bad);
    return;
  }
  // Summed again right before paying, so the charge follows the item prices of this moment.
  LoadTotalPrice();
  // When the payment fails, the lines stay in the cart and the player can change the order.
  if (!PlayerDataPref::userData().Spend(totalPrice)) {
    if (hud) hud->ShowSuggestCash("shop");
    GameTracking::ShopEnd("shop_fail", computer ? computer->location : std::string(), UIStoreController::spendCash,
                          UIStoreController::area);
    return;
  }
  std::string log;
  for (const CardItem& line : datas) {
    if (line.count <= 0 || !line.item) continue;
    const std::string entry =
        "PRODUCT | " + line.item->itemName + " | " + std::to_string(line.count) + " | " +
        engine::NumberFormat::General(line.item->GetPrice() * static_cast<float>(line.item->packageSize)) + "\n";
    for (int i = 0; i < line.count; ++i) log += entry;
  }
  const float paid = totalPrice;
  UIStoreController::spendCash += paid;
  UIStoreController::area += log;
  if (auto* tutorial = TutorialManager::instance()) tutorial->BuyTutorial();
  PlayerDataPref::endDayData().totalSpending += paid;
  // A copy, so that the delivery's list does not depend on datas, which ClearOnclick empties
  // below.
  const std::vector<CardItem> order = datas;
  auto* delivery = GamePlay::DeliveryManager::instance();
  if (delivery) delivery->SetupADelivery(order);
  if (computer) ++computer->ordersPlaced;
  // This also plays the click sound, which is why the paid path has no Click of its own.
  ClearOnclick();
  if (computer) computer->OnStopComputer();
  if (delivery) delivery->SpawnBoxReward();
}

void Cart::RegisterMethods() {
  auto& r = engine::ComponentRegistry::Global();
  r.RegisterMethod("ClearOnclick", &Cart::ClearOnclick);
  r.RegisterMethod("BuyOnClick", &Cart::BuyOnClick);
}

}  // namespace Game::Scripts::UIComputer
