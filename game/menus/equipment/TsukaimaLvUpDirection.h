#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

// The effect after an applied level-up: the total levels before and after
// and the familiar's model. It destroys itself, with the model under it,
// wait_frame seconds after it starts; a model that arrives after that is
// destroyed on arrival.
class TsukaimaLvUpDirection : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaLvUpDirection>& t);
  static constexpr float kAnimeScale = 30;

  engine::Ref<engine::Text> level_before;
  engine::Ref<engine::Text> level_after;
  engine::Ref<engine::SceneObject> anime_root;  // parent of the model
  float wait_frame = 5;                         // seconds the effect stays

  void Start() override;
  void SetData(int mst_id, int before, int after);
  // The model once it has arrived.
  engine::SceneObject* Anime() const { return anime_.Get(); }

 private:
  engine::Routine Life();
  void OnAnime(engine::SceneObject* model);
  engine::Ref<engine::SceneObject> anime_;
};

}  // namespace game
