#include "game/tutorial/Scene_Prologue.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/StaticBGM.h"

namespace game {

void Scene_Prologue::Awake() {
  for (std::size_t i = 0; i < _PageRoot.size(); ++i)
    if (_PageRoot[i].Get() == nullptr)
      world().log().Error("Scene_Prologue: object '" + object().Path() + "': page " + std::to_string(i) +
                          " resolves to nothing; it is skipped");
  std::erase_if(_PageRoot, [](const engine::Ref<engine::SceneObject>& p) { return p.Get() == nullptr; });
  for (std::size_t i = 0; i < _PageRoot.size(); ++i) _PageRoot[i].Get()->SetActive(i == 0);
}

void Scene_Prologue::FixedUpdate() {
  if (_isEnd) return;
  const int pages = static_cast<int>(_PageRoot.size());
  if (_Cnt >= _PageDuration && _Phase < pages) {
    if (engine::SceneObject* page = _PageRoot[static_cast<std::size_t>(_Phase)].Get()) page->SetActive(false);
    _Cnt = 0;
    ++_Phase;
    if (_Phase < pages) {
      if (engine::SceneObject* page = _PageRoot[static_cast<std::size_t>(_Phase)].Get())
        page->SetActive(true);
      if (_Phase + 1 == pages)
        if (StaticBGM* bgm = _BGM.Get()) bgm->FadeSound(kFadeSeconds, 0);
    }
  }
  if (_Phase < pages) {
    ++_Cnt;
    return;
  }
  SaveData& save = world().State<GlobalData>().SaveData;
  save.userData.tutorialState = TutorialState::TutorialBattle;
  save.Save();
  SceneControl::SetNowScene(world(), SceneControl::SCENE::TUTORIAL_TOP);
  _isEnd = true;
}

void Scene_Prologue::Describe(engine::TypeBuilder<Scene_Prologue>& t) {
  using T = Scene_Prologue;
  t.Field("page_root", &T::_PageRoot).Field("page_duration", &T::_PageDuration).Field("bgm", &T::_BGM);
}

}  // namespace game
