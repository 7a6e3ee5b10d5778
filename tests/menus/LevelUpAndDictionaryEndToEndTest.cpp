/*
 * Follows one save through the equipment dialog, a battle and the dictionary, and checks that each
 * stage sees what the one before it left. The level-up changes the familiar's record, the battle
 * is measured against the maximum HP worked out from that record, and the dictionary is compared
 * with the defeat counts the battle added. The stages run in one world and in this order, so a
 * stage that fails to finish ends the test by an ASSERT.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/dictionary/DictionaryMonsterList.h"
#include "game/menus/dictionary/DictionaryWindow.h"
#include "game/menus/equipment/EquipmentLvUpTsukaima.h"
#include "game/menus/equipment/TsukaimaLvUpConfirmDialog.h"
#include "tests/menus/EquipmentTestWorld.h"
#include "tests/support/game/ActAsFamilies.h"
#include "tests/support/game/ResultTap.h"

namespace menus_test {
namespace {

using BattleState = game::Scene_Battle::STATE;

// Stands where the home stands for the dictionary: opens it by name for itself.
class DictionaryOpener : public engine::Component {};

std::string TextAt(const engine::SceneObject* o, const std::string& path) {
  engine::SceneObject* t = o != nullptr ? o->Find(path) : nullptr;
  engine::Text* text = t != nullptr ? t->GetComponent<engine::Text>() : nullptr;
  return text != nullptr ? text->text : "<none>";
}

// On the area map, the equipment dialog's level-up raises familiar 100's
// vital by three, confirmed and saved; the battle of 10101 started from the
// map and won through the real hit pass is fought at the new level; the
// dictionary then knows the slime it defeated and still hides the fire bat,
// which the area does not hold.
class LevelUpAndDictionaryEndToEnd : public EquipmentTest {};

TEST_F(LevelUpAndDictionaryEndToEnd, TheNextBattleIsAtTheNewLevelAndTheDictionaryKnowsItsMonsters) {
  Own({100});
  Hold(game::PlayerItemManager::kExpOrbId, 3000);
  Hold(2001, 5);
  // Kept as a number, since the level-up changes the record itself.
  const int vital_before = game::TsukaimaManager::GetUserTsukaima(*world, 100)->level_vital;
  OpenDialog();
  TapPage("LvUpButton");
  game::EquipmentLvUpTsukaima* window = nullptr;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        engine::SceneObject* o = FindNamed(game::EquipmentDialog::kTsukaimaLvUp);
        window = o != nullptr ? o->GetComponent<game::EquipmentLvUpTsukaima>() : nullptr;
        return window != nullptr && window->GetState() == game::EquipmentLvUpTsukaima::State::Controlable;
      },
      60));
  world->RunFrames(20);
  // One tap asks for one level, so three taps account for the + 3 expected of the record below.
  for (int i = 0; i < 3; ++i) Tap(*window->object().Find("Panel/VitalRow/ButtonVital"));
  Tap(*window->object().Find("Panel/ButtonLevelUp"));
  game::TsukaimaLvUpConfirmDialog* confirm = nullptr;
  // The dialog exists before it takes input, so the tap on Yes waits for its WAIT state.
  ASSERT_TRUE(world->RunUntil(
      [&] {
        engine::SceneObject* o = FindNamed("TsukaimaLvUpConfirmDialog");
        confirm = o != nullptr ? o->GetComponent<game::TsukaimaLvUpConfirmDialog>() : nullptr;
        return confirm != nullptr && confirm->State() == game::DialogBase::STATE::WAIT;
      },
      60));
  Tap(*confirm->object().Find("Panel/ButtonYes"));
  // Two waits are needed: before the effect has appeared, waiting only for its absence would
  // succeed at once.
  ASSERT_TRUE(world->RunUntil([&] { return FindNamed("TsukaimaLvUpDirection") != nullptr; }, 60));
  ASSERT_TRUE(world->RunUntil([&] { return FindNamed("TsukaimaLvUpDirection") == nullptr; }, 6 * 60))
      << "the effect waited out";
  Tap(*window->object().Find("Panel/ButtonCancel"));
  ASSERT_TRUE(world->RunUntil([&] { return Dialog()->GetState() == DialogState::Controllable; }, 60));
  const game::UserTsukaima* record = game::TsukaimaManager::GetUserTsukaima(*world, 100);
  ASSERT_EQ(record->level_vital, vital_before + 3);
  // Worked out from the raised record before the battle starts, to be compared with the HP the
  // battle gives its familiar.
  const int max_hp = game::TsukaimaManager::GetMaxHP(*world, record);
  TapDialog("PageBar/CloseButton");
  ASSERT_TRUE(
      world->RunUntil([&] { return Dialog() == nullptr && Map()->State() == MapState::CONTROLABLE; }, 120));

  TapButton("BattleStartButton");
  std::vector<std::int64_t> seen;
  // -1 means not read yet, so the value comes from the first controllable pass and later ones
  // leave it alone.
  int battle_max_hp = -1;
  bool won = false;
  // The condition also plays the battle: each pass makes the player's moves and taps the result
  // window. The win is remembered in a flag because the battle scene, and its result mode with it,
  // is gone by the time the map is back. The limit is 200 * 60 = 12000 frames.
  ASSERT_TRUE(world->RunUntil(
      [&] {
        game::Scene_Battle* b = game::Scene_Battle::Instance(*world);
        if (b != nullptr && b->State() == BattleState::CONTROLABLE) {
          if (battle_max_hp < 0) battle_max_hp = b->GetCurrentPlayer()->TsukaimaObject()->GetHPMax();
          testing_support::ActAsFamilies(*world, seen, [](game::EnemyObject*) { return false; });
        }
        if (b != nullptr && b->ResultMode() == game::BattleResultController::Mode::Win) won = true;
        testing_support::TapResultWindow(*world);
        return b == nullptr && won && Map() != nullptr;
      },
      200 * 60))
      << "the battle never ended on the map";
  EXPECT_EQ(battle_max_hp, max_hp) << "the battle's familiar has the new record's HP";

  auto* opener = world->CreateObject("DictionaryOpener")->AddComponent<DictionaryOpener>();
  // A Ref, filled by the creation callback, which runs some frames after the request.
  engine::Ref<engine::SceneObject> dictionary;
  game::PrefabFactory::CreateFor(*opener, "Dictionary", game::PrefabFactory::PrefabType::Dialog,
                                 [&](DictionaryOpener&, engine::SceneObject* created) {
                                   dictionary = engine::Ref<engine::SceneObject>(created);
                                 });
  ASSERT_TRUE(world->RunUntil([&] { return static_cast<bool>(dictionary); }, 10));
  world->RunFrames(20);
  Tap(*dictionary->Find("Panel/Tabs/TabMonster"));
  world->RunFrames(2);
  auto* list = dictionary->Find("Panel/Monsters/List")->GetComponent<game::DictionaryMonsterList>();
  const game::SaveIntMap& defeats = save().battleData.enemyDefeatCountList;
  // Stops the test when the count is missing, because the pointer is dereferenced again for the
  // expected text.
  ASSERT_TRUE(defeats && defeats->Find(1010) != nullptr && *defeats->Find(1010) > 0) << "the slime fell";
  // The position of an enemy in Entries is also its index in the list view. An enemy that is not
  // listed gives null.
  auto cell_of = [&](int enemy) -> engine::SceneObject* {
    const std::vector<int>& ids = list->Entries();
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == enemy) return list->list_view->ItemAt(static_cast<int>(i));
    return nullptr;
  };
  engine::SceneObject* slime = cell_of(1010);
  engine::SceneObject* bat = cell_of(1040);
  ASSERT_NE(slime, nullptr);
  ASSERT_NE(bat, nullptr);
  EXPECT_EQ(TextAt(slime, "Name"), "Slime");
  // The expected number comes from the save, as the count of slimes defeated depends on how the
  // battle went.
  EXPECT_EQ(TextAt(slime, "Params/DefeatCount"), std::to_string(*defeats->Find(1010)));
  // The bat has a cell of its own, but its name stays masked because it was not met in this
  // battle.
  EXPECT_EQ(TextAt(bat, "Name"), "????????");
  // Any error logged at any stage fails the test, each with its own line.
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
}  // namespace menus_test
