#include "engine/draw/Camera.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

void Scene_Battle::Describe(engine::TypeBuilder<Scene_Battle>& t) {
  t.Field("players", &Scene_Battle::players)
      .Field("pause", &Scene_Battle::pause)
      .Field("game_start", &Scene_Battle::game_start)
      .Field("game_finish", &Scene_Battle::game_finish)
      .Field("timeup", &Scene_Battle::timeup)
      .Field("boss_caution", &Scene_Battle::boss_caution)
      .Field("normal_camera_battle", &Scene_Battle::normal_camera_battle)
      .Field("magic_camera_battle", &Scene_Battle::magic_camera_battle)
      .Field("game_over_camera_battle", &Scene_Battle::game_over_camera_battle)
      .Field("camera_ui_disactive_on_game_over", &Scene_Battle::camera_ui_disactive_on_game_over)
      .Field("ui_canvas", &Scene_Battle::ui_canvas)
      .Field("area_info_view", &Scene_Battle::area_info_view)
      .Field("screen_shaker", &Scene_Battle::screen_shaker)
      .Field("shield_break_controller", &Scene_Battle::shield_break_controller)
      .Field("skill_info_object", &Scene_Battle::skill_info_object)
      .Field("skill_gauge", &Scene_Battle::skill_gauge)
      .Action("OnButtonPause", &Scene_Battle::OnButtonPause)
      .Action("OnBackFromPause", &Scene_Battle::OnBackFromPause)
      .Action("OnRetire", &Scene_Battle::OnRetire);
}

}  // namespace game
