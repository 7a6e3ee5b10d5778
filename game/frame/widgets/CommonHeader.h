#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

// The persistent currency header: jewels (item 1001), experience orbs
// (1004), stones (paid plus free, as the server last said) and continue
// items (1003). It hides itself when it wakes; while shown it rewrites, each
// frame, the texts whose amount changed (all four on its first frame). The
// World's service while it lives.
class CommonHeader : public engine::WorldService<CommonHeader> {
 public:
  static void Describe(engine::TypeBuilder<CommonHeader>& t);
  static constexpr int kUnshown = 99999999;

  engine::Ref<engine::Text> jewel_amount;
  engine::Ref<engine::Text> exp_amount;
  engine::Ref<engine::Text> coin_amount;
  engine::Ref<engine::Text> fruit_amount;

  void Active();
  void DisActive();

  void Awake() override;
  void Update() override;

 private:
  // The amounts last written.
  int jewel_ = kUnshown;
  int exp_ = kUnshown;
  int coin_ = kUnshown;
  int fruit_ = kUnshown;
};

}  // namespace game
