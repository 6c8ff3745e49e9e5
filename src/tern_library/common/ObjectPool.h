#pragma once
// A list pool of copies of one original: objects move between the current list (in use) and the
// available list (waiting under the spawner). Activation is left to the caller.
#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneNode.h"

namespace Tern_Library::Common {

class ObjectPool {
 public:
  /// Copies are instances of the template asset `templateName`.
  ObjectPool(std::string templateName, engine::SceneNode* spawnerTrans);
  /// Copies are clones of `original` (a node kept aside in the scene).
  ObjectPool(engine::SceneNode& original, engine::SceneNode* spawnerTrans);

  /// An available object moved to the current list, created under the spawner when none is
  /// waiting. Null (logged) when no copy can be made.
  engine::SceneNode* GetObjInPool();
  /// Moves a current object back to the available list, under the spawner, and runs
  /// OnObjRemoved. Objects not in the current list are ignored.
  void RemoveObj(engine::SceneNode* obj);
  void RemoveAllCurrentObj();
  /// Destroys every available object.
  void DestroyListAvailable();

  std::vector<engine::SceneNode*> ListCurrent() const { return Live(listCurrent); }
  std::vector<engine::SceneNode*> ListAvailable() const { return Live(listAvailable); }

  engine::ListenerList<engine::SceneNode*> OnObjRemoved;

 private:
  engine::SceneNode* Create();
  static std::vector<engine::SceneNode*> Live(const std::vector<engine::Ref<engine::SceneNode>>& list);

  std::vector<engine::Ref<engine::SceneNode>> listCurrent;
  std::vector<engine::Ref<engine::SceneNode>> listAvailable;
  std::string templateName_;
  engine::Ref<engine::SceneNode> original_;
  engine::Ref<engine::SceneNode> spawnerTrans;
};

}  // namespace Tern_Library::Common
