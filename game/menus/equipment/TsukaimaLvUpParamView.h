#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

struct UserTsukaima;

// A familiar's stats after a planned level-up: the planned total and
// sub-levels and the six stats at them (the battle's own values), each in
// lv_up_color where it rises above the saved record's value. Nothing is shown
// when the familiar's master row or one of its rank rows is missing.
class TsukaimaLvUpParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaLvUpParamView>& t);

  engine::Ref<engine::Text> lv;
  engine::Ref<engine::Text> lv_vital;
  engine::Ref<engine::Text> lv_attack;
  engine::Ref<engine::Text> lv_defense;
  engine::Ref<engine::Text> hp;
  engine::Ref<engine::Text> sp;
  engine::Ref<engine::Text> atk_p;
  engine::Ref<engine::Text> atk_m;
  engine::Ref<engine::Text> def_p;
  engine::Ref<engine::Text> def_m;
  engine::Color def_color{1, 1, 1, 1};
  engine::Color lv_up_color{0.2f, 1, 0.3f, 1};
  engine::Color def_lv_button_text_color{1, 1, 1, 1};

  void SetTsukaima(const UserTsukaima& tsukaima, int level_vital, int level_attack, int level_defense);
};

}  // namespace game
