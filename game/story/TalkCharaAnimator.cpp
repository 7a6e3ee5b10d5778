#include "game/story/TalkCharaAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/BattleState.h"

namespace game {

void TalkCharaAnimator::Awake() { PlayAnimation(TalkCharaAnimeType::Normal); }

void TalkCharaAnimator::FixedUpdate() {
  engine::Animator* current = current_anime.Get();
  if (current == nullptr || !Scene_Battle::IsActive(world())) return;
  if (world().State<BattleState>().state == BattleState::STATE::PAUSE) {
    if (current->speed > 0) current->speed = 0;
  } else if (current->speed == 0) {
    current->speed = 1;
  }
}

void TalkCharaAnimator::PlayAnimation(TalkCharaAnimeType type) {
  const auto index = static_cast<std::size_t>(type);
  if (index >= AnimeName.size()) return;
  if (engine::Animator* player = anime.Get()) player->Play(AnimeName[index], 0);
}

void TalkCharaAnimator::SetScale(float scale) { object().SetLocalScale({scale, scale, scale}); }

void TalkCharaAnimator::Describe(engine::TypeBuilder<TalkCharaAnimator>& t) {
  t.Field("anime", &TalkCharaAnimator::anime).Field("current_anime", &TalkCharaAnimator::current_anime);
}

}  // namespace game
