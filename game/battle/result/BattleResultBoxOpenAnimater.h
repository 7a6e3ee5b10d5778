#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
}

namespace game {

// One item box of the second result window: the closed box shakes, fades
// out while the open box fades in and jumps, the open box fades out and the
// item's icon grows to its final scale. Seven spans run together, each after
// its own scaled delay; each span measures the World's wall clock from its
// own start and evaluates its curve at elapsed / span once per rendered frame.
class BattleResultBoxOpenAnimater : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleResultBoxOpenAnimater>& t);
  enum class Span : int {
    CloseShakePos = 0,
    CloseShakeAngle,
    CloseFadeOut,
    OpenFadeIn,
    OpenJump,
    OpenFadeOut,
    ItemScale,
    Count
  };
  static constexpr int kSpanCount = static_cast<int>(Span::Count);

  // Restarts the opening: the closed box opaque white, the open box white
  // and transparent at (0, 0, 0), every running span stopped, then all seven
  // started.
  void PlayAnime();
  // The span is still running.
  bool IsPlaying(Span span) const { return routines_[static_cast<std::size_t>(span)] != 0; }

  // Designer fields (times in seconds, lengths in canvas units).
  engine::Ref<engine::Image> box_close;
  engine::Ref<engine::Image> box_open;
  engine::Ref<engine::SceneObject> item_icon;  // the revealed icon's node
  engine::Curve shake_anime_curve;
  engine::Curve fade_out_curve;
  engine::Curve open_jump_curve;
  engine::Curve item_scale_curve;
  float shake_time = 1;
  float delay_close_fade_out = 1;
  float close_fade_out_time = 0.1f;
  float shake_pos = 18;
  float shake_angle = 8;  // degrees
  float delay_open_fade_out = 1.5f;
  float open_fade_out_time = 0.5f;
  float open_height = 30;
  float open_jump_time = 0.5f;
  float delay_item_scale = 1;
  float item_scale_time = 1;
  float item_scale_final = 0.25f;

 private:
  engine::Routine CoSpan(Span span);
  float DelayOf(Span span) const;
  float LengthOf(Span span) const;
  void Apply(Span span, float t);
  void Finish(Span span);
  static constexpr engine::RoutineId kStarting = ~engine::RoutineId{0};
  std::array<engine::RoutineId, kSpanCount> routines_{};
};

}  // namespace game
