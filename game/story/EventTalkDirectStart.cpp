#include "game/story/EventTalkDirectStart.h"

#include <string>

#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/story/EventTalkKicker.h"

namespace game {

EventTalkKicker* EventTalkDirectStart::MakeTalkLayer(engine::World& world) {
  const engine::TemplateRef tmpl = world.resources().LoadTemplate(kLayerTemplate);
  if (!tmpl) {
    world.log().Error(std::string("talk start: the talk layer '") + kLayerTemplate + "' is missing");
    return nullptr;
  }
  engine::SceneObject* layer = world.CreateObject("TalkLayer");
  engine::SceneObject* talk = world.InstantiateTemplate(tmpl, layer);
  EventTalkController* controller = talk != nullptr ? talk->GetComponent<EventTalkController>() : nullptr;
  if (controller == nullptr) {
    world.log().Error(std::string("talk start: the talk layer '") + kLayerTemplate +
                      "' has no EventTalkController");
    world.Destroy(layer);
    return nullptr;
  }
  auto* kicker = layer->AddComponent<EventTalkKicker>();
  kicker->controller.Reset(controller);
  return kicker;
}

bool EventTalkDirectStart::Play(engine::World& world, EventTalkKicker& kicker, EventTalkPlace place) {
  const MstEventTalkGroup* group = kicker.GetCurrentEventTalkGroup(place);
  if (group == nullptr) {
    world.log().Info("talk start: no talk group is due at place " + std::to_string(static_cast<int>(place)));
    return false;
  }
  const int id = group->mst_id;
  engine::World* w = &world;
  kicker.FireEvent(group, [w, id] {
    const bool saved = PlayerItemManager::Save(*w);
    w->log().Info("talk start: talk group " + std::to_string(id) + " ended" + (saved ? "; saved" : ""));
  });
  return true;
}

bool EventTalkDirectStart::Begin(engine::World& world, int place) {
  if (place < 1 || place > 3) {
    world.log().Error("talk start: " + std::to_string(place) + " is not a talk place (1 to 3)");
    return false;
  }
  if (!Scene_BattleDirectStart::StartUp(world)) return false;
  world.State<GlobalData>().SaveData.Load();
  EventTalkKicker* kicker = MakeTalkLayer(world);
  if (kicker == nullptr) return false;
  Play(world, *kicker, static_cast<EventTalkPlace>(place));
  return true;
}

}  // namespace game
