#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class AudioTimeline;
class Text;
}  // namespace engine

namespace game {

class ItemIcon;
struct MstTsukaima;

// What both familiar-obtained views share: the two names, the animation
// state "TsukaimaGet" with its sound timeline, the OK button and the end
// that runs the finish callback and destroys the window. Callers call
// SetCallback, SetFirstWait and SetInfo in that order.
class TsukaimaGetViewBase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaGetViewBase>& t);
  using OnFinish = std::function<void()>;
  static constexpr const char* kAnimeState = "TsukaimaGet";
  static constexpr double kCloseWaitSeconds = 1.0;

  engine::Ref<engine::Animator> _Anime;
  engine::Ref<engine::Text> _SecondName;
  engine::Ref<engine::Text> _Name;
  engine::Ref<engine::AudioTimeline> _SoundTimeline;

  void SetCallback(OnFinish on_finish) { _OnFinish = std::move(on_finish); }
  void SetFirstWait(float seconds) { _FirstWait = seconds; }
  // Bound to the OK button; kept when pressed before the animation.
  void PushOK() { _IsButtonPushed = true; }
  // Runs the finish callback (once) and destroys the window.
  void End();

  bool IsButtonPushed() const { return _IsButtonPushed; }
  float FirstWait() const { return _FirstWait; }
  bool IsEnded() const { return ended_; }

 protected:
  // The first familiar row, in table order, whose item is the item; null (logged) when none.
  const MstTsukaima* FindRow(int item_id);
  void ShowNames(const MstTsukaima& row);
  // The shutter is open (no fade runs and it is not closed).
  bool IsShutterOpen() const;
  // From the shutter's opening on: the first wait, the animation and its
  // sounds, the OK, 1 s, the shutter closed, End.
  engine::Routine AfterOpening();

  OnFinish _OnFinish;
  float _FirstWait = 0;
  bool _IsButtonPushed = false;

 private:
  bool ended_ = false;
};

// The full presentation of a newly earned familiar: its names, the item's
// icon and the familiar's own figure from the bundles; it opens the shutter
// itself and closes it before the callback runs.
class TsukaimaGetView : public TsukaimaGetViewBase {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaGetView>& t);
  static constexpr float kDefaultAnimeScale = 22;

  engine::Ref<ItemIcon> _ItemIcon;
  engine::Ref<engine::SceneObject> _TsukaimaParent;
  float _AnimeScale = kDefaultAnimeScale;

  // Starts the presentation of the item's familiar; an item without a
  // familiar row, a figure found nowhere or one without its animator ends
  // the view at once (the callback still runs).
  void SetInfo(int item_id);

 private:
  void OnFigure(engine::SceneObject* figure);
  engine::Routine Presentation();
};

}  // namespace game
