#include "game/menus/areamap/AreaSelectController.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/icons/WorldBGIcon.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/menus/areamap/AreaInfoWindow.h"
#include "game/menus/areamap/AreaSelectIcon.h"
#include "game/menus/areamap/AreaSelectRoad.h"
#include "game/menus/equipment/EquipmentDialog.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"
#include "game/menus/panels/TsukaimaParamView.h"

namespace game {

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

void AreaSelectController::Awake() {
  if (CommonHeader* header = CommonHeader::Instance(world())) header->Active();
}

void AreaSelectController::Start() {
  if (engine::SceneObject* blocker = restrict_input.Get()) blocker->SetActive(false);
  StartRoutine(InitializeAreaSelect());
}

engine::Vec2 AreaSelectController::CalcPosition(int index) const {
  const float i = static_cast<float>(index);
  return {icon_x * std::sin(i * icon_y * kDegToRad), i * icon_y};
}

AreaSelectIcon* AreaSelectController::IconAt(int index) const {
  for (const engine::Ref<AreaSelectIcon>& ref : icon_list_)
    if (AreaSelectIcon* icon = ref.Get(); icon != nullptr && icon->Index() == index) return icon;
  return nullptr;
}

AreaSelectRoad* AreaSelectController::RoadAt(int index) const {
  if (index < 0 || index >= static_cast<int>(road_list_.size())) return nullptr;
  return road_list_[static_cast<std::size_t>(index)].Get();
}

AreaSelectIcon* AreaSelectController::CreateIcon(const MstArea& area, int index) {
  engine::World& w = world();
  AreaSelectIcon* source = icon_source.Get();
  if (source == nullptr) {
    w.log().Error("area map: no icon source; area " + std::to_string(area.mst_id) + " is left out");
    return nullptr;
  }
  engine::SceneObject* copy = w.Clone(source->object(), source->object().parent());
  if (copy == nullptr) return nullptr;  // logged by the World
  copy->SetName(std::to_string(index));
  AreaSelectIcon* icon = copy->GetComponent<AreaSelectIcon>();
  if (icon == nullptr) {
    w.log().Error("area map: the copy of '" + source->object().Path() + "' has no AreaSelectIcon; area " +
                  std::to_string(area.mst_id) + " is left out");
    w.Destroy(copy);
    return nullptr;
  }
  icon->SetController(this);
  icon->SetIcon(area.mst_id);
  icon->SetIndex(index);
  icon->SetMedal(PlayerQuestManager::GetAreaMedalType(w, area.mst_id));
  const engine::Vec2 at = CalcPosition(index);
  icon->SetPosition(at.x, at.y);
  const bool warning = SpEnemyManager::IsWarningArea(w, area.mst_id);
  icon->SetSpEnemyVisible(warning);
  if (warning) icon->SetSpEnemyIcon(w.State<GlobalData>().SaveData.spEnemyLotData.enemyID);
  return icon;
}

AreaSelectRoad* AreaSelectController::CreateRoad(AreaSelectIcon& from, AreaSelectIcon& to, int index) {
  engine::World& w = world();
  AreaSelectRoad* source = road_source.Get();
  if (source == nullptr) {
    w.log().Error("area map: no road source; road " + std::to_string(index) + " is left out");
    return nullptr;
  }
  engine::SceneObject* copy = w.Clone(source->object(), source->object().parent());
  if (copy == nullptr) return nullptr;
  copy->SetName(std::to_string(index));
  AreaSelectRoad* road = copy->GetComponent<AreaSelectRoad>();
  engine::RectTransform* size = road != nullptr ? road->size_obj.Get() : nullptr;
  if (size == nullptr || from.object().GetComponent<engine::RectTransform>() == nullptr ||
      to.object().GetComponent<engine::RectTransform>() == nullptr) {
    w.log().Error("area map: road " + std::to_string(index) +
                  " has no road, size or icon rectangle; its slot stays empty");
    w.Destroy(copy);
    return nullptr;
  }
  const engine::Vec3 a = from.object().LocalPosition();
  const engine::Vec3 b = to.object().LocalPosition();
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  copy->SetLocalPosition(a);
  size->SetSize({std::sqrt(dx * dx + dy * dy), size->Size().y});
  size->Relayout();  // the road's picture stretches along
  copy->SetLocalRotation(std::atan2(dy, dx) * kRadToDeg);
  return road;
}

int AreaSelectController::GetInitialScrollIndex(const std::vector<const MstArea*>& areas) const {
  const int count = static_cast<int>(areas.size());
  if (count == 0) return 0;
  engine::World& w = world();
  int cleared = 0;
  for (const MstArea* area : areas) cleared += PlayerQuestManager::GetIsClearArea(w, area->mst_id) ? 1 : 0;
  if (cleared == count) cleared = count - 1;
  if (IsPlayClearArea() || !IsPrevPlayAreaSameWorld()) return cleared;
  const int selected = MenuGameData::Instance(w).SelectedAreaID;
  for (int i = 0; i < count; ++i)
    if (areas[static_cast<std::size_t>(i)]->mst_id == selected) return i;
  return 0;
}

bool AreaSelectController::IsPlayClearArea() const {
  engine::World& w = world();
  const MenuGameData& menu = MenuGameData::Instance(w);
  if (PlayerQuestManager::GetAreaData(w, menu.SelectedAreaID) == nullptr) return false;
  const MstArea* area = w.State<MasterTables>().Get<MstArea>(menu.SelectedAreaID);
  if (area == nullptr || area->worldId != menu.SelectedWorldID) return false;
  return PlayerQuestManager::GetIsClearArea(w, menu.SelectedAreaID) && menu.SelectedAreaClearState < 2;
}

bool AreaSelectController::IsPrevPlayAreaSameWorld() const {
  engine::World& w = world();
  const MenuGameData& menu = MenuGameData::Instance(w);
  const MstArea* area = w.State<MasterTables>().Get<MstArea>(menu.SelectedAreaID);
  return area != nullptr && area->worldId == menu.SelectedWorldID;
}

bool AreaSelectController::IsPlayClearQuest() const {
  engine::World& w = world();
  return PlayerQuestManager::GetIsClearQuest(w, MenuGameData::Instance(w).SelectedQuestID);
}

void AreaSelectController::OnClickArea(AreaSelectIcon& icon) {
  if (state_ != STATE::INIT && state_ != STATE::CONTROLABLE) return;
  for (const engine::Ref<AreaSelectIcon>& ref : icon_list_)
    if (AreaSelectIcon* other = ref.Get()) other->SetSelected(other == &icon);
  if (AreaInfoWindow* info = area_info_window.Get()) info->Reset(icon.MstID(), icon.Index());
  MenuGameData& menu = MenuGameData::Instance(world());
  menu.SelectedAreaID = icon.MstID();
  menu.SelectedAreaClearState = PlayerQuestManager::GetAreaMedalType(world(), icon.MstID());
}

void AreaSelectController::Leave(float fade_step) {
  Fader::FadeOut(world());
  state_ = STATE::END;
  Snd::Fade(world(), Snd::CH::BGM, fade_step, true);
}

void AreaSelectController::OnClickBattleStart() {
  if (state_ != STATE::CONTROLABLE) return;
  if (icon_list_.empty()) {
    world().log().Warning("area map: no area to start; only Back is taken");
    return;
  }
  Leave(kLeaveFade);
  engine::World& w = world();
  MenuGameData::Instance(w).summonerDatas =
      std::vector<SummonerData>{w.State<GlobalData>().SaveData.summonerData};
  StartRoutine(GotoBattle());
}

void AreaSelectController::OnClickBack() {
  if (state_ != STATE::CONTROLABLE) return;
  Leave(kLeaveFade);
  StartRoutine(BackToHome());
}

void AreaSelectController::OnClickTsukaima() {
  if (state_ != STATE::CONTROLABLE) return;
  if (icon_list_.empty()) {
    world().log().Warning("area map: no area in this world; only Back is taken");
    return;
  }
  state_ = STATE::OTHERMENU;
  LoadEquipment();
}

void AreaSelectController::LoadEquipment() {
  PrefabFactory::CreateFor(*this, "Equipment", PrefabFactory::PrefabType::Equipment,
                           [](AreaSelectController& map, engine::SceneObject* obj) {
                             EquipmentDialog* dialog =
                                 obj != nullptr ? obj->GetComponent<EquipmentDialog>() : nullptr;
                             if (dialog == nullptr) {
                               if (obj != nullptr) map.world().Destroy(obj);
                               map.world().log().Warning(
                                   "area map: 'Equipment' arrived without an EquipmentDialog; the map is "
                                   "controllable again");
                               map.state_ = STATE::CONTROLABLE;
                               return;
                             }
                             dialog->SetCallback(BindToOwner(
                                 map, [](AreaSelectController& self) { self.OnFinishTsukaimaFormation(); }));
                           });
}

void AreaSelectController::OnFinishTsukaimaFormation() {
  if (state_ != STATE::OTHERMENU) return;
  state_ = STATE::CONTROLABLE;
  ShowFormation();
}

void AreaSelectController::ShowFormation() {
  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(world());
  if (now == nullptr) return;
  if (TsukaimaParamView* view = tsukaima_param_view.Get()) view->SetTsukaima(now->m_TsukaimaMstId);
  if (TsukaimaMagicParamView* view = tsukaima_magic_param_view.Get())
    view->SetTsukaimaMagic(now->m_MagicMstId);
}

engine::Routine AreaSelectController::BackToHome() {
  engine::World& w = world();
  co_await engine::Until([&w] { return Fader::isEnd(w); });
  SceneControl::SetNowScene(w, SceneControl::SCENE::HOMEMENU);
}

engine::Routine AreaSelectController::GotoBattle() {
  engine::World& w = world();
  co_await engine::Until([&w] { return Fader::isEnd(w); });
  SceneControl::SetNowScene(w, SceneControl::SCENE::BATTLE);
  PlayerTelemetryManager::SendPlayArea(w, MenuGameData::Instance(w).SelectedAreaID);
}

engine::Routine AreaSelectController::GotoSpEnemy() {
  engine::World& w = world();
  co_await engine::Until([&w] { return Fader::isEnd(w); });
  SceneControl::SetNowScene(w, SceneControl::SCENE::TOSPENEMY);
}

void AreaSelectController::Describe(engine::TypeBuilder<AreaSelectController>& t) {
  using C = AreaSelectController;
  t.Field("bg", &C::bg)
      .Field("scroll_content", &C::scroll_content)
      .Field("scroll_rect", &C::scroll_rect)
      .Field("icon_source", &C::icon_source)
      .Field("road_source", &C::road_source)
      .Field("icon_x", &C::icon_x)
      .Field("icon_y", &C::icon_y)
      .Field("area_info_window", &C::area_info_window)
      .Field("tsukaima_param_view", &C::tsukaima_param_view)
      .Field("tsukaima_magic_param_view", &C::tsukaima_magic_param_view)
      .Field("restrict_input", &C::restrict_input)
      .Action("OnClickBattleStart", &C::OnClickBattleStart)
      .Action("OnClickBack", &C::OnClickBack)
      .Action("OnClickTsukaima", &C::OnClickTsukaima)
      .Action("OnFinishTsukaimaFormation", &C::OnFinishTsukaimaFormation);
}

}  // namespace game
