#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class World;
}

namespace game {

class BattleResultWindow1;
class BattleResultWindow2;

// The result of a won or lost battle: decides the medals, credits the rewards
// and every lasting change of the battle, saves the file once, then shows the
// two result windows one after the other over the world background and the
// familiar's picture, and calls back the battle scene when the second has
// closed. A window the template lacks is passed at once. The World's service
// while it lives.
class BattleResultController : public engine::WorldService<BattleResultController> {
 public:
  static void Describe(engine::TypeBuilder<BattleResultController>& t);
  enum class Mode : int { None = 0, Win = 1, Lose = 2 };
  enum class State : int { None = 0, Result1 = 1, Result1to2 = 2, Result2 = 3, Result2toEnd = 4, End = 5 };
  using OnFinish = std::function<void()>;

  static constexpr int kJewelItemId = 1001;
  static constexpr int kExpOrbItemId = 1004;
  static constexpr int kMusicWin = 13;
  static constexpr int kMusicLose = 14;
  static constexpr float kFriendlyMax = 1000;

  // Opens the result from the built-in template "BattleResult"; does nothing
  // while a result exists or is being created. A template that does not
  // arrive (or lacks this component) is logged and on_finish runs at once,
  // so the battle still hands over.
  static void Create(engine::World& world, Mode mode, OnFinish on_finish);
  // The win bonus: jewels and orbs times 1.5 / 1.2 / 1.1 / 1 for 3 / 2 / 1 / 0
  // medals, in single precision, truncated toward zero.
  static int ApplyBonus(int amount, int medals);

  // The three goals of the running battle's area, all false unless mode is
  // Win or without a battle scene. The battle goal's item kinds are judged on
  // the card row (BattleCardControllerParent), the others by the scene.
  static bool GetRankBattleSuccess(engine::World& world, Mode mode);
  static bool GetRankDamageSuccess(engine::World& world, Mode mode);
  static bool GetRankTimeSuccess(engine::World& world, Mode mode);
  // How many of the three hold (0 to 3).
  static int CountMedals(engine::World& world, Mode mode);

  void Awake() override;

  // Records the mode and, only from State::None, reads the totals, saves and
  // opens the first window (background, familiar picture, music 13 for a win
  // or 14 for a loss on the music channel).
  void StartResult(Mode mode, OnFinish on_finish);
  // The reward computation and the one save.
  void Save();
  // The window sequence; each acts only in the state before it.
  void CloseResult1();
  void FinishResult1();
  void CloseResult2();
  void FinishResult2();
  // Places an arrived familiar picture under tsukaima_root; null is ignored.
  void SetTsukaima(engine::SceneObject* picture);

  Mode mode() const { return mode_; }
  State state() const { return state_; }
  int GetJewel() const { return get_jewel_; }
  int GetExp() const { return get_exp_; }
  int Medals() const { return medals_; }
  // The inventory totals read before this result's credit.
  int JewelTotalBefore() const { return jewel_total_before_; }
  int ExpTotalBefore() const { return exp_total_before_; }
  BattleResultWindow1* Window1() const;
  BattleResultWindow2* Window2() const;

  // Designer fields.
  engine::Ref<BattleResultWindow1> result_window1;
  engine::Ref<BattleResultWindow2> result_window2;
  engine::Ref<engine::SceneObject> bg_root;        // parent of the world background
  engine::Ref<engine::SceneObject> default_bg;     // shown without a world background
  engine::Ref<engine::SceneObject> tsukaima_root;  // parent of the familiar picture
  float tsukaima_scale = 40;

 private:
  void ShowBackground();
  void ShowTsukaima();
  void SaveAreaAndItems(int jewel, int orbs, bool beaten);
  static void ShowObject(engine::SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
  }

  Mode mode_ = Mode::None;
  State state_ = State::None;
  OnFinish on_finish_;
  int get_jewel_ = 0;
  int get_exp_ = 0;
  int medals_ = 0;
  int jewel_total_before_ = 0;
  int exp_total_before_ = 0;
};

}  // namespace game
