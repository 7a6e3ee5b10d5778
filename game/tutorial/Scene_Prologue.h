#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class StaticBGM;

// The prologue: pages shown one after another for a fixed number of fixed
// steps each, drawn above the closed shutter; the music fades out over the
// last page; then the tutorial goes on to its battle. No tap skips a page.
class Scene_Prologue : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<Scene_Prologue>& t);
  static constexpr int kDefaultPageDuration = 480;  // 8 s
  static constexpr float kFadeSeconds = 12;

  std::vector<engine::Ref<engine::SceneObject>> _PageRoot;  // in showing order
  int _PageDuration = kDefaultPageDuration;
  engine::Ref<StaticBGM> _BGM;

  // Shows the first page alone; page references that resolve to nothing are
  // left out (logged).
  void Awake() override;
  void FixedUpdate() override;

  int Phase() const { return _Phase; }
  int Cnt() const { return _Cnt; }
  bool IsEnd() const { return _isEnd; }

 private:
  int _Cnt = 0;
  int _Phase = 0;
  bool _isEnd = false;
};

}  // namespace game
