#include "game/tutorial/Scene_TutorialTalk.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterDownloader.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/frame/Fader.h"
#include "game/frame/SceneControl.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/story/EventTalkKicker.h"

namespace game {

namespace {
constexpr std::int64_t kBytesPerMB = 1048576;
constexpr double kAfterDownloadSeconds = 1.0;
}  // namespace

void Scene_TutorialTalk::Start() {
  // The talk layer is a root of its own in the scene file, found by name.
  if (_EventTalkKicker.Get() == nullptr)
    if (engine::SceneObject* layer = world().Find(kTalkLayer))
      _EventTalkKicker.Reset(layer->GetComponent<EventTalkKicker>());
  if (engine::SceneObject* v = _AssetBundleDLView.Get()) v->SetActive(false);
  StartRoutine(CoUpdate());
}

void Scene_TutorialTalk::SetProgress(std::int64_t done, std::int64_t total) {
  if (AssetBundleDownloadView* v = _AssetBundleDownloadView.Get()) v->SetProgress(done, total);
}

engine::Routine Scene_TutorialTalk::CoUpdate() {
  engine::World& w = world();
  Fader::FadeIn(w);
  while (!Fader::isEnd(w)) co_await engine::NextFrame();

  ChangeState(State::Talk);
  co_await CoTalk();

  SaveData& save = w.State<GlobalData>().SaveData;
  save.userData.tutorialState = TutorialState::Finished;
  save.Save();
  PlayerTelemetryManager::SendTutorialIsCleared(w);

  ChangeState(State::MasterDL);
  co_await DownloadMaster();

  ChangeState(State::AssetBundleList);
  co_await DownloadAssetBundleList();

  while (state_ == State::DownloadConfirm) co_await engine::NextFrame();
  while (state_ == State::AssetBundleDL) {
    if (const AssetBundleDownloader* d = _AssetBundleDownloader.Get())
      SetProgress(d->GetDLCompSize(), _TotalSize);
    co_await engine::NextFrame();
  }

  LeaveTo(SceneControl::SCENE::HOMEMENU);
}

engine::Routine Scene_TutorialTalk::CoTalk() {
  EventTalkKicker* kicker = _EventTalkKicker.Get();
  const MstEventTalkGroup* group =
      kicker != nullptr ? kicker->GetCurrentEventTalkGroup(EventTalkPlace::Tutorial) : nullptr;
  if (kicker == nullptr)
    world().log().Error("Scene_TutorialTalk: no EventTalkKicker in the scene; no talk plays");
  if (group == nullptr) co_return;
  talk_done_ = false;
  kicker->FireEvent(group, Weak(this, [](Scene_TutorialTalk& s) { s.talk_done_ = true; }));
  while (!talk_done_) co_await engine::NextFrame();
}

engine::Routine Scene_TutorialTalk::DownloadMaster() {
  MasterDownloader* master = _MasterDownloader.Get();
  if (master == nullptr) {
    world().log().Error("Scene_TutorialTalk: no master downloader in the scene; the built-in tables stay");
    co_return;
  }
  is_master_dl_error_ = false;
  master->DLMasterList(Weak(this, [](Scene_TutorialTalk& t) {
    t.OpenNoticeThen(100041, 100042, 100043, t.Weak(&t, [](Scene_TutorialTalk& s) {
      s.is_master_dl_error_ = true;
      if (MasterDownloader* m = s._MasterDownloader.Get()) m->ForceDownloadOK();
    }));
  }));
  while (_MasterDownloader.Get() != nullptr && !_MasterDownloader.Get()->IsDownloadList())
    co_await engine::NextFrame();
  if (is_master_dl_error_ || _MasterDownloader.Get() == nullptr) co_return;
  _MasterDownloader.Get()->DLMaster();
  while (_MasterDownloader.Get() != nullptr && !_MasterDownloader.Get()->IsDownloadComplete())
    co_await engine::NextFrame();
}

engine::Routine Scene_TutorialTalk::DownloadAssetBundleList() {
  AssetBundleDownloader* bundles = _AssetBundleDownloader.Get();
  if (bundles == nullptr) {
    world().log().Error(
        "Scene_TutorialTalk: no asset bundle downloader in the scene; no bundles are fetched");
    co_return;
  }
  if (world().State<GlobalData>().IsOffline) {
    bundles->ForceDownloadOK();
  } else {
    bundles->DLList(Weak(this, [](Scene_TutorialTalk& t) {
      t.OpenNoticeThen(100051, 100052, 100053, t.Weak(&t, [](Scene_TutorialTalk& s) {
        if (AssetBundleDownloader* d = s._AssetBundleDownloader.Get()) d->ForceDownloadOK();
      }));
    }));
  }
  while (_AssetBundleDownloader.Get() != nullptr && !_AssetBundleDownloader.Get()->IsDownloadList())
    co_await engine::NextFrame();
  const AssetBundleDownloader* d = _AssetBundleDownloader.Get();
  if (d == nullptr || !d->IsNeedDownload()) co_return;
  _TotalSize = d->GetTotalSize();
  ChangeState(State::DownloadConfirm);
  OpenConfirmation();
}

void Scene_TutorialTalk::OpenConfirmation() {
  // Opened as the creator would open it, so that a confirmation that cannot
  // be opened is seen and its OK step runs at once.
  engine::World& w = world();
  const DialogCreater_OK* d = _ResourceDLDialog.Get();
  const CommonMessage::Replacements mb = {{"[[value]]", std::to_string(_TotalSize / kBytesPerMB)}};
  const bool opened = d != nullptr && DialogRoot::OpenDialog_OK(w, CommonMessage::Get(w, d->title_id),
                                                                CommonMessage::Get(w, d->message_id, mb),
                                                                CommonMessage::Get(w, d->button_text_id),
                                                                d->event_ok, &d->object()) != nullptr;
  if (!opened) {
    w.log().Error(
        "Scene_TutorialTalk: the download confirmation could not be opened; the download starts now");
    ConfirmOK();
  }
}

void Scene_TutorialTalk::ConfirmOK() {
  if (state_ != State::DownloadConfirm) return;
  ChangeState(State::AssetBundleDL);
  if (engine::SceneObject* v = _AssetBundleDLView.Get()) v->SetActive(true);
  SetProgress(0, _TotalSize);
  StartRoutine(DownloadAssetBundle());
}

engine::Routine Scene_TutorialTalk::DownloadAssetBundle() {
  if (AssetBundleDownloader* d = _AssetBundleDownloader.Get()) d->DLAssetBundle();
  while (_AssetBundleDownloader.Get() != nullptr && !_AssetBundleDownloader.Get()->IsDownloadComplete())
    co_await engine::NextFrame();
  const AssetBundleDownloader* d = _AssetBundleDownloader.Get();
  if (d == nullptr || d->IsDownloadFailed())
    world().log().Warning(
        "Scene_TutorialTalk: the bundle download failed; the home menu follows and the next title visit "
        "downloads again");
  co_await engine::Seconds(kAfterDownloadSeconds);
  if (engine::SceneObject* v = _AssetBundleDLView.Get()) v->SetActive(false);
  ChangeState(State::DownloadFinish);
}

void Scene_TutorialTalk::Describe(engine::TypeBuilder<Scene_TutorialTalk>& t) {
  using T = Scene_TutorialTalk;
  t.Field("master_downloader", &T::_MasterDownloader)
      .Field("asset_bundle_downloader", &T::_AssetBundleDownloader)
      .Field("asset_bundle_dl_view", &T::_AssetBundleDLView)
      .Field("asset_bundle_download_view", &T::_AssetBundleDownloadView)
      .Field("event_talk_kicker", &T::_EventTalkKicker)
      .Field("resource_dl_dialog", &T::_ResourceDLDialog)
      .Action("ConfirmOK", &T::ConfirmOK);
}

}  // namespace game
