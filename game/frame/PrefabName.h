#pragma once
#include <string>
#include <string_view>

namespace game {

// Display-object names formed from a prefix and a master id written in
// decimal, zero-padded to at least six digits (eight for battle maps and
// monster icons, none for battle shadows); a longer number is written whole,
// a negative one with its sign before the zeros.
class PrefabName {
 public:
  static std::string TsukaimaIcon(int id) { return Format("TsukaimaIcon", id, 6); }
  static std::string TsukaimaChara(int id) { return Format("TsukaimaChara", id, 6); }
  static std::string TsukaimaBattleChara(int id) { return Format("TsukaimaBattleChara", id, 6); }
  static std::string TsukaimaBattleIcon(int id) { return Format("TsukaimaBattleIcon", id, 6); }
  static std::string TsukaimaMagic(int id) { return Format("TsukaimaMagicIcon", id, 6); }
  static std::string BasicMagic(int id) { return Format("BasicMagicIcon", id, 6); }
  static std::string Area(int id) { return Format("AreaIcon", id, 6); }
  static std::string WorldBG(int id) { return Format("WorldBG", id, 6); }
  static std::string World(int id) { return Format("WorldIcon", id, 6); }
  static std::string Quest(int id) { return Format("QuestIcon", id, 6); }
  static std::string BattleCard(int id) { return Format("BattleCardIcon", id, 6); }
  static std::string BattleMap(int id) { return Format("BattleMap", id, 8); }
  static std::string BattleEnemy(int id) { return Format("BattleEnemy", id, 6); }
  static std::string BattleShadow(int id) { return Format("BattleShadow", id, 1); }
  static std::string Bullet(int id) { return Format("Bullet", id, 6); }
  static std::string Magic(int id) { return Format("Magic", id, 6); }
  static std::string SkillBG(int id) { return Format("SkillBG", id, 6); }
  static std::string SkillCutin(int id) { return Format("SkillCutin", id, 6); }
  static std::string BattleItemTimeline(int id) { return Format("BattleItem", id, 6); }
  static std::string ItemIcon(int id) { return Format("ItemIcon", id, 6); }
  static std::string TsukaimaBannerIcon(int id) { return Format("TsukaimaBanner", id, 6); }
  static std::string QuestBanner(int id) { return Format("QuestBanner", id, 6); }
  static std::string WorldBanner(int id) { return Format("WorldBanner", id, 6); }
  static std::string MonsterIcon(int id) { return Format("MonsterIcon", id, 8); }

  // prefix + id zero-padded to at least digits digits.
  static std::string Format(std::string_view prefix, int id, int digits);
};

}  // namespace game
