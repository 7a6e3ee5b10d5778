#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

class MonsterIcon;

// The banner of a defeated special enemy: common message 110 naming the
// enemy, and its monster icon. Without a defeated special enemy, or without
// its enemy row, the texts stay as designed.
class MissionClearEffect : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<MissionClearEffect>& t);
  static constexpr int kMessageId = 110;

  engine::Ref<engine::Text> message;
  engine::Ref<MonsterIcon> enemy_icon;

  void Start() override;
};

}  // namespace game
