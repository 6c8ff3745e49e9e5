/*
 * Shows one licence as a row and sells it. Create makes the row and Init fills it, while
 * ManagementView supplies the shared texts, level cover and payment. After a purchase the row
 * hides its button and tells its creator through the callback, then the tutorial.
 */
#include "src/computer/LicenseItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/computer/ManagementView.h"
#include "src/computer/TextLocalizedChange.h"
#include "src/core/LicenseSOData.h"
#include "src/core/PlayerDataPref.h"
#include "src/core/RowTemplate.h"
#include "src/tutorial/TutorialManager.h"

namespace Game::Scripts::UIComputer {

LicenseItem* LicenseItem::Create(engine::Component& owner, const std::string& rowTemplate, engine::SceneNode* parent,
                                 const LicenseSOData* license, Callback callback) {
  LicenseItem* row = InstantiateRow<LicenseItem>(owner, rowTemplate, parent, "LicenseItem");
  if (!row) return nullptr;
  // Rows are named after their licence so each can be found by path.
  if (license) row->node().SetName(license->name);
  // A null licence still yields a row, but Init stops early: its texts stay as the template has
  // them and its buy button does nothing.
  row->Init(license, std::move(callback));
  return row;
}

bool LicenseItem::Owns(const LicenseSOData* license) {
  const auto& owned = PlayerDataPref::userData().storeLicense;
  // Compares pointers, so a licence counts as owned only if the list holds this very object, not
  // one with an equal index or name.
  return std::find(owned.begin(), owned.end(), license) != owned.end();
}

void LicenseItem::Init(const LicenseSOData* aData, Callback callback) {
  data = aData;
  if (!data) return;
  ManagementView::ShowRowTexts(txtName.get(), txtPrice.get(), txtRequired.get(), data->index, data->price,
                               data->requiredLevel);
  ReInit();
  buyCompleteCallback = std::move(callback);
  if (auto* i = icon.get()) i->sprite = data->licenseImage;
}

void LicenseItem::ReInit() {
  if (!data) return;
  ManagementView::CoverBelowLevel(txtRequired.get(), data->requiredLevel);
  // A snapshot for display; BtnBuyOnclick asks Owns again instead of relying on it.
  owned = Owns(data);
  if (auto* b = btnBuy.get()) b->SetActive(!owned);
}

void LicenseItem::BtnBuyOnclick() {
  if (!data) return;
  // A licence is bought once, even if the list has not been refreshed since.
  if (Owns(data)) return;
  // When Pay refuses, the button stays and the callback is not run, so the player can try again.
  if (!ManagementView::Pay(data->price, data->requiredLevel, "buy_license",
                           ManagementView::LogLine("LICENSE", data->index, data->price)))
    return;
  if (auto* b = btnBuy.get()) b->SetActive(false);
  // Nothing in this class adds the licence to storeLicense, the list Owns reads; the callback is
  // where the row's creator learns which one was bought.
  if (buyCompleteCallback) buyCompleteCallback(data);
  if (auto* tutorial = TutorialManager::instance()) tutorial->BuyLicenseSuccess();
}

void LicenseItem::RegisterMethods() {
  engine::ComponentRegistry::Global().RegisterMethod("BtnBuyOnclick", &LicenseItem::BtnBuyOnclick);
}

}  // namespace Game::Scripts::UIComputer
