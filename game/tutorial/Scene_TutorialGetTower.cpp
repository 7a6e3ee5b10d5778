#include "game/tutorial/Scene_TutorialGetTower.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/Fader.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/Snd.h"
#include "game/menus/TsukaimaGetViewTutorial.h"

namespace game {

namespace {
constexpr double kFirstWaitSeconds = 0.1;
constexpr float kViewFirstWait = 1;
}  // namespace

void Scene_TutorialGetTower::Start() {
  Fader::FadeIn(world());
  Snd::Stop(world(), Snd::CH::BGM);
}

void Scene_TutorialGetTower::OnTapTsukaima() {
  if (_TsukaimaTap) return;
  _TsukaimaTap = true;
  PlayerItemManager::AddItem(world(), kTsukaimaItemId, 1);
  StartRoutine(CoGetTsukaima({kTsukaimaItemId}));
}

engine::Routine Scene_TutorialGetTower::CoGetTsukaima(std::vector<int> item_ids) {
  co_await engine::Seconds(kFirstWaitSeconds);
  for (const int item_id : item_ids) {
    item_done_ = false;
    PrefabFactory::CreateFor(
        *this, kWindow, PrefabFactory::PrefabType::Dialog,
        [item_id](Scene_TutorialGetTower& s, engine::SceneObject* window) {
          TsukaimaGetViewTutorial* view =
              window != nullptr ? window->GetComponent<TsukaimaGetViewTutorial>() : nullptr;
          if (view == nullptr) {
            s.world().log().Error(std::string("Scene_TutorialGetTower: the window \"") + kWindow + "\" " +
                                  (window == nullptr ? "did not arrive" : "has no TsukaimaGetViewTutorial") +
                                  "; item " + std::to_string(item_id) +
                                  " is passed over, no familiar granted");
            if (window != nullptr) s.world().Destroy(window);
            s.item_done_ = true;
            return;
          }
          view->SetCallback(BindToOwner(s, [item_id](Scene_TutorialGetTower& t) {
            TsukaimaManager::GetTsukaimaFromItem(t.world(), item_id);
            t.item_done_ = true;
          }));
          view->SetFirstWait(kViewFirstWait);
          view->SetInfo(item_id);
        });
    while (!item_done_) co_await engine::NextFrame();
  }
  SaveData& save = world().State<GlobalData>().SaveData;
  save.userData.tutorialState = TutorialState::TalkTowerAndZazir;
  save.Save();
  SceneControl::SetNowScene(world(), SceneControl::SCENE::TUTORIAL_TOP);
}

void Scene_TutorialGetTower::Describe(engine::TypeBuilder<Scene_TutorialGetTower>& t) {
  t.Action("OnTapTsukaima", &Scene_TutorialGetTower::OnTapTsukaima);
}

}  // namespace game
