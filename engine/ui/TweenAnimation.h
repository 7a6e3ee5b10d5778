#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/tween/Tween.h"

namespace engine {

// A designer's tween on an object (the opening animation of a window, a
// pulsing badge). It is made when the component starts and, with auto_play,
// plays at once. end_value is the end of a move (local position), a scale or
// (x) a rotation in degrees; end_alpha of a fade and end_color of a colour
// act on the first colour target of the object (image, text, canvas group).
// With is_from the end value is where it starts and the value the object had
// is where it ends. on_complete runs when it reaches its end playing forward,
// on_rewind when it reaches its start playing backwards. The tween dies with
// this component and runs no event after it.
class TweenAnimation : public Component {
 public:
  static void Describe(TypeBuilder<TweenAnimation>& t);
  enum class Kind : int { Move = 0, Scale = 1, Rotate = 2, Fade = 3, Colour = 4 };
  Kind kind = Kind::Scale;
  Ref<SceneObject> target;  // default: own object
  float duration = 0.3f;    // seconds
  float delay = 0;          // seconds, before the first loop
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1 for ever
  LoopType loop_type = LoopType::Restart;
  Vec3 end_value{1, 1, 1};
  float end_alpha = 1;
  Color end_color{1, 1, 1, 1};
  bool is_from = false;
  bool auto_play = true;
  bool auto_kill = false;  // kept after its end so it can play backwards
  bool unscaled = false;   // real time: plays under time scale 0
  std::string id;
  DesignerEvent on_complete;
  DesignerEvent on_rewind;

  void Start() override;
  void OnDestroy() override;

  void Play();
  void PlayForward();
  void PlayBackwards();
  // From its end, backwards: the closing run of an opening animation.
  void PlayBackwardsFromEnd();
  void Restart();
  void Pause();
  void Complete();
  // The tween, made now if it was not yet; null when it was killed.
  Tween* tween();

 private:
  void Make(bool play);
  bool made_ = false;
  TweenHandle handle_;
};

}  // namespace engine
