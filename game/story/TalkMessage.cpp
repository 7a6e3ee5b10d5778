#include "game/story/TalkMessage.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenAnimation.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/sound/Snd.h"
#include "game/story/TalkMessageText.h"

namespace game {

TalkMessage* TalkMessage::Instance(engine::World& world) { return world.Service<TalkMessage>(); }

void TalkMessage::CreateTalkMessage(engine::World& world, engine::SceneObject* parent,
                                    TalkMessageCharaPossition position, TalkMessageType type,
                                    std::vector<std::string> messages, TalkCallback callback) {
  const engine::Ref<engine::SceneObject> parent_ref(parent);
  engine::World* w = &world;
  auto arrived = [w, parent_ref, position, type, messages = std::move(messages),
                  callback](engine::SceneObject* o) mutable {
    TalkMessage* balloon = o != nullptr ? o->GetComponent<TalkMessage>() : nullptr;
    if (balloon == nullptr) {
      if (o != nullptr) {
        w->log().Error("TalkMessage: the template '" + std::string(kTemplateName) +
                       "' has no TalkMessage; the text is skipped");
        w->Destroy(o);
      } else {
        w->log().Error("TalkMessage: the template '" + std::string(kTemplateName) +
                       "' did not arrive; the text is skipped");
      }
      if (callback) callback(-1);
      return;
    }
    balloon->SetCallback(std::move(callback));
    if (engine::SceneObject* p = parent_ref.Get()) o->SetParent(p);
    balloon->SetType(position, type);
    balloon->SetMessage(std::move(messages));
  };
  if (PrefabFactory::CreateFromResource(world, kTemplateName, PrefabFactory::PrefabType::Talk, arrived) ==
      0) {
    world.log().Error("TalkMessage: no display-object factory; the text is skipped");
    if (callback) callback(-1);
  }
}

void TalkMessage::SetType(TalkMessageCharaPossition position, TalkMessageType type) {
  const bool needle = type == TalkMessageType::Needle;
  if (engine::SceneObject* r = root_normal.Get()) r->SetActive(!needle);
  if (engine::SceneObject* r = root_needle.Get()) r->SetActive(needle);
  const auto& pictures = needle ? balloon_needles : balloon_normals;
  engine::SceneObject* shown = nullptr;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    if (engine::SceneObject* p = pictures[i].Get()) {
      const bool on = static_cast<int>(i) == static_cast<int>(position);
      p->SetActive(on);
      if (on) shown = p;
    }
  update_text_ = needle ? message_text_needle : message_text_normal;
  // The page text and its marker are placed in the template relative to the
  // balloon's centre, and follow the balloon shown.
  const engine::RectTransform* balloon =
      shown != nullptr ? shown->GetComponent<engine::RectTransform>() : nullptr;
  TalkMessageText* typewriter = update_text_.Get();
  if (balloon == nullptr || typewriter == nullptr) return;
  // The marker is hidden until a page is complete, so the placement is
  // written as its layout (applied again when it wakes), from the template's
  // offsets taken on the first use of the style.
  const engine::Vec2 centre = balloon->AnchoredPosition();
  PartOffsets& offsets = part_offsets_[needle ? 1 : 0];
  engine::SceneObject* parts[] = {typewriter->text ? &typewriter->text->object() : nullptr,
                                  typewriter->next_message.Get()};
  for (std::size_t i = 0; i < 2; ++i) {
    engine::RectTransform* rect =
        parts[i] != nullptr ? parts[i]->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) continue;
    if (!offsets.taken) offsets.offset[i] = rect->anchored_position;
    rect->anchored_position = centre + offsets.offset[i];
    rect->ApplyLayout();
  }
  offsets.taken = true;
}

void TalkMessage::SetMessage(std::vector<std::string> messages) {
  TalkMessage* shown = Instance(world());
  if (shown != nullptr && shown != this) {
    // Gone at once for the player; its owner hears nothing more.
    shown->object().SetActive(false);
    world().Destroy(&shown->object());
    world().ClearService(shown);
  }
  world().SetService<TalkMessage>(this);
  messages_ = std::move(messages);
  page_index_ = 0;
  if (messages_.empty()) {
    MessageEnd();
    return;
  }
  StartMessage(0);
}

void TalkMessage::StartMessage(int page_index) {
  TalkMessageText* text = update_text_.Get();
  if (text == nullptr || page_index < 0 || page_index >= static_cast<int>(messages_.size())) return;
  const engine::Ref<TalkMessage> self(this);
  text->SetMessage(messages_[static_cast<std::size_t>(page_index)], [self] {
    if (TalkMessage* balloon = self.Get()) balloon->NextPage();
  });
}

void TalkMessage::NextPage() {
  if (close_) return;
  ++page_index_;
  if (page_index_ < static_cast<int>(messages_.size())) {
    if (callback_) callback_(page_index_);
    StartMessage(page_index_);
    return;
  }
  if (callback_) callback_(-1);
  MessageEnd();
}

void TalkMessage::MessageEnd() {
  if (close_) return;
  close_ = true;
  Snd::Play(world(), kCloseSound, Snd::CH::SE_ONESHOT);
  if (engine::TweenAnimation* closing = tween.Get())
    closing->Play();
  else
    OnClose();  // nothing to play: closed at once
}

void TalkMessage::OnClick() {
  if (close_) return;
  if (TalkMessageText* text = update_text_.Get()) text->OnClick();
}

void TalkMessage::OnClose() {
  if (!close_) return;
  world().ClearService(this);
  world().Destroy(&object());
}

void TalkMessage::OnDestroy() { world().ClearService(this); }

void TalkMessage::Describe(engine::TypeBuilder<TalkMessage>& t) {
  t.Field("tween", &TalkMessage::tween)
      .Field("message_text_normal", &TalkMessage::message_text_normal)
      .Field("message_text_needle", &TalkMessage::message_text_needle)
      .Field("root_normal", &TalkMessage::root_normal)
      .Field("root_needle", &TalkMessage::root_needle)
      .Field("balloon_normals", &TalkMessage::balloon_normals)
      .Field("balloon_needles", &TalkMessage::balloon_needles)
      .Action("OnClick", &TalkMessage::OnClick)
      .Action("OnClose", &TalkMessage::OnClose);
}

}  // namespace game
