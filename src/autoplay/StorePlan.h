#pragma once
// What the built-in player sees of the store when it decides what to do next, and the plans it
// draws from it: which product each display slot is for, which box to stock from next and what
// to order. It reads only what stands in the world (slots with their labels, boxes with their
// info) and what the player did (the deliveries it ordered); the plans are pure functions of
// that picture, so the same picture always gives the same plan.
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "src/core/CardItem.h"
#include "src/core/CatalogueEnums.h"

namespace Game::Scripts {
class ProductSOData;
}

namespace Game::Scripts::GamePlay {
class CardBox;
class DisplayPack;
class TrashItem;
}  // namespace Game::Scripts::GamePlay

namespace Game::Scripts::AutoPlay {

struct SlotSeen {
  engine::Ref<GamePlay::DisplayPack> slot;
  /// What stands there, or stood there last; null for a slot never used.
  const ProductSOData* product = nullptr;
  int count = 0;
  /// The kind of product the slot takes and the kind of its fixture.
  DISPLAY_POSITION place = DISPLAY_POSITION::Shelf;
  DISPLAY_POSITION fixture = DISPLAY_POSITION::Shelf;
  /// A point on the slot's front edge, where the eyes aim to stock it.
  engine::Vec3 front{0, 0, 0};
  /// The price label, where the eyes aim to set the price.
  engine::Vec3 label{0, 0, 0};
};

struct BoxSeen {
  engine::Ref<GamePlay::CardBox> box;
  const ProductSOData* product = nullptr;
  int count = 0;
  engine::Vec3 position{0, 0, 0};
  bool reward = false;
  bool open = false;
  /// In the player's hands.
  bool carried = false;
};

struct TrashSeen {
  engine::Ref<GamePlay::TrashItem> item;
  engine::Vec3 position{0, 0, 0};
};

class StorePlan {
 public:
  /// A slot that is at most this full wants stock.
  static constexpr float kLowShare = 0.5f;
  /// A product is ordered once what is on its slots, in boxes and on its way falls below this
  /// share of what its slots hold.
  static constexpr float kOrderShare = 0.5f;
  /// At most this many packages in one order: more boxes than this only pile up outside.
  static constexpr int kMaxPackages = 4;

  std::vector<SlotSeen> slots;
  std::vector<BoxSeen> boxes;
  /// Litter lying on the floor.
  std::vector<TrashSeen> trash;
  /// Lines ordered and not delivered yet.
  std::vector<CardItem> pending;
  /// Products the owned licences let the player order, in catalogue order.
  std::vector<const ProductSOData*> orderable;
  /// Slots and boxes (by instance id) the player failed to reach lately: no plan sends it there.
  std::set<uint64_t> unreachable;

  /// The picture of the running store.
  static StorePlan Look();

  /// Units of `product` a slot of this kind holds when full.
  static int CapacityFor(DISPLAY_POSITION fixture, const ProductSOData& product);
  /// The product each slot is for: what it holds, else what it held while that can still be
  /// ordered, else the orderable product that has least room so far. Null where nothing fits.
  std::vector<const ProductSOData*> Planogram() const;
  /// Units of `product` a slot holds when full under the plan; 0 when it is not for it.
  int Capacity(size_t slot) const;
  /// Units of `product` on slots, in boxes (outside the player's hands too) and on their way.
  int Have(const ProductSOData* product) const;
  /// Room for `product` on the slots planned for it.
  int Room(const ProductSOData* product) const;
  /// The slot a unit of `product` in hand goes to next: the emptiest of its planned slots with
  /// room, else an empty slot of its kind whose own product has nothing left anywhere.
  std::optional<size_t> SlotFor(const ProductSOData* product) const;
  /// The box worth stocking from now: it has units for a slot that is low (or, with `anyRoom`,
  /// any slot with room). The box nearest `from` among those whose slot is emptiest.
  std::optional<size_t> NextBox(const engine::Vec3& from, bool anyRoom) const;
  /// A slot is empty or low and a box could fill it.
  bool RestockUrgent() const;
  /// The order lines worth buying with `money`: products below kOrderShare of their room, most
  /// missing first, whole packages while the money lasts.
  std::vector<CardItem> OrderList(float money) const;
  /// The piece of litter nearest `from` that the player has not failed to reach lately.
  std::optional<size_t> NearestTrash(const engine::Vec3& from) const;
  /// Units and room on all the slots.
  int ShelfUnits() const;
  int ShelfCapacity() const;

 private:
  bool Unreachable(const engine::Object* thing) const;
  mutable std::vector<const ProductSOData*> planogram_;
  mutable bool planned_ = false;
};

}  // namespace Game::Scripts::AutoPlay
