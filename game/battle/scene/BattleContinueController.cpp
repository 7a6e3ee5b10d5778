#include "game/battle/scene/BattleContinueController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/sound/Snd.h"

namespace game {

namespace {
// The window is being requested (its template has not arrived yet) by this
// battle; a request of a battle that has ended no longer counts.
struct ContinueWindowPending {
  engine::Ref<engine::Component> battle;
};

// Exponential ease-in on 0..1.
float ExpoIn(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
}  // namespace

void BattleContinueController::Create(engine::World& world, int box1, int box2, int box3) {
  auto& pending = world.State<ContinueWindowPending>();
  if (Instance(world) != nullptr || pending.battle) return;
  pending.battle.Reset(Scene_Battle::Instance(world));
  engine::World* w = &world;
  auto arrived = [w, box1, box2, box3](engine::SceneObject* o) {
    w->State<ContinueWindowPending>().battle.Reset();
    BattleContinueController* c = o ? o->GetComponent<BattleContinueController>() : nullptr;
    if (c == nullptr) {
      // Without the window the player can neither continue nor retire: the
      // defeat goes on as a retire would.
      w->log().Error("BattleContinueController: the continue window did not load; the battle is lost");
      if (o) w->Destroy(o);
      if (Scene_Battle* scene = Scene_Battle::Instance(*w)) scene->DoRetire();
      return;
    }
    c->SetData(box1, box2, box3);
  };
  if (PrefabFactory::CreateFromResource(world, "BattleContinue", PrefabFactory::PrefabType::Result,
                                        arrived) == 0)
    arrived(nullptr);
}

void BattleContinueController::Start() {
  SetJammer(true);
  StartRoutine(CoOpen());
}

void BattleContinueController::SetJammer(bool on) {
  if (engine::SceneObject* j = input_jammer.Get()) j->SetActive(on);
}

const std::string& BattleContinueController::TextBoxAmount(int grade) const {
  static const std::string kNone;
  return grade >= 0 && grade < 3 ? text_box_[grade] : kNone;
}

void BattleContinueController::SetData(int box1, int box2, int box3) {
  if (const ItemCoreData* item = world().State<GlobalData>().SaveData.itemData.SearchItem(kContinueItemId)) {
    text_before_ = "x" + std::to_string(item->amount);
    text_after_ = "x" + std::to_string(item->amount - 1);
  }
  text_box_[0] = "x" + std::to_string(box1);
  text_box_[1] = "x" + std::to_string(box2);
  text_box_[2] = "x" + std::to_string(box3);
}

engine::Routine BattleContinueController::CoOpen() {
  co_await engine::Seconds(open_seconds);
  WindowOpenFinish();
}

void BattleContinueController::WindowOpenFinish() {
  state_ = State::Controllable;
  SetJammer(false);
}

void BattleContinueController::OnButtonContinue() {
  if (state_ != State::Controllable) return;
  SetJammer(true);
  state_ = State::Continueing;
  if (engine::SceneObject* a = arrow_root.Get()) a->SetActive(false);
  if (engine::SceneObject* f = fruit_root_after.Get()) f->SetActive(false);
  StartRoutine(CoContinueMove());
  StartRoutine(CoContinueJump());
}

// The before count slides to the middle in 1 s (exponential ease-in), then
// the fruit sound plays.
engine::Routine BattleContinueController::CoContinueMove() {
  engine::SceneObject* node = fruit_root_before.Get();
  const float from = node ? node->LocalPosition().x : 0.0f;
  const double start = world().time().time;
  for (;;) {
    const float t = static_cast<float>(std::min(1.0, (world().time().time - start) / 1.0));
    if (engine::SceneObject* n = fruit_root_before.Get())
      n->SetLocalPositionX(from + (0.0f - from) * ExpoIn(t));
    if (t >= 1.0f) break;
    co_await engine::NextFrame();
  }
  Snd::Play(world(), kSoundFruit, Snd::CH::SE_ONESHOT);
}

// After 1 s the count jumps to the middle height in 0.5 s; then it shows the
// count after the continue and the item is spent.
engine::Routine BattleContinueController::CoContinueJump() {
  co_await engine::Seconds(1.0);
  engine::SceneObject* node = text_fruit_amount_before.Get();
  const float from = node ? node->LocalPosition().y : 0.0f;
  const double start = world().time().time;
  for (;;) {
    const float t = static_cast<float>(std::min(1.0, (world().time().time - start) / 0.5));
    if (engine::SceneObject* n = text_fruit_amount_before.Get())
      n->SetLocalPositionY(from + (0.0f - from) * jump_curve.Evaluate(t));
    if (t >= 1.0f) break;
    co_await engine::NextFrame();
  }
  text_before_ = text_after_;
  state_ = State::ContinueFinish;
  // In memory only, without an analytics event; the next save writes it.
  world().State<GlobalData>().SaveData.itemData.SubItem(kContinueItemId, 1);
  StartRoutine(CoClose(true));
}

void BattleContinueController::OnButtonRetire() {
  if (state_ != State::Controllable) return;
  SetJammer(true);
  state_ = State::Retire;
  if (DialogCreater_YesNo* dialog = dialog_cancel_confirm.Get()) {
    dialog->CreateDialog();
  } else {
    world().log().Error("BattleContinueController: no retire confirmation is set");
    OnCancelRetire();
  }
}

void BattleContinueController::OnCancelRetire() {
  if (state_ != State::Retire) return;
  SetJammer(false);
  state_ = State::Controllable;
}

void BattleContinueController::OnDecideRetire() {
  if (state_ != State::Retire) return;
  state_ = State::RetireFinish;
  StartRoutine(CoClose(false));
}

engine::Routine BattleContinueController::CoClose(bool continued) {
  co_await engine::Seconds(close_seconds);
  if (continued)
    OnFinishContinue();
  else
    OnFinishRetire();
}

void BattleContinueController::OnFinishContinue() {
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->DoContinue();
  world().Destroy(&object());
}

void BattleContinueController::OnFinishRetire() {
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->DoRetire();
  world().Destroy(&object());
}

void BattleContinueController::Describe(engine::TypeBuilder<BattleContinueController>& t) {
  t.Field("arrow_root", &BattleContinueController::arrow_root)
      .Field("fruit_root_before", &BattleContinueController::fruit_root_before)
      .Field("fruit_root_after", &BattleContinueController::fruit_root_after)
      .Field("text_fruit_amount_before", &BattleContinueController::text_fruit_amount_before)
      .Field("input_jammer", &BattleContinueController::input_jammer)
      .Field("jump_curve", &BattleContinueController::jump_curve)
      .Field("dialog_cancel_confirm", &BattleContinueController::dialog_cancel_confirm)
      .Field("open_seconds", &BattleContinueController::open_seconds)
      .Field("close_seconds", &BattleContinueController::close_seconds)
      .Action("OnButtonContinue", &BattleContinueController::OnButtonContinue)
      .Action("OnButtonRetire", &BattleContinueController::OnButtonRetire)
      .Action("OnCancelRetire", &BattleContinueController::OnCancelRetire)
      .Action("OnDecideRetire", &BattleContinueController::OnDecideRetire)
      .Action("WindowOpenFinish", &BattleContinueController::WindowOpenFinish);
}

}  // namespace game
