/*
 * Registers the second result window's designer fields and its Close action by name with the
 * reflection system, so that template data can set the fields and a tap event can reach Close.
 */
#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/result/BattleResultWindow2.h"

namespace game {

void BattleResultWindow2::Describe(engine::TypeBuilder<BattleResultWindow2>& t) {
  using W = BattleResultWindow2;
  // The strings are the names the data refers to, so renaming one means changing the templates
  // too. Runtime state such as the totals and the opened flags is left out.
  t.Field("list_view", &W::list_view)
      .Field("list_horizontal_amount", &W::list_horizontal_amount)
      .Field("opend_item_index", &W::opend_item_index)
      .Field("no_drop_item_text", &W::no_drop_item_text)
      .Field("text_jewel_get", &W::text_jewel_get)
      .Field("text_jewel_total", &W::text_jewel_total)
      .Field("text_exp_get", &W::text_exp_get)
      .Field("text_exp_total", &W::text_exp_total)
      .Field("close_animation", &W::close_animation)
      .Field("jewel_move", &W::jewel_move)
      .Field("exp_move", &W::exp_move)
      .Field("jewel_snd_cnt", &W::jewel_snd_cnt)
      .Field("exp_snd_cnt", &W::exp_snd_cnt)
      .Action("Close", &W::Close);
}

}  // namespace game
