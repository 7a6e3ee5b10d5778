#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class TweenAnimation;
}  // namespace engine

namespace game {

class ItemIcon;

// What every cell of an equipment picker has: the cursor shown on the chosen
// cell and the tap, handed to its picker.
class EquipmentListItemBase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EquipmentListItemBase>& t);
  engine::Ref<engine::SceneObject> cursor;

  void SetCursor(bool on);
  // Bound to the cell's button.
  void OnClick();
  void SetOnClick(std::function<void()> on_click) { on_click_ = std::move(on_click); }

 private:
  std::function<void()> on_click_;
};

// What the four equipment pickers share: a grid of cells copied from the
// hidden item_source into the rows of copy_dest (copy_amount[r] places in
// row r, placed cell_pitch apart from the source's spot), the close button,
// and the result. There is no cancel: the value chosen when the window
// closes is handed to the callback when the window is destroyed. Closing
// makes the close button not clickable, plays the opening animation
// backwards, waits half a second and destroys the window; from then on
// Select changes nothing.
class EquipmentListBase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EquipmentListBase>& t);
  using EquipmentCallback = std::function<void(int)>;
  static constexpr double kCloseSeconds = 0.5;

  // ---- Designer fields ----
  engine::Ref<engine::TweenAnimation> tween_scale;  // the opening animation
  engine::Ref<engine::SceneObject> item_source;     // the cell template; hidden once the grid is built
  std::vector<engine::Ref<engine::SceneObject>> copy_dest;  // the rows, in order
  std::vector<int> copy_amount;                             // cells of each row, by the same index
  float cell_pitch = 120;  // canvas units between neighbouring cells of a row
  engine::Ref<ItemIcon> thumbnail;
  engine::Ref<engine::Button> decide_button;

  void SetCallback(EquipmentCallback callback) { callback_ = std::move(callback); }
  // Bound to decide_button; once only.
  void OnClickButtonClose();
  // Hands the result to the callback (once).
  void OnDestroy() override;
  bool IsClosing() const { return closing_; }
  // The value the window hands back.
  virtual int CurrentValue() const { return 0; }

 protected:
  // Makes the grid: in row order, one copy per place, the copies handed to
  // fill(cell, entry) with entries 0, 1, ... until count entries are placed.
  // A copy that fails or lacks the cell component uses up its place, not an
  // entry. The source is hidden afterwards.
  template <class Cell, class Fill>
  std::vector<engine::Ref<Cell>> BuildGrid(std::size_t count, Fill fill) {
    std::vector<engine::Ref<Cell>> cells;
    std::size_t next = 0;
    ForEachPlace(
        [&](engine::SceneObject& copy) {
          Cell* cell = copy.GetComponent<Cell>();
          if (cell == nullptr) {
            RefuseCopy(copy);
            return next < count;
          }
          fill(*cell, next++);
          cells.emplace_back(cell);
          return next < count;
        },
        count);
    HideSource();
    return cells;
  }

 private:
  // Copies the source into every place in order while place(copy) is true.
  void ForEachPlace(const std::function<bool(engine::SceneObject&)>& place, std::size_t count);
  void RefuseCopy(engine::SceneObject& copy);
  void HideSource();
  engine::Routine CloseWindow();

  EquipmentCallback callback_;
  bool closing_ = false;
};

}  // namespace game
