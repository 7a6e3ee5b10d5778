/*
 * Builds a grid with one cell per familiar in the master table and keeps the chosen id, which
 * CurrentValue hands back. A click on a cell goes through OnClickTsukaima to SetCursors and
 * Select; Select fills the stats panel, drops the old model and starts loading the new one, which
 * OnTsukaimaAnime receives later. Ownership is judged by tsukaima_list_, a copy of the save's
 * records taken in Start. The load id, the model and its animator describe one choice and are
 * reset together when another is made.
 */
#include "game/menus/equipment/EquipmentTsukaimaList.h"

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "game/frame/icons/TsukaimaIcon.h"
#include "game/menus/panels/TsukaimaParamView.h"

namespace game {

namespace {

// The motions a tap on the model draws from, with equal chance.
constexpr std::array<TsukaimaAnimator::TsukaimaAnimeType, 3> kTapAnimes = {
    TsukaimaAnimator::TsukaimaAnimeType::Damage, TsukaimaAnimator::TsukaimaAnimeType::Skill_A,
    TsukaimaAnimator::TsukaimaAnimeType::Skill_B};

}  // namespace

void EquipmentTsukaimaListItem::SetData(const MstTsukaima& row, const UserTsukaima* owned) {
  // The id is stored for unowned familiars too, since SetCursors and the click handler identify a
  // cell by it.
  mst_id = row.mst_id;
  IsHave = owned != nullptr;
  if (engine::SceneObject* mask = not_have_mask.Get()) mask->SetActive(!IsHave);
  if (engine::Text* t = level.Get()) t->text = IsHave ? std::to_string(owned->level) : "";
  // An unowned cell releases its icon, so one set by an earlier call does not remain under the
  // mask.
  if (TsukaimaIcon* i = icon.Get()) {
    if (IsHave)
      i->SetIcon(row.mst_id);
    else
      i->ReleaseIcon();
  }
}

void EquipmentTsukaimaListItem::Describe(engine::TypeBuilder<EquipmentTsukaimaListItem>& t) {
  using T = EquipmentTsukaimaListItem;
  t.Base<EquipmentListItemBase>()
      .Field("icon", &T::icon)
      .Field("not_have_mask", &T::not_have_mask)
      .Field("level", &T::level);
}

void EquipmentTsukaimaList::Start() {
  engine::World& w = world();
  const auto owned = ListOrEmpty(w.State<GlobalData>().SaveData.tsukaimaData.userTsukaimas);
  // The records are copied, so a familiar gained after Start stays unchoosable until the list is
  // started again.
  tsukaima_list_.assign(owned.begin(), owned.end());
  const auto& rows = w.State<MasterTables>().Instance<MstTsukaima>().DataList();
  cells_ = BuildGrid<EquipmentTsukaimaListItem>(
      rows.size(), [&](EquipmentTsukaimaListItem& cell, std::size_t entry) {
        const MstTsukaima& row = rows[entry];
        const UserTsukaima* record = nullptr;
        // There is no early exit, so with duplicate records the last one supplies the level. No
        // match leaves the pointer null, which SetData takes as not owned.
        for (const UserTsukaima& u : tsukaima_list_)
          if (u.mst_id == row.mst_id) record = &u;
        cell.SetData(row, record);
        // The handler holds the cell by Ref and looks it up at click time, so a click after the
        // cell is gone does nothing.
        cell.SetOnClick(BindToOwner(
            *this, [c = engine::Ref<EquipmentTsukaimaListItem>(&cell)](EquipmentTsukaimaList& list) {
              if (EquipmentTsukaimaListItem* item = c.Get()) list.OnClickTsukaima(*item);
            }));
      });
  const PlayerEquipment* now = PlayerEquipmentManager::GetNowEquipment(w);
  // Without a current equipment set the id is 0; a cell is marked just where its own id equals the
  // one passed.
  SetCursors(now != nullptr ? now->m_TsukaimaMstId : 0);
  // A current familiar that is not owned stays the result, so closing changes nothing.
  current_tsukaima_id_ = PlayerEquipmentManager::GetNowTsukaima(w);
  // An owned id fills the panel and starts the model load; any other id returns early from Select
  // and leaves both untouched.
  Select(current_tsukaima_id_);
}

// Visits all cells rather than just the new one, which also clears the previous cursor. An id that
// has no cell leaves none marked.
void EquipmentTsukaimaList::SetCursors(int id) {
  for (const auto& ref : cells_)
    if (EquipmentTsukaimaListItem* cell = ref.Get()) cell->SetCursor(cell->mst_id == id);
}

void EquipmentTsukaimaList::OnClickTsukaima(EquipmentTsukaimaListItem& cell) {
  if (!cell.IsHave || IsClosing()) return;
  SetCursors(cell.mst_id);
  Select(cell.mst_id);
}

// Checks ownership itself because Start passes the current id unchecked. It does not move the
// cursor; callers do that through SetCursors. Selecting the same id again destroys the model and
// loads it afresh.
void EquipmentTsukaimaList::Select(int id) {
  if (IsClosing()) return;
  bool owned = false;
  for (const UserTsukaima& u : tsukaima_list_) owned = owned || u.mst_id == id;
  if (!owned) return;
  current_tsukaima_id_ = id;
  // The earlier load is stopped before a new one begins, as otherwise its model could arrive after
  // the new choice and be shown for it.
  PrefabFactory::StopLoad(world(), anime_load_coroutine_);
  anime_load_coroutine_ = 0;
  if (engine::SceneObject* shown = tsukaima_model_.Get()) world().Destroy(shown);
  tsukaima_model_ = {};
  // From here until the new model arrives the animator reference is empty, and taps on the model
  // area are ignored.
  tsukaima_anime_ = {};
  if (TsukaimaParamView* panel = param_view.Get()) panel->SetTsukaima(id);
  LoadTsukaimaAnime(id);
}

void EquipmentTsukaimaList::LoadTsukaimaAnime(int mst_id) {
  anime_load_coroutine_ = PrefabFactory::CreateFor(
      *this, PrefabName::TsukaimaChara(mst_id), PrefabFactory::PrefabType::TsukaimaChara,
      [](EquipmentTsukaimaList& list, engine::SceneObject* model) { list.OnTsukaimaAnime(model); },
      PrefabFactory::Source::Bundles);
}

void EquipmentTsukaimaList::OnTsukaimaAnime(engine::SceneObject* model) {
  // The load has ended, successful or not, so Select and OnDestroy no longer have its id to stop.
  anime_load_coroutine_ = 0;
  if (model == nullptr) return;  // logged by the factory; the model area stays empty
  TsukaimaAnimator* anime = model->GetComponentInChildren<TsukaimaAnimator>(true);
  if (anime == nullptr) {
    world().log().Error("EquipmentTsukaimaList: object '" + object().Path() + "': the model '" +
                        model->name() + "' has no TsukaimaAnimator; the model area stays empty");
    // The arrived model is this list's to dispose of; without this it would stay in the world with
    // nothing referring to it.
    world().Destroy(model);
    return;
  }
  model->SetParent(anime_root.Get() != nullptr ? anime_root.Get() : &object());
  // Set after the reparenting, so that zero means the new parent's origin.
  model->SetLocalPosition({0, 0, 0});
  anime->SetScale(tsukaima_scale);
  // Both references are stored after the checks above, so a held model has an animator.
  tsukaima_model_ = model;
  tsukaima_anime_ = anime;
}

TsukaimaAnimator* EquipmentTsukaimaList::TsukaimaAnime() const { return tsukaima_anime_.Get(); }

void EquipmentTsukaimaList::OnClickTsukaimaAnimation() {
  TsukaimaAnimator* anime = tsukaima_anime_.Get();
  if (anime == nullptr) return;
  // The bound comes from the array's size, so a motion added to kTapAnimes joins the draw without
  // a change here.
  const int drawn = world().random().Range(0, static_cast<int>(kTapAnimes.size()));
  anime->PlayAnimation(kTapAnimes[static_cast<std::size_t>(drawn)]);
  // Idle is queued behind the drawn motion; without it the model would have nothing to follow the
  // tap.
  anime->AddAnimeStack(TsukaimaAnimator::TsukaimaAnimeType::Idle);
}

void EquipmentTsukaimaList::OnDestroy() {
  // The load is stopped before the base class tears down, so no model is delivered to a list that
  // is going away.
  PrefabFactory::StopLoad(world(), anime_load_coroutine_);
  anime_load_coroutine_ = 0;
  EquipmentListBase::OnDestroy();
}

void EquipmentTsukaimaList::Describe(engine::TypeBuilder<EquipmentTsukaimaList>& t) {
  using T = EquipmentTsukaimaList;
  t.Base<EquipmentListBase>()
      .Field("param_view", &T::param_view)
      .Field("anime_root", &T::anime_root)
      .Field("tsukaima_scale", &T::tsukaima_scale)
      .Action("OnClickTsukaimaAnimation", &T::OnClickTsukaimaAnimation);
}

}  // namespace game
