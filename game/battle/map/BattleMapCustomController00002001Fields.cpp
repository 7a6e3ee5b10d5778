/*
 * Binds the designer fields of the ending script to their template names. The sixteen separate
 * picture lists are reached through one table of member pointers, which serves both the
 * registration loop and LinePictures, so names and line numbers cannot drift apart. The table is
 * indexed from 0, while the template names count from 1.
 */
#include <string>

#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/map/BattleMapCustomController00002001.h"

namespace game {

namespace {

using Pictures = std::vector<engine::Ref<engine::SceneObject>>;
using Self = BattleMapCustomController00002001;
constexpr Pictures Self::*kLines[Self::kLineCount] = {
    &Self::strings1,  &Self::strings2,  &Self::strings3,  &Self::strings4,
    &Self::strings5,  &Self::strings6,  &Self::strings7,  &Self::strings8,
    &Self::strings9,  &Self::strings10, &Self::strings11, &Self::strings12,
    &Self::strings13, &Self::strings14, &Self::strings15, &Self::strings16};

}  // namespace

// The index is not checked, so callers must stay within 0 to kLineCount - 1, as the loop in
// ApplyDefeatCredit does.
const Pictures& Self::LinePictures(int i) const { return this->*kLines[i]; }

void Self::Describe(engine::TypeBuilder<Self>& t) {
  t.Base<BattleMapCustomController>()
      .Field("table_bg", &Self::table_bg)
      .Field("monster_ids", &Self::monster_ids)
      .Field("scroll", &Self::scroll)
      .Field("complete_judge_timings", &Self::complete_judge_timings)
      .Field("judge_strings", &Self::judge_strings);
  // Index 0 registers "strings1" and index 15 "strings16".
  for (int i = 0; i < kLineCount; ++i) t.Field("strings" + std::to_string(i + 1), kLines[i]);
  t.Field("disactive_color", &Self::disactive_color)
      .Field("scroll_y_start", &Self::scroll_y_start)
      .Field("scroll_y_end", &Self::scroll_y_end)
      .Field("scroll_duration", &Self::scroll_duration)
      .Field("before_wait", &Self::before_wait)
      .Field("bg_scroll_y", &Self::bg_scroll_y)
      .Field("thankyou_for_playing_duration", &Self::thankyou_for_playing_duration)
      .Field("success_effect_l", &Self::success_effect_l)
      .Field("success_effect_c", &Self::success_effect_c)
      .Field("success_effect_r", &Self::success_effect_r)
      .Field("effect_roots", &Self::effect_roots)
      .Field("success_jewel", &Self::success_jewel)
      .Field("anime_root_no_apple", &Self::anime_root_no_apple)
      .Field("anime_root_apple", &Self::anime_root_apple);
}

}  // namespace game
