#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/PlayerItemManager.h"
#include "tests/battle/skills/SkillBattleFixture.h"

namespace skills_test {
namespace {

using CardState = game::BattleCardController::State;
using game::PlayerItemManager;

class BattleCard : public SkillBattle {
 public:
  // The three slots of the loadout (battle item ids) and how many of each
  // card's item the player owns.
  void Cards(int a, int own_a, int b = 0, int own_b = 0, int c = 0, int own_c = 0) {
    Loadout([&](game::PlayerEquipment& set, game::SaveData&) {
      set.m_BattleItemMstId1 = a;
      set.m_BattleItemMstId2 = b;
      set.m_BattleItemMstId3 = c;
    });
    for (auto [card_id, own] : {std::pair{a, own_a}, std::pair{b, own_b}, std::pair{c, own_c}}) {
      if (card_id == 0) continue;
      const auto* row = world->State<game::MasterTables>().Get<game::MstBattleItem>(card_id);
      ASSERT_NE(row, nullptr) << card_id;
      const int id = row->item_id;
      const int held = PlayerItemManager::GetItemAmount(*world, id);
      if (held > 0) PlayerItemManager::SubItem(*world, id, held);
      if (own > 0) PlayerItemManager::AddItem(*world, id, own);
    }
    ASSERT_TRUE(world->State<game::GlobalData>().SaveData.Save());
  }
  game::BattleCardController* card(int slot) { return cards()->Controller(slot); }
  game::BattleCardView* view(int slot) { return card(slot)->View(); }
  std::string Text(const engine::Ref<engine::Text>& t) { return t.Get() ? t->text : ""; }
  // A tap on the slot's card; the sounds it asked for at once.
  std::vector<int> TapCard(int slot) {
    cards()->OnClickCard(*view(slot));
    return game::MainGameSE::Instance(*world)->SEQueue();
  }
  bool Refused(int slot) {
    const std::vector<int> heard = TapCard(slot);
    return std::find(heard.begin(), heard.end(), game::BattleCardControllerParent::kSoundRefused) !=
           heard.end();
  }
};

// Owning 5 of an item of take_amount 3 gives 3 uses shown as 3 of 3; owning
// none gives the ban mark and a refusal sound on a tap; two cards sit at
// the places of a row of two.
TEST_F(BattleCard, UsesAreTheOwnedAmountCappedByTheRowAndAnEmptyCardIsRefused) {
  Cards(4001, 5, 4002, 0);
  StartBattle();
  ASSERT_EQ(cards()->CardCount(), 2);
  EXPECT_FALSE(card(2)->object().activeSelf());
  EXPECT_EQ(view(1)->base_position->LocalPosition(), cards()->position2[1]);
  EXPECT_EQ(card(0)->Amount(), 3);
  EXPECT_EQ(Text(view(0)->amount), "3");
  EXPECT_EQ(Text(view(0)->max), "3");
  EXPECT_EQ(Text(view(0)->item_name), "Healing Potion");
  EXPECT_EQ(card(0)->state(), CardState::Select);
  EXPECT_EQ(card(1)->state(), CardState::Nothing);
  EXPECT_TRUE(view(1)->IsBanShown());
  EXPECT_TRUE(Refused(1));
  EXPECT_FALSE(cards()->AnyItemUsing());
  EXPECT_EQ(world.log.Errors(), 0);
}

// A Recover card with a cool time of 2.5 s: chosen, it rises and is in use
// (attacks cannot reach the familiar); its item ends; it cools 150 steps
// showing "02" first, returns and can be chosen again with one use fewer.
TEST_F(BattleCard, AUseCoolsAndReturnsTheCardToTheRow) {
  AddRows("MstBattleItem", nlohmann::json::array({{{"id", 99},
                                                   {"mst_id", 4901},
                                                   {"type", 1},
                                                   {"bullet_id", 24001},
                                                   {"item_id", 4001},
                                                   {"take_amount", 3},
                                                   {"cool_time", 2.5}}}));
  Cards(4901, 2);
  StartBattle();
  game::BattleCardController* c = card(0);
  ASSERT_EQ(c->Amount(), 2);
  const game::MstAttack* attack = world->State<game::MasterTables>().Get<game::MstAttack>(200100);
  ASSERT_NE(attack, nullptr);
  EXPECT_TRUE(Refused(0) == false);
  EXPECT_TRUE(cards()->AnyItemUsing());
  EXPECT_FALSE(familiar()->IsDamagable(*attack));
  ASSERT_TRUE(RunUntil([&] { return c->state() == CardState::CoolTimeWait; }, 200));
  EXPECT_FALSE(cards()->AnyItemUsing());
  EXPECT_EQ(c->RecoveryFrame(), 150);
  EXPECT_EQ(c->UseCount(), 1);
  EXPECT_EQ(cards()->Controllers()[0].UseCount(), 1);
  EXPECT_EQ(Text(view(0)->amount), "1");
  world->RunFrames(1);
  EXPECT_EQ(Text(view(0)->timer_text), "02");
  world->RunFrames(149);
  EXPECT_EQ(c->state(), CardState::CoolTimeWait);
  world->RunFrames(1);
  EXPECT_EQ(c->state(), CardState::CoolTimeFinish);
  ASSERT_TRUE(RunUntil([&] { return c->state() == CardState::Select; }, 60));
  EXPECT_FALSE(Refused(0));
  ASSERT_TRUE(RunUntil([&] { return c->state() == CardState::CoolTimeWait; }, 200));
  ASSERT_TRUE(RunUntil([&] { return c->state() == CardState::Nothing; }, 300));
  EXPECT_TRUE(view(0)->IsBanShown());
  EXPECT_EQ(Text(view(0)->amount), "0");
  EXPECT_TRUE(Refused(0));
}

// An Equip card gives its buff at the start, is announced by name and then
// by its effect text, stays marked in use and counts no use.
TEST_F(BattleCard, EquipCardBuffsAtTheStartAndCountsNoUse) {
  Cards(4006, 1);
  StartBattle();
  game::BattleCardController* c = card(0);
  EXPECT_EQ(c->state(), CardState::Nothing);
  EXPECT_EQ(c->UseCount(), 0);
  EXPECT_TRUE(view(0)->IsActiveShown());
  EXPECT_FALSE(view(0)->amount_max_root->activeSelf());
  EXPECT_EQ(familiar()->BuffDebuffList().size(), 2u);
  const auto* popup = game::BattlePopupManager::Instance(*world)->battle_popup.Get();
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> shown{popup->MessageText()};
  for (const auto& m : game::BattlePopupManager::Instance(*world)->MessageQueue()) shown.push_back(m);
  EXPECT_EQ(shown, (std::vector<std::string>{"<color=blue>Power Charm</color>",
                                             "Equip: attack +20% for the whole battle."}));
  EXPECT_FALSE(cards()->AnyItemUsing());
}

// In the tutorial battle a card has 9 uses whatever is owned; it shows the
// owned amount until the first use, which shows 8.
TEST_F(BattleCard, TutorialCardsHaveNineUses) {
  Cards(4001, 2);
  StartBattle();
  game::MenuGameData::Instance(*world).IsTutorial = true;
  cards()->Initialize(*player());
  EXPECT_EQ(card(0)->Amount(), 9);
  EXPECT_EQ(Text(view(0)->amount), "2");
  EXPECT_FALSE(Refused(0));
  ASSERT_TRUE(RunUntil([&] { return card(0)->UseCount() == 1; }, 60));
  EXPECT_EQ(Text(view(0)->amount), "8");
}

// A second Skill card and the magic are refused while a Skill card runs
// between its tap and its end; taps outside CONTROLABLE change nothing.
TEST_F(BattleCard, PendingSkillCardRefusesTheMagicAndASecondSkillCard) {
  Cards(4101, 2, 4102, 2);
  StartBattle();
  world->State<game::BattleState>().state = State::GAMEOVER;
  EXPECT_FALSE(Refused(0));
  EXPECT_FALSE(cards()->AnyItemUsing());
  world->State<game::BattleState>().state = State::CONTROLABLE;

  EXPECT_FALSE(Refused(0));
  EXPECT_TRUE(cards()->IsSkillCardPending());
  world->RunFrames(2);
  EXPECT_TRUE(Refused(1));
  magic()->OnUseMagic();
  EXPECT_EQ(magic()->state(), game::BattleMagicMagicController::State::Standby);
  ASSERT_TRUE(RunUntil([&] { return familiar()->State() == FamiliarState::SKILL; }, 60));
  ASSERT_TRUE(RunUntil([&] { return card(0)->state() == CardState::CoolTimeWait; }, 1200));
  EXPECT_EQ(familiar()->State(), FamiliarState::CONTROLABLE);
  EXPECT_FALSE(cards()->IsSkillCardPending());
  EXPECT_FALSE(Refused(1));
}

}  // namespace
}  // namespace skills_test

namespace skills_test {
namespace {

// A single card in the third slot is the row's only card, at the place of a
// row of one.
TEST_F(BattleCard, OneCardInTheLastSlotIsARowOfOne) {
  Cards(0, 0, 0, 0, 4001, 2);
  StartBattle();
  ASSERT_EQ(cards()->CardCount(), 1);
  EXPECT_TRUE(card(0)->object().activeSelf());
  EXPECT_FALSE(card(1)->object().activeSelf());
  EXPECT_EQ(view(0)->base_position->LocalPosition(), cards()->position1[0]);
  EXPECT_EQ(card(0)->MstBattleItemRow()->mst_id, 4001);
}

// Who may choose which card: a magic-recovering Recover card not while the
// familiar casts; a Skill card not while it is stunned, casting or in a
// skill; no card once it is dead or for another familiar than its own.
TEST_F(BattleCard, ChoosingDependsOnTheFamiliarsState) {
  AddRows("MstBattleItem", nlohmann::json::array({{{"id", 98},
                                                   {"mst_id", 4902},
                                                   {"type", 1},
                                                   {"bullet_id", 24001},
                                                   {"item_id", 4001},
                                                   {"take_amount", 3},
                                                   {"use_tsukaima", 200}}}));
  Cards(4004, 2, 4101, 2, 4902, 2);  // magic water, a Skill card of familiar 100, a heal of familiar 200
  StartBattle();
  struct Case {
    FamiliarState state;
    bool magic_water, skill;
  };
  for (const Case c : {Case{FamiliarState::CONTROLABLE, true, true}, Case{FamiliarState::MAGIC, false, false},
                       Case{FamiliarState::STUN, true, false}, Case{FamiliarState::SKILL, true, false},
                       Case{FamiliarState::DEAD, false, false}}) {
    familiar()->StartMagic();  // any state change goes through the familiar
    switch (c.state) {
      case FamiliarState::CONTROLABLE:
        familiar()->EndMagic();
        break;
      case FamiliarState::STUN:
        familiar()->Stun();
        break;
      case FamiliarState::SKILL:
        familiar()->EndMagic();
        familiar()->StartSkill(4101, nullptr);
        break;
      case FamiliarState::DEAD:
        familiar()->EndMagic();
        familiar()->Dead();
        break;
      default:
        break;
    }
    ASSERT_EQ(familiar()->State(), c.state);
    EXPECT_EQ(card(0)->IsAbleToDecide(), c.magic_water) << static_cast<int>(c.state);
    EXPECT_EQ(card(1)->IsAbleToDecide(), c.skill) << static_cast<int>(c.state);
    EXPECT_FALSE(card(2)->IsAbleToDecide()) << static_cast<int>(c.state);
  }
}

}  // namespace
}  // namespace skills_test
