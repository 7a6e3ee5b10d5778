#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiEngineTypes.h"
#include "game/frame/widgets/AutoDestroy.h"
#include "game/frame/screen/CanvasScalerManager.h"
#include "game/frame/widgets/CommonHeader.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_Mini.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/frame/screen/DisaableOnOffline.h"
#include "game/frame/screen/DisactiveOnTutorial.h"
#include "game/frame/widgets/HoldableButton.h"
#include "game/frame/screen/IPhoneXNotch.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/dialogs/LicenseDialog.h"
#include "game/frame/widgets/LongPushButton.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/screen/ObjectScaleCorrector.h"
#include "game/frame/widgets/OutGameButton.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/frame/screen/SafeAreaCorrector.h"
#include "game/frame/widgets/SyncButtonPressedColorBehaviour.h"
#include "game/frame/widgets/TabButton.h"
#include "game/frame/widgets/TapEffect.h"
#include "game/frame/widgets/UserIDText.h"
#include "game/frame/dialogs/WantedDialog.h"
#include "game/story/RewardGetter.h"

namespace game {

// Registers the component types of the dialogs, widgets and screen fitting
// (with the engine's widgets they are built on; registering those again
// elsewhere is harmless).
void RegisterUiTypes(engine::TypeRegistry& types) {
  engine::RegisterUiEngineTypes(types);

  types.Register<DialogRoot>("DialogRoot")
      .Field("root_panel", &DialogRoot::root_panel)
      .Field("prefab_dialog_mini", &DialogRoot::prefab_dialog_mini)
      .Field("prefab_dialog_ok", &DialogRoot::prefab_dialog_ok)
      .Field("prefab_dialog_yes_no", &DialogRoot::prefab_dialog_yes_no)
      .Field("bg_blur_camera", &DialogRoot::bg_blur_camera);
  types.Register<Dialog_Mini>("Dialog_Mini")
      .Field<engine::Ref<engine::SceneObject>>("tween", &Dialog_Mini::tween)
      .Field("close_time", &Dialog_Mini::close_time)
      .Field("title_label", &Dialog_Mini::title_label)
      .Field("message_label", &Dialog_Mini::message_label);
  types.Register<Dialog_OK>("Dialog_OK")
      .Field<engine::Ref<engine::SceneObject>>("tween", &Dialog_OK::tween)
      .Field("title_label", &Dialog_OK::title_label)
      .Field("message_label", &Dialog_OK::message_label)
      .Field("button_label", &Dialog_OK::button_label);
  types.Register<Dialog_YesNo>("Dialog_YesNo")
      .Field<engine::Ref<engine::SceneObject>>("tween", &Dialog_YesNo::tween)
      .Field("title_label", &Dialog_YesNo::title_label)
      .Field("message_label", &Dialog_YesNo::message_label)
      .Field("button_yes_label", &Dialog_YesNo::button_yes_label)
      .Field("button_no_label", &Dialog_YesNo::button_no_label);
  types.Register<RewardDialog>("RewardDialog")
      .Field<engine::Ref<engine::SceneObject>>("tween", &RewardDialog::tween)
      .Field("item_icon", &RewardDialog::item_icon)
      .Field("amount_text", &RewardDialog::amount_text)
      .Field("item_name", &RewardDialog::item_name)
      .Field("item_description", &RewardDialog::item_description);
  types.Register<LicenseDialog>("LicenseDialog").Field("tween", &LicenseDialog::tween);
  types.Register<WantedDialog>("WantedDialog")
      .Field("text_world", &WantedDialog::text_world)
      .Field("text_area", &WantedDialog::text_area)
      .Field("monster_icon", &WantedDialog::monster_icon)
      .Field("text_enemy", &WantedDialog::text_enemy)
      .Field("tween", &WantedDialog::tween);
  types.Register<DialogCreater_Mini>("DialogCreater_Mini")
      .Field("comment", &DialogCreater_Mini::comment)
      .Field("title_id", &DialogCreater_Mini::title_id)
      .Field("message_id", &DialogCreater_Mini::message_id)
      .Field("event_finish", &DialogCreater_Mini::event_finish);
  types.Register<DialogCreater_OK>("DialogCreater_OK")
      .Field("comment", &DialogCreater_OK::comment)
      .Field("title_id", &DialogCreater_OK::title_id)
      .Field("message_id", &DialogCreater_OK::message_id)
      .Field("button_text_id", &DialogCreater_OK::button_text_id)
      .Field("event_ok", &DialogCreater_OK::event_ok);
  types.Register<DialogCreater_YesNo>("DialogCreater_YesNo")
      .Field("comment", &DialogCreater_YesNo::comment)
      .Field("title_id", &DialogCreater_YesNo::title_id)
      .Field("message_id", &DialogCreater_YesNo::message_id)
      .Field("button_text_yes_id", &DialogCreater_YesNo::button_text_yes_id)
      .Field("button_text_no_id", &DialogCreater_YesNo::button_text_no_id)
      .Field("event_yes", &DialogCreater_YesNo::event_yes)
      .Field("event_no", &DialogCreater_YesNo::event_no);
  types.Register<RewardGetter>("RewardGetter");

  types.Register<OutGameButton>("OutGameButton")
      .Field("sound", &OutGameButton::sound)
      .Field("scale", &OutGameButton::scale)
      .Field("next_pushable_time", &OutGameButton::next_pushable_time);
  types.Register<SyncButtonPressedColorBehaviour>("SyncButtonPressedColorBehaviour");
  auto long_push = types.Register<LongPushButton>("LongPushButton");
  engine::AddButtonFields(long_push)
      .Field<engine::DesignerEvent>("on_long_press", &LongPushButton::on_long_press)
      .Field<float>("long_press_start_seconds", &LongPushButton::long_press_start_seconds)
      .Field<float>("long_press_max_time", &LongPushButton::long_press_max_time)
      .Field<float>("long_press_interval_min", &LongPushButton::long_press_interval_min)
      .Field<float>("long_press_interval_max", &LongPushButton::long_press_interval_max)
      .Field<engine::Curve>("response_curve", &LongPushButton::response_curve);
  auto holdable = types.Register<HoldableButton>("HoldableButton");
  engine::AddButtonFields(holdable);
  types.Register<TabButton>("TabButton").Field("object_on", &TabButton::object_on).Field("object_off", &TabButton::object_off);
  types.Register<TabButtonGroup>("TabButtonGroup").Field("tabs", &TabButtonGroup::tabs);
  types.Register<TapEffect>("TapEffect")
      .Field("tap_effects", &TapEffect::tap_effects)
      .Field("hold_effects", &TapEffect::hold_effects)
      .Field("camera", &TapEffect::camera);
  types.Register<CommonHeader>("CommonHeader")
      .Field("jewel_amount", &CommonHeader::jewel_amount)
      .Field("exp_amount", &CommonHeader::exp_amount)
      .Field("coin_amount", &CommonHeader::coin_amount)
      .Field("fruit_amount", &CommonHeader::fruit_amount);
  types.Register<UserIDText>("UserIDText");
  types.Register<AutoDestroy>("AutoDestroy").Field("delay", &AutoDestroy::delay);

  types.Register<SafeAreaCorrector>("SafeAreaCorrector");
  types.Register<ObjectScaleCorrector>("ObjectScaleCorrector");
  types.Register<CanvasScalerManager>("CanvasScalerManager");
  types.Register<IPhoneXNotch>("IPhoneXNotch");
  types.Register<DisaableOnOffline>("DisaableOnOffline").Field("target", &DisaableOnOffline::target);
  types.Register<DisactiveOnTutorial>("DisactiveOnTutorial");
}

}  // namespace game
