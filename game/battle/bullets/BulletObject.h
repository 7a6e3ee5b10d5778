#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/fighters/BattleObject.h"

namespace game {

struct MstAttack;
class BattleCharObject;
class BulletManager;

// Where and how far a bullet reaches in one hit pass. The pass asks each
// bullet for it once and then tests every target circle inline, so a kind
// with its own reach answers its own shape while the per-circle test stays a
// plain question.
struct BulletHitShape {
  enum class Kind : std::uint8_t {
    None = 0,     // touches nothing
    Diamond = 1,  // |dx| + |dy| within |reach + the circle's radius|
  };
  Kind kind = Kind::None;
  float x = 0;  // centre, world units
  float y = 0;
  float reach = 0;  // world units added to the target circle's radius

  static bool DiamondTouches(float x, float y, float reach, float px, float py, float radius) {
    return std::fabs(x - px) + std::fabs(y - py) <= std::fabs(reach + radius);
  }
  // Whether the target circle at (px, py) with that radius is touched.
  bool Touches(float px, float py, float radius) const {
    return kind == Kind::Diamond && DiamondTouches(x, y, reach, px, py, radius);
  }
};

// A bullet: one life driven by one attack row, with an optional author (whose
// stats scale it) and an optional parent object that it follows. Started by
// the bullet factory, stepped once per fixed step while the battle is
// CONTROLABLE, ended by Dispose or Dead and returned to the factory on its
// next step. Hits are decided only by the bullet manager.
class BulletObject : public BattleObject {
 public:
  static void Describe(engine::TypeBuilder<BulletObject>& t);
  enum class BulletObjectState : int { NONE = 0, APPEAR = 1, CONTROLABLE = 2, END = 3 };

  // ---- Position slots ----
  // Ground point plus height offset.
  engine::Vec3 GetPosition() const override;
  // The scale node's local scale (scaleX, scaleY, 1 without the node).
  engine::Vec3 GetScale() const override;
  engine::Vec3 GetGlobalPosition() const override;  // (x, y, 0)
  engine::Vec3 GetHighPosition() const override;    // (0, high, 0)
  engine::Vec3 GetShadowPosition() const override;  // the ground point

  // ---- Life ----
  // Starts a life: the forced id when not 0, else a fresh one; position,
  // scale 1, rotation 0, the parent, damage_ratio 1, pierceCount 0, the row
  // looked up by attack id, APPEAR, the author; registers with the manager.
  virtual void Init(float x, float y, float high, int attack_id, BattleCharObject* author,
                    BattleObject* parent, std::int64_t forced_id);
  // The kind's per-step behaviour; the base does nothing.
  virtual void update();
  // The kind's hit shape at its current position, asked once per bullet per
  // hit pass: of a bullet's own code the pass runs only Pierce and Dispose,
  // and neither may move it or change its reach. The base touches nothing.
  virtual BulletHitShape HitShape() const;
  // Whether the bullet touches a target circle now: its shape's answer.
  bool IsHit(float px, float py, float radius) const { return HitShape().Touches(px, py, radius); }
  // Marks the bullet ended (returned to the factory at its next step).
  virtual void Dispose();
  // pierceCount + 1; damage_ratio loses the row's decayPerHit (not below 0).
  virtual void Pierce();
  // Drops the row's destructJewel jewels where the bullet is, then ends.
  virtual void Dead();

  // While _FrameCnt <= the row's activeFrame (false without a row).
  bool IsActiveFrame() const;

  // The bullet's fixed step (only while started and the battle is CONTROLABLE).
  void FixedUpdate() override;
  // The return to the factory: NONE, not started, unregistered, recycled,
  // hidden. Run by the step after END.
  void Recycle();

  const MstAttack* MstBullet() const { return mst_bullet_; }
  BattleCharObject* Author() const;
  bool IsInitialized() const { return initialized_; }
  int FrameCnt() const { return frame_cnt_; }

  // ---- State ----
  int mst_id = 0;  // attack id of the template this bullet was made from
  engine::Ref<BattleObject> parent;
  int pierceCount = 0;
  float damage_ratio = 1;
  BulletObjectState state = BulletObjectState::NONE;

  // ---- Designer fields: the four scene nodes ----
  // Each may be the same node as the one before it (a bullet drawn with one
  // picture keeps all four on its root): a ground node that is also the
  // height node stands at (x, y + high, 0). The scale and rotate nodes are
  // never above the height node.
  engine::Ref<engine::SceneObject> global_position;  // local position (x, y, 0)
  engine::Ref<engine::SceneObject> higher_position;  // child of the ground point: (0, high, 0)
  engine::Ref<engine::SceneObject> scale;            // (scaleX, scaleY, 1)
  engine::Ref<engine::SceneObject> rotate;           // rotation rot degrees

 protected:
  // Writes x, y, high, the scale and rot to the nodes: what changed since
  // the last write (everything at the start of a life).
  void WriteNodes();

  const MstAttack* mst_bullet_ = nullptr;
  bool initialized_ = false;
  engine::Ref<BattleCharObject> battle_char_;
  int frame_cnt_ = 0;  // steps spent in CONTROLABLE in this life

 private:
  // What WriteNodes last gave the nodes.
  struct Written {
    float x = 0, y = 0, high = 0, scale_x = 1, scale_y = 1, rot = 0;
    bool valid = false;
  };
  Written written_;

  friend class BulletManager;
  // Where the manager keeps this bullet in its list, so the bullet's return
  // finds its entry without a search; kept by the manager.
  std::size_t list_slot_ = 0;
};

}  // namespace game
