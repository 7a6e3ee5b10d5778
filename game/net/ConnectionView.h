#pragma once
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace game {

// The persistent "connecting" strip shown while a request is under way.
// Begin slides connect_object in (local x to 0 in 0.5 s); the strip then
// stays 0.5 s plus min_time at least, waits for OnFinish, slides out (local
// x to 640 in 0.5 s) and hides. A second Begin while showing does nothing;
// an OnFinish while hidden is ignored and does not shorten the next showing.
class ConnectionView : public engine::WorldService<ConnectionView> {
 public:
  static void Describe(engine::TypeBuilder<ConnectionView>& t);

  engine::Ref<engine::SceneObject> connect_object;  // the strip that slides sideways
  float min_time = 2;                               // seconds shown at least after the slide-in wait

  void Begin();
  void OnFinish();
  bool IsWorking() const { return is_working_; }

  // The World's strip, when one lives (logged nowhere: a scene without it shows nothing).
  static void Show(engine::World& world);
  static void End(engine::World& world);

  void Awake() override;

 private:
  engine::Routine CoBegin();
  bool is_done_ = false;
  bool is_working_ = false;
};

}  // namespace game
