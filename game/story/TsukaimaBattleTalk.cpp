#include "game/story/TsukaimaBattleTalk.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/frame/sound/MainGameSE.h"
#include "game/story/TsukaimaBattleTalkFactory.h"

namespace game {

void TsukaimaBattleTalk::Init(const std::string& line, const BattleCharObject& familiar) {
  x = 0;
  y = familiar.y + kHeightAboveFamiliar;
  const int count = static_cast<int>(_BalloonNeedles.size());
  const int wanted = familiar.tileX + kNeedleColumnOffset;
  const int index = count == 0 ? -1 : std::clamp(wanted, 0, count - 1);
  if (count > 0 && index != wanted && !needle_range_logged_) {
    needle_range_logged_ = true;
    world().log().Warning("TsukaimaBattleTalk: object '" + object().Path() +
                          "': the familiar's tile column " + std::to_string(familiar.tileX) +
                          " has no needle picture; the nearest end one shows");
  }
  for (int i = 0; i < count; ++i)
    if (engine::SceneObject* needle = _BalloonNeedles[static_cast<std::size_t>(i)].Get())
      needle->SetActive(i == index);
  shown_needle_ = index;
  _State = State::Active;
  if (engine::Text* t = _Text.Get()) t->text = line;
  object().SetLocalPosition({x, y, 0});
  if (MainGameSE* se = MainGameSE::Instance(world())) se->Play(kSoundId);
  engine::TweenAnimation* anim = _Tween.Get();
  if (anim == nullptr || anim->tween() == nullptr) {
    world().log().Error("TsukaimaBattleTalk: object '" + object().Path() +
                        "': the balloon has no animation that can play; it ends at once");
    OnEnd();
    return;
  }
  anim->Restart();
}

void TsukaimaBattleTalk::OnEnd() {
  if (_State != State::Active) return;
  _State = State::End;
  if (TsukaimaBattleTalkFactory* factory = TsukaimaBattleTalkFactory::Instance(world()))
    factory->Recycle(this);
  object().SetActive(false);
}

void TsukaimaBattleTalk::Describe(engine::TypeBuilder<TsukaimaBattleTalk>& t) {
  using T = TsukaimaBattleTalk;
  t.Field("text", &T::_Text)
      .Field("tween", &T::_Tween)
      .Field("balloon_needles", &T::_BalloonNeedles)
      .Action("OnEnd", &T::OnEnd);
}

}  // namespace game
