#include "game/battle/scene/Scene_BattleDirectStart.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/frame/SceneControl.h"

namespace game {

namespace {
// The controller object of the initial scene.
constexpr const char* kInitialSceneController = "Scene_Init";
}  // namespace

bool Scene_BattleDirectStart::StartUp(engine::World& world) {
  const std::string initial(SceneControl::sceneName[static_cast<int>(SceneControl::SCENE::INIT)]);
  world.LoadSceneAsync(initial);
  // The scene completes at the start of the frame; its controller loads the
  // master tables while it wakes.
  world.Frame(engine::Time::kFixedDelta);
  if (world.CurrentSceneName() != initial) {
    world.log().Error("battle start: the initial scene '" + initial + "' did not load");
    return false;
  }
  if (engine::SceneObject* controller = world.Find(kInitialSceneController)) world.DestroyNow(controller);
  // Its first fixed step asked for the title; that request is withdrawn.
  SceneControl::SetNowScene(world, SceneControl::oldScene(world));
  return true;
}

bool Scene_BattleDirectStart::RequestBattle(engine::World& world, int area_id) {
  if (!Prepare(world, area_id)) return false;
  SceneControl::SetNowScene(world, SceneControl::SCENE::BATTLE);
  return true;
}

bool Scene_BattleDirectStart::Begin(engine::World& world, int area_id) {
  return StartUp(world) && RequestBattle(world, area_id);
}

bool Scene_BattleDirectStart::RequestTutorialBattle(engine::World& world) {
  if (!Prepare(world, kTutorialArea)) return false;
  MenuGameData& menu = MenuGameData::Instance(world);
  menu.IsTutorial = true;
  menu.SelectedQuestID = kTutorialQuest;
  menu.SelectedWorldID = kTutorialWorld;
  menu.SelectedAreaID = kTutorialArea;
  menu.summonerDatas = std::vector<SummonerData>{SummonerData{}};
  SceneControl::SetNowScene(world, SceneControl::SCENE::BATTLE);
  return true;
}

bool Scene_BattleDirectStart::BeginTutorial(engine::World& world) {
  return StartUp(world) && RequestTutorialBattle(world);
}

bool Scene_BattleDirectStart::Prepare(engine::World& world, int area_id) {
  const MasterTables& tables = world.State<MasterTables>();
  const MstArea* area = tables.Get<MstArea>(area_id);
  if (area == nullptr) {
    world.log().Error("battle start: area " + std::to_string(area_id) + " has no MstArea row");
    return false;
  }
  const MstWorld* area_world = tables.Get<MstWorld>(area->worldId);
  if (area_world == nullptr) {
    world.log().Error("battle start: world " + std::to_string(area->worldId) + " of area " +
                      std::to_string(area_id) + " has no MstWorld row");
    return false;
  }
  SaveData& save = world.State<GlobalData>().SaveData;
  save.Load();
  PlayerEquipmentList& sets = save.playerEquipmentList;
  if (sets.SearchPlayerEquipment(sets.currentTsukaima) == nullptr) {
    // The start loadout first, so that joining its familiar (which brings a
    // loadout of its own) keeps it.
    const PlayerEquipment start{};
    sets.AddPlayerEquipment(start);
    save.tsukaimaData.AddTsukaima(world, start.m_TsukaimaMstId);
    sets.currentTsukaima = start.m_TsukaimaMstId;
  }
  MenuGameData& menu = MenuGameData::Instance(world);
  menu.SelectedAreaID = area_id;
  menu.SelectedWorldID = area_world->mst_id;
  menu.SelectedQuestID = area_world->questId;
  const QuestAreaData* record = save.questData.SearchArea(area_id);
  menu.SelectedAreaClearState = record ? record->clear_state : 0;
  menu.summonerDatas = std::vector<SummonerData>{save.summonerData};
  menu.IsTutorial = false;
  return true;
}

}  // namespace game
