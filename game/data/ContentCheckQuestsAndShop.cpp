// The references of the quest, reward and shop tables.
#include "game/data/ContentChecker.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game::content_check {

void CheckQuestsAndShop(Checker& c, const std::unordered_set<int>* reward_groups) {
  std::unordered_set<int> pack_set;
  const auto* packs = c.Groups<MstShopItemPack>(pack_set, [](const MstShopItemPack& r) { return r.pack_id; });

  c.Each<MstQuest>(
      [&](const MstQuest& r) { c.Ref<MstQuest>(r, "requireQuest", r.requireQuest, Zero::IsNone); });
  c.Each<MstWorld>([&](const MstWorld& r) {
    c.Ref<MstQuest>(r, "questId", r.questId);
    c.Ref<MstItem>(r, "keyId", r.keyId, Zero::IsNone);
  });
  c.Each<MstArea>([&](const MstArea& r) {
    c.Ref<MstWorld>(r, "worldId", r.worldId);
    c.Ref<MstArea>(r, "require_area", r.require_area, Zero::IsNone);
    c.Ref<MstSound>(r, "bgm", r.bgm, Zero::IsNone);
  });
  c.Each<MstReward>([&](const MstReward& r) { c.Ref<MstItem>(r, "item_id", r.item_id); });
  c.Each<MstAdsReward>([&](const MstAdsReward& r) { c.Ref<MstItem>(r, "item_id", r.item_id); });
  c.Each<MstShopLineup>([&](const MstShopLineup& r) {
    c.Ref<MstItem>(r, "payment_item_id", r.payment_item_id, Zero::IsNone);
    // The product is an item, or a pack named by the pack rows' pack_id.
    const bool is_pack = packs != nullptr && packs->count(r.item_id) != 0;
    if (!is_pack) c.Ref<MstItem>(r, "item_id", r.item_id);
    switch (r.condition) {
      case ShopSellCondition::ClearArea:
        c.Ref<MstArea>(r, "conditionValue", r.conditionValue);
        break;
      case ShopSellCondition::WorldUnlocked:
        c.Ref<MstWorld>(r, "conditionValue", r.conditionValue);
        break;
      case ShopSellCondition::HaveTsukaima:
        c.Ref<MstTsukaima>(r, "conditionValue", r.conditionValue);
        break;
      default:
        break;
    }
  });
  c.Each<MstShopItemPack>([&](const MstShopItemPack& r) { c.Ref<MstItem>(r, "item_id", r.item_id); });
  c.Each<MstShopTalkGroup>([&](const MstShopTalkGroup& r) {
    c.GroupRef(r, "reward_group_id", r.reward_group_id, reward_groups, "MstReward group", Zero::IsNone);
    // The reward comes with the last page; a talk the player could replace
    // before it (another talk, leaving) would lose it, and a once-only
    // group is recorded as played when it starts.
    if (r.reward_group_id > 0 && !r.force)
      c.Report(r, "force", "a talk group with a reward must be forced, or its reward can be lost");
    if (r.lotcondition == ShopTalkLotType::PlayWorld) c.Ref<MstWorld>(r, "lotparam", r.lotparam);
    if (r.lotcondition == ShopTalkLotType::ClearArea) c.Ref<MstArea>(r, "lotparam", r.lotparam);
  });
  c.Each<MstShopTalk>([&](const MstShopTalk& r) { c.Ref<MstShopTalkGroup>(r, "group_id", r.group_id); });
}

}  // namespace game::content_check
