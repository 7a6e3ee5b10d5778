#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class BattleCharObject;
class TsukaimaBattleTalk;

// The battle scene's source of the familiar's opening line: draws the line
// from MstBattleTsukaimaTalk and shows it in a pooled balloon cloned from
// the hidden source object. The World's service while it lives.
class TsukaimaBattleTalkFactory : public engine::WorldService<TsukaimaBattleTalkFactory> {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaBattleTalkFactory>& t);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> _Root;    // parent of the balloons (this object when empty)
  engine::Ref<engine::SceneObject> _Source;  // the balloon to clone, hidden when the factory wakes

  void Awake() override;

  // The first row written for the area and the familiar, else one of the
  // familiar's rows for any area (areaID 0) drawn through the World's
  // Random, else "".
  std::string LotText(int tsukaima_mst_id, int area_id);
  // The familiar's line in a balloon (a recycled one first, else a clone of
  // the source under the root), added to ActiveList; null when there is no
  // line, no familiar or no usable source (those two logged once).
  TsukaimaBattleTalk* Create(const BattleCharObject* familiar, int area_id);

  // A balloon that has ended: out of ActiveList, into RecycleObjects (once).
  void Recycle(TsukaimaBattleTalk* balloon);

  const std::vector<engine::Ref<TsukaimaBattleTalk>>& ActiveList() const { return _ActiveList; }
  const std::vector<engine::Ref<TsukaimaBattleTalk>>& RecycleObjects() const { return _RecycleObjects; }

 private:
  void LogOnce(bool& flag, const std::string& why);

  std::vector<engine::Ref<TsukaimaBattleTalk>> _RecycleObjects;
  std::vector<engine::Ref<TsukaimaBattleTalk>> _ActiveList;
  bool no_familiar_logged_ = false;
  bool no_balloon_logged_ = false;
};

}  // namespace game
