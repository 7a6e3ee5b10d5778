#include "game/battle/hud/BattleTutorialWindow.h"

#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/frame/PrefabFactory.h"

namespace game {

namespace {
const std::vector<MstBattleTutorial>& Rows(engine::World& world) {
  return world.State<MasterTables>().Instance<MstBattleTutorial>().DataList();
}

int ShownWave(engine::World& world) {
  const Scene_Battle* scene = Scene_Battle::Instance(world);
  return scene ? scene->GetWave() : 0;
}
}  // namespace

void BattleTutorialWindow::Start() {
  frame_cnt_ = 0;
  is_finish_ = false;
  state_ = State::None;
  mst_.reset();
  if (!MenuGameData::Instance(world()).IsTutorial) {
    world().log().Info("BattleTutorialWindow '" + object().Path() + "': not the tutorial battle; removed");
    is_finish_ = true;
    SetShown(false);
    world().Destroy(&object());
    return;
  }
  SetShown(false);
  if (Rows(world()).empty()) {
    // Without a first row there is no page to wait for.
    world().log().Warning("BattleTutorialWindow '" + object().Path() +
                          "': MstBattleTutorial has no row; the window stays closed");
    is_finish_ = true;
  }
}

void BattleTutorialWindow::FixedUpdate() {
  if (!Scene_Battle::IsControlable(world()) || in_next_) return;
  if (state_ == State::None && !mst_ && !is_finish_) {
    const auto& rows = Rows(world());
    if (!rows.empty() && ShownWave(world()) >= rows.front().wave) StartNext();
    return;
  }
  if (state_ != State::Wait || is_finish_ || !mst_) return;
  if (mst_->disp_frame >= 1) {
    // disp_frame steps are counted; the step after them starts the next page.
    if (frame_cnt_ < mst_->disp_frame)
      ++frame_cnt_;
    else
      StartNext();
  } else if (ShownWave(world()) > mst_->wave) {
    StartNext();
  }
}

void BattleTutorialWindow::StartNext() { StartRoutine(Next()); }

engine::Routine BattleTutorialWindow::Next() {
  in_next_ = true;
  co_await Close();
  frame_cnt_ = 0;
  const auto& rows = Rows(world());
  const MstBattleTutorial* next = nullptr;
  if (!mst_) {
    if (!rows.empty()) next = &rows.front();
  } else {
    for (const auto& r : rows)
      if (r.mst_id > mst_->mst_id) {
        next = &r;
        break;
      }
  }
  if (next == nullptr) {
    mst_.reset();
    is_finish_ = true;
    in_next_ = false;
    co_return;
  }
  mst_ = *next;
  Apply();
  co_await Open();
  in_next_ = false;
}

engine::Routine BattleTutorialWindow::Open() {
  BattleObject::PlayBattleSE(world(), kSoundOpen);
  state_ = State::Open;
  SetShown(true);
  if (engine::TweenAnimation* t = tween.Get()) t->PlayForward();
  co_await engine::Seconds(kTweenSeconds);
  state_ = State::Wait;
}

engine::Routine BattleTutorialWindow::Close() {
  state_ = State::Close;
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwards();
  co_await engine::Seconds(kTweenSeconds);
  state_ = State::None;
  // Scaled to nothing, the board's texts would still draw as a line.
  SetShown(false);
}

void BattleTutorialWindow::SetShown(bool shown) {
  if (auto* canvas = object().GetComponent<engine::Canvas>()) canvas->SetEnabled(shown);
}

void BattleTutorialWindow::Apply() {
  if (!mst_) return;
  if (engine::Text* t = sub_title.Get()) t->text = mst_->title;
  if (engine::Text* t = description.Get()) t->text = mst_->message;
  if (engine::SceneObject* old = screen_shot_instance_.Get()) world().Destroy(old);
  screen_shot_instance_.Reset();
  world().log().Info("BattleTutorialWindow: page " + std::to_string(mst_->mst_id) + " \"" + mst_->title +
                     "\" opens");
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", mst_->mst_id);
  const std::uint64_t request = ++picture_request_;
  const engine::Ref<BattleTutorialWindow> self(this);
  engine::World* w = &world();
  auto arrived = [self, w, request](engine::SceneObject* picture) {
    if (picture == nullptr) return;
    BattleTutorialWindow* window = self.Get();
    // The window is gone, or a later page asked for its own picture.
    if (window == nullptr || window->picture_request_ != request) {
      w->Destroy(picture);
      return;
    }
    if (engine::SceneObject* root = window->screenshot_root.Get()) picture->SetParent(root, false);
    window->screen_shot_instance_.Reset(picture);
  };
  PrefabFactory::CreateFromResource(world(), std::string("BattleTutorialScreenshot") + digits,
                                    PrefabFactory::PrefabType::Dialog, arrived);
}

void BattleTutorialWindow::Describe(engine::TypeBuilder<BattleTutorialWindow>& t) {
  t.Field("tween", &BattleTutorialWindow::tween)
      .Field("sub_title", &BattleTutorialWindow::sub_title)
      .Field("description", &BattleTutorialWindow::description)
      .Field("screenshot_root", &BattleTutorialWindow::screenshot_root);
}

}  // namespace game
