#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// Plays a clip of its own from the start every time its object is enabled,
// at the source's own level (the master volumes do not apply).
class ActiveSound : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ActiveSound>& t);
  std::string sound;  // clip path; empty plays nothing

  void Awake() override;
  void OnEnable() override;

  engine::AudioSource* Source() const { return source_.Get(); }

 private:
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
