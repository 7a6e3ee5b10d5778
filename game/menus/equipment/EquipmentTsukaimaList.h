#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/SaveRecords.h"
#include "game/menus/equipment/EquipmentListBase.h"

namespace engine {
class Text;
}

namespace game {

class TsukaimaAnimator;
class TsukaimaIcon;
class TsukaimaParamView;
struct MstTsukaima;

// One familiar of the familiar picker: icon and level when owned, the mask
// when not.
class EquipmentTsukaimaListItem : public EquipmentListItemBase {
 public:
  static void Describe(engine::TypeBuilder<EquipmentTsukaimaListItem>& t);
  engine::Ref<TsukaimaIcon> icon;
  engine::Ref<engine::SceneObject> not_have_mask;
  engine::Ref<engine::Text> level;

  // owned: the player's record of the familiar, null when not owned.
  void SetData(const MstTsukaima& row, const UserTsukaima* owned);
  bool IsHave = false;
  int mst_id = 0;
};

// The picker of the current familiar: every familiar of the master table,
// the owned ones choosable, the chosen one's stats and model (a tap on the
// model plays one of its attack or hurt motions, then Idle). Hands back the
// chosen familiar id.
class EquipmentTsukaimaList : public EquipmentListBase {
 public:
  static void Describe(engine::TypeBuilder<EquipmentTsukaimaList>& t);
  static constexpr float kDefaultScale = 16;

  engine::Ref<TsukaimaParamView> param_view;
  engine::Ref<engine::SceneObject> anime_root;  // parent of the model
  float tsukaima_scale = kDefaultScale;

  // Builds the grid and selects the current familiar.
  void Start() override;
  // Stops the model load in flight.
  void OnDestroy() override;

  void OnClickTsukaima(EquipmentTsukaimaListItem& cell);
  // An owned familiar becomes the choice: its stats and its model.
  void Select(int id);
  void OnClickTsukaimaAnimation();

  int CurrentValue() const override { return current_tsukaima_id_; }
  const std::vector<engine::Ref<EquipmentTsukaimaListItem>>& Cells() const { return cells_; }
  TsukaimaAnimator* TsukaimaAnime() const;

 private:
  void LoadTsukaimaAnime(int mst_id);
  void OnTsukaimaAnime(engine::SceneObject* model);
  void SetCursors(int id);

  std::vector<UserTsukaima> tsukaima_list_;
  std::vector<engine::Ref<EquipmentTsukaimaListItem>> cells_;
  int current_tsukaima_id_ = 0;
  engine::Ref<TsukaimaAnimator> tsukaima_anime_;
  engine::Ref<engine::SceneObject> tsukaima_model_;  // the arrived model itself, a child of anime_root
  engine::RoutineId anime_load_coroutine_ = 0;
};

}  // namespace game
