/*
 * Lays out a picker's grid by cloning a template cell row by row, and runs the picker's closing
 * until its value is handed back. BuildGrid in the header drives ForEachPlace, whose callback
 * fills each copy and says whether another is wanted. Closing goes from the button through a timed
 * routine to the destruction of the window, and OnDestroy then reports CurrentValue. closing_
 * keeps that sequence from starting twice.
 */
#include "game/menus/equipment/EquipmentListBase.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenAnimation.h"
#include "game/frame/icons/ItemIcon.h"

namespace game {

void EquipmentListItemBase::SetCursor(bool on) {
  if (engine::SceneObject* c = cursor.Get()) c->SetActive(on);
}

void EquipmentListItemBase::OnClick() {
  if (on_click_) on_click_();
}

void EquipmentListItemBase::Describe(engine::TypeBuilder<EquipmentListItemBase>& t) {
  t.Field("cursor", &EquipmentListItemBase::cursor).Action("OnClick", &EquipmentListItemBase::OnClick);
}

void EquipmentListBase::ForEachPlace(const std::function<bool(engine::SceneObject&)>& place,
                                     std::size_t count) {
  engine::World& w = world();
  engine::SceneObject* source = item_source.Get();
  if (source == nullptr) {
    w.log().Error("equipment picker: object '" + object().Path() + "': no item_source; the list stays empty");
    return;
  }
  // place can stop the loop only after a copy has been made, so an empty list has to leave before
  // the first clone.
  if (count == 0) return;
  const engine::RectTransform* source_rect = source->GetComponent<engine::RectTransform>();
  const engine::Vec2 origin = source_rect != nullptr ? source_rect->anchored_position : engine::Vec2{};
  for (std::size_t r = 0; r < copy_dest.size(); ++r) {
    engine::SceneObject* row = copy_dest[r].Get();
    // A row without an entry in copy_amount counts as having 0 places.
    const int places = r < copy_amount.size() ? copy_amount[r] : 0;
    if (row == nullptr) {
      if (places > 0)
        w.log().Error("equipment picker: object '" + object().Path() + "': row " + std::to_string(r) +
                      " is not set; its places are left out");
      continue;
    }
    for (int i = 0; i < places; ++i) {
      engine::SceneObject* copy = w.Clone(*source, row);
      if (copy == nullptr) continue;  // logged by the World; the place is used up
      // Row and place make the name distinct within the grid: a source "Cell" gives "Cell1_2" for
      // the third place of the second row.
      copy->SetName(source->name() + std::to_string(r) + "_" + std::to_string(i));
      copy->SetActive(true);
      if (auto* rect = copy->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({origin.x + static_cast<float>(i) * cell_pitch, origin.y});
      // With 5 entries and rows of 3 and 3, place returns false after the second copy of row 1,
      // and the sixth place is never cloned.
      if (!place(*copy)) return;
    }
  }
}

void EquipmentListBase::RefuseCopy(engine::SceneObject& copy) {
  world().log().Error("equipment picker: object '" + object().Path() + "': the copy '" + copy.Path() +
                      "' has no cell component; its place stays empty");
  world().Destroy(&copy);
}

void EquipmentListBase::HideSource() {
  if (engine::SceneObject* source = item_source.Get()) source->SetActive(false);
}

void EquipmentListBase::OnClickButtonClose() {
  if (closing_) return;
  // Set before the routine starts, so a further click returns above instead of starting a second
  // countdown.
  closing_ = true;
  if (engine::Button* b = decide_button.Get()) b->SetInteractable(false);
  StartRoutine(CloseWindow());
}

engine::Routine EquipmentListBase::CloseWindow() {
  if (engine::TweenAnimation* t = tween_scale.Get()) t->PlayBackwards();
  co_await engine::Seconds(kCloseSeconds);
  world().Destroy(&object());
}

void EquipmentListBase::OnDestroy() {
  // The callback is moved out and the member emptied before the call, so a repeated or nested run
  // finds nothing to call. CurrentValue is virtual and is read here, not in a destructor, so the
  // derived picker's override still answers.
  EquipmentCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(CurrentValue());
}

void EquipmentListBase::Describe(engine::TypeBuilder<EquipmentListBase>& t) {
  using T = EquipmentListBase;
  t.Field("tween_scale", &T::tween_scale)
      .Field("item_source", &T::item_source)
      .Field("copy_dest", &T::copy_dest)
      .Field("copy_amount", &T::copy_amount)
      .Field("cell_pitch", &T::cell_pitch)
      .Field("thumbnail", &T::thumbnail)
      .Field("decide_button", &T::decide_button)
      .Action("OnClickButtonClose", &T::OnClickButtonClose);
}

}  // namespace game
