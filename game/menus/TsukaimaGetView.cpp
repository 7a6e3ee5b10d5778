#include "game/menus/TsukaimaGetView.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/ui/Graphic.h"
#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/frame/Fader.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/PrefabName.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/sound/Snd.h"

namespace game {

void TsukaimaGetViewBase::End() {
  if (ended_) return;
  ended_ = true;
  OnFinish finish = std::move(_OnFinish);
  _OnFinish = nullptr;
  if (finish) finish();
  world().Destroy(&object());
}

const MstTsukaima* TsukaimaGetViewBase::FindRow(int item_id) {
  for (const MstTsukaima& r : world().State<MasterTables>().Instance<MstTsukaima>().DataList())
    if (r.original_item_id == item_id) return &r;
  world().log().Warning("TsukaimaGetView: object '" + object().Path() + "': no familiar comes from item " +
                        std::to_string(item_id) + "; the view ends");
  return nullptr;
}

void TsukaimaGetViewBase::ShowNames(const MstTsukaima& row) {
  if (engine::Text* t = _SecondName.Get()) t->text = row.secondname;
  if (engine::Text* t = _Name.Get()) t->text = row.name;
}

bool TsukaimaGetViewBase::IsShutterOpen() const {
  const Fader::MODE m = Fader::Mode(world());
  return m == Fader::MODE::FADEIN_COMPLETE || m == Fader::MODE::STANDBY;
}

engine::Routine TsukaimaGetViewBase::AfterOpening() {
  co_await engine::Seconds(_FirstWait);
  if (engine::Animator* anime = _Anime.Get()) anime->Play(kAnimeState);
  if (engine::AudioTimeline* sound = _SoundTimeline.Get()) {
    engine::World* w = &world();
    sound->SetCuePlayer([w](const engine::AudioCue& cue) {
      Snd::Play(*w, cue.sound_id, static_cast<Snd::CH>(cue.channel), cue.loop);
    });
    sound->Play();
  }
  while (!_IsButtonPushed) co_await engine::NextFrame();
  co_await engine::Seconds(kCloseWaitSeconds);
  Fader::FadeOut(world());
  while (!Fader::isFadeOutEnd(world())) {
    // A fade that was running took the call; close once it has ended.
    if (Fader::isEnd(world())) Fader::FadeOut(world());
    co_await engine::NextFrame();
  }
  End();
}

void TsukaimaGetViewBase::Describe(engine::TypeBuilder<TsukaimaGetViewBase>& t) {
  using T = TsukaimaGetViewBase;
  t.Field("anime", &T::_Anime)
      .Field("second_name", &T::_SecondName)
      .Field("name", &T::_Name)
      .Field("sound_timeline", &T::_SoundTimeline)
      .Field("first_wait", &T::_FirstWait)
      .Action("PushOK", &T::PushOK);
}

void TsukaimaGetView::SetInfo(int item_id) {
  const MstTsukaima* row = FindRow(item_id);
  if (row == nullptr) {
    End();
    return;
  }
  ShowNames(*row);
  if (ItemIcon* icon = _ItemIcon.Get()) icon->SetIconWithoutFrame(item_id);
  PrefabFactory::CreateFor(
      *this, PrefabName::TsukaimaChara(row->mst_id), PrefabFactory::PrefabType::TsukaimaChara,
      [](TsukaimaGetView& v, engine::SceneObject* figure) { v.OnFigure(figure); },
      PrefabFactory::Source::Bundles);
}

void TsukaimaGetView::OnFigure(engine::SceneObject* figure) {
  if (figure == nullptr) {
    world().log().Error("TsukaimaGetView: object '" + object().Path() +
                        "': the familiar's figure was found nowhere; the view ends");
    End();
    return;
  }
  if (figure->GetComponentInChildren<TsukaimaAnimator>(true) == nullptr) {
    world().log().Error("TsukaimaGetView: object '" + object().Path() + "': the figure '" + figure->name() +
                        "' has no TsukaimaAnimator; the view ends");
    world().Destroy(figure);
    End();
    return;
  }
  figure->SetParent(_TsukaimaParent.Get() != nullptr ? _TsukaimaParent.Get() : &object());
  figure->SetLocalScale({_AnimeScale, _AnimeScale, _AnimeScale});
  StartRoutine(Presentation());
}

engine::Routine TsukaimaGetView::Presentation() {
  Fader::FadeIn(world());
  while (!IsShutterOpen()) {
    // A fade that was running took the call; open once it has ended.
    if (Fader::isEnd(world())) Fader::FadeIn(world());
    co_await engine::NextFrame();
  }
  co_await AfterOpening();
}

void TsukaimaGetView::Describe(engine::TypeBuilder<TsukaimaGetView>& t) {
  using T = TsukaimaGetView;
  t.Base<TsukaimaGetViewBase>()
      .Field("item_icon", &T::_ItemIcon)
      .Field("tsukaima_parent", &T::_TsukaimaParent)
      .Field("anime_scale", &T::_AnimeScale);
}

}  // namespace game
