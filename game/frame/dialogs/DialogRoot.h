#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

class Dialog_Mini;
class Dialog_OK;
class Dialog_YesNo;

// What every modal dialog shares: the animated root, the three states and
// the end of the closing animation. OnFinishTween moves OPEN to WAIT; in
// CLOSE it ends the dialog once: the host is told (OnDialogEnd), the
// completion handlers run, and the dialog object is destroyed at the end of
// the frame. Buttons act only in WAIT, so a press during an animation (a
// second press among them) is ignored.
class DialogBase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DialogBase>& t);
  enum class STATE : int { OPEN = 0, WAIT = 1, CLOSE = 2 };

  engine::Ref<engine::SceneObject> tween;  // the animated root

  STATE State() const { return state_; }
  // Called when an opening or closing animation ends.
  void OnFinishTween();
  bool IsFinished() const { return finished_; }

 protected:
  // The object the closing scale and animations act on: tween, else the dialog.
  engine::SceneObject& TweenRoot();
  // Scales the animated root to 0 in 0.5 seconds with an exponential
  // ease-in, then calls OnFinishTween; on real time when unscaled.
  void StartClosingScale(bool unscaled);
  virtual void OnOpened() {}
  // The designer events, then the callback.
  virtual void RunCompletion() = 0;
  // Runs designer events from the object they were configured on (the
  // dialog itself unless an opener named another).
  void RunEvents(const engine::DesignerEvent& events);
  static void SetText(const engine::Ref<engine::Text>& widget, const std::string& text);
  STATE state_ = STATE::OPEN;

 public:
  // The object whose paths the designer events use; none: the dialog.
  engine::Ref<engine::SceneObject> events_owner;
  bool has_events_owner = false;

 private:
  bool finished_ = false;
};

// The persistent host of the modal dialogs. Openers make a dialog from its
// template as a child of the host, fill it and show the backdrop; the
// backdrop stays shown while any dialog opened here has not ended, so it
// goes off with the last one. The World's service while it lives.
class DialogRoot : public engine::WorldService<DialogRoot> {
 public:
  static void Describe(engine::TypeBuilder<DialogRoot>& t);
  using DialogCallBack = std::function<void()>;

  engine::Ref<engine::SceneObject> root_panel;
  // Template paths of the three dialogs.
  std::string prefab_dialog_mini = "Prefabs/Dialogs/Dialog_Mini";
  std::string prefab_dialog_ok = "Prefabs/Dialogs/Dialog_OK";
  std::string prefab_dialog_yes_no = "Prefabs/Dialogs/Dialog_YesNo";
  engine::Ref<engine::SceneObject> bg_blur_camera;  // the backdrop

  engine::SceneObject* GetRootPanel() const { return root_panel.Get(); }
  engine::SceneObject* BGBlurCamera() const { return bg_blur_camera.Get(); }

  // Each opener returns the dialog, or null (logged) when there is no host
  // or its template is missing. Designer events run from events_owner's
  // object paths (the dialog when null). Ids become texts through
  // CommonMessage::Get without replacements. Pass nullptr for no callback.
  static Dialog_Mini* OpenDialog_Mini(engine::World& world, const std::string& title,
                                      const std::string& message, const engine::DesignerEvent& events,
                                      engine::SceneObject* events_owner = nullptr);
  static Dialog_Mini* OpenDialog_Mini(engine::World& world, const std::string& title,
                                      const std::string& message, DialogCallBack callback);
  static Dialog_Mini* OpenDialog_Mini(engine::World& world, int title_id, int message_id,
                                      DialogCallBack callback);
  static Dialog_OK* OpenDialog_OK(engine::World& world, const std::string& title, const std::string& message,
                                  const std::string& button, const engine::DesignerEvent& events,
                                  engine::SceneObject* events_owner = nullptr);
  static Dialog_OK* OpenDialog_OK(engine::World& world, int title_id, int message_id, int button_id,
                                  DialogCallBack callback);
  static Dialog_OK* OpenDialog_OK(engine::World& world, const std::string& title, const std::string& message,
                                  const std::string& button, DialogCallBack callback);
  static Dialog_YesNo* OpenDialog_YesNo(engine::World& world, int title_id, int message_id, int yes_id,
                                        int no_id, DialogCallBack callback_yes, DialogCallBack callback_no);
  static Dialog_YesNo* OpenDialog_YesNo(engine::World& world, const std::string& title,
                                        const std::string& message, const std::string& yes,
                                        const std::string& no, const engine::DesignerEvent& events_yes,
                                        const engine::DesignerEvent& events_no,
                                        engine::SceneObject* events_owner = nullptr);
  static Dialog_YesNo* OpenDialog_YesNo(engine::World& world, const std::string& title,
                                        const std::string& message, const std::string& yes,
                                        const std::string& no, DialogCallBack callback_yes,
                                        DialogCallBack callback_no);

  // Takes a dialog made elsewhere (a reward popup) under the host and shows
  // the backdrop until that dialog ends.
  void AddDialog(engine::SceneObject* dialog);
  // A dialog has closed: hides the backdrop when no other dialog of the host
  // is still open.
  static void OnDialogEnd(engine::World& world, engine::SceneObject* dialog);
  // Dialogs opened and not yet ended.
  int OpenCount() const;

  void Awake() override;
  void Update() override;

 private:
  static DialogRoot* Host(engine::World& world, std::string_view opener);
  engine::SceneObject* Create(const std::string& path);
  template <class D>
  D* Open(const std::string& path);
  void End(engine::SceneObject* dialog);
  void RefreshBackdrop();
  std::vector<engine::Ref<engine::SceneObject>> open_;
};

}  // namespace game
