/*
 * Plans and applies level-ups of one familiar on a copy of its levels and the player's items.
 * Reset loads that copy from the saved data, Step changes it, and Refresh redraws the views and
 * buttons from it, so a change to the plan is followed by Refresh. Applying goes through a
 * confirmation window to OnConfirmResult, which levels up, saves, starts the effect and loads a
 * fresh plan. state_ gates all this: steps, reset and level-up need Controlable, while End, set by
 * closing, is never left again.
 */
#include "game/menus/equipment/EquipmentLvUpTsukaima.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/CriticalErrorManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/equipment/EquipmentLvUpTsukaimaItemList.h"
#include "game/menus/equipment/TsukaimaLvUpConfirmDialog.h"
#include "game/menus/equipment/TsukaimaLvUpDirection.h"
#include "game/menus/equipment/TsukaimaLvUpNeedItemView.h"
#include "game/menus/equipment/TsukaimaLvUpParamView.h"
#include "game/menus/panels/PanelWidgets.h"
#include "game/menus/panels/TsukaimaParamView.h"

namespace game {

void EquipmentLvUpTsukaima::Start() {
  LoadTsukaimaAnime(tsukaima_id_);
  if (TsukaimaParamView* v = before_param_view.Get()) v->SetTsukaima(tsukaima_id_);
  engine::World& w = world();
  const UserTsukaima* user = TsukaimaManager::GetUserTsukaima(w, tsukaima_id_);
  // The model and the before view have been requested by now, so they can appear even for a
  // familiar that isn't owned. state_ stays None, which makes the steps, reset and level-up return
  // at once, while the close button tests only for End.
  if (user == nullptr) {
    w.log().Warning("EquipmentLvUpTsukaima: object '" + object().Path() + "': familiar " +
                    std::to_string(tsukaima_id_) + " is not owned; the window only closes");
    return;
  }
  level_total_ = user->level;
  level_vital_ = user->level_vital;
  level_attack_ = user->level_attack;
  level_defense_ = user->level_defense;
  // The saved value is a level, not the limit itself: it picks the row of type TsukaimaLvCap whose
  // lv matches, and that row's param is the limit. With cap level 3 and a row of lv 3 and param
  // 30, each sub-level may reach 30. With no matching row the limit is 0.
  const int cap_level = w.State<GlobalData>().SaveData.summonerData.levelTsukaimaLvCap;
  level_max_ = 0;
  for (const MstLvupSummoner& row : w.State<MasterTables>().Instance<MstLvupSummoner>().DataList())
    if (row.type == SummonerLvType::TsukaimaLvCap && row.lv == cap_level) {
      level_max_ = row.param;
      break;
    }
  // Reset has to come first, as Refresh draws from the levels and items it loads and updates the
  // list it fills. Input opens last, once the buttons match the plan.
  Reset();
  Refresh();
  state_ = State::Controlable;
}

// Throws the plan away and starts again from the saved state. It serves the reset button and also
// the time after a level-up, when the saved levels are the new ones.
void EquipmentLvUpTsukaima::Reset() {
  engine::World& w = world();
  if (TsukaimaParamView* v = before_param_view.Get()) v->SetTsukaima(tsukaima_id_);
  const UserTsukaima* user = TsukaimaManager::GetUserTsukaima(w, tsukaima_id_);
  if (user == nullptr) return;
  level_total_ = user->level;
  level_vital_ = user->level_vital;
  level_attack_ = user->level_attack;
  level_defense_ = user->level_defense;
  is_changed_ = false;
  // Emptied before filling, so amounts already spent in the old plan don't linger.
  items_ = LvUpItems{};
  for (const MstItem& item : w.State<MasterTables>().Instance<MstItem>().DataList())
    if (item.type == ItemType::Exp || item.type == ItemType::Strength)
      items_.Set(item.mst_id, PlayerItemManager::GetItemAmount(w, item.mst_id));
  if (EquipmentLvUpTsukaimaItemList* list = have_item_list.Get()) list->SetData(items_);
}

void EquipmentLvUpTsukaima::Refresh() {
  if (EquipmentLvUpTsukaimaItemList* list = have_item_list.Get()) list->UpdateData(items_);
  const std::pair<const engine::Ref<TsukaimaLvUpNeedItemView>*, int> needs[] = {
      {&need_item_vital, level_vital_},
      {&need_item_attack, level_attack_},
      {&need_item_defense, level_defense_}};
  // The need views are fed before the buttons below ask them for IsButtonActive; in the other
  // order the buttons would show the state before the last step.
  for (const auto& [need, level] : needs)
    if (TsukaimaLvUpNeedItemView* v = need->Get()) v->SetData(tsukaima_id_, level_max_, level, items_);
  const std::string max_text = std::to_string(level_max_);
  for (const auto* label : {&level_vital_max, &level_attack_max, &level_defense_max})
    panel_widgets::SetText(*label, max_text);
  // The view gets the saved record together with the planned sub-levels, as the plan isn't written
  // into the record until it is accepted.
  if (TsukaimaLvUpParamView* v = after_param_view.Get())
    if (const UserTsukaima* user = TsukaimaManager::GetUserTsukaima(world(), tsukaima_id_))
      v->SetTsukaima(*user, level_vital_, level_attack_, level_defense_);
  const std::pair<const engine::Ref<engine::Button>*, const engine::Ref<TsukaimaLvUpNeedItemView>*>
      buttons[] = {{&button_vital, &need_item_vital},
                   {&button_attack, &need_item_attack},
                   {&button_defense, &need_item_defense}};
  for (const auto& [button, need] : buttons)
    if (engine::Button* b = button->Get()) {
      const TsukaimaLvUpNeedItemView* v = need->Get();
      b->SetInteractable(v != nullptr && v->IsButtonActive());
    }
  // Off until a step is taken, and off again after Reset, so an unchanged plan can't be sent to
  // confirmation by this button.
  if (engine::Button* b = button_level_up.Get()) b->SetInteractable(is_changed_);
}

void EquipmentLvUpTsukaima::OnClickVital() { Step(level_vital_, need_item_vital); }
void EquipmentLvUpTsukaima::OnClickAttack() { Step(level_attack_, need_item_attack); }
void EquipmentLvUpTsukaima::OnClickDefense() { Step(level_defense_, need_item_defense); }

// level refers to one of the three sub-level members, so a vital step at 4 with a total of 12
// leaves 5 and 13. The limit and the cost aren't tested here; the buttons set by Refresh decide
// whether a step can be clicked.
void EquipmentLvUpTsukaima::Step(int& level, const engine::Ref<TsukaimaLvUpNeedItemView>& need) {
  if (state_ != State::Controlable) return;
  is_changed_ = true;
  ++level;
  ++level_total_;
  // The cost is taken before Refresh, while the need view still holds the data of the level being
  // left. After Refresh it would hold that of the next step.
  if (const TsukaimaLvUpNeedItemView* v = need.Get()) Consume(v->ConsumeItem());
  Refresh();
}

void EquipmentLvUpTsukaima::Consume(const LvUpItems& cost) {
  for (const auto& [item_id, amount] : cost) {
    int* have = items_.Find(item_id);
    // An item that isn't in the working copy is passed over, so the cost can't add new entries to
    // it.
    if (have == nullptr) continue;
    if (*have < amount) world().log().Error("消費するアイテムのほうがおおい！");
    *have -= amount;
  }
}

void EquipmentLvUpTsukaima::OnClickReset() {
  if (state_ != State::Controlable) return;
  Reset();
  Refresh();
}

void EquipmentLvUpTsukaima::OnClickLvUp() {
  if (state_ != State::Controlable) return;
  // Other locks the steps and the reset while the confirmation loads and is open, so the plan the
  // player accepts is the plan that gets applied.
  state_ = State::Other;
  const UserTsukaima* user = TsukaimaManager::GetUserTsukaima(world(), tsukaima_id_);
  LoadLvUpConfirm(user != nullptr ? user->GetTotalLevel() : 0, level_total_);
}

void EquipmentLvUpTsukaima::LoadLvUpConfirm(int before, int after) {
  PrefabFactory::CreateFor(
      *this, "TsukaimaLvUpConfirmDialog", PrefabFactory::PrefabType::Equipment,
      [before, after](EquipmentLvUpTsukaima& self, engine::SceneObject* created) {
        engine::World& w = self.world();
        auto* dialog = created ? created->GetComponent<TsukaimaLvUpConfirmDialog>() : nullptr;
        // The window may have been closed while the confirmation was loading. The late dialog is
        // then destroyed and End kept; if only the component is missing, input comes back so the
        // player can try again.
        if (dialog == nullptr || self.state_ == State::End) {
          if (created != nullptr) w.Destroy(created);
          if (self.state_ != State::End) self.state_ = State::Controlable;
          return;
        }
        dialog->SetData(self.tsukaima_id_, before, after, self.items_);
        dialog->SetCallback(
            BindToOwner(self, [](EquipmentLvUpTsukaima& s, bool accepted) { s.OnConfirmResult(accepted); }));
      });
}

void EquipmentLvUpTsukaima::OnConfirmResult(bool accepted) {
  if (state_ == State::End) return;
  if (!accepted) {
    state_ = State::Controlable;
    return;
  }
  engine::World& w = world();
  const UserTsukaima* user = TsukaimaManager::GetUserTsukaima(w, tsukaima_id_);
  // Both totals are taken now for the effect: LevelUp changes the saved levels that before comes
  // from, and Reset further down overwrites level_total_.
  const int before = user != nullptr ? user->GetTotalLevel() : 0;
  const int after = level_total_;
  // Passes the sub-levels to be reached, not the number of steps: a vital plan from 4 to 6 passes
  // 6. On failure the method leaves before the save, and state_ stays Other, so closing is all the
  // window still accepts.
  if (!TsukaimaManager::LevelUp(w, tsukaima_id_, level_vital_, level_attack_, level_defense_)) {
    w.log().Error("レベルアップ失敗");
    if (CriticalErrorManager* errors = CriticalErrorManager::Instance(w))
      errors->ShowDataSaveError();
    else
      w.log().Error("EquipmentLvUpTsukaima: no CriticalErrorManager for the data-error notice");
    return;
  }
  w.State<GlobalData>().SaveData.Save();
  Snd::Play(w, kSoundLvUp1, Snd::CH::SE_ONESHOT);
  Snd::Play(w, kSoundLvUp2, Snd::CH::SE_ONESHOT);
  LoadLvUpDirection(tsukaima_id_, before, after);
  // Started after LoadLvUpDirection, which sets Other; the routine returns the window to
  // Controlable one frame later.
  StartRoutine(LvUpDirection());
  // Reads the levels and amounts as they are after LevelUp, which turns the accepted plan into the
  // starting point of the next one.
  Reset();
  Refresh();
}

void EquipmentLvUpTsukaima::LoadLvUpDirection(int mst_id, int before, int after) {
  state_ = State::Other;
  PrefabFactory::CreateFor(
      *this, "TsukaimaLvUpDirection", PrefabFactory::PrefabType::Equipment,
      [mst_id, before, after](EquipmentLvUpTsukaima& self, engine::SceneObject* created) {
        auto* effect = created ? created->GetComponent<TsukaimaLvUpDirection>() : nullptr;
        if (effect == nullptr) {
          if (created != nullptr) self.world().Destroy(created);
          // An effect that can't be shown doesn't undo the level-up, which is already saved; the
          // window just takes input again.
          if (self.state_ != State::End) self.state_ = State::Controlable;
          return;
        }
        effect->SetData(mst_id, before, after);
      });
}

// Waits a single frame, not the length of the effect or its loading. The state is tested after the
// wait because the window may have been closed during that frame.
engine::Routine EquipmentLvUpTsukaima::LvUpDirection() {
  co_await engine::NextFrame();
  if (state_ != State::End) state_ = State::Controlable;
}

void EquipmentLvUpTsukaima::LoadTsukaimaAnime(int mst_id) {
  PrefabFactory::CreateFor(
      *this, PrefabName::TsukaimaChara(mst_id), PrefabFactory::PrefabType::TsukaimaChara,
      [](EquipmentLvUpTsukaima& self, engine::SceneObject* model) {
        // The window works without a model, so a failed load changes nothing else. Without a
        // tsukaima_root the model hangs on the window's own object.
        if (model == nullptr) return;
        model->SetParent(self.tsukaima_root.Get() != nullptr ? self.tsukaima_root.Get() : &self.object());
        const float s = self.tsukaima_scale;
        model->SetLocalScale({s, s, s});
        self.tsukaima_anime_ = engine::Ref<engine::SceneObject>(model);
      },
      PrefabFactory::Source::Bundles);
}

void EquipmentLvUpTsukaima::OnClickButtonCancel() {
  if (state_ == State::End) return;
  // Set before the routine starts, so a second click can't start another closing, and late answers
  // see End during the half second of waiting.
  state_ = State::End;
  StartRoutine(CloseWindow());
}

engine::Routine EquipmentLvUpTsukaima::CloseWindow() {
  if (engine::TweenAnimation* t = tween_scale.Get()) t->PlayBackwardsFromEnd();
  co_await engine::Seconds(kCloseSeconds);
  // Copied to a local first, so the call after Destroy doesn't depend on a member of the destroyed
  // window. The opener is told by this routine alone: unlike the pickers, the class has no
  // OnDestroy that would report a window removed in some other way.
  const EquipmentCallback callback = callback_;
  world().Destroy(&object());
  if (callback) callback();
}

// Lists the designer fields and button actions. The familiar, the callback and the plan are left
// out, as the opener and Start supply them at run time.
void EquipmentLvUpTsukaima::Describe(engine::TypeBuilder<EquipmentLvUpTsukaima>& t) {
  using W = EquipmentLvUpTsukaima;
  t.Field("tween_scale", &W::tween_scale)
      .Field("before_param_view", &W::before_param_view)
      .Field("after_param_view", &W::after_param_view)
      .Field("tsukaima_root", &W::tsukaima_root)
      .Field("button_vital", &W::button_vital)
      .Field("button_attack", &W::button_attack)
      .Field("button_defense", &W::button_defense)
      .Field("button_level_up", &W::button_level_up)
      .Field("need_item_vital", &W::need_item_vital)
      .Field("need_item_attack", &W::need_item_attack)
      .Field("need_item_defense", &W::need_item_defense)
      .Field("level_vital_max", &W::level_vital_max)
      .Field("level_attack_max", &W::level_attack_max)
      .Field("level_defense_max", &W::level_defense_max)
      .Field("have_item_list", &W::have_item_list)
      .Field("tsukaima_scale", &W::tsukaima_scale)
      .Action("OnClickVital", &W::OnClickVital)
      .Action("OnClickAttack", &W::OnClickAttack)
      .Action("OnClickDefense", &W::OnClickDefense)
      .Action("OnClickReset", &W::OnClickReset)
      .Action("OnClickLvUp", &W::OnClickLvUp)
      .Action("OnClickButtonCancel", &W::OnClickButtonCancel);
}

}  // namespace game
