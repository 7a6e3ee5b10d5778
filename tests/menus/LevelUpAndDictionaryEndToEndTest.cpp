#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/PlayerItemManager.h"
#include "game/menus/dictionary/DictionaryMonsterList.h"
#include "game/menus/equipment/TsukaimaLvUpConfirmDialog.h"
#include "tests/menus/dictionary/DictionaryTestRig.h"
#include "tests/menus/equipment/LvUpTestRig.h"
#include "tests/support/game/ActAsFamilies.h"
#include "tests/support/game/ResultTap.h"

namespace {

using BattleState = game::Scene_Battle::STATE;

// The vital level of familiar 100 raised by three in its level-up window,
// confirmed and saved; the next battle of area 10101, won through the real
// hit pass, is fought at the new level; the dictionary then knows the slime
// it defeated and still hides the fire bat, which the area does not hold.
TEST(LevelUpAndDictionaryEndToEnd, TheNextBattleIsFoughtAtTheNewLevelAndTheDictionaryKnowsItsMonsters) {
  lvup_test::LvUpRig rig;
  engine::World& world = *rig.w;
  ASSERT_TRUE(game::Scene_BattleDirectStart::Prepare(world, 10101));
  rig.Hold(game::PlayerItemManager::kExpOrbId, 3000);
  rig.Hold(2001, 5);
  const game::UserTsukaima* record = game::TsukaimaManager::GetUserTsukaima(world, 100);
  ASSERT_NE(record, nullptr);
  const int vital_before = record->level_vital;

  ASSERT_NE(rig.Open(100), nullptr);
  rig.TapTimes("Panel/VitalRow/ButtonVital", 3);
  rig.Tap("Panel/ButtonLevelUp");
  game::TsukaimaLvUpConfirmDialog* confirm = nullptr;
  ASSERT_TRUE(rig.w.Until(
      [&] {
        engine::SceneObject* o = world.Find("TsukaimaLvUpConfirmDialog");
        confirm = o ? o->GetComponent<game::TsukaimaLvUpConfirmDialog>() : nullptr;
        return confirm != nullptr && confirm->State() == game::DialogBase::STATE::WAIT;
      },
      60));
  rig.w.Tap(*confirm->object().Find("Panel/ButtonYes"));
  ASSERT_TRUE(rig.w.Until([&] { return world.Find("TsukaimaLvUpDirection") != nullptr; }, 60));
  ASSERT_TRUE(rig.w.Until([&] { return world.Find("TsukaimaLvUpDirection") == nullptr; }, 6 * 60));
  rig.Tap("Panel/ButtonCancel");
  ASSERT_TRUE(rig.w.Until([&] { return !rig.window_object; }, 60));
  EXPECT_EQ(rig.callbacks, 1);
  record = game::TsukaimaManager::GetUserTsukaima(world, 100);
  ASSERT_EQ(record->level_vital, vital_before + 3);
  const int max_hp = game::TsukaimaManager::GetMaxHP(world, record);

  ASSERT_TRUE(game::Scene_BattleDirectStart::RequestBattle(world, 10101));
  std::vector<std::int64_t> seen;
  int battle_max_hp = -1;
  bool won = false;
  ASSERT_TRUE(rig.w.Until(
      [&] {
        game::Scene_Battle* b = game::Scene_Battle::Instance(world);
        if (b != nullptr && b->State() == BattleState::CONTROLABLE) {
          if (battle_max_hp < 0) battle_max_hp = b->GetCurrentPlayer()->TsukaimaObject()->GetHPMax();
          testing_support::ActAsFamilies(world, seen, [](game::EnemyObject*) { return false; });
        }
        if (b != nullptr && b->ResultMode() == game::BattleResultController::Mode::Win) won = true;
        testing_support::TapResultWindow(world);
        return world.CurrentSceneName() == "Scene_SelectArea";
      },
      200 * 60))
      << "the battle never ended on the map";
  EXPECT_TRUE(won);
  EXPECT_EQ(battle_max_hp, max_hp) << "the battle's familiar has the new record's HP";

  auto* opener = world.CreateObject("DictionaryOpener")->AddComponent<dictionary_test::Opener>();
  game::DictionaryWindow* dictionary = nullptr;
  engine::Ref<engine::SceneObject> dictionary_object;
  game::PrefabFactory::CreateFor(*opener, "Dictionary", game::PrefabFactory::PrefabType::Dialog,
                                 [&](dictionary_test::Opener&, engine::SceneObject* created) {
                                   ASSERT_NE(created, nullptr);
                                   dictionary = created->GetComponent<game::DictionaryWindow>();
                                   dictionary_object = engine::Ref<engine::SceneObject>(created);
                                 });
  ASSERT_TRUE(rig.w.Until([&] { return dictionary != nullptr; }, 10));
  rig.w.Frames(20);
  rig.w.Tap(*dictionary_object->Find("Panel/Tabs/TabMonster"));
  rig.w.Frames(2);
  auto* list = dictionary_object->Find("Panel/Monsters/List")->GetComponent<game::DictionaryMonsterList>();
  const game::SaveIntMap& defeats = rig.save().battleData.enemyDefeatCountList;
  ASSERT_TRUE(defeats && defeats->Find(1010) != nullptr && *defeats->Find(1010) > 0)
      << "the slime was defeated";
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
  EXPECT_EQ(dictionary_test::DictionaryRig::Text(slime, "Name"), "Slime");
  EXPECT_EQ(dictionary_test::DictionaryRig::Text(slime, "Params/DefeatCount"),
            std::to_string(*defeats->Find(1010)));
  EXPECT_EQ(dictionary_test::DictionaryRig::Text(bat, "Name"), "????????");
  for (const auto& e : rig.w.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
