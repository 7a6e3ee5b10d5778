#include "engine/reflect/TypeRegistry.h"
#include "game/frame/AttributionInitializer.h"
#include "game/frame/FrameTypesParts.h"
#include "game/frame/screen/CanvasScalerManager.h"
#include "game/frame/screen/DisaableOnOffline.h"
#include "game/frame/screen/DisactiveOnTutorial.h"
#include "game/frame/screen/IPhoneXNotch.h"
#include "game/frame/screen/ObjectScaleCorrector.h"
#include "game/frame/screen/SafeAreaCorrector.h"

namespace game {

void RegisterFrameScreenTypes(engine::TypeRegistry& types) {
  types.Add<SafeAreaCorrector>("SafeAreaCorrector");
  types.Add<ObjectScaleCorrector>("ObjectScaleCorrector");
  types.Add<CanvasScalerManager>("CanvasScalerManager");
  types.Add<IPhoneXNotch>("IPhoneXNotch");
  types.Add<DisaableOnOffline>("DisaableOnOffline");
  types.Add<DisactiveOnTutorial>("DisactiveOnTutorial");
  types.Add<AttributionInitializer>("AttributionInitializer");
}

}  // namespace game
