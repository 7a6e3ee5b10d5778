#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/SceneController.h"
#include "game/net/ApiRequests.h"

namespace game {

class AssetBundleDownloadView;
class AssetBundleDownloader;
class DialogCreater_OK;
class MasterDownloader;
class StaticBGM;

// The title's states (Scene_Title::STATE).
enum class Scene_TitleState : int {
  INIT = 0,
  FADEIN = 1,
  CONTROLABLE = 2,
  LOGIN = 3,
  DOWNLOAD_DATA_CONFIRM = 4,
  DOWNLOAD_DATA = 5,
  DECIDE_WAIT = 6,
  FADEOUT = 7,
  END = 8,
};

// The title: loads the save, waits for the start tap, checks the game
// server, signs a new player up, brings a finished player's tables (and
// bundles) up to date after a size confirmation, fetches the stones and
// closes the shutter into the tutorial or the home menu. Every server
// failure goes on offline except a required version-up.
//
// cnt_ counts the fixed steps of the current state (SceneController). One
// start flow runs at a time: the start tap is taken only in CONTROLABLE with
// no flow running, and the mark clears wherever the flow returns to
// CONTROLABLE. The shutter closes through LeaveTo. Callbacks handed to dialogs and
// the window hold weak handles to the controller.
class Scene_Title : public SceneController<Scene_TitleState> {
 public:
  static void Describe(engine::TypeBuilder<Scene_Title>& t);
  using STATE = Scene_TitleState;
  static constexpr const char* NEW_LINE_STRING = "\n";
  static constexpr const char* CAUTION_STATEMENT = "=============================================\n";
  static constexpr const char* kSupportMailSetting = "title.support_mail";
  static constexpr const char* kProductTitleSetting = "title.product_title";
  static constexpr int kDecideWaitSteps = 60;

  engine::Ref<DialogCreater_OK> api_error_dialog;
  engine::Ref<DialogCreater_OK> resource_dl_dialog;
  engine::DesignerEvent on_start;
  engine::Ref<engine::Image> image_press_start;
  engine::Ref<MasterDownloader> master_downloader;
  engine::Ref<engine::SceneObject> asset_bundle_dl_view;
  engine::Ref<AssetBundleDownloader> asset_bundle_downloader;
  engine::Ref<AssetBundleDownloadView> asset_bundle_download_view;  // the view's gauge and "done / total"
  engine::Ref<engine::Text> version_text;
  engine::Ref<engine::Button> start_button;
  engine::Ref<StaticBGM> bgm_player;

  void OnButtonStart();
  void ConfirmOK();
  void ErrorDL();
  void OpenTwitter();
  void OpenOnlineManual();
  void OpenMailer();
  void ClearCache();

  bool IsStartFlowRunning() const { return start_flow_; }
  int TotalSize() const { return _TotalSize; }
  // The support mail's address for the device facts of this World.
  std::string MailerURL();

  void Awake() override;
  void FixedUpdate() override;

 private:
  void changeState(STATE s);
  void SetProgress(std::int64_t done, std::int64_t total);
  void Continuation();
  void DoLogin();
  int GetTotalABSize() const;
  void OffLineStart();
  void ErrorSignUp();
  void ErrorVersion();

  engine::Routine ConnectionCheck();
  engine::Routine SignUp();
  engine::Routine UserCheckApi();
  engine::Routine ToDownloadMaster();
  engine::Routine CoDownload();
  engine::Routine DownloadAssetBundle();
  engine::Routine DownloadMaster();

  // The three requests, made as the controller wakes and reused for every retry.
  std::unique_ptr<Api::Request::Standard::Check> connectCheckApi;
  std::unique_ptr<Api::Request::Standard::Myaccount> api;
  std::unique_ptr<Api::Request::User::Info> userInfoApi;
  int _TotalSize = 0;
  bool start_flow_ = false;
  int flow_count_ = 0;  // start flows begun in this visit
  std::int64_t shown_done_ = -1;
  std::int64_t shown_total_ = -1;
  // The routines' flags, set by dialog and window callbacks.
  bool isSignUpAgreed = false;
  bool isSignUpCanceled = false;
  bool isMasterDLError = false;
  bool isAssetBundleDLError = false;
};

}  // namespace game
