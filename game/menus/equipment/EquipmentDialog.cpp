/*
 * Shows the saved equipment sets one page at a time, with a separately loaded model of the
 * familiar, and slides between them. ChangePage does the work of a page: it copies the set, fills
 * the panels, replaces the model and makes the page's familiar current. state_ and window_moving_
 * gate the input, so paging and closing are refused until Start has finished and while a slide
 * runs. Close plays the window away, saves and destroys the object, and OnDestroy then hands
 * control back through the callback.
 */
#include "game/menus/equipment/EquipmentDialog.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "game/menus/panels/BasicMagicParamView.h"
#include "game/menus/panels/BattleItemParamView.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"
#include "game/menus/panels/TsukaimaParamView.h"

namespace game {

void EquipmentDialog::Start() {
  if (PlayerEquipmentManager::GetEquipmentList(world()).empty())
    world().log().Warning("EquipmentDialog: object '" + object().Path() +
                          "': the save holds no equipment set; only Close is taken");
  ChangePage(PlayerEquipmentManager::GetNowPage(world()));
  state_ = State::Controllable;
}

PlayerEquipment* EquipmentDialog::SetAtPage() const {
  return PlayerEquipmentManager::GetEquipmentFromPage(world(), now_page_);
}

void EquipmentDialog::ChangePage(int page) {
  engine::World& w = world();
  now_page_ = page;
  max_page_ = static_cast<int>(PlayerEquipmentManager::GetEquipmentList(w).size());
  const PlayerEquipment* set = SetAtPage();
  current_player_equipment_.reset();
  if (set != nullptr) current_player_equipment_ = *set;
  if (engine::Text* t = max_page_text.Get()) t->text = std::to_string(max_page_);
  // Without any set there is no page to count: "0" of "0".
  if (engine::Text* t = now_page_text.Get()) t->text = std::to_string(set != nullptr ? now_page_ + 1 : 0);
  // Runs before the early return below, so a page without a set also loses the old model and any
  // load still pending.
  StopTsukaimaAnime();
  if (set == nullptr) return;
  // A local copy keeps the values fixed through the calls below. The address FillPanels passes on
  // is that of this copy, which ends with this function.
  const PlayerEquipment shown = *set;
  if (w.State<MasterTables>().Get<MstTsukaima>(shown.m_TsukaimaMstId) == nullptr) {
    w.log().Warning("EquipmentDialog: the set on page " + std::to_string(now_page_) + " names familiar " +
                    std::to_string(shown.m_TsukaimaMstId) +
                    ", which has no master row; the panels stay as they were");
  } else {
    FillPanels(shown);
    LoadTsukaimaAnime(shown.m_TsukaimaMstId);
  }
  PlayerEquipmentManager::SetNowTsukaima(w, shown.m_TsukaimaMstId);
}

// The magic panels are given this page's familiar and set explicitly, because ChangePage makes the
// familiar current only after they are filled.
void EquipmentDialog::FillPanels(const PlayerEquipment& set) {
  if (TsukaimaParamView* v = tsukaima_param_view.Get()) v->SetTsukaima(set.m_TsukaimaMstId);
  if (TsukaimaMagicParamView* v = tsukaima_magic_param_view.Get()) v->SetTsukaimaMagic(set.m_MagicMstId);
  if (BasicMagicParamView* v = sword_param_view.Get())
    v->SetBasicMagic(set.m_SwordMstId, set.m_TsukaimaMstId, &set);
  if (BasicMagicParamView* v = arrow_param_view.Get())
    v->SetBasicMagic(set.m_ArrowMstId, set.m_TsukaimaMstId, &set);
  if (BasicMagicParamView* v = shield_param_view.Get())
    v->SetBasicMagic(set.m_ShieldMstId, set.m_TsukaimaMstId, &set);
  if (BattleItemParamView* v = battle_item_param_view1.Get()) v->SetBattleCard(set.m_BattleItemMstId1);
  if (BattleItemParamView* v = battle_item_param_view2.Get()) v->SetBattleCard(set.m_BattleItemMstId2);
  if (BattleItemParamView* v = battle_item_param_view3.Get()) v->SetBattleCard(set.m_BattleItemMstId3);
}

// ---- The familiar's model ----

TsukaimaAnimator* EquipmentDialog::TsukaimaAnime() const { return tsukaima_anime_.Get(); }

// Cancels a pending load as well as removing a shown model; otherwise quick paging could let an
// earlier page's model arrive after the later page's.
void EquipmentDialog::StopTsukaimaAnime() {
  PrefabFactory::StopLoad(world(), anime_load_coroutine_);
  anime_load_coroutine_ = 0;
  if (engine::SceneObject* shown = tsukaima_model_.Get()) world().Destroy(shown);
  tsukaima_model_ = {};
  tsukaima_anime_ = {};
}

void EquipmentDialog::LoadTsukaimaAnime(int mst_id) {
  anime_load_coroutine_ = PrefabFactory::CreateFor(
      *this, PrefabName::TsukaimaChara(mst_id), PrefabFactory::PrefabType::TsukaimaChara,
      [](EquipmentDialog& dialog, engine::SceneObject* model) { dialog.OnTsukaimaAnime(model); },
      PrefabFactory::Source::Bundles);
}

void EquipmentDialog::OnTsukaimaAnime(engine::SceneObject* model) {
  anime_load_coroutine_ = 0;
  if (model == nullptr) return;  // logged by the factory; the model area stays empty
  TsukaimaAnimator* anime = model->GetComponentInChildren<TsukaimaAnimator>(true);
  if (anime == nullptr) {
    world().log().Error("EquipmentDialog: object '" + object().Path() + "': the model '" + model->name() +
                        "' has no TsukaimaAnimator; the model area stays empty");
    // Nothing has stored the model yet, so it has to be destroyed here; StopTsukaimaAnime would
    // not find it.
    world().Destroy(model);
    return;
  }
  // Parented before it is positioned, so the zero offset is relative to the new parent:
  // anime_root, or the dialog itself when that is unset.
  model->SetParent(anime_root.Get() != nullptr ? anime_root.Get() : &object());
  model->SetLocalPosition({0, 0, 0});
  anime->SetScale(tsukaima_size);
  tsukaima_model_ = model;
  tsukaima_anime_ = anime;
}

// ---- Paging ----

bool EquipmentDialog::CanAct(const char* what) {
  // A refusal during a slide or while closing is silent; only the lack of sets is logged. Without
  // that second check, OnLeft on page 0 with max_page_ 0 would ask for page -1.
  if (state_ != State::Controllable || window_moving_) return false;
  if (max_page_ == 0) {
    world().log().Warning(std::string("EquipmentDialog: ") + what +
                          " is not taken: the save holds no equipment set; only Close is");
    return false;
  }
  return true;
}

void EquipmentDialog::OnLeft() {
  if (!CanAct("paging")) return;
  // Paging wraps round: with three pages, left from page 0 goes to 2, and right from page 2 goes
  // to 0. With one page both directions slide to that same page.
  StartSlide(now_page_ - 1 < 0 ? max_page_ - 1 : now_page_ - 1, kSlideX);
}

void EquipmentDialog::OnRight() {
  if (!CanAct("paging")) return;
  StartSlide(now_page_ + 1 >= max_page_ ? 0 : now_page_ + 1, -kSlideX);
}

void EquipmentDialog::StartSlide(int page, float pos_x) {
  // Set before the routine starts, so a second tap cannot start another slide; window_hide_ is
  // cleared because MoveContent waits for it to turn true.
  window_moving_ = true;
  window_hide_ = false;
  StartRoutine(MoveContent(page, pos_x));
}

engine::Routine EquipmentDialog::MoveContent(int page, float pos_x) {
  engine::SceneObject* window = tween_position_window.Get();
  // Without a window to slide, the page changes at once, and finishing here lifts window_moving_,
  // or input would stay refused.
  if (window == nullptr) {
    ChangePage(page);
    MoveContentFinish();
    co_return;
  }
  engine::TweenSystem& tweens = engine::TweenSystem::Of(world());
  const engine::Vec3 at = window->LocalPosition();
  tweens.Move(window, {pos_x, at.y, at.z}, kSlideSeconds).SetEase(engine::Ease::InBack).OnComplete([this] {
    WindowHide();
  });
  while (!window_hide_) co_await engine::NextFrame();
  ChangePage(page);
  // Looked up again because the window may have been destroyed while the routine was suspended.
  if (engine::SceneObject* w = tween_position_window.Get()) {
    // OnRight passes -kSlideX: the window leaves to -kSlideX, is put at +kSlideX and then returns
    // to 0, so it travels the same way in both halves.
    w->SetLocalPosition({-pos_x, 0, at.z});
    tweens.Move(w, {0, 0, at.z}, kSlideSeconds).SetEase(engine::Ease::OutBack).OnComplete([this] {
      MoveContentFinish();
    });
  } else {
    MoveContentFinish();
  }
  while (window_moving_) co_await engine::NextFrame();
}

void EquipmentDialog::MoveContentFinish() {
  window_moving_ = false;
  window_hide_ = false;
}

// ---- Closing ----

void EquipmentDialog::Close() {
  // Unlike paging, this does not go through CanAct, so the dialog can be closed when there are no
  // sets.
  if (state_ != State::Controllable || window_moving_) return;
  state_ = State::Closing;
  if (const PlayerEquipment* set = SetAtPage())
    PlayerEquipmentManager::SetNowTsukaima(world(), set->m_TsukaimaMstId);
  StartRoutine(CloseWindow());
}

engine::Routine EquipmentDialog::CloseWindow() {
  if (engine::TweenAnimation* t = tween_scale.Get()) t->PlayBackwards();
  co_await engine::Seconds(kCloseSeconds);
  world().State<GlobalData>().SaveData.Save();
  world().Destroy(&object());
}

void EquipmentDialog::OnDestroy() {
  PrefabFactory::StopLoad(world(), anime_load_coroutine_);
  anime_load_coroutine_ = 0;
  // The callback is moved out and the member nulled before the call, so it runs at most once even
  // if it leads back here. It also runs when the object is destroyed without Close.
  EquipmentCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
}

void EquipmentDialog::Describe(engine::TypeBuilder<EquipmentDialog>& t) {
  using T = EquipmentDialog;
  t.Field("tween_scale", &T::tween_scale)
      .Field("tsukaima_param_view", &T::tsukaima_param_view)
      .Field("tsukaima_magic_param_view", &T::tsukaima_magic_param_view)
      .Field("sword_param_view", &T::sword_param_view)
      .Field("arrow_param_view", &T::arrow_param_view)
      .Field("shield_param_view", &T::shield_param_view)
      .Field("battle_item_param_view1", &T::battle_item_param_view1)
      .Field("battle_item_param_view2", &T::battle_item_param_view2)
      .Field("battle_item_param_view3", &T::battle_item_param_view3)
      .Field("now_page_text", &T::now_page_text)
      .Field("max_page_text", &T::max_page_text)
      .Field("tween_position_window", &T::tween_position_window)
      .Field("anime_root", &T::anime_root)
      .Field("tsukaima_size", &T::tsukaima_size)
      .Action("OnLeft", &T::OnLeft)
      .Action("OnRight", &T::OnRight)
      .Action("OnClickTsukaima", &T::OnClickTsukaima)
      .Action("OnClickTsukaimaMagic", &T::OnClickTsukaimaMagic)
      .Action("OnClickBasicMagic", &T::OnClickBasicMagic)
      .Action("OnClickBattleCard", &T::OnClickBattleCard)
      .Action("OnClickLvUpTsukaima", &T::OnClickLvUpTsukaima)
      .Action("Close", &T::Close)
      .Action("OnClickTab", &T::OnClickTab);
}

}  // namespace game
