#pragma once
// Lists fill themselves with rows made from a template; the row template must carry the list's
// row component.
#include <string>
#include <string_view>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

namespace Game::Scripts {

/// A new row of `rowTemplate` under `parent`, as its T. Null, logged and with nothing left behind
/// when the template is missing or has no T (`typeName` names it in the message).
template <class T>
T* InstantiateRow(engine::Component& owner, const std::string& rowTemplate, engine::SceneNode* parent,
                  std::string_view typeName) {
  engine::SceneNode* node = engine::SceneBuilder::Instantiate(owner.engine(), owner.scene(), rowTemplate, parent);
  T* row = node ? node->GetComponent<T>() : nullptr;
  if (!row) {
    engine::LogError("{}: the row template \"{}\" has no {}", owner.node().path(), rowTemplate, typeName);
    if (node) owner.scene().Destroy(node);
  }
  return row;
}

}  // namespace Game::Scripts
