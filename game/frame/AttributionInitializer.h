#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// Starts the install-attribution service once, when its object starts, and
// keeps its object across scenes. The developer key and the application's
// store id are settings; the developer key is a secret and never logged.
class AttributionInitializer : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AttributionInitializer>& t);
  static constexpr std::string_view kDeveloperKeySetting = "attribution.developer_key";
  static constexpr std::string_view kAppIdSetting = "attribution.app_id";

  // Name of the scene object that receives the service's callbacks; empty
  // names this component's own object.
  std::string callback_object_name;

  void Start() override;
};

}  // namespace game
