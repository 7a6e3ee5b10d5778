/*
 * Shows the battle's outcome and grades it. StartSequence takes the mode from the result
 * controller and the goal values from the selected area, fills texts and marks at once, then
 * starts two independent routines: CoRankLines fades the goal lines in and CoMedal raises the
 * medal by the number of goals met. The two share no state and are paced by their own waits, so
 * changing one delay does not move the other. Close hands control back to the controller.
 */
#include "game/battle/result/BattleResultWindow1.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/dialogs/CommonMessage.h"

namespace game {

namespace {
// A designer reference that is not set is skipped, so a template may leave out any of these
// objects.
void Show(engine::SceneObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}
void Marks(engine::SceneObject* ok, engine::SceneObject* ng, bool met) {
  Show(ok, met);
  Show(ng, !met);
}
// Quartic ease-out of t in 0..1.
float OutQuart(float t) {
  // Fast at first, then slow: at t = 0.5, u is 0.5 and the result is 1 - 0.0625 = 0.9375.
  const float u = 1.0f - t;
  return 1.0f - u * u * u * u;
}
}  // namespace

// The first frame the window is shown, once its whole tree is awake.
void BattleResultWindow1::Start() { StartSequence(); }

void BattleResultWindow1::StartSequence() {
  engine::World& w = world();
  const BattleResultController* result = BattleResultController::Instance(w);
  const auto mode = result ? result->mode() : BattleResultController::Mode::None;
  Show(lose.Get(), mode == BattleResultController::Mode::Lose);
  // Win is the fallback: without a controller the mode is None, and the win object shows.
  Show(win.Get(), mode != BattleResultController::Mode::Lose);

  // With no row for the selected area the name is emptied and the goal texts keep what the
  // template holds; the marks and the medal still run.
  const MstArea* area = w.State<MasterTables>().Get<MstArea>(MenuGameData::Instance(w).SelectedAreaID);
  if (engine::Text* t = area_name.Get()) t->text = area ? area->name : "";
  // Grey is not touched here: it has to be visible in the template, as it is the medal for the
  // starting grade 0.
  Show(medal_bronze.Get(), false);
  Show(medal_silver.Get(), false);
  Show(medal_gold.Get(), false);

  if (area != nullptr) {
    const int kind = static_cast<int>(area->rankBattle);
    // Kinds 1 to 5 map to consecutive messages, so kind 3 reads 600 + 3 - 1 = 602. Any other kind
    // leaves the text as it is.
    if (engine::Text* t = rank_battle_text.Get(); t && kind >= 1 && kind <= 5)
      t->text = CommonMessage::Get(w, kMessageRankBattle + kind - 1);
    if (engine::Text* t = rank_damage_text.Get())
      t->text = CommonMessage::Get(w, kMessageRankDamage, {{"[[value]]", std::to_string(area->rankDamage)}});
    // The text gets the limit minus the rank time: a limit of 180 and a rank time of 60 print 120.
    if (engine::Text* t = rank_time_text.Get())
      t->text = CommonMessage::Get(w, kMessageRankTime,
                                   {{"[[value]]", std::to_string(area->limitTime - area->rankTime)}});
  }
  const bool battle_met = BattleResultController::GetRankBattleSuccess(w, mode);
  const bool damage_met = BattleResultController::GetRankDamageSuccess(w, mode);
  const bool time_met = BattleResultController::GetRankTimeSuccess(w, mode);
  Marks(rank_battle_ok.Get(), rank_battle_ng.Get(), battle_met);
  Marks(rank_damage_ok.Get(), rank_damage_ng.Get(), damage_met);
  Marks(rank_time_ok.Get(), rank_time_ng.Get(), time_met);

  StartRoutine(CoRankLines());
  // Each goal met counts as 1, so the sum is 0 to 3 and equals the number of grades to climb.
  StartRoutine(CoMedal(int(battle_met) + int(damage_met) + int(time_met)));
}

engine::Routine BattleResultWindow1::CoRankLines() {
  co_await engine::Seconds(rank_delay);
  // A line without a CanvasGroup still uses up its time, so the others keep their rhythm.
  const engine::Ref<engine::CanvasGroup> lines[] = {rank_battle_root, rank_damage_root, rank_time_root};
  for (int i = 0; i < 3; ++i) {
    // rank_time is both the fade length and the pause between lines. With the defaults the fades
    // start at 0.5, 1.5 and 2.5 seconds, so the first medal grade at 2 seconds comes before the
    // third line.
    if (i > 0) co_await engine::Seconds(rank_time);
    // The fade on scaled time, evaluated once per frame.
    const double span = rank_time;
    double elapsed = 0;
    while (true) {
      // A span of 0 gives t = 1 at once, which avoids the division and shows the line in full. The
      // first pass otherwise sets alpha to 0; until then the line keeps its template alpha.
      const float t = span > 0 ? static_cast<float>(std::min(1.0, elapsed / span)) : 1.0f;
      if (engine::CanvasGroup* g = lines[i].Get()) g->alpha = OutQuart(t);
      if (t >= 1.0f) break;
      co_await engine::NextFrame();
      elapsed += world().time().delta;
    }
  }
}

engine::SceneObject* BattleResultWindow1::MedalOf(int grade) const {
  switch (grade) {
    case 0:
      return medal_gray.Get();
    case 1:
      return medal_bronze.Get();
    case 2:
      return medal_silver.Get();
    case 3:
      return medal_gold.Get();
    default:
      return nullptr;
  }
}

engine::Routine BattleResultWindow1::CoMedal(int goals) {
  co_await engine::Seconds(first_wait);
  for (int i = 0; i < goals && i < 3; ++i) {
    // The old medal must be hidden before the grade goes up, because MedalOf looks it up by the
    // current grade. Two goals go grey, bronze, silver.
    Show(MedalOf(medal_grade_), false);
    ++medal_grade_;
    if (engine::SceneObject* next = MedalOf(medal_grade_)) {
      next->SetActive(true);
      if (auto* anime = next->GetComponent<engine::TweenAnimation>()) anime->Restart();
    }
    co_await engine::Seconds(medal_rank_up_frame);
  }
}

void BattleResultWindow1::Close() {
  BattleResultController* result = BattleResultController::Instance(world());
  // A tap in another state is ignored, so the closing cannot be started while the result is
  // elsewhere.
  if (result == nullptr || result->state() != BattleResultController::State::Result1) return;
  result->CloseResult1();
  // Finish is called here only when no animation will report it; calling it in both cases would
  // report the end twice.
  if (engine::TweenAnimation* anime = close_animation.Get())
    anime->Play();
  else
    result->FinishResult1();
}

void BattleResultWindow1::Describe(engine::TypeBuilder<BattleResultWindow1>& t) {
  using W = BattleResultWindow1;
  t.Field("win", &W::win)
      .Field("lose", &W::lose)
      .Field("area_name", &W::area_name)
      .Field("medal_gray", &W::medal_gray)
      .Field("medal_bronze", &W::medal_bronze)
      .Field("medal_silver", &W::medal_silver)
      .Field("medal_gold", &W::medal_gold)
      .Field("rank_battle_root", &W::rank_battle_root)
      .Field("rank_battle_text", &W::rank_battle_text)
      .Field("rank_battle_ok", &W::rank_battle_ok)
      .Field("rank_battle_ng", &W::rank_battle_ng)
      .Field("rank_damage_root", &W::rank_damage_root)
      .Field("rank_damage_text", &W::rank_damage_text)
      .Field("rank_damage_ok", &W::rank_damage_ok)
      .Field("rank_damage_ng", &W::rank_damage_ng)
      .Field("rank_time_root", &W::rank_time_root)
      .Field("rank_time_text", &W::rank_time_text)
      .Field("rank_time_ok", &W::rank_time_ok)
      .Field("rank_time_ng", &W::rank_time_ng)
      .Field("close_animation", &W::close_animation)
      .Field("rank_delay", &W::rank_delay)
      .Field("rank_time", &W::rank_time)
      .Field("first_wait", &W::first_wait)
      .Field("medal_rank_up_frame", &W::medal_rank_up_frame)
      .Action("Close", &W::Close);
}

}  // namespace game
