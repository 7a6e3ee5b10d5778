#include "game/title/Scene_Title.h"

#include <cstdio>

#include "engine/bundle/BundleCache.h"
#include "engine/codec/UriEscape.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterDownloader.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/net/ConnectionView.h"
#include "game/net/URLAccess.h"
#include "game/title/SignUpWindow.h"

namespace game {

namespace {
constexpr float kBgmFadeStep = -0.05f;
constexpr const char* kSignUpWindow = "SignUp";
constexpr int kCodeMaintenance = Api::Response::Base::CODE_MAINTENANCE;
constexpr int kCodeVersionUp = Api::Response::Base::CODE_VERSION_UP;
}  // namespace

void Scene_Title::changeState(STATE s) {
  ChangeState(s);
  // Every way back to CONTROLABLE ends the start flow that was running.
  if (s == STATE::CONTROLABLE) start_flow_ = false;
}

void Scene_Title::Awake() {
  AppScene::Awake();
  connectCheckApi = std::make_unique<Api::Request::Standard::Check>(world());
  api = std::make_unique<Api::Request::Standard::Myaccount>(world());
  userInfoApi = std::make_unique<Api::Request::User::Info>(world());
  world().State<GlobalData>().SaveData.Load();
  Fader::FadeIn(world());
  if (CommonHeader* h = CommonHeader::Instance(world())) h->DisActive();
  if (engine::Text* t = version_text.Get()) t->text = "Ver " + world().settings().GetString("app_version");
  if (engine::SceneObject* v = asset_bundle_dl_view.Get()) v->SetActive(false);
}

void Scene_Title::FixedUpdate() {
  switch (State()) {
    case STATE::INIT:
      Fader::FadeIn(world());
      changeState(STATE::FADEIN);
      break;
    case STATE::FADEIN: {
      const engine::Image* image = image_press_start.Get();
      const bool shown = image == nullptr || image->color.a == 1.0f;
      if (Fader::isEnd(world()) && shown) changeState(STATE::CONTROLABLE);
      break;
    }
    case STATE::DOWNLOAD_DATA:
      if (const AssetBundleDownloader* d = asset_bundle_downloader.Get())
        SetProgress(d->GetDLCompSize(), _TotalSize);
      break;
    case STATE::DECIDE_WAIT:
      if (engine::Button* b = start_button.Get()) b->interactable = false;
      if (cnt_ >= kDecideWaitSteps) {
        changeState(STATE::FADEOUT);
        if (StaticBGM* bgm = bgm_player.Get()) bgm->Stop();
        const bool finished =
            world().State<GlobalData>().SaveData.userData.tutorialState == TutorialState::Finished;
        LeaveTo(finished ? SceneControl::SCENE::HOMEMENU : SceneControl::SCENE::TUTORIAL_TOP,
                Weak(this, [](Scene_Title& t) {
                  t.changeState(STATE::END);
                  Snd::Stop(t.world());
                }));
      }
      break;
    default:
      break;
  }
  AppScene::FixedUpdate();
}

void Scene_Title::SetProgress(std::int64_t done, std::int64_t total) {
  // The text changes only with the figures, so a step without progress does no work.
  if (done == shown_done_ && total == shown_total_) return;
  shown_done_ = done;
  shown_total_ = total;
  if (AssetBundleDownloadView* v = asset_bundle_download_view.Get()) v->SetProgress(done, total);
}

void Scene_Title::OnButtonStart() {
  if (State() != STATE::CONTROLABLE || start_flow_) return;
  start_flow_ = true;
  ++flow_count_;
  on_start.Invoke(object());
  ConnectionView::Show(world());
  StartRoutine(ConnectionCheck());
}

engine::Routine Scene_Title::ConnectionCheck() {
  GlobalData& g = world().State<GlobalData>();
  g.IsOffline = false;
  ConnectionView::Show(world());
  connectCheckApi->Request();
  while (connectCheckApi->IsApiWait()) co_await engine::NextFrame();
  if (!connectCheckApi->IsApiError()) {
    Continuation();
    co_return;
  }
  if (connectCheckApi->IsRetry()) {
    co_await ConnectionCheck();
    co_return;
  }
  const Api::Response::Base& answer = connectCheckApi->Answer();
  if (answer.code == kCodeVersionUp) {
    OpenNoticeThen(answer.GetErrorTitle(), answer.GetErrorBody(), answer.GetErrorButton1(),
                   Weak(&Scene_Title::ErrorVersion));
    co_return;
  }
  // Offline before the notice: a notice that cannot be opened runs the
  // continuation at once, which must already see the offline flag.
  g.IsOffline = true;
  const bool maintenance = answer.code == kCodeMaintenance;
  OpenNoticeThen(maintenance ? 100101 : 100031, maintenance ? 100102 : 100032, maintenance ? 100103 : 100033,
                 Weak(&Scene_Title::Continuation));
}

void Scene_Title::Continuation() {
  const UserData& user = world().State<GlobalData>().SaveData.userData;
  if (user.tutorialState == TutorialState::Finished) {
    ConnectionView::Show(world());
    StartRoutine(ToDownloadMaster());
  } else if (user.userName.value_or("").empty()) {
    StartRoutine(SignUp());
  } else {
    DoLogin();
  }
}

engine::Routine Scene_Title::SignUp() {
  isSignUpAgreed = false;
  isSignUpCanceled = false;
  if (!api->IsExec()) {
    PrefabFactory::CreateFor(
        *this, kSignUpWindow, PrefabFactory::PrefabType::Dialog,
        [](Scene_Title& t, engine::SceneObject* window) {
          SignUpWindow* w = window != nullptr ? window->GetComponent<SignUpWindow>() : nullptr;
          if (w == nullptr) {
            // Nothing to agree in: the sign-up counts as cancelled, and an
            // object without the window's component leaves the title.
            t.world().log().Error(
                window == nullptr ? "title: the sign-up window \"SignUp\" did not arrive; sign-up cancelled"
                                  : "title: the sign-up window \"SignUp\" has no SignUpWindow; sign-up "
                                    "cancelled");
            if (window != nullptr) t.world().Destroy(window);
            t.isSignUpCanceled = true;
            return;
          }
          // Shown over the title through the dialog host, which keeps its backdrop until the window ends.
          if (game::DialogRoot* host = game::DialogRoot::Instance(t.world())) host->AddDialog(window);
          w->SetFinishEvent(t.Weak(&t, [](Scene_Title& s, bool isAgreed) {
            (isAgreed ? s.isSignUpAgreed : s.isSignUpCanceled) = true;
          }));
        });
    while (!isSignUpAgreed && !isSignUpCanceled) co_await engine::NextFrame();
    if (isSignUpCanceled) {
      ConnectionView::End(world());
      changeState(STATE::CONTROLABLE);
      co_return;
    }
  }
  ConnectionView::Show(world());
  api->Request();
  while (api->IsApiWait()) co_await engine::NextFrame();
  GlobalData& g = world().State<GlobalData>();
  if (!api->IsApiError()) {
    UserData& user = g.SaveData.userData;
    user.userID = api->result.response.user_id;
    user.uuid = api->result.response.pass;
    user.userName = std::string("SUMMONER");
    g.SaveData.Save();
    engine::Attribution::Of(world()).SetCustomerUserId(*user.userID);
    changeState(STATE::DECIDE_WAIT);
    ConnectionView::End(world());
    Snd::Fade(world(), Snd::CH::BGM, kBgmFadeStep, true);
    co_return;
  }
  if (api->IsRetry()) {
    co_await SignUp();
    co_return;
  }
  const Api::Response::Base& answer = api->Answer();
  if (answer.code == kCodeMaintenance)
    OpenNoticeThen(100111, 100112, 100113, Weak(&Scene_Title::ErrorSignUp));
  else if (answer.code == kCodeVersionUp)
    OpenNoticeThen(answer.GetErrorTitle(), answer.GetErrorBody(), answer.GetErrorButton1(),
                   Weak(&Scene_Title::ErrorSignUp));
  else
    OpenNoticeThen(100071, 100072, 100073, Weak(&Scene_Title::ErrorSignUp));
  api->Reset();
  g.IsOffline = true;
}

engine::Routine Scene_Title::ToDownloadMaster() {
  MasterDownloader* master = master_downloader.Get();
  GlobalData& g = world().State<GlobalData>();
  isMasterDLError = false;
  if (master == nullptr) {
    world().log().Error("title: no master downloader in the scene; the built-in tables stay");
    isMasterDLError = true;
  } else {
    master->DLMasterList(Weak(this, [](Scene_Title& t) {
      t.OpenNoticeThen(100041, 100042, 100043, t.Weak(&t, [](Scene_Title& s) {
        s.isMasterDLError = true;
        if (MasterDownloader* m = s.master_downloader.Get()) m->ForceDownloadOK();
      }));
    }));
    while (master_downloader.Get() != nullptr && !master_downloader.Get()->IsDownloadList())
      co_await engine::NextFrame();
    if (!isMasterDLError) co_await DownloadMaster();
  }
  isAssetBundleDLError = false;
  AssetBundleDownloader* bundles = asset_bundle_downloader.Get();
  if (bundles == nullptr) {
    world().log().Error("title: no asset bundle downloader in the scene; no bundles are fetched");
    DoLogin();
    co_return;
  }
  if (g.IsOffline) {
    isAssetBundleDLError = true;
    bundles->ForceDownloadOK();
  } else {
    // A version-up answer ends as at the check: the store page, and the
    // title takes taps again (the flow waits for no list then).
    bundles->DLList(DialogRoot::DialogCallBack(
                        Weak(this,
                             [](Scene_Title& t) {
                               t.OpenNoticeThen(100051, 100052, 100053, t.Weak(&t, [](Scene_Title& s) {
                                 s.isAssetBundleDLError = true;
                                 if (AssetBundleDownloader* d = s.asset_bundle_downloader.Get())
                                   d->ForceDownloadOK();
                               }));
                             })),
                    Weak(&Scene_Title::ErrorVersion));
  }
  // The flow may end while the list is fetched (a version-up answer).
  auto ended = [this, flow = flow_count_] { return !start_flow_ || flow_count_ != flow; };
  while (asset_bundle_downloader.Get() != nullptr && !asset_bundle_downloader.Get()->IsDownloadList() &&
         !ended())
    co_await engine::NextFrame();
  if (asset_bundle_downloader.Get() == nullptr || ended()) co_return;
  if (asset_bundle_downloader.Get()->IsNeedDownload() && g.IsOffline) {
    // Nothing can be downloaded without the server: no confirmation of a
    // download that must fail; the player is told once and the title takes
    // taps again.
    world().log().Warning("title: " + std::to_string(GetTotalABSize()) +
                          " bytes of bundles are missing and the server cannot be reached");
    OpenNoticeThen(100091, 100092, 100093, Weak(&Scene_Title::ErrorDL));
  } else if (asset_bundle_downloader.Get()->IsNeedDownload()) {
    _TotalSize = GetTotalABSize();
    changeState(STATE::DOWNLOAD_DATA_CONFIRM);
    // Opened as the creator would open it, so that a confirmation that cannot
    // be opened is seen and its OK step runs at once.
    DialogCreater_OK* d = resource_dl_dialog.Get();
    engine::World& w = world();
    const bool opened =
        d != nullptr && DialogRoot::OpenDialog_OK(
                            w, CommonMessage::Get(w, d->title_id),
                            CommonMessage::Get(w, d->message_id, CommonMessage::GetMBValue(_TotalSize)),
                            CommonMessage::Get(w, d->button_text_id), d->event_ok, &d->object()) != nullptr;
    if (!opened) {
      w.log().Error("title: the download confirmation could not be opened; the download starts now");
      ConfirmOK();
    }
  } else {
    DoLogin();
  }
}

engine::Routine Scene_Title::DownloadMaster() {
  MasterDownloader* master = master_downloader.Get();
  if (master == nullptr) co_return;
  master->DLMaster();
  while (master_downloader.Get() != nullptr && !master_downloader.Get()->IsDownloadComplete())
    co_await engine::NextFrame();
}

int Scene_Title::GetTotalABSize() const {
  const AssetBundleDownloader* d = asset_bundle_downloader.Get();
  const std::int64_t total = d != nullptr ? d->GetTotalSize() : 0;
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

void Scene_Title::ConfirmOK() {
  if (State() != STATE::DOWNLOAD_DATA_CONFIRM) return;
  changeState(STATE::DOWNLOAD_DATA);
  if (engine::SceneObject* v = asset_bundle_dl_view.Get()) v->SetActive(true);
  SetProgress(0, _TotalSize);
  StartRoutine(CoDownload());
}

engine::Routine Scene_Title::CoDownload() {
  co_await DownloadAssetBundle();
  const AssetBundleDownloader* d = asset_bundle_downloader.Get();
  if (d == nullptr || d->IsDownloadFailed()) {
    // A failed download would never complete: the player is told and the title takes over again.
    OpenNoticeThen(100091, 100092, 100093, Weak(&Scene_Title::ErrorDL));
    co_return;
  }
  co_await engine::Seconds(1.0);
  if (engine::SceneObject* v = asset_bundle_dl_view.Get()) v->SetActive(false);
  DoLogin();
}

engine::Routine Scene_Title::DownloadAssetBundle() {
  AssetBundleDownloader* d = asset_bundle_downloader.Get();
  if (d == nullptr) co_return;
  d->DLAssetBundle();
  while (asset_bundle_downloader.Get() != nullptr && !asset_bundle_downloader.Get()->IsDownloadComplete() &&
         !asset_bundle_downloader.Get()->IsDownloadFailed())
    co_await engine::NextFrame();
}

void Scene_Title::DoLogin() {
  changeState(STATE::LOGIN);
  api->Lock();
  StartRoutine(UserCheckApi());
}

engine::Routine Scene_Title::UserCheckApi() {
  GlobalData& g = world().State<GlobalData>();
  if (g.IsOffline) {
    OffLineStart();
    co_return;
  }
  userInfoApi->Request();
  while (userInfoApi->IsApiWait()) co_await engine::NextFrame();
  if (!userInfoApi->IsApiError()) {
    g.Coin = userInfoApi->result.response.stone_count;
    g.FreeCoin = userInfoApi->result.response.free_stone_count;
    ConnectionView::End(world());
    Snd::Fade(world(), Snd::CH::BGM, kBgmFadeStep, true);
    changeState(STATE::DECIDE_WAIT);
    PlayerTelemetryManager::SendLogin(world());
    co_return;
  }
  if (userInfoApi->IsRetry()) {
    StartRoutine(UserCheckApi());
    co_return;
  }
  const Api::Response::Base& answer = userInfoApi->Answer();
  if (answer.code == kCodeVersionUp) {
    // The title is already loaded, so the generic notice's return to the
    // title would leave it in LOGIN: it ends as a version-up at the check.
    OpenNoticeThen(answer.GetErrorTitle(), answer.GetErrorBody(), answer.GetErrorButton1(),
                   Weak(&Scene_Title::ErrorVersion));
    co_return;
  }
  userInfoApi->ErrorAction(Weak(this,
                                [](Scene_Title& t) {
                                  t.world().State<GlobalData>().IsOffline = true;
                                  t.OpenNoticeThen(100031, 100032, 100033,
                                                   t.Weak(&Scene_Title::OffLineStart));
                                }),
                           true);
}

void Scene_Title::OffLineStart() {
  ConnectionView::End(world());
  changeState(STATE::DECIDE_WAIT);
}

void Scene_Title::ErrorSignUp() {
  ConnectionView::End(world());
  changeState(STATE::CONTROLABLE);
}

void Scene_Title::ErrorVersion() {
  ConnectionView::End(world());
  changeState(STATE::CONTROLABLE);
  engine::UrlOpener::Of(world()).OpenURL(URLAccess::STORE_URL(world()));
}

void Scene_Title::ErrorDL() {
  ConnectionView::End(world());
  changeState(STATE::CONTROLABLE);
  if (engine::SceneObject* v = asset_bundle_dl_view.Get()) v->SetActive(false);
}

void Scene_Title::OpenTwitter() { engine::UrlOpener::Of(world()).OpenURL(URLAccess::TWITTER_URL(world())); }

void Scene_Title::OpenOnlineManual() {
  engine::UrlOpener::Of(world()).OpenURL(URLAccess::ONLINEMANUAL_URL(world()));
}

std::string Scene_Title::MailerURL() {
  const engine::DeviceInfo device = engine::DeviceInfo::Of(world());
  std::string body = std::string(NEW_LINE_STRING) + NEW_LINE_STRING + CAUTION_STATEMENT + NEW_LINE_STRING;
  body += "Device   : " + device.model + NEW_LINE_STRING;
  body += "OS       : " + device.operating_system + NEW_LINE_STRING;
  body += "Ver      : " + device.app_version + NEW_LINE_STRING;
  body += "Language : " + device.language + NEW_LINE_STRING;
  return "mailto:" + world().settings().GetString(kSupportMailSetting) +
         "?subject=" + engine::EscapeUriData(world().settings().GetString(kProductTitleSetting)) +
         "&body=" + engine::EscapeUriData(body);
}

void Scene_Title::OpenMailer() { engine::UrlOpener::Of(world()).OpenURL(MailerURL()); }

void Scene_Title::ClearCache() {
  DialogRoot::OpenDialog_YesNo(
      world(), std::string("キャッシュクリア"),
      std::string("アプリのダウンロードデータをすべて削除しますか？"), std::string("削除する"),
      std::string("キャンセル"),
      DialogRoot::DialogCallBack(Weak(this,
                                      [](Scene_Title& t) {
                                        if (!engine::BundleCache::Of(t.world()).ClearAll())
                                          t.world().log().Error(
                                              "title: the bundle cache was not cleared in full");
                                      })),
      DialogRoot::DialogCallBack(nullptr));
}

void Scene_Title::Describe(engine::TypeBuilder<Scene_Title>& t) {
  t.Field("api_error_dialog", &Scene_Title::api_error_dialog)
      .Field("resource_dl_dialog", &Scene_Title::resource_dl_dialog)
      .Field("on_start", &Scene_Title::on_start)
      .Field("image_press_start", &Scene_Title::image_press_start)
      .Field("master_downloader", &Scene_Title::master_downloader)
      .Field("asset_bundle_dl_view", &Scene_Title::asset_bundle_dl_view)
      .Field("asset_bundle_downloader", &Scene_Title::asset_bundle_downloader)
      .Field("asset_bundle_download_view", &Scene_Title::asset_bundle_download_view)
      .Field("version_text", &Scene_Title::version_text)
      .Field("start_button", &Scene_Title::start_button)
      .Field("bgm_player", &Scene_Title::bgm_player)
      .Action("OnButtonStart", &Scene_Title::OnButtonStart)
      .Action("ConfirmOK", &Scene_Title::ConfirmOK)
      .Action("ErrorDL", &Scene_Title::ErrorDL)
      .Action("OpenTwitter", &Scene_Title::OpenTwitter)
      .Action("OpenOnlineManual", &Scene_Title::OpenOnlineManual)
      .Action("OpenMailer", &Scene_Title::OpenMailer)
      .Action("ClearCache", &Scene_Title::ClearCache);
}

}  // namespace game
