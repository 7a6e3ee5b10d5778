#pragma once
#include <string>
#include <string_view>

#include "game/frame/dialogs/DialogRoot.h"

namespace game {

class Dialog_YesNo;

// Asks once whether the player would rate the game; yes opens the game's
// store page "market://details?id=" + the package id (setting
// "store.android_id"), then runs onFinish; no runs onFinish alone.
class VYRReview {
 public:
  static constexpr std::string_view kAndroidIdSetting = "store.android_id";
  static constexpr std::string_view kIosIdSetting = "store.ios_id";
  static constexpr std::string_view kStorePage = "market://details?id=";

  explicit VYRReview(engine::World& world);

  // The question dialog (null, logged, without a dialog host: onFinish then
  // runs at once, so the caller's flow goes on).
  Dialog_YesNo* RequestReview(DialogRoot::DialogCallBack onFinish);
  Dialog_YesNo* CreatePopup(DialogRoot::DialogCallBack yes, DialogRoot::DialogCallBack onFinish);

  int _iosID = 0;
  std::string _androidID;

 private:
  engine::World& world_;
};

}  // namespace game
