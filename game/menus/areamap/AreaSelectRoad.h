#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

// A road of the area map between two consecutive areas: size_obj's width is
// the road's length; the road is white once its first area is cleared and
// tinted dark otherwise.
class AreaSelectRoad : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AreaSelectRoad>& t);
  static constexpr engine::Color kLocked{0.2f, 0.2f, 0.2f, 1};

  engine::Ref<engine::RectTransform> size_obj;
  engine::Ref<engine::Image> road_image;
  int mst_id = 0;  // MstArea of the road's first area

  void SetSelectable();
  void SetSelectableForceDisactive();
};

}  // namespace game
