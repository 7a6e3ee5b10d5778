#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class BattlePlayerController;
class BattleTsukaimaObject;

// Loads the familiar of each player controller at the start of the battle
// (its battle template "TsukaimaBattleChara" + six-digit id, then its model
// "TsukaimaChara" + six-digit id), keeps the familiars on the field and picks
// one as an enemy's target. The World's service while it lives.
class BattleTsukaimaManager : public engine::WorldService<BattleTsukaimaManager> {
 public:
  static void Describe(engine::TypeBuilder<BattleTsukaimaManager>& t);
  // The shadow type every familiar asks for.
  static constexpr int kShadowType = 1;
  // Designer field: parent of the familiars.
  engine::Ref<engine::SceneObject> root;

  // Loads and places one familiar; the start tile is the position's x and y
  // truncated toward zero.
  void LoadTsukaima(int tsukaima_mst_id, BattlePlayerController* player, engine::Vec3 initial_position);
  // Every player's familiar has loaded.
  bool IsLoadFinishTsukaima() const { return is_load_finish_tsukaima_; }
  // A familiar's battle template or model did not arrive, or arrived without
  // its familiar, or the save does not hold the familiar (outside the
  // tutorial): the battle cannot be fought.
  bool IsLoadFailed() const { return is_load_failed_; }
  const std::vector<engine::Ref<BattleTsukaimaObject>>& TsukaimaList() const { return tsukaima_list_; }
  // A random familiar, drawn again (ten draws at most) while the drawn one is
  // dead; may return a dead one, or null with no familiar.
  BattleTsukaimaObject* GetRandomTsukaima();

 private:
  void OnBattleCharaArrived(int mst_id, engine::Ref<BattlePlayerController> player, engine::Vec3 position,
                            engine::SceneObject* chara);
  void OnModelArrived(int mst_id, engine::Ref<BattlePlayerController> player, engine::Vec3 position,
                      engine::Ref<BattleTsukaimaObject> tsukaima, engine::SceneObject* model);
  void Fail(const std::string& why);
  void AttachShadow(BattleTsukaimaObject& tsukaima);

  std::vector<engine::Ref<BattleTsukaimaObject>> tsukaima_list_;
  bool is_load_finish_tsukaima_ = false;
  bool is_load_failed_ = false;
};

}  // namespace game
