#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class World;
}

namespace game {

// The World-held counter that hands out the ids of every battle object. It
// starts at 0 with the World and is never reset between battles.
struct BattleObjectIdCounter {
  std::int64_t unique = 0;
};

// Everything that takes part in a fight: the familiar, enemies, boss parts
// and bullets. Gives each a unique id (taken when the object wakes), a ground
// position with a separate height, a scale, a rotation and its collision
// circles. Battle coordinates: world units centred on 0, y upwards; height is
// drawn as an upward offset; angles in degrees, 0 along +x, counter-clockwise.
class BattleObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleObject>& t);
  enum class CollisionType : int { None = 0, Tsukaima = 1, Enemy = 2, Bullet = 3, MapObject = 4 };

  // Ids run 0, 1, ..., 9,999,999,998 and then wrap to 0; a counter of
  // kUniqueIdLimit or more is set back to 0 before it is handed out.
  static constexpr std::int64_t kUniqueIdLimit = 9'999'999'999LL;

  // Returns the World's counter and advances it.
  static std::int64_t GetUniqueID(engine::World& world);

  // Takes this object's id.
  void Awake() override;

  // ---- The five position slots ----
  // Position as a 3-vector; the base answers the zero vector.
  virtual engine::Vec3 GetPosition() const;
  // Scale; the base answers the zero vector.
  virtual engine::Vec3 GetScale() const;
  // Ground point, height offset and the point under which the shadow is
  // drawn: every kind supplies these.
  virtual engine::Vec3 GetGlobalPosition() const = 0;
  virtual engine::Vec3 GetHighPosition() const = 0;
  virtual engine::Vec3 GetShadowPosition() const = 0;

  // ---- Battle-wide helpers shared by every battle class ----
  // Whether the World's BattleState is CONTROLABLE: written by the battle
  // scene, INIT (false) outside a battle.
  static bool IsBattleControlable(engine::World& world);
  // A one-shot battle sound through the battle's throttle (same id at most
  // once per frame and not again within 50 ms); nothing without a throttle.
  static void PlayBattleSE(engine::World& world, int sound_id);

  // ---- State ----
  std::int64_t uniqueID = 0;
  float x = 0;  // ground position, world units
  float y = 0;
  float high = 0;  // height above the ground
  float scaleX = 1;
  float scaleY = 1;
  float rot = 0;  // degrees about the view axis

  // ---- Designer fields ----
  float height = 0;  // kept for the templates; no battle rule reads it
  // One marker object per collision circle: its local position is the
  // circle's offset from the object's damage position.
  std::vector<engine::Ref<engine::SceneObject>> collision_objects;
  // The radius of each circle, same order; the familiar uses the first only.
  std::vector<float> collision_radius;
  CollisionType collision_type = CollisionType::None;  // kept for the templates
};

}  // namespace game
