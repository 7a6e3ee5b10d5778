#include "game/battle/scene/BattleLoader.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/effects/BattleParticleFactory.h"
#include "game/battle/effects/BattleShadowFactory.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapManager.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/SkillBGFactory.h"
#include "game/battle/skills/SkillCutinFactory.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/Fader.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/sound/Snd.h"
#include "game/story/TsukaimaBattleTalkFactory.h"

namespace game {

namespace {
constexpr int kSoundGameStart = 1018;
constexpr int kRainMessage1 = 1200001;
constexpr int kRainMessage2 = 1200002;

void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}
}  // namespace

void BattleLoader::WireBulletTargets(Scene_Battle& scene) {
  BulletManager* bullets = BulletManager::Instance(scene.world());
  if (bullets == nullptr) return;
  engine::World* w = &scene.world();
  bullets->familiar_source = [w](std::vector<BattleCharObject*>& out) {
    if (BattleTsukaimaManager* m = BattleTsukaimaManager::Instance(*w))
      for (const auto& t : m->TsukaimaList())
        if (BattleTsukaimaObject* f = t.Get()) out.push_back(f);
  };
  bullets->enemy_source = [w](std::vector<BattleCharObject*>& out) {
    if (BattleEnemyManager* m = BattleEnemyManager::Instance(*w))
      for (const auto& e : m->EnemyList())
        if (EnemyObject* enemy = e.Get()) out.push_back(enemy);
  };
}

engine::Routine BattleLoader::Run(Scene_Battle& scene) {
  engine::World& w = scene.world();
  MenuGameData& menu = MenuGameData::Instance(w);
  const game::MstArea* area = w.State<MasterTables>().Get<game::MstArea>(menu.SelectedAreaID);
  scene.mst_area_ = area;
  if (area == nullptr) {
    scene.LeaveForAreaMap("area " + std::to_string(menu.SelectedAreaID) + " has no MstArea row");
    co_return;
  }
  auto& players = scene.players;

  // 1. The players.
  for (std::size_t i = 0; i < players.size(); ++i) {
    BattlePlayerController* player = players[i].Get();
    if (player == nullptr) continue;
    const bool has_entry = menu.summonerDatas && i < menu.summonerDatas->size();
    if (!has_entry)
      w.log().Warning("Scene_Battle: no summoner record for player " + std::to_string(i) +
                      "; the saved one is used");
    player->Init(0, 0, true,
                 has_entry ? (*menu.summonerDatas)[i] : w.State<GlobalData>().SaveData.summonerData);
  }

  // 2. The map.
  BattleMapManager* maps = BattleMapManager::Instance(w);
  if (maps == nullptr) {
    scene.LeaveForAreaMap("the scene has no BattleMapManager");
    co_return;
  }
  maps->LoadMap();
  while (!maps->IsLoadFinishMap() && !maps->IsLoadFailed()) co_await engine::NextFrame();
  if (maps->IsLoadFailed() || maps->Map() == nullptr) {
    scene.LeaveForAreaMap("the map of area " + std::to_string(menu.SelectedAreaID) + " could not be loaded");
    co_return;
  }
  BattleMapController* map = maps->Map();

  // 3. The wave table, the waiting special enemy first.
  EnemyTableManager* table = EnemyTableManager::Instance(w);
  if (table != nullptr) {
    table->Init();
    if (SpEnemyManager::IsWarningArea(w, menu.SelectedAreaID)) table->AddSpEnemy();
  }

  // 4.
  SetActive(scene.skill_info_object, false);
  scene.SetState(Scene_Battle::STATE::LOADING);

  // 5. The pools.
  if (table != nullptr) table->PoolEnemy();
  if (BattleShadowFactory* f = BattleShadowFactory::Instance(w)) f->PoolShadow();
  if (BulletFactory* f = BulletFactory::Instance(w)) f->PoolBullet();
  if (BattleParticleFactory* f = BattleParticleFactory::Instance(w)) f->PoolParticle();
  if (SkillBGFactory* f = SkillBGFactory::Instance(w)) f->PoolSkillBG();
  if (SkillCutinFactory* f = SkillCutinFactory::Instance(w)) f->PoolSkillCutin();

  // 6. The familiars, at the map's start tile.
  BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(w);
  const engine::Vec2 start = map->TsukaimaFirstPosition();
  const engine::Vec3 start_position{start.x, start.y, 0};
  const PlayerEquipment* equipment = PlayerEquipmentManager::GetNowEquipment(w);
  if (familiars == nullptr) {
    scene.LeaveForAreaMap("the scene has no BattleTsukaimaManager");
    co_return;
  }
  if (menu.IsTutorial) {
    if (!players.empty() && players[0])
      familiars->LoadTsukaima(PlayerEquipmentManager::kTutorialTsukaimaId, players[0].Get(), start_position);
  } else {
    if (equipment == nullptr) {
      scene.LeaveForAreaMap("the current familiar has no equipment set");
      co_return;
    }
    for (const auto& p : players)
      if (p) familiars->LoadTsukaima(equipment->m_TsukaimaMstId, p.Get(), start_position);
  }

  // 7. Wait for the familiars and every pool.
  while (!familiars->IsLoadFinishTsukaima() && !familiars->IsLoadFailed()) co_await engine::NextFrame();
  if (familiars->IsLoadFailed()) {
    scene.LeaveForAreaMap("the familiar could not be loaded");
    co_return;
  }
  while (table != nullptr && !table->IsPooled()) co_await engine::NextFrame();
  while (BattleShadowFactory::Instance(w) != nullptr && !BattleShadowFactory::Instance(w)->IsPooled())
    co_await engine::NextFrame();
  while (BulletFactory::Instance(w) != nullptr && !BulletFactory::Instance(w)->IsPooled())
    co_await engine::NextFrame();
  while (BattleParticleFactory::Instance(w) != nullptr && !BattleParticleFactory::Instance(w)->IsPooled())
    co_await engine::NextFrame();
  while (SkillBGFactory::Instance(w) != nullptr && !SkillBGFactory::Instance(w)->IsPooled())
    co_await engine::NextFrame();
  while (SkillCutinFactory::Instance(w) != nullptr && !SkillCutinFactory::Instance(w)->IsPooled())
    co_await engine::NextFrame();
  WireBulletTargets(scene);

  // 8. The equipment.
  if (menu.IsTutorial) {
    const PlayerEquipment tutorial = PlayerEquipmentManager::GetTutorialEquipment();
    if (!players.empty() && players[0]) players[0]->InitEquips(&tutorial);
  } else {
    for (const auto& p : players)
      if (p) p->InitEquips(equipment);
  }

  // 9. The pool templates are put away (the particle effects stay shown:
  // they are emitted in place).
  co_await engine::NextFrame();
  if (EnemyTableManager* t = EnemyTableManager::Instance(w)) t->SetDisactivePoolEnemy();
  if (BattleShadowFactory* f = BattleShadowFactory::Instance(w)) f->SetDisactivePoolShadow();
  if (BulletFactory* f = BulletFactory::Instance(w)) f->SetDisactivePoolBullet();
  if (SkillBGFactory* f = SkillBGFactory::Instance(w)) f->SetDisactivePoolSkillBG();
  if (SkillCutinFactory* f = SkillCutinFactory::Instance(w)) f->SetDisactivePoolSkillCutin();

  // 10. The area's name, waves and time limit.
  if (BattleAreaInfoView* info = scene.area_info_view.Get()) {
    info->Init(area->name, table ? static_cast<int>(table->Table().size()) : 0);
    info->InitTime(area->limitTime);
  }

  // 11.-12. The map's camera; the screen opens.
  if (BattleMapManager* m = BattleMapManager::Instance(w); m && m->Map())
    scene.normal_camera_battle.Reset(m->Map()->Camera());
  scene.updateCamera(Scene_Battle::CameraState::Normal);
  Fader::FadeIn(w);
  while (!Fader::isEnd(w)) co_await engine::NextFrame();

  // 13. The start banner and the area's music.
  scene.SetState(Scene_Battle::STATE::GAMESTART);
  SetActive(scene.game_start, true);
  Snd::Play(w, kSoundGameStart, Snd::CH::SE_ONESHOT);
  Snd::Play(w, area->bgm, Snd::CH::BGM, true);
  co_await engine::Seconds(kStartBannerSeconds);

  // 14. The battle runs.
  SetActive(scene.game_start, false);
  scene.SetState(Scene_Battle::STATE::CONTROLABLE);
  if (TsukaimaBattleTalkFactory* talk = TsukaimaBattleTalkFactory::Instance(w)) {
    const BattlePlayerController* first = !players.empty() ? players[0].Get() : nullptr;
    talk->Create(first != nullptr ? first->TsukaimaObject() : nullptr, area->mst_id);
  }
  w.log().Info("Scene_Battle: area " + std::to_string(area->mst_id) + " is controllable, limit " +
               std::to_string(area->limitTime) + " s");
  if (area->weather == WeatherType::Rain) {
    if (BattlePopupManager* popups = BattlePopupManager::Instance(w)) {
      popups->QueueMessage(CommonMessage::Get(w, kRainMessage1));
      popups->QueueMessage(CommonMessage::Get(w, kRainMessage2));
    }
    if (BulletManager* bullets = BulletManager::Instance(w))
      bullets->CreateForBullet(kWeatherBulletId, 0, 0, 0, nullptr, nullptr, 0);
  }
}

}  // namespace game
