#include "game/net/ConnectionView.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"

namespace game {

namespace {
constexpr float kSlideSeconds = 0.5f;
constexpr float kHiddenX = 640;
}  // namespace

void ConnectionView::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
  if (engine::SceneObject* strip = connect_object.Get()) strip->SetActive(false);
}

void ConnectionView::Show(engine::World& world) {
  if (ConnectionView* view = Instance(world)) view->Begin();
}

void ConnectionView::End(engine::World& world) {
  if (ConnectionView* view = Instance(world)) view->OnFinish();
}

void ConnectionView::Begin() {
  if (is_working_) return;
  is_working_ = true;
  is_done_ = false;
  StartRoutine(CoBegin());
}

void ConnectionView::OnFinish() {
  if (!is_working_) return;
  is_done_ = true;
}

engine::Routine ConnectionView::CoBegin() {
  engine::SceneObject* strip = connect_object.Get();
  auto& tweens = engine::TweenSystem::Of(world());
  if (strip) {
    strip->SetActive(true);
    const engine::Vec3 p = strip->LocalPosition();
    tweens.Move(strip, {0, p.y, p.z}, kSlideSeconds).SetEase(engine::Ease::OutExpo);
  }
  co_await engine::RealSeconds(kSlideSeconds);
  co_await engine::RealSeconds(min_time);
  auto done = [this] { return is_done_; };
  co_await engine::Until(done);
  strip = connect_object.Get();
  if (strip) {
    const engine::Vec3 p = strip->LocalPosition();
    tweens.Move(strip, {kHiddenX, p.y, p.z}, kSlideSeconds).SetEase(engine::Ease::InExpo);
  }
  co_await engine::RealSeconds(kSlideSeconds);
  is_done_ = false;
  is_working_ = false;
  if ((strip = connect_object.Get())) strip->SetActive(false);
}

void ConnectionView::Describe(engine::TypeBuilder<ConnectionView>& t) {
  t.Field("connect_object", &ConnectionView::connect_object).Field("min_time", &ConnectionView::min_time);
}

}  // namespace game
