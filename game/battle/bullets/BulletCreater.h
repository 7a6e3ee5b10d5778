#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class SceneObject;
}

namespace game {

class BattleCharObject;

// The fan emitter placed in templates (bullets, skill timelines, maps): on a
// fixed step schedule it fires a volley of way bullets spread around angle.
// It counts only while the battle is CONTROLABLE; its count starts again at 0
// whenever its object is enabled (also when its bullet comes back from the
// pool). Kinds replace the schedule, the position or the author.
//
// Template fields (defaults): "bullet_mst_id" (0), "unique_absolute_flag"
// (true: every bullet of the emitter shares one forced id), "unique_index"
// (0), "create_interval" (1, steps between volleys when looping), "speed"
// (0, world units per step), "angle" (0, degrees), "way" (1), "angle_way_interval"
// (0, degrees), "delay" (0, step of the first volley), "loop" (true),
// "add_rotate" (0, degrees per step), "position_parent" (none: the whole tree).
class BulletCreater : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BulletCreater>& t);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> position_parent;
  int bullet_mst_id = 0;
  bool unique_absolute_flag = true;
  int unique_index = 0;
  int create_interval = 1;
  float speed = 0;
  float angle = 0;
  int way = 1;
  float angle_way_interval = 0;
  int delay = 0;
  bool loop = true;
  float add_rotate = 0;

  void OnEnable() override;
  void FixedUpdate() override;

  // The per-step schedule: fires when due, then counts the step (only while
  // the battle is CONTROLABLE).
  virtual void update();
  // The emitter's position in the space that holds position_parent: its own
  // local position composed up the tree through each parent's scale, turn
  // and position, ending with position_parent itself (the top without one).
  virtual engine::Vec3 GetPosition() const;
  // The author of the fired bullets; a plain emitter's have none.
  virtual BattleCharObject* GetBattleChara() const;

  // The forced id of every bullet: -(bullet_mst_id x 100 + unique_index)
  // with unique_absolute_flag, else 0 (a fresh id each).
  std::int64_t GetUnique() const;
  // Whether the schedule fires at the current count: looping, count mod
  // create_interval equals delay (an interval of 0 leaves the count itself);
  // one-shot, the count equals delay.
  bool IsFireStep() const;
  // Heading of bullet i of a volley: odd fans are centred on angle, even
  // ones lie half a step to the negative side.
  float WayDegree(int i) const;
  // Fires one volley now at GetPosition: way bullets created at once.
  void Fire();

  int Cnt() const { return cnt_; }

 protected:
  int cnt_ = 0;  // steps counted since the object was last enabled
};

}  // namespace game
