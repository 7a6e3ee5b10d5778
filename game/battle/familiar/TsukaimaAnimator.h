#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/Material.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace game {

// Plays a familiar's model, in battle and on the menu screens. The model
// holds one sub-model per motion, each with its own animation-state player;
// the animator shows exactly one of them, can queue one follow-up motion,
// freezes the motion while the battle is paused, and puts a status material
// on every sprite of the model. When it wakes it plays Idle.
class TsukaimaAnimator : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaAnimator>& t);
  enum class TsukaimaAnimeType : int {
    Idle = 0,
    PinchIdle = 1,
    Damage = 2,
    Lose = 3,
    Skill_A = 4,
    Skill_A_Standby = 5,
    Skill_B = 6,
    Skill_B_Standby = 7,
    SpecialA = 8,  // has no player: playing it does nothing
  };
  // The state each type plays on its player, by the type's value.
  static constexpr std::array<std::string_view, 9> AnimeName = {
      "Idle", "Pinch", "Damage", "Lose", "SkillA", "SkillA_Standby", "SkillB", "SkillB_Standby", "SpecialA"};

  // ---- Designer fields (set in the model) ----
  engine::Ref<engine::Animator> anime_idle;
  engine::Ref<engine::Animator> anime_damage;
  engine::Ref<engine::Animator> anime_pinch;
  engine::Ref<engine::Animator> anime_lose;
  engine::Ref<engine::Animator> anime_skill_a;
  engine::Ref<engine::Animator> anime_skill_a_standby;
  engine::Ref<engine::Animator> anime_skill_b;
  engine::Ref<engine::Animator> anime_skill_b_standby;
  // The sub-models' roots: only the playing player's object is shown.
  std::vector<engine::Ref<engine::SceneObject>> animetion_roots;
  // Every piece of the model that takes a status material.
  std::vector<engine::Ref<engine::SpriteRenderer>> all_sprites;

  // The motion last started.
  TsukaimaAnimeType NowType = TsukaimaAnimeType::Idle;

  void Awake() override;
  // The pause freeze, checked on every rendered frame (no fixed step runs
  // while the paused battle's time scale is 0): in a battle that is PAUSE a
  // playing player above speed 0 is set to 0; in any other battle state a
  // player at 0 is set back to 1.
  void Update() override;

  // Shows the type's sub-model and plays its state from the start; empties
  // the follow-up queue and stops a waiting follow-up. A type without a
  // player (SpecialA, an unset player, a value outside the types) changes
  // nothing.
  void PlayAnimation(TsukaimaAnimeType type);
  void PlayAnimationIndex(int type);
  // Queues a follow-up: once the playing motion's normalised time has reached
  // 1 (checked each rendered frame from the next one on), the first queued
  // type plays. Only the first queued type is ever played.
  void AddAnimeStack(TsukaimaAnimeType type);
  // The component's object gets the local scale (s, s, s).
  void SetScale(float s);
  // Every sprite of all_sprites wears the material.
  void SetMaterial(const engine::Material& material);
  // The material of the first sprite; null without sprites.
  const engine::Material* GetMaterial() const;
  // Sets a float of the worn material on every sprite.
  void SetMaterialFloat(std::string_view name, float value);

  // The player of a type; null for SpecialA, an unset player or a bad value.
  engine::Animator* PlayerOf(TsukaimaAnimeType type) const;
  engine::Animator* CurrentAnime() const { return current_anime_.Get(); }
  const std::vector<TsukaimaAnimeType>& StackAnimes() const { return stack_animes_; }
  bool IsFollowUpWaiting() const { return next_anime_coroutine_ != 0; }

 private:
  engine::Routine CoNextAnime();
  void StopFollowUp();

  engine::Ref<engine::Animator> current_anime_;
  std::vector<TsukaimaAnimeType> stack_animes_;
  engine::RoutineId next_anime_coroutine_ = 0;
};

}  // namespace game
