#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Text;
}

namespace game {

// The typewriter of one page: types the page into its text widget on the
// wall clock, playing a typing sound every few characters on the SERIF
// channel, then shows the next-page marker. A tap while typing completes the
// page; the tap after that calls the owner. There is no automatic advance.
class TalkMessageText : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TalkMessageText>& t);
  using OnFinish = std::function<void()>;

  engine::Ref<engine::Text> text;                 // the widget typed into
  engine::Ref<engine::SceneObject> next_message;  // the marker shown when the page is complete
  int character_per_second = 12;                  // characters (UTF-16 units) a second
  int message_sound_character_amount = 4;         // characters per typing sound
  int snd_id = 1057;                              // the typing sound

  // Stops a page still typing, keeps the text and the callback and starts
  // typing the text.
  void SetMessage(const std::string& message, OnFinish on_finish);
  // With the marker shown, calls the owner; otherwise completes the page.
  void OnClick();
  void SetPlaySound(int sound_id) { snd_id = sound_id; }

  bool IsTyping() const { return co_message_ != 0; }
  // The whole page shows (with its marker): the next tap calls the owner.
  bool IsComplete() const { return complete_; }
  bool MarkerShown() const;
  const std::string& Page() const { return text_str_; }

  void OnDisable() override;

 private:
  engine::Routine CoMessage();
  void ShowWhole();
  void ShowMarker(bool on) const;

  std::string text_str_;
  OnFinish on_finish_;
  engine::RoutineId co_message_ = 0;
  bool complete_ = false;
};

}  // namespace game
