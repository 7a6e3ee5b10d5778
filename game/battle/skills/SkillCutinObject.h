#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
}

namespace game {

// The full-screen cut-in that announces a magic with the familiar's picture
// and the magic's name. Init (once) shows the name, plays the cut-in sound
// and reports the cut-in finished after duration seconds of game time
// (scaled: a pause stretches it). The picture (a "Sprites/Fade" material on
// the cut-in's object) fades in over fade_seconds of game time from Init.
class SkillCutinObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkillCutinObject>& t);
  static constexpr int kSoundCutin = 1012;

  // Designer fields.
  int mst_id = 0;                        // the familiar whose cut-in this is (set when pooled)
  float duration = 3;                    // seconds the cut-in lasts
  float text_delay = 1;                  // kept for the template; nothing reads it
  float fade_seconds = 0.25f;            // the picture's fade-in; 0 shows it at once
  engine::Ref<engine::Text> skill_name;  // shows the name of the magic

  void Init(const std::string& magic_name);
  void Update() override;
  bool IsInitialized() const { return initialized_; }
  bool IsFinished() const { return is_finished_; }
  const std::string& MagicName() const { return magic_name_; }

 private:
  engine::Routine CoWait();

  void SetFade(float amount);

  std::string magic_name_;
  float shown_seconds_ = 0;
  bool fading_ = false;
  bool initialized_ = false;
  bool is_finished_ = false;
};

// The backdrop shown behind the field while a cut-in magic runs.
class SkillBGObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkillBGObject>& t);
  int mst_id = 0;  // the magic whose backdrop this is
  // The magic ended: the backdrop hides and waits in its factory's recycle list.
  void Finish();
};

}  // namespace game
