#include "game/frame/AttributionInitializer.h"

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Attribution.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void AttributionInitializer::Start() {
  engine::World& w = world();
  w.KeepAcrossScenes(&object());
  const std::string developer_key = w.settings().GetString(kDeveloperKeySetting);
  const std::string app_id = w.settings().GetString(kAppIdSetting);
  if (developer_key.empty())
    w.log().Warning("AttributionInitializer: setting \"attribution.developer_key\" is missing");
  if (app_id.empty()) w.log().Warning("AttributionInitializer: setting \"attribution.app_id\" is missing");
  const std::string callback = callback_object_name.empty() ? object().name() : callback_object_name;
  engine::Attribution& attribution = engine::Attribution::Of(w);
  attribution.Init(developer_key, app_id);
  attribution.Start(developer_key, callback);
}

void AttributionInitializer::Describe(engine::TypeBuilder<AttributionInitializer>& t) {
  t.Field("callback_object_name", &AttributionInitializer::callback_object_name);
}

}  // namespace game
