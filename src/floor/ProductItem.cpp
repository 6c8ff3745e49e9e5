/*
 * Readies a pooled unit: Awake fills unset references from its own node, and each Init clears the
 * price left from its last use.
 */
#include "src/floor/ProductItem.h"

#include "engine/physics/Collider.h"
#include "src/floor/HighlightControl.h"

namespace Game::Scripts::GamePlay {

void ProductItem::Awake() {
  if (!col) col = GetComponent<engine::Collider>();
  if (!highlightControl) highlightControl = GetComponent<HighlightControl>();
}

void ProductItem::Init(const ProductSOData* data) {
  if (auto* c = col.get()) c->SetEnabled(false);
  itemData = data;
  price = 0;
}

}  // namespace Game::Scripts::GamePlay
