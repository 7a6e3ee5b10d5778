#include "game/battle/scene/Scene_BattleDirectStart.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/SceneControl.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/net/ApiRequests.h"
#include "game/net/URLAccess.h"
#include "game/tutorial/Scene_TutorialTop.h"

namespace game {

namespace {
// The controller object of the initial scene.
constexpr const char* kInitialSceneController = "Scene_Init";
// Runs frames of 1/60 s until done holds; false when the frame bound is
// reached first. Each frame first waits for the transfers under way, as a
// frame on the manual clock does by itself, so that a run in real time
// downloads in as many frames as a headless one.
bool RunUntil(engine::World& world, const std::function<bool()>& done) {
  for (int frame = 0; !done(); ++frame) {
    if (frame == Scene_BattleDirectStart::kDownloadFrameLimit) return false;
    engine::HttpClient::Of(world).AwaitOutstanding();
    world.Frame(engine::Time::kFixedDelta);
  }
  return true;
}

// The server's asset list into the downloader; false (logged) when it could not be had.
bool TakeServerList(engine::World& world, AssetBundleDownloader& downloader) {
  Api::Request::Asset::Info api(world);
  while (true) {
    api.Request();
    if (!RunUntil(world, [&api] { return !api.IsApiWait(); })) break;
    if (!api.IsApiError()) {
      downloader.TakeList(api.result.response.manifest, "asset/info");
      return true;
    }
    if (!api.IsRetry()) break;
  }
  world.log().Warning("battle start: the asset list could not be fetched; the built-in list is taken");
  return false;
}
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

bool Scene_BattleDirectStart::DownloadBundles(engine::World& world) {
  engine::Log& log = world.log();
  engine::SceneObject* holder = world.CreateObject("AssetBundleDownloader");
  AssetBundleDownloader* downloader = holder->AddComponent<AssetBundleDownloader>();
  const SaveString& user = world.State<GlobalData>().SaveData.userData.userID;
  const bool has_account = user && !user->empty();
  bool taken = false;
  if (!URLAccess::ApiURL(world).empty()) {
    if (has_account)
      taken = TakeServerList(world, *downloader);
    else
      log.Info("battle start: the save holds no account; the built-in asset list is taken");
  }
  if (!taken) downloader->ForceDownloadOK();
  bool complete = !downloader->IsNeedDownload();
  if (!complete && URLAccess::AssetBundleURL(world).empty()) {
    // Information only: the built-in areas need no bundle, and a battle whose
    // map or art is in a missing bundle logs what it misses when it loads.
    log.Info("battle start: " + std::to_string(downloader->GetTotalSize()) +
             " bytes of bundles are missing and no content server is set; they stay missing");
  } else if (!complete) {
    log.Info("battle start: downloading " + std::to_string(downloader->GetTotalSize()) + " bytes of bundles");
    downloader->DLAssetBundle();
    if (!RunUntil(world, [downloader] { return downloader->IsDownloadComplete(); }))
      log.Error("battle start: the bundle download did not end within " +
                std::to_string(kDownloadFrameLimit) + " frames");
    else if (downloader->IsDownloadFailed())
      log.Error("battle start: the bundle download failed; the battle starts without the missing bundles");
    complete = !downloader->IsNeedDownload();
  }
  world.DestroyNow(holder);
  return complete;
}

bool Scene_BattleDirectStart::Begin(engine::World& world, int area_id) {
  if (!StartUp(world) || !Prepare(world, area_id)) return false;
  DownloadBundles(world);
  SceneControl::SetNowScene(world, SceneControl::SCENE::BATTLE);
  return true;
}

bool Scene_BattleDirectStart::RequestTutorialBattle(engine::World& world) {
  if (!Prepare(world, kTutorialArea)) return false;
  Scene_TutorialTop::ToBattle(world);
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
