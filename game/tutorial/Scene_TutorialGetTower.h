#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace game {

// The tower scene: the player taps the first familiar, it is presented in
// "TsukaimaGetTutorial" and granted when the presentation has ended; the
// step is saved and the chain goes on to its talk.
class Scene_TutorialGetTower : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Scene_TutorialGetTower>& t);
  static constexpr int kTsukaimaItemId = 5000;
  static constexpr const char* kWindow = "TsukaimaGetTutorial";

  // Opens the shutter and stops the music channel.
  void Start() override;
  // Bound to the familiar on screen; acts once: the item, then its presentation.
  void OnTapTsukaima();

  bool IsTapped() const { return _TsukaimaTap; }

 private:
  engine::Routine CoGetTsukaima(std::vector<int> item_ids);

  bool _TsukaimaTap = false;
  bool item_done_ = false;
};

}  // namespace game
