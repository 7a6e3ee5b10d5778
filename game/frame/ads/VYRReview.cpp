#include "game/frame/ads/VYRReview.h"

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/Dialog_YesNo.h"

namespace game {

VYRReview::VYRReview(engine::World& world) : world_(world) {
  _iosID = world.settings().GetInt(kIosIdSetting, 0);
  _androidID = world.settings().GetString(kAndroidIdSetting);
}

Dialog_YesNo* VYRReview::RequestReview(DialogRoot::DialogCallBack onFinish) {
  engine::World& w = world_;
  const std::string page = std::string(kStorePage) + _androidID;
  auto yes = [&w, page, onFinish] {
    engine::UrlOpener::Of(w).OpenURL(page);
    if (onFinish) onFinish();
  };
  return CreatePopup(yes, onFinish);
}

Dialog_YesNo* VYRReview::CreatePopup(DialogRoot::DialogCallBack yes, DialogRoot::DialogCallBack onFinish) {
  Dialog_YesNo* d = DialogRoot::OpenDialog_YesNo(
      world_, CommonMessage::Get(world_, 1000), CommonMessage::Get(world_, 1001),
      CommonMessage::Get(world_, 1002), CommonMessage::Get(world_, 1003), std::move(yes), onFinish);
  if (d == nullptr && onFinish) onFinish();
  return d;
}

}  // namespace game
