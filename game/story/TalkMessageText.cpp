#include "game/story/TalkMessageText.h"

#include <cmath>
#include <cstdint>

#include "engine/codec/Utf16.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/frame/sound/Snd.h"

namespace game {

void TalkMessageText::SetMessage(const std::string& message, OnFinish on_finish) {
  if (co_message_ != 0) StopRoutine(co_message_);
  co_message_ = 0;
  text_str_ = message;
  on_finish_ = std::move(on_finish);
  complete_ = false;
  // The routine runs its first step now; one that ended there (an empty page)
  // is complete already and keeps no handle.
  const engine::RoutineId id = StartRoutine(CoMessage());
  if (!complete_) co_message_ = id;
}

bool TalkMessageText::MarkerShown() const {
  const engine::SceneObject* marker = next_message.Get();
  return marker != nullptr && marker->activeSelf();
}

void TalkMessageText::ShowMarker(bool on) const {
  if (engine::SceneObject* marker = next_message.Get()) marker->SetActive(on);
}

void TalkMessageText::ShowWhole() {
  if (engine::Text* widget = text.Get()) widget->text = text_str_;
  ShowMarker(true);
  complete_ = true;
}

void TalkMessageText::OnClick() {
  if (complete_) {
    if (on_finish_) {
      // The owner may set the next page (and a new callback) from inside.
      const OnFinish call = on_finish_;
      call();
    }
    return;
  }
  if (co_message_ != 0) StopRoutine(co_message_);
  co_message_ = 0;
  ShowWhole();
}

// A hidden or destroyed typewriter stops typing (its routine stops with it)
// and calls nothing.
void TalkMessageText::OnDisable() { co_message_ = 0; }

// Wall-clock typing in whole milliseconds from the page's start: the first
// floor(cps × elapsed) characters show, and a sound plays at the start and
// then each time the sound interval has passed since the last one (the
// interval cut to whole milliseconds, so the sounds keep their spacing).
engine::Routine TalkMessageText::CoMessage() {
  engine::Text* widget = text.Get();
  if (widget != nullptr) {
    widget->text.clear();
    widget->text.reserve(text_str_.size());  // no growth while typing
  }
  ShowMarker(false);
  const engine::WallClock& clock = world().clock();
  const std::size_t length = engine::Utf16Length(text_str_);
  const double cps = character_per_second > 0 ? character_per_second : 0;
  const double duration = cps > 0 ? static_cast<double>(length) / cps : 0;
  const std::int64_t start = clock.NowMillis();
  const std::int64_t end = start + static_cast<std::int64_t>(duration * 1000);
  Snd::Play(world(), snd_id, Snd::CH::SERIF);
  std::int64_t last_sound = start;
  const double interval = cps > 0 ? 1.0 / cps * message_sound_character_amount : 0;
  const auto interval_ms = static_cast<std::int64_t>(interval * 1000);
  while (clock.NowMillis() < end) {
    const std::int64_t now = clock.NowMillis();
    const double elapsed = static_cast<double>(now - start) / 1000.0;
    const auto shown = static_cast<std::size_t>(std::floor(cps * elapsed));
    if (widget != nullptr) widget->text.assign(engine::Utf16Prefix(text_str_, shown));
    if (now - last_sound >= interval_ms) {
      Snd::Play(world(), snd_id, Snd::CH::SERIF);
      last_sound += interval_ms;
    }
    co_await engine::NextFrame();
  }
  co_message_ = 0;
  ShowWhole();
}

void TalkMessageText::Describe(engine::TypeBuilder<TalkMessageText>& t) {
  t.Field("text", &TalkMessageText::text)
      .Field("next_message", &TalkMessageText::next_message)
      .Field("character_per_second", &TalkMessageText::character_per_second)
      .Field("message_sound_character_amount", &TalkMessageText::message_sound_character_amount)
      .Field("snd_id", &TalkMessageText::snd_id)
      .Action("OnClick", &TalkMessageText::OnClick);
}

}  // namespace game
