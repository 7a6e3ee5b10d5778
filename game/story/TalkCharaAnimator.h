#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Animator;
}

namespace game {

// Switches a talking character's expression between its seven named
// animation states, and holds the character's current animation still while
// a battle is paused.
class TalkCharaAnimator : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TalkCharaAnimator>& t);
  enum class TalkCharaAnimeType : int {
    Normal = 0,
    Smile = 1,
    Sweat = 2,
    Thinking = 3,
    Serious = 4,
    Affection = 5,
    Shy = 6
  };
  // The state names, by the type's value.
  static constexpr std::array<std::string_view, 7> AnimeName = {"Normal",  "Smile",     "Sweat", "Thinking",
                                                                "Serious", "Affection", "Shy"};

  engine::Ref<engine::Animator> anime;          // shows the expressions
  engine::Ref<engine::Animator> current_anime;  // may be empty; stands still during a battle pause
  // Carried for the designer; nothing reads them.
  TalkCharaAnimeType NowType = TalkCharaAnimeType::Normal;
  std::vector<TalkCharaAnimeType> stack_animes;

  void Awake() override;
  // Checked on every fixed step, only while a battle scene exists.
  void FixedUpdate() override;

  // Plays the type's state from its start; a value outside the seven is ignored.
  void PlayAnimation(TalkCharaAnimeType type);
  void SetScale(float scale);
};

}  // namespace game
