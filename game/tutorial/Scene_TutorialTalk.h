#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/frame/SceneController.h"

namespace game {

enum class TutorialTalkState : int {
  None = 0,
  Talk = 1,
  MasterDL = 2,
  AssetBundleList = 3,
  DownloadConfirm = 4,
  AssetBundleDL = 5,
  DownloadFinish = 6,
};

class AssetBundleDownloadView;
class AssetBundleDownloader;
class DialogCreater_OK;
class EventTalkKicker;
class MasterDownloader;

// The tutorial's last scene: plays the tutorial's story talk, marks the
// tutorial finished (saved before any download), brings the master tables
// and the bundles up to date (the bundles after a size confirmation) and
// closes the shutter into the home menu. Callbacks handed to dialogs hold
// weak handles to the controller.
class Scene_TutorialTalk : public SceneController<TutorialTalkState> {
 public:
  static void Describe(engine::TypeBuilder<Scene_TutorialTalk>& t);
  using State = TutorialTalkState;
  static constexpr const char* kTalkLayer = "TalkLayer";

  engine::Ref<MasterDownloader> _MasterDownloader;
  engine::Ref<AssetBundleDownloader> _AssetBundleDownloader;
  engine::Ref<engine::SceneObject> _AssetBundleDLView;  // the gauge's object, hidden until the download
  engine::Ref<AssetBundleDownloadView> _AssetBundleDownloadView;  // the gauge and "done / total"
  engine::Ref<EventTalkKicker> _EventTalkKicker;  // when empty, the one on the root "TalkLayer"
  engine::Ref<DialogCreater_OK> _ResourceDLDialog;

  void Start() override;
  // Bound to the confirmation's OK; acts only in DownloadConfirm.
  void ConfirmOK();

  State CurrentState() const { return state_; }
  std::int64_t TotalSize() const { return _TotalSize; }

 private:
  engine::Routine CoUpdate();
  engine::Routine CoTalk();
  engine::Routine DownloadMaster();
  engine::Routine DownloadAssetBundleList();
  engine::Routine DownloadAssetBundle();
  void SetProgress(std::int64_t done, std::int64_t total);
  void OpenConfirmation();

  std::int64_t _TotalSize = 0;
  bool talk_done_ = false;
  bool is_master_dl_error_ = false;
};

}  // namespace game
