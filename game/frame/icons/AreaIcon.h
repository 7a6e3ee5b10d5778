#pragma once
#include "engine/core/Ref.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/frame/icons/IconBase.h"

namespace game {

// An area's picture by area-icon id: "AreaIcon" and the id in six digits.
// AreaImage is the picture of the arrived object (the area map tints it);
// empty until one has arrived. IsDone: the latest load has ended, with a
// picture or without one (found nowhere: logged, AreaImage stays empty).
class AreaIcon : public IconBase {
 public:
  void SetIcon(int id);
  engine::SpriteRenderer* AreaImage() const { return area_image_.Get(); }
  bool IsDone() const { return is_done_; }

 private:
  engine::Ref<engine::SpriteRenderer> area_image_;
  bool is_done_ = false;
};

}  // namespace game
