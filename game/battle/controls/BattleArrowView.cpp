#include "game/battle/controls/BattleArrowView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/controls/BattleMagicArrowController.h"

namespace game {

void BattleArrowView::SetData(BattleMagicArrowController* controller) { data_.Reset(controller); }

void BattleArrowView::Update() {
  const BattleMagicArrowController* c = data_.Get();
  if (c == nullptr) return;
  const int step = std::max(0, c->ArrowLv() - 1);
  const float value = c->GaugeValue();
  for (std::size_t i = 0; i < image_gauge.size(); ++i) {
    engine::Image* image = image_gauge[i].Get();
    if (image == nullptr) continue;
    const int n = static_cast<int>(i);
    image->fill_amount = n < step ? 1.0f : (n == step ? value : 0.0f);
  }
  for (std::size_t i = 0; i < gauge_lv_text.size(); ++i)
    if (engine::SceneObject* label = gauge_lv_text[i].Get()) label->SetActive(static_cast<int>(i) == step);
  if (engine::Image* gauge = tween_gauge.Get())
    gauge->fill_amount = c->ArrowLv() >= BattleMagicArrowController::ArrowLvMax ? 1.0f : value;
}

void BattleArrowView::Describe(engine::TypeBuilder<BattleArrowView>& t) {
  t.Field("image_gauge", &BattleArrowView::image_gauge)
      .Field("gauge_lv_text", &BattleArrowView::gauge_lv_text)
      .Field("tween_gauge", &BattleArrowView::tween_gauge);
}

}  // namespace game
