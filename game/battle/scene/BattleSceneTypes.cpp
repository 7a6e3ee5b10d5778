#include "engine/draw/Camera.h"
#include "engine/draw/TileMap.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/map/BattleMapManager.h"
#include "game/battle/fighters/BattleObjectFields.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/pickups/BattleTreasureBoxManager.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/PauseDialog.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/controls/ShieldBreakController.h"
#include "game/battle/skills/SkillBGFactory.h"
#include "game/battle/skills/SkillCutinFactory.h"
#include "game/battle/skills/SkillCutinObject.h"
#include "game/frame/dialogs/DialogCreater.h"

namespace engine {
void RegisterMapEngineTypes(TypeRegistry& types);
}

namespace game {

// Registers the component types of the battle scene, its map and its panels.
void RegisterBattleSceneTypes(engine::TypeRegistry& types) {
  // The map templates need the engine's tile maps and cameras.
  engine::RegisterMapEngineTypes(types);
  using S = Scene_Battle;
  types.Register<Scene_Battle>("Scene_Battle")
      .Field("players", &S::players)
      .Field("pause", &S::pause)
      .Field("game_start", &S::game_start)
      .Field("game_finish", &S::game_finish)
      .Field("timeup", &S::timeup)
      .Field("boss_caution", &S::boss_caution)
      .Field("normal_camera_battle", &S::normal_camera_battle)
      .Field("magic_camera_battle", &S::magic_camera_battle)
      .Field("game_over_camera_battle", &S::game_over_camera_battle)
      .Field("camera_ui_disactive_on_game_over", &S::camera_ui_disactive_on_game_over)
      .Field("ui_canvas", &S::ui_canvas)
      .Field("area_info_view", &S::area_info_view)
      .Field("screen_shaker", &S::screen_shaker)
      .Field("shield_break_controller", &S::shield_break_controller)
      .Field("skill_info_object", &S::skill_info_object)
      .Field("skill_gauge", &S::skill_gauge);
  types.Register<BattleMapController>("BattleMapController")
      .Field("tsukaima_first_position", &BattleMapController::tsukaima_first_position)
      .Field("collision_tilemap", &BattleMapController::collision_tilemap)
      .Field("camera_shake_root", &BattleMapController::camera_shake_root)
      .Field("camera", &BattleMapController::camera);
  types.Register<BattleMapManager>("BattleMapManager")
      .Field("root", &BattleMapManager::root)
      .Field("rain_effect", &BattleMapManager::rain_effect);
  using T = BattleTsukaimaObject;
  BattleObjectFields::Object(types.Register<BattleTsukaimaObject>("BattleTsukaimaObject"))
      .Field("global_position", &T::global_position)
      .Field("higher_position", &T::higher_position)
      .Field("adjust_position", &T::adjust_position)
      .Field("stun_position", &T::stun_position)
      .Field("skill_position", &T::skill_position)
      .Field("scale", &T::scale)
      .Field("rotate", &T::rotate)
      .Field("anime_root", &T::anime_root)
      .Field("buff_fade", &T::buff_fade)
      .Field("debuff_fade", &T::debuff_fade)
      .Field("muteki_frame", &T::muteki_frame)
      .Field("muteki_lamp_frame", &T::muteki_lamp_frame)
      .Field("after_magic_skill_muteki_frame", &T::after_magic_skill_muteki_frame);
  types.Register<BattleTsukaimaManager>("BattleTsukaimaManager").Field("root", &BattleTsukaimaManager::root);
  types.Register<BattlePlayerController>("BattlePlayerController")
      .Field("drop_item_rank_count", &BattlePlayerController::drop_item_rank_count);
  types.Register<BattleResultController>("BattleResultController")
      .Field("result_window1", &BattleResultController::result_window1)
      .Field("result_window2", &BattleResultController::result_window2)
      .Field("tsukaima_scale", &BattleResultController::tsukaima_scale);
  using C = BattleContinueController;
  types.Register<BattleContinueController>("BattleContinueController")
      .Field("arrow_root", &C::arrow_root)
      .Field("fruit_root_before", &C::fruit_root_before)
      .Field("fruit_root_after", &C::fruit_root_after)
      .Field("text_fruit_amount_before", &C::text_fruit_amount_before)
      .Field("input_jammer", &C::input_jammer)
      .Field("jump_curve", &C::jump_curve)
      .Field("dialog_cancel_confirm", &C::dialog_cancel_confirm)
      .Field("open_seconds", &C::open_seconds)
      .Field("close_seconds", &C::close_seconds);
  types.Register<PauseDialog>("PauseDialog")
      .Field("on_back_battle", &PauseDialog::on_back_battle)
      .Field("dialog_retire", &PauseDialog::dialog_retire);
  types.Register<BattleAreaInfoView>("BattleAreaInfoView");
  types.Register<BattlePopup>("BattlePopup")
      .Field("default_pos_y", &BattlePopup::default_pos_y)
      .Field("finish_pos_y", &BattlePopup::finish_pos_y)
      .Field("animation_frame", &BattlePopup::animation_frame)
      .Field("alpha_curve", &BattlePopup::alpha_curve)
      .Field("position_curve", &BattlePopup::position_curve);
  types.Register<BattlePopupManager>("BattlePopupManager").Field("battle_popup", &BattlePopupManager::battle_popup);
  types.Register<BattleShakeController>("BattleShakeController")
      .Field("shake_target", &BattleShakeController::shake_target)
      .Field("shake_decay", &BattleShakeController::shake_decay);
  types.Register<ShieldBreakController>("ShieldBreakController")
      .Field("break_seconds", &ShieldBreakController::break_seconds)
      .Field("fade_out_seconds", &ShieldBreakController::fade_out_seconds);
  types.Register<BattleGauge>("BattleGauge").Field("fill_amount", &BattleGauge::fill_amount);
  types.Register<BattleExpOrbManager>("BattleExpOrbManager");
  types.Register<BattleJewelManager>("BattleJewelManager");
  types.Register<BattleTreasureBoxManager>("BattleTreasureBoxManager");
  types.Register<SkillBGFactory>("SkillBGFactory").Field("root", &SkillBGFactory::root);
  types.Register<SkillCutinFactory>("SkillCutinFactory").Field("root", &SkillCutinFactory::root);
  types.Register<SkillCutinObject>("SkillCutinObject").Field("mst_id", &SkillCutinObject::mst_id);
  types.Register<SkillBGObject>("SkillBGObject").Field("mst_id", &SkillBGObject::mst_id);
}

}  // namespace game
