#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// The result of a won or lost battle: decides the medals, credits the rewards,
// saves once and shows the two result windows one after the other, then calls
// back the battle scene. A window the template lacks is passed at once. The
// World's service while it lives.
class BattleResultController : public engine::WorldService<BattleResultController> {
 public:
  static void Describe(engine::TypeBuilder<BattleResultController>& t);
  enum class Mode : int { None = 0, Win = 1, Lose = 2 };
  enum class State : int { None = 0, Result1 = 1, Result1to2 = 2, Result2 = 3, Result2toEnd = 4, End = 5 };
  using OnFinish = std::function<void()>;

  static constexpr int kJewelItemId = 1001;
  static constexpr int kExpOrbItemId = 1004;

  // Opens the result from the built-in template "BattleResult"; does nothing
  // while a result exists or is being created. A template that does not
  // arrive (or lacks this component) is logged and on_finish runs at once,
  // so the battle still hands over.
  static void Create(engine::World& world, Mode mode, OnFinish on_finish);
  // The win bonus: jewels and orbs times 1.5 / 1.2 / 1.1 / 1 for 3 / 2 / 1 / 0
  // medals, in single precision, truncated toward zero.
  static int ApplyBonus(int amount, int medals);

  void Awake() override;

  // Records the mode and, only from State::None, saves and opens the first window.
  void StartResult(Mode mode, OnFinish on_finish);
  // The reward computation and the one save.
  void Save();
  void CloseResult1();
  void FinishResult1();
  void CloseResult2();
  void FinishResult2();

  Mode mode() const { return mode_; }
  State state() const { return state_; }
  int GetJewel() const { return get_jewel_; }
  int GetExp() const { return get_exp_; }
  int Medals() const { return medals_; }

  // Designer fields.
  engine::Ref<engine::SceneObject> result_window1;
  engine::Ref<engine::SceneObject> result_window2;
  float tsukaima_scale = 40;

 private:
  Mode mode_ = Mode::None;
  State state_ = State::None;
  OnFinish on_finish_;
  int get_jewel_ = 0;
  int get_exp_ = 0;
  int medals_ = 0;
};

}  // namespace game
