/*
 * Runs the window that offers a continue after a defeat. Create requests the template and SetData
 * fills it; from then on state_ decides which event counts. The window goes from None to
 * Controllable when its opening ends, then either through Continueing to ContinueFinish or through
 * Retire to RetireFinish, with a cancelled retire returning to Controllable. Each handler checks
 * its expected state first, so late or repeated events do nothing, and the input jammer blocks the
 * buttons outside Controllable. The two finish handlers tell the scene and destroy the window.
 */
#include "game/battle/scene/BattleContinueController.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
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
}  // namespace

void BattleContinueController::Create(engine::World& world, int box1, int box2, int box3) {
  auto& pending = world.State<ContinueWindowPending>();
  // One window at a time: a second call is dropped while a window exists or this battle's request
  // is still under way.
  if (Instance(world) != nullptr || pending.battle) return;
  pending.battle.Reset(Scene_Battle::Instance(world));
  engine::World* w = &world;
  // The numbers are captured by value because the template may arrive after Create has returned.
  auto arrived = [w, box1, box2, box3](engine::SceneObject* o) {
    // Cleared first, on success and on failure alike, so that a failed load does not block a later
    // request.
    w->State<ContinueWindowPending>().battle.Reset();
    BattleContinueController* c = o ? o->GetComponent<BattleContinueController>() : nullptr;
    if (c == nullptr) {
      // Without the window the player can neither continue nor retire: the
      // defeat goes on as a retire would.
      w->log().Error("BattleContinueController: the continue window did not load; the battle is lost");
      // An object that loaded without the controller would stay on screen with nothing to close
      // it.
      if (o) w->Destroy(o);
      if (Scene_Battle* scene = Scene_Battle::Instance(*w)) scene->DoRetire();
      return;
    }
    c->SetData(box1, box2, box3);
  };
  // A result of 0 is handled as a failed load by calling the callback directly, so both failures
  // end in the same retire.
  if (PrefabFactory::CreateFromResource(world, "BattleContinue", PrefabFactory::PrefabType::Result,
                                        arrived) == 0)
    arrived(nullptr);
}

// Input stays blocked until WindowOpenFinish, so no button works during the opening animation.
void BattleContinueController::Start() { SetJammer(true); }

void BattleContinueController::SetJammer(bool on) {
  if (engine::SceneObject* j = input_jammer.Get()) j->SetActive(on);
}

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}
}  // namespace

void BattleContinueController::SetData(int box1, int box2, int box3) {
  // Shows the spend before it happens: an amount of 3 gives x3 and x2, while the save data changes
  // only in OnJumpEnd. Without the item both texts keep their template content.
  if (const ItemCoreData* item = world().State<GlobalData>().SaveData.itemData.SearchItem(kContinueItemId)) {
    SetText(text_fruit_amount_before, "x" + std::to_string(item->amount));
    SetText(text_fruit_amount_after, "x" + std::to_string(item->amount - 1));
  }
  SetText(text_box1_amount, "x" + std::to_string(box1));
  SetText(text_box2_amount, "x" + std::to_string(box2));
  SetText(text_box3_amount, "x" + std::to_string(box3));
}

// Only the first end of the opening counts: a repeated event must not give
// the buttons back while the window animates or waits for the confirmation.
void BattleContinueController::WindowOpenFinish() {
  if (state_ != State::None) return;
  state_ = State::Controllable;
  SetJammer(false);
}

void BattleContinueController::OnButtonContinue() {
  if (state_ != State::Controllable) return;
  SetJammer(true);
  // Leaving Controllable here makes a second press, or a press on retire, return at its state
  // check.
  state_ = State::Continueing;
  if (engine::SceneObject* a = arrow_root.Get()) a->SetActive(false);
  // Only hidden: OnJumpEnd still reads the lowered amount from the after text.
  if (engine::SceneObject* f = fruit_root_after.Get()) f->SetActive(false);
  engine::TweenSystem& tweens = engine::TweenSystem::Of(world());
  const engine::Ref<BattleContinueController> self(this);
  // The before count slides to the middle (exponential ease-in); the fruit
  // sound plays when it arrives.
  if (engine::SceneObject* node = fruit_root_before.Get()) {
    engine::Vec3 to = node->LocalPosition();
    to.x = 0;
    tweens.Move(node, to, kMoveSeconds).SetEase(engine::Ease::InExpo).OnComplete([self] {
      if (BattleContinueController* c = self.Get()) Snd::Play(c->world(), kSoundFruit, Snd::CH::SE_ONESHOT);
    });
  } else {
    // With no node to slide, a plain delay of the same length keeps the sound at the same moment.
    // It is linked to this window's object, as the jump below is.
    tweens
        .DelayedCall(kMoveSeconds,
                     [self] {
                       if (BattleContinueController* c = self.Get())
                         Snd::Play(c->world(), kSoundFruit, Snd::CH::SE_ONESHOT);
                     })
        .SetLink(&object());
  }
  // After the slide the count jumps to the middle height along the designer
  // curve; its end spends the item.
  engine::SceneObject* count = text_fruit_amount_before ? &text_fruit_amount_before->object() : nullptr;
  const float from_y = count ? count->LocalPosition().y : 0.0f;
  const engine::Ref<engine::SceneObject> count_ref(count);
  // Runs even when there is no count text to move, because the item is spent and the continue goes
  // on from this tween's completion.
  tweens
      .Value(0, 1, kJumpSeconds,
             [self, count_ref, from_y](float t) {
               const BattleContinueController* c = self.Get();
               engine::SceneObject* n = count_ref.Get();
               if (c == nullptr || n == nullptr) return;
               // Moves from from_y towards 0 by the curve's value: from 80, a value of 0.5 gives
               // 40 and a value of 1 gives 0. A value above 1 overshoots below the middle.
               n->SetLocalPositionY(from_y + (0.0f - from_y) * c->jump_curve.Evaluate(t));
             })
      .SetEase(engine::Ease::Linear)
      .SetDelay(kMoveSeconds)
      .SetLink(&object())
      .OnComplete([self] {
        if (BattleContinueController* c = self.Get()) c->OnJumpEnd();
      });
}

void BattleContinueController::OnJumpEnd() {
  // The check also keeps the item from being subtracted twice, since the state moves on just
  // below.
  if (state_ != State::Continueing) return;
  if (engine::Text* after = text_fruit_amount_after.Get()) SetText(text_fruit_amount_before, after->text);
  // Set before the event is raised: OnFinishContinue accepts nothing but ContinueFinish, and a
  // listener may call it straight away.
  state_ = State::ContinueFinish;
  // In memory only, without an analytics event; the next save writes it.
  world().State<GlobalData>().SaveData.itemData.SubItem(kContinueItemId, 1);
  event_on_continue_anime_finish.Invoke(object());
}

void BattleContinueController::OnButtonRetire() {
  if (state_ != State::Controllable) return;
  SetJammer(true);
  // Set before the dialog is created, because its answers, OnCancelRetire and OnDecideRetire, act
  // only in Retire.
  state_ = State::Retire;
  if (DialogCreater_YesNo* dialog = dialog_cancel_confirm.Get()) {
    dialog->CreateDialog();
  } else {
    world().log().Error("BattleContinueController '" + object().Path() +
                        "': no retire confirmation is set; the window stays open");
    // Undoes the two steps above, so a missing dialog leaves the window usable and the player can
    // still continue.
    OnCancelRetire();
  }
}

void BattleContinueController::OnCancelRetire() {
  if (state_ != State::Retire) return;
  // Gives the buttons back, and with Controllable restored the player can choose again.
  SetJammer(false);
  state_ = State::Controllable;
}

void BattleContinueController::OnDecideRetire() {
  if (state_ != State::Retire) return;
  // As with the continue, the state comes before the event so that OnFinishRetire is accepted from
  // within it.
  state_ = State::RetireFinish;
  event_on_retire_finish.Invoke(object());
}

void BattleContinueController::OnFinishContinue() {
  if (state_ != State::ContinueFinish || finished_) return;
  // The state stays ContinueFinish from here on, so this flag is what stops a repeated event from
  // continuing the battle twice.
  finished_ = true;
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->DoContinue();
  // The window goes last, after the scene has been told; without a scene it still closes.
  world().Destroy(&object());
}

void BattleContinueController::OnFinishRetire() {
  // The same guard as in OnFinishContinue: a retire that is not confirmed, or has already been
  // reported, does not reach the scene.
  if (state_ != State::RetireFinish || finished_) return;
  finished_ = true;
  if (Scene_Battle* scene = Scene_Battle::Instance(world())) scene->DoRetire();
  world().Destroy(&object());
}

void BattleContinueController::Describe(engine::TypeBuilder<BattleContinueController>& t) {
  // The actions are the entry points that template events call by name. OnJumpEnd is not among
  // them, as the jump tween calls it directly.
  t.Field("text_fruit_amount_before", &BattleContinueController::text_fruit_amount_before)
      .Field("text_fruit_amount_after", &BattleContinueController::text_fruit_amount_after)
      .Field("text_box1_amount", &BattleContinueController::text_box1_amount)
      .Field("text_box2_amount", &BattleContinueController::text_box2_amount)
      .Field("text_box3_amount", &BattleContinueController::text_box3_amount)
      .Field("arrow_root", &BattleContinueController::arrow_root)
      .Field("fruit_root_before", &BattleContinueController::fruit_root_before)
      .Field("fruit_root_after", &BattleContinueController::fruit_root_after)
      .Field("input_jammer", &BattleContinueController::input_jammer)
      .Field("jump_curve", &BattleContinueController::jump_curve)
      .Field("event_on_continue_anime_finish", &BattleContinueController::event_on_continue_anime_finish)
      .Field("event_on_retire_finish", &BattleContinueController::event_on_retire_finish)
      .Field("dialog_cancel_confirm", &BattleContinueController::dialog_cancel_confirm)
      .Action("OnButtonContinue", &BattleContinueController::OnButtonContinue)
      .Action("OnButtonRetire", &BattleContinueController::OnButtonRetire)
      .Action("OnCancelRetire", &BattleContinueController::OnCancelRetire)
      .Action("OnDecideRetire", &BattleContinueController::OnDecideRetire)
      .Action("WindowOpenFinish", &BattleContinueController::WindowOpenFinish)
      .Action("OnFinishContinue", &BattleContinueController::OnFinishContinue)
      .Action("OnFinishRetire", &BattleContinueController::OnFinishRetire);
}

}  // namespace game
