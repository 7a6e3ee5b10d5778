#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A bullet that bounces off the walls of the 600 x 600 box around the
// origin: it flies by a step vector that its speed and heading setters fix,
// and every wall it reaches turns that vector's part round (times
// refrect_multiple_speed), refrect_max walls in all (a corner costs two);
// after that it flies through. Its speed factor plays no part.
class RefrectBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<RefrectBullet>& t);
  static constexpr float LEFT = -300.0f;
  static constexpr float RIGHT = 300.0f;
  static constexpr float TOP = 300.0f;
  static constexpr float BOTTOM = -300.0f;

  // ---- Designer fields ----
  int refrect_max = 4;               // walls it bounces off
  float refrect_multiple_speed = 1;  // factor on the turned part of the step vector

  // The common start, then no step vector and no reflection yet: a bullet
  // whose creator gives it no speed stands still, reused or fresh.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  // The base setter, then the step vector from speed and heading, count 0.
  void SetFirstSpeed(float speed) override;
  void SetFirstDegree(float degree) override;
  void updateControllable() override;

  bool IsRefrectLeft() const { return x <= LEFT; }
  bool IsRefrectRight() const { return x >= RIGHT; }
  bool IsRefrectTop() const { return y >= TOP; }
  bool IsRefrectBottom() const { return y <= BOTTOM; }
  bool IsRefrect() const {
    return IsRefrectLeft() || IsRefrectRight() || IsRefrectTop() || IsRefrectBottom();
  }

  float AddX() const { return add_x_; }
  float AddY() const { return add_y_; }
  int RefrectCount() const { return refrect_count_; }

 private:
  void SetStepVector();

  float add_x_ = 0;
  float add_y_ = 0;
  int refrect_count_ = 0;
};

}  // namespace game
