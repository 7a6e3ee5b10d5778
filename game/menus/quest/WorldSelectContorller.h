#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ScrollView.h"
#include "game/data/MstQuestRecords.h"

namespace game {

class QuestSelectListCell;
class WorldSelectListCell;

// The result of an exclusive window such as the quest and world menu.
enum class NegaPosi : int { Negative = 0, Positive = 1 };
using OnFinishExclusive = std::function<void(NegaPosi)>;

// The quest and world menu ("SelectQuestWorld"): a sliding page of quests,
// then a sliding page of the chosen quest's worlds. An open world closes the
// window with Positive (its id in the menus' selection); backing out of the
// quests closes it with Negative. A locked world whose key is held opens in
// place with its effect, input blocked meanwhile. Every tap acts only in the
// page's own mode, so a tap during a closing slide does nothing.
class WorldSelectContorller : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<WorldSelectContorller>& t);
  enum class Mode : int { QuestSelect = 0, WorldSelect = 1, GoToHome = 2, GoToAreaSelect = 3 };
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kSlideDelay = 0.5f;
  static constexpr float kPageOffset = 640;  // canvas units a page slides out by
  static constexpr double kOpenWorldSeconds = 8;
  static constexpr const char* kBackTweenId = "BACK";

  engine::Ref<engine::RecyclingList> infinite_scroll_quest;
  engine::Ref<engine::RecyclingList> infinite_scroll_world;
  engine::Ref<engine::SceneObject> quest_window;
  engine::Ref<engine::SceneObject> world_window;
  engine::Ref<engine::SceneObject> quest_top;
  engine::Ref<engine::SceneObject> world_top;
  engine::Ref<engine::SceneObject> restrict_input;

  void Start() override;
  void SetFinishEvent(OnFinishExclusive on_finish) { finish_event_ = std::move(on_finish); }

  void OnQuestSelect(QuestSelectListCell& cell);
  void OnBackQuest();
  void OnWorldSelect(WorldSelectListCell& cell);
  void OnBackWorld();

  Mode NowMode() const { return now_mode_; }
  const std::vector<MstQuest>& QuestList() const { return quest_list_; }
  const std::vector<MstWorld>& WorldList() const { return world_list_; }

 private:
  void BindQuest(engine::SceneObject& item, int index);
  void BindWorld(engine::SceneObject& item, int index);
  // Slides a page to local x in kSlideSeconds, after delay seconds; then runs done.
  void Slide(engine::SceneObject* page, float x, bool out, float delay, std::function<void()> done = {});
  void Back();
  void Next();
  void Finish(NegaPosi result);
  engine::Routine OpenWorld(engine::Ref<WorldSelectListCell> cell);

  std::vector<MstQuest> quest_list_;
  std::vector<MstWorld> world_list_;
  bool is_world_list_initialized_ = false;
  bool finished_ = false;
  OnFinishExclusive finish_event_;
  Mode now_mode_ = Mode::QuestSelect;
};

}  // namespace game
