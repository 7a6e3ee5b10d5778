#include "game/menus/areamap/AreaSelectIcon.h"

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerQuestManager.h"
#include "game/frame/icons/AreaIcon.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/menus/areamap/AreaSelectController.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

using panel_widgets::SetActive;

void AreaSelectIcon::Awake() {
  SetActive(unlock_particle, false);
  if (engine::ParticleSystem* p = unlock_particle2.Get()) p->emission = false;
}

void AreaSelectIcon::SetIcon(int mst_id) {
  const MstArea* area = world().State<MasterTables>().Get<MstArea>(mst_id);
  if (area == nullptr) return;
  mst_id_ = mst_id;
  if (AreaIcon* i = icon.Get()) i->SetIcon(area->areaIcon);
}

void AreaSelectIcon::SetMedal(int clear_state) {
  SetActive(medal_grey, clear_state == 1 || clear_state == 2);
  SetActive(medal_copper, clear_state == 3);
  SetActive(medal_silver, clear_state == 4);
  SetActive(medal_gold, clear_state == 5);
}

void AreaSelectIcon::SetPosition(float x, float y) {
  engine::RectTransform::Of(object())->SetAnchoredPosition({x, y});
}

void AreaSelectIcon::SetSpEnemyVisible(bool visible) { SetActive(sp_enemy_icon_root, visible); }

void AreaSelectIcon::SetSpEnemyIcon(int enemy_id) {
  if (MonsterIcon* m = sp_enemy_icon.Get()) m->SetIcon(enemy_id);
}

void AreaSelectIcon::SetSelected(bool on) { SetActive(selected, on); }

bool AreaSelectIcon::IsOK() const {
  const AreaIcon* i = icon.Get();
  return i != nullptr && i->AreaImage() != nullptr;
}

bool AreaSelectIcon::IsLoadDone() const {
  const AreaIcon* i = icon.Get();
  return i == nullptr || i->IsDone();
}

void AreaSelectIcon::SetSelectable() { Tint(PlayerQuestManager::GetIsClearRequireArea(world(), mst_id_)); }

void AreaSelectIcon::SetSelectableForceDisactive() { Tint(false); }

void AreaSelectIcon::Tint(bool unlocked) {
  if (AreaIcon* i = icon.Get())
    if (engine::SpriteRenderer* image = i->AreaImage())
      image->color = unlocked ? engine::Color{1, 1, 1, 1} : kLocked;
  if (engine::Button* b = button.Get()) b->SetInteractable(unlocked);
}

void AreaSelectIcon::PlayUnlockEffect() { StartRoutine(CoPlayUnlockEffect()); }

engine::Routine AreaSelectIcon::CoPlayUnlockEffect() {
  SetActive(unlock_particle, true);
  if (engine::ParticleSystem* p = unlock_particle2.Get()) p->emission = true;
  co_await engine::Seconds(kUnlockEmitSeconds);
  if (engine::ParticleSystem* p = unlock_particle2.Get()) p->emission = false;
  co_await engine::Seconds(kUnlockFadeSeconds);
  SetActive(unlock_particle, false);
}

void AreaSelectIcon::SetController(AreaSelectController* controller) { controller_.Reset(controller); }

void AreaSelectIcon::OnClickArea() {
  if (AreaSelectController* c = controller_.Get()) c->OnClickArea(*this);
}

void AreaSelectIcon::Describe(engine::TypeBuilder<AreaSelectIcon>& t) {
  using V = AreaSelectIcon;
  t.Field("icon", &V::icon)
      .Field("medal_grey", &V::medal_grey)
      .Field("medal_copper", &V::medal_copper)
      .Field("medal_silver", &V::medal_silver)
      .Field("medal_gold", &V::medal_gold)
      .Field("selected", &V::selected)
      .Field("button", &V::button)
      .Field("unlock_particle", &V::unlock_particle)
      .Field("unlock_particle2", &V::unlock_particle2)
      .Field("sp_enemy_icon_root", &V::sp_enemy_icon_root)
      .Field("sp_enemy_icon", &V::sp_enemy_icon)
      .Action("OnClickArea", &V::OnClickArea);
}

}  // namespace game
