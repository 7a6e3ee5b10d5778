#pragma once
#include <array>

#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"

namespace engine {
class World;
}

namespace game {

// The battle's card row: the three battle-item slots of the current player,
// each with its item and the uses made of it in this battle. This is a
// stand-in holding only what the battle result reads (the slots' items and
// use counts); the battle-items work completes this class in place with the
// row's layout, the taps and the card controllers. The World's service while
// it lives.
class BattleCardControllerParent : public engine::WorldService<BattleCardControllerParent> {
 public:
  static void Describe(engine::TypeBuilder<BattleCardControllerParent>& t);
  static constexpr int kSlotCount = 3;

  // One slot: its item (MstItem id, 0 for a slot without a card), its
  // battle-item row (MstBattleItem id) and the uses made in this battle.
  struct Card {
    int mst_item_id = 0;
    int mst_battle_item_id = 0;
    int use_count = 0;
    bool HasItem() const { return mst_item_id != 0; }
    int UseCount() const { return use_count; }
  };

  const std::array<Card, kSlotCount>& Controllers() const { return controllers_; }
  // Puts a card in a slot (0 to 2) with no use made; a slot outside is logged.
  void SetCard(int slot, int mst_item_id, int mst_battle_item_id);
  // One use of the slot's card; a slot outside or without a card is logged.
  void AddUse(int slot);

  // The battle goals on the row: no card holding an item has a use count
  // above 0 (of any kind, or of kind Recover by its MstBattleItem row). True
  // without a row: nothing can have been used.
  static bool NoItemUsed(engine::World& world);
  static bool NoRecoverItemUsed(engine::World& world);

 private:
  bool SlotIsValid(int slot, const char* what);
  std::array<Card, kSlotCount> controllers_{};
};

}  // namespace game
