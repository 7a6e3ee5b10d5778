#pragma once

namespace game {

// What the arrow control asks of an arrow bullet it has just created: the
// point the arrow flies to (battle coordinates), its rotation in degrees,
// the steps it stays at the point beyond its own stop time, and the steps
// it waits before it starts. An arrow bullet kind implements it.
class ArrowBulletControl {
 public:
  virtual ~ArrowBulletControl() = default;
  virtual void Set(float aim_x, float aim_y, float rotation, int extra_stop, int start_wait) = 0;
};

// What the shield control asks of the raised shield's bullet: to end it.
// The shield bullet kind registers itself as the familiar's shield when it
// starts and unregisters itself at its step after this call.
class ShieldBulletControl {
 public:
  virtual ~ShieldBulletControl() = default;
  virtual void EndShield() = 0;
};

}  // namespace game
