/*
 * Refreshes the preplaced service rows, using the same pass for the first showing and later ones.
 */
#include "src/computer/ServiceView.h"

#include "src/computer/ServiceItem.h"

namespace Game::Scripts::UIComputer {

void ServiceView::InstantiateAndInitializeItems() {
  ReInitializeItems();
}

void ServiceView::ReInitializeItems() {
  for (const auto& r : items)
    if (ServiceItem* row = r.get()) row->ReInit();
}

}  // namespace Game::Scripts::UIComputer
