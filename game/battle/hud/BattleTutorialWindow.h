#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/MstBattleRecords.h"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace game {

// The tutorial battle's window of explanations: it walks the MstBattleTutorial
// rows page by page in ascending mst_id order. Each page shows its title,
// text and screenshot picture ("BattleTutorialScreenshot" + "{0:0000}" of
// the row's mst_id), opens with a sound and stays for disp_frame controllable
// steps, or (disp_frame 0 or less) until the shown wave passes the row's
// wave; it closes before the next page opens. The first page waits for the
// first row's wave. The page clock counts only in CONTROLABLE; the open and
// close animations run on scaled time in every state. It lives on the map
// of the tutorial's area, which other battles of that area share: outside
// the tutorial battle it removes itself when it starts. Its canvas draws
// only while a page opens, shows or closes. The World's service while it
// lives.
class BattleTutorialWindow : public engine::WorldService<BattleTutorialWindow> {
 public:
  static void Describe(engine::TypeBuilder<BattleTutorialWindow>& t);
  enum class State : int { None = 0, Open = 1, Wait = 2, Close = 3 };
  static constexpr int kSoundOpen = 1026;
  static constexpr double kTweenSeconds = 0.5;  // scaled seconds of opening and of closing

  // ---- Designer fields ----
  engine::Ref<engine::TweenAnimation> tween;  // forward opens the window, backward closes it
  engine::Ref<engine::Text> sub_title;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::SceneObject> screenshot_root;  // parent of the page picture

  // Close, the next page (or the end), Apply and Open.
  engine::Routine Next();
  engine::Routine Open();
  engine::Routine Close();
  // The current page's texts; its picture replaces the previous one.
  void Apply();

  State state() const { return state_; }
  // The current page (a copy of its row), or null.
  const MstBattleTutorial* Mst() const { return mst_ ? &*mst_ : nullptr; }
  int FrameCnt() const { return frame_cnt_; }
  bool IsFinish() const { return is_finish_; }
  engine::SceneObject* ScreenShotInstance() const { return screen_shot_instance_.Get(); }

  void Start() override;
  void FixedUpdate() override;

 private:
  void StartNext();
  // Draws the window's canvas or not.
  void SetShown(bool shown);

  int frame_cnt_ = 0;
  std::optional<MstBattleTutorial> mst_;
  bool is_finish_ = false;
  State state_ = State::None;
  engine::Ref<engine::SceneObject> screen_shot_instance_;
  bool in_next_ = false;               // a Next runs: the clock starts no other
  std::uint64_t picture_request_ = 0;  // the latest picture asked for; an older one arriving is dropped
};

}  // namespace game
