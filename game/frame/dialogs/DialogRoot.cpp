#include "game/frame/dialogs/DialogRoot.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/Dialog_Mini.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/dialogs/Dialog_YesNo.h"

namespace game {

// ---- DialogBase ----------------------------------------------------------------

engine::SceneObject& DialogBase::TweenRoot() {
  if (engine::SceneObject* t = tween.Get()) return *t;
  return object();
}

void DialogBase::OnFinishTween() {
  if (finished_) return;
  if (state_ == STATE::OPEN) {
    state_ = STATE::WAIT;
    OnOpened();
    return;
  }
  if (state_ != STATE::CLOSE) return;
  finished_ = true;
  DialogRoot::OnDialogEnd(world(), &object());
  RunCompletion();
  world().Destroy(&object());
}

void DialogBase::StartClosingScale(bool unscaled) {
  const engine::Ref<DialogBase> self(this);
  engine::TweenSystem::Of(world())
      .Scale(&TweenRoot(), {0, 0, 0}, 0.5f)
      .SetEase(engine::Ease::InExpo)
      .SetUnscaled(unscaled)
      .OnComplete([self] {
        if (DialogBase* d = self.Get()) d->OnFinishTween();
      });
}

void DialogBase::RunEvents(const engine::DesignerEvent& events) {
  if (has_events_owner)
    events.Invoke(world(), events_owner.Get());
  else
    events.Invoke(object());
}

void DialogBase::SetText(const engine::Ref<engine::Text>& widget, const std::string& text) {
  if (engine::Text* t = widget.Get()) t->text = text;
}

// ---- DialogRoot ----------------------------------------------------------------

void DialogRoot::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
  if (engine::SceneObject* bg = bg_blur_camera.Get()) bg->SetActive(false);
}

void DialogRoot::Update() {
  for (const auto& o : open_)
    if (!o) return RefreshBackdrop();
}

DialogRoot* DialogRoot::Host(engine::World& world, std::string_view opener) {
  DialogRoot* host = Instance(world);
  if (host == nullptr) world.log().Error("DialogRoot." + std::string(opener) + ": there is no dialog host");
  return host;
}

engine::SceneObject* DialogRoot::Create(const std::string& path) {
  engine::TemplateRef tmpl = world().resources().LoadTemplate(path);
  if (!tmpl) {
    world().log().Error("DialogRoot: dialog template '" + path + "' is missing");
    return nullptr;
  }
  return world().Instantiate(*tmpl, &object());
}

template <class D>
D* DialogRoot::Open(const std::string& path) {
  engine::SceneObject* o = Create(path);
  if (o == nullptr) return nullptr;
  D* dialog = o->GetComponent<D>();
  if (dialog == nullptr) {
    world().log().Error("DialogRoot: template '" + path + "' has no dialog component of its kind");
    world().Destroy(o);
    return nullptr;
  }
  open_.emplace_back(o);
  RefreshBackdrop();
  return dialog;
}

void DialogRoot::AddDialog(engine::SceneObject* dialog) {
  if (dialog == nullptr) return;
  dialog->SetParent(&object());
  if (auto* r = dialog->GetComponent<engine::RectTransform>()) r->Relayout();
  for (const auto& o : open_)
    if (o.Get() == dialog) return;
  open_.emplace_back(dialog);
  RefreshBackdrop();
}

void DialogRoot::OnDialogEnd(engine::World& world, engine::SceneObject* dialog) {
  if (DialogRoot* host = Instance(world)) host->End(dialog);
}

void DialogRoot::End(engine::SceneObject* dialog) {
  std::erase_if(open_, [dialog](const engine::Ref<engine::SceneObject>& o) { return o.Get() == dialog; });
  RefreshBackdrop();
}

int DialogRoot::OpenCount() const {
  int n = 0;
  for (const auto& o : open_)
    if (o) ++n;
  return n;
}

// A dialog destroyed without ending (its scene object removed by other code)
// no longer holds the backdrop.
void DialogRoot::RefreshBackdrop() {
  std::erase_if(open_, [](const engine::Ref<engine::SceneObject>& o) { return !o; });
  if (engine::SceneObject* bg = bg_blur_camera.Get()) bg->SetActive(!open_.empty());
}

// ---- Openers -------------------------------------------------------------------

namespace {
void SetOwner(DialogBase* d, engine::SceneObject* owner) {
  if (d == nullptr || owner == nullptr) return;
  d->events_owner.Reset(owner);
  d->has_events_owner = true;
}
}  // namespace

Dialog_Mini* DialogRoot::OpenDialog_Mini(engine::World& world, const std::string& title,
                                         const std::string& message, const engine::DesignerEvent& events,
                                         engine::SceneObject* events_owner) {
  Dialog_Mini* d = OpenDialog_Mini(world, title, message, DialogCallBack{});
  if (d == nullptr) return nullptr;
  d->events = events;
  SetOwner(d, events_owner);
  return d;
}

Dialog_Mini* DialogRoot::OpenDialog_Mini(engine::World& world, const std::string& title,
                                         const std::string& message, DialogCallBack callback) {
  DialogRoot* host = Host(world, "OpenDialog_Mini");
  Dialog_Mini* d = host ? host->Open<Dialog_Mini>(host->prefab_dialog_mini) : nullptr;
  if (d == nullptr) return nullptr;
  d->title = title;
  d->message = message;
  d->callback = std::move(callback);
  return d;
}

Dialog_Mini* DialogRoot::OpenDialog_Mini(engine::World& world, int title_id, int message_id,
                                         DialogCallBack callback) {
  return OpenDialog_Mini(world, CommonMessage::Get(world, title_id), CommonMessage::Get(world, message_id),
                         std::move(callback));
}

Dialog_OK* DialogRoot::OpenDialog_OK(engine::World& world, const std::string& title,
                                     const std::string& message, const std::string& button,
                                     const engine::DesignerEvent& events, engine::SceneObject* events_owner) {
  Dialog_OK* d = OpenDialog_OK(world, title, message, button, DialogCallBack{});
  if (d == nullptr) return nullptr;
  d->events = events;
  SetOwner(d, events_owner);
  return d;
}

Dialog_OK* DialogRoot::OpenDialog_OK(engine::World& world, int title_id, int message_id, int button_id,
                                     DialogCallBack callback) {
  return OpenDialog_OK(world, CommonMessage::Get(world, title_id), CommonMessage::Get(world, message_id),
                       CommonMessage::Get(world, button_id), std::move(callback));
}

Dialog_OK* DialogRoot::OpenDialog_OK(engine::World& world, const std::string& title,
                                     const std::string& message, const std::string& button,
                                     DialogCallBack callback) {
  DialogRoot* host = Host(world, "OpenDialog_OK");
  Dialog_OK* d = host ? host->Open<Dialog_OK>(host->prefab_dialog_ok) : nullptr;
  if (d == nullptr) return nullptr;
  d->title = title;
  d->message = message;
  d->button_text = button;
  d->callback = std::move(callback);
  return d;
}

Dialog_YesNo* DialogRoot::OpenDialog_YesNo(engine::World& world, int title_id, int message_id, int yes_id,
                                           int no_id, DialogCallBack callback_yes,
                                           DialogCallBack callback_no) {
  return OpenDialog_YesNo(world, CommonMessage::Get(world, title_id), CommonMessage::Get(world, message_id),
                          CommonMessage::Get(world, yes_id), CommonMessage::Get(world, no_id),
                          std::move(callback_yes), std::move(callback_no));
}

Dialog_YesNo* DialogRoot::OpenDialog_YesNo(engine::World& world, const std::string& title,
                                           const std::string& message, const std::string& yes,
                                           const std::string& no, const engine::DesignerEvent& events_yes,
                                           const engine::DesignerEvent& events_no,
                                           engine::SceneObject* events_owner) {
  Dialog_YesNo* d = OpenDialog_YesNo(world, title, message, yes, no, DialogCallBack{}, DialogCallBack{});
  if (d == nullptr) return nullptr;
  d->events_yes = events_yes;
  d->events_no = events_no;
  SetOwner(d, events_owner);
  return d;
}

Dialog_YesNo* DialogRoot::OpenDialog_YesNo(engine::World& world, const std::string& title,
                                           const std::string& message, const std::string& yes,
                                           const std::string& no, DialogCallBack callback_yes,
                                           DialogCallBack callback_no) {
  DialogRoot* host = Host(world, "OpenDialog_YesNo");
  Dialog_YesNo* d = host ? host->Open<Dialog_YesNo>(host->prefab_dialog_yes_no) : nullptr;
  if (d == nullptr) return nullptr;
  d->title = title;
  d->message = message;
  d->button_text_yes = yes;
  d->button_text_no = no;
  d->callback_yes = std::move(callback_yes);
  d->callback_no = std::move(callback_no);
  return d;
}

void DialogRoot::Describe(engine::TypeBuilder<DialogRoot>& t) {
  t.Field("root_panel", &DialogRoot::root_panel)
      .Field("prefab_dialog_mini", &DialogRoot::prefab_dialog_mini)
      .Field("prefab_dialog_ok", &DialogRoot::prefab_dialog_ok)
      .Field("prefab_dialog_yes_no", &DialogRoot::prefab_dialog_yes_no)
      .Field("bg_blur_camera", &DialogRoot::bg_blur_camera);
}

void DialogBase::Describe(engine::TypeBuilder<DialogBase>& t) {
  t.Field("tween", &DialogBase::tween).Action("OnFinishTween", &DialogBase::OnFinishTween);
}

}  // namespace game
