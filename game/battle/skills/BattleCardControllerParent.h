#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstTypes.h"

namespace engine {
class World;
}

namespace game {

class BattleCardController;
class BattleCardView;
class BattlePlayerController;

// The battle's card row: up to three battle items of the current player,
// laid out by how many there are, each run by its BattleCardController.
// A tap chooses a card (the others return to the row), marks its slot in use
// until its item ends (ItemUsingFlag: attacks cannot reach the familiar
// meanwhile) and keeps the uses made for the result. The World's service
// while it lives.
//
// Taps count only while the battle is CONTROLABLE. A Skill card is refused
// while another Skill card is between its tap and its end, and the magic
// asks IsSkillCardPending for the same reason.
class BattleCardControllerParent : public engine::WorldService<BattleCardControllerParent> {
 public:
  static void Describe(engine::TypeBuilder<BattleCardControllerParent>& t);
  static constexpr int kSlotCount = 3;
  static constexpr int kSoundRefused = 1004;

  // Designer fields: the places and tilts of a row of one, two and three
  // cards (position1 holds one entry, position2 two, position3 three) and
  // the card controllers, one per slot.
  std::vector<engine::Vec3> position1, position2, position3;
  std::vector<engine::Vec3> rotate1, rotate2, rotate3;
  std::vector<engine::Ref<BattleCardController>> controllers;

  // One slot as the result reads it: its item (MstItem id, 0 for a slot
  // without a card), its battle-item row (MstBattleItem id) and the uses
  // made in this battle.
  struct Card {
    int mst_item_id = 0;
    int mst_battle_item_id = 0;
    int use_count = 0;
    bool HasItem() const { return mst_item_id != 0; }
    int UseCount() const { return use_count; }
  };

  // The row for the player's cardID: slot i shown exactly when i is below
  // the number of ids above 0, each shown card set up and placed.
  void Initialize(BattlePlayerController& player);
  // The click of a card's button, given its view.
  void OnClickCard(BattleCardView& view);
  int CardCount() const { return card_count_; }
  BattleCardController* Controller(int slot) const;

  const std::array<bool, kSlotCount>& ItemUsingFlag() const { return item_using_flag_; }
  // Some slot's item is in use.
  bool AnyItemUsing() const;
  // A Skill card is between its tap and its end.
  bool IsSkillCardPending() const;

  const std::array<Card, kSlotCount>& Controllers() const { return cards_; }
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
  const std::vector<engine::Vec3>& Places(int count) const;
  const std::vector<engine::Vec3>& Tilts(int count) const;

  std::array<Card, kSlotCount> cards_{};
  std::array<bool, kSlotCount> item_using_flag_{};
  std::array<BattleItemType, kSlotCount> using_type_{};
  int card_count_ = 0;
};

}  // namespace game
