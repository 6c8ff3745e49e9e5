/*
 * Each frame this tests whether the lifted piece fits where it is, by overlapping its box volume
 * with the solid colliders around it. Awake finds the owning shelf, and CheckPlace reports each
 * verdict back through Shelf::SetPickUp. Shelf::Place calls CheckPlace again before setting the
 * piece down.
 */
#include "src/floor/PlacingMode.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"
#include "src/floor/Shelf.h"

namespace Game::Scripts::GamePlay {

void PlacingMode::Awake() {
  if (!controller)
    if (engine::SceneNode* parent = node().parent()) controller = parent->GetComponentInParent<Shelf>();
}

void PlacingMode::OnEnable() {
  listTrigger.clear();
  canPlace = false;
}

void PlacingMode::Update() {
  CheckPlace();
}

bool PlacingMode::CheckPlace() {
  listTrigger.clear();
  canPlace = false;
  const auto* volume = GetComponent<engine::BoxCollider>();
  if (volume && isActiveAndEnabled()) {
    const engine::SceneNode& n = node();
    // The absolute value keeps the half extents positive under a mirrored scale: size 2 at scale
    // -1.5 gives a half extent of 1.5.
    const engine::Vec3 half = glm::abs(volume->size() * n.lossyScale()) * 0.5f;
    // Triggers (slot volumes, the store's own volume, litter) never stand in the way.
    const auto touched = engine().RequireService<engine::PhysicsWorld>().OverlapBox(
        n.TransformPoint(volume->center()), half, n.rotation(), engine::LayerMask::Everything(),
        engine::QueryTriggerInteraction::Ignore);
    const engine::SceneNode* piece = controller ? &controller->node() : nullptr;
    for (engine::Collider* c : touched) {
      engine::SceneNode& other = c->node();
      if (piece && (&other == piece || other.IsChildOf(piece))) continue;
      if (std::find(listTrigger.begin(), listTrigger.end(), &other) == listTrigger.end())
        listTrigger.emplace_back(&other);
    }
    const int floor = engine::Layers::NameToLayer("Floor");
    // An empty list means the piece hangs over nothing, so it is refused; all_of alone would
    // accept it.
    canPlace = !listTrigger.empty() && std::all_of(listTrigger.begin(), listTrigger.end(),
                                                   [floor](const auto& r) { return r && r->layer() == floor; });
  }
  if (Shelf* shelf = controller.get()) shelf->SetPickUp(canPlace);
  return canPlace;
}

}  // namespace Game::Scripts::GamePlay
