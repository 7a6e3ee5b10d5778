// The references of the story and battle talk tables.
#include "game/data/ContentChecker.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game::content_check {

namespace {

void CheckTalkScript(Checker& c, const auto& row, EventTalkCommand command, int param1) {
  if (command == EventTalkCommand::BGM || command == EventTalkCommand::SE)
    c.Ref<MstSound>(row, "param1", param1);
}

}  // namespace

void CheckTalks(Checker& c, const std::unordered_set<int>* reward_groups) {
  const auto story_condition = [&](const MstEventTalkGroup& r, std::string_view field,
                                   EventTalkCondition condition, int param) {
    switch (condition) {
      case EventTalkCondition::ClearArea:
        c.Ref<MstArea>(r, field, param);
        break;
      case EventTalkCondition::WorldUnlocked:
        c.Ref<MstWorld>(r, field, param);
        break;
      case EventTalkCondition::HaveTsukaima:
        c.Ref<MstTsukaima>(r, field, param);
        break;
      default:
        break;
    }
  };
  c.Each<MstEventTalkGroup>([&](const MstEventTalkGroup& r) {
    story_condition(r, "conditionParam", r.fireCondition, r.conditionParam);
    story_condition(r, "conditionParam2", r.fireCondition2, r.conditionParam2);
    c.GroupRef(r, "reward_group_id", r.reward_group_id, reward_groups, "MstReward group", Zero::IsNone);
  });
  c.Each<MstEventTalk>([&](const MstEventTalk& r) {
    c.Ref<MstEventTalkGroup>(r, "group_id", r.group_id);
    CheckTalkScript(c, r, r.command, r.param1);
  });
  c.Each<MstBattleTalkGroup>([&](const MstBattleTalkGroup& r) {
    c.Ref<MstBattleTalkGroup>(r, "referID", r.referID, Zero::IsNone);
    c.Ref<MstEnemy>(r, "enemyID", r.enemyID);
    c.Ref<MstTsukaima>(r, "tsukaimaID", r.tsukaimaID);
  });
  c.Each<MstBattleTalk>([&](const MstBattleTalk& r) {
    c.Ref<MstBattleTalkGroup>(r, "group_id", r.group_id);
    CheckTalkScript(c, r, r.command, r.param1);
  });
  c.Each<MstBattleTsukaimaTalk>([&](const MstBattleTsukaimaTalk& r) {
    c.Ref<MstTsukaima>(r, "tsukaimaID", r.tsukaimaID);
    c.Ref<MstArea>(r, "areaID", r.areaID, Zero::IsNone);
  });
}

}  // namespace game::content_check
