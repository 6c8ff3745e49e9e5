/*
 * Puts a test purchase to the player and carries the choice back. The confirmation creates a sheet
 * from its template, gives it the store's callback and fills in the labels; a button method then
 * replies through Answer, or OnDestroy replies for a sheet that goes away unanswered. A non-empty
 * answer_ means the reply is still owed, and both paths empty it before calling, so a sheet
 * replies once.
 */
#include "sdk/billing/SandboxPurchaseSheet.h"

#include "engine/app/SceneManager.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ExecutionOrder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"

namespace sdk {

SandboxBilling::Confirmation SandboxPurchaseSheet::Confirmation(engine::Engine& engine) {
  // The engine is captured by reference, so it must outlive every copy of this function.
  return [&engine](const StoreProduct& product, std::function<void(SandboxAnswer)> answer) {
    // The persistent scene: a scene change while the sheet is up does not take it away.
    engine::SceneNode* node = engine::SceneBuilder::Instantiate(engine, engine.scenes().persistent(), kTemplate);
    auto* sheet = node ? node->GetComponent<SandboxPurchaseSheet>() : nullptr;
    if (!sheet) {
      engine::LogError("sandbox store: no purchase sheet \"{}\"; the purchase is cancelled", kTemplate);
      answer(SandboxAnswer::Cancel);
      return;
    }
    sheet->answer_ = std::move(answer);
    if (auto* title = sheet->productTitle.get()) title->text = product.title;
    if (auto* price = sheet->productPrice.get()) price->text = product.localizedPriceString;
  };
}

void SandboxPurchaseSheet::Register() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<SandboxPurchaseSheet>("SandboxPurchaseSheet", engine::ExecutionOrder::kDefault);
  r.RegisterMethod("Approve", &SandboxPurchaseSheet::Approve);
  r.RegisterMethod("SlowApprove", &SandboxPurchaseSheet::SlowApprove);
  r.RegisterMethod("SlowDecline", &SandboxPurchaseSheet::SlowDecline);
  r.RegisterMethod("Decline", &SandboxPurchaseSheet::Decline);
  r.RegisterMethod("NetworkError", &SandboxPurchaseSheet::NetworkError);
  r.RegisterMethod("Cancel", &SandboxPurchaseSheet::Cancel);
}

void SandboxPurchaseSheet::Answer(SandboxAnswer answer) {
  if (!answer_) return;
  // Taken out before Destroy, because OnDestroy would otherwise find answer_ set and report Cancel
  // ahead of the real choice. The local copy also keeps the callback alive if the sheet is gone
  // when it runs.
  auto reply = std::move(answer_);
  answer_ = nullptr;
  scene().Destroy(&node());
  reply(answer);
}

void SandboxPurchaseSheet::OnDestroy() {
  if (!answer_) return;
  auto reply = std::move(answer_);
  answer_ = nullptr;
  reply(SandboxAnswer::Cancel);
}

}  // namespace sdk
