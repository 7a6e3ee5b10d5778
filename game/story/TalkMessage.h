#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/story/TalkMessageText.h"

namespace engine {
class TweenAnimation;
class World;
}  // namespace engine

namespace game {

// The speech balloon: shows its pages one after another through the
// typewriter of its style and tells its owner each page it turns to (1, 2,
// ... n-1) and -1 after the last. Only one balloon exists at a time: it is
// the World's service from SetMessage until it closes, and a new balloon
// removes the one shown without telling that one's owner.
class TalkMessage : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TalkMessage>& t);
  // Where the tail points (spelled as the data names it).
  enum class TalkMessageCharaPossition : int { TopL = 0, TopC = 1, TopR = 2, BotL = 3, BotC = 4, BotR = 5 };
  enum class TalkMessageType : int { Normal = 0, Needle = 1 };
  static constexpr int kPositionCount = 6;
  using TalkCallback = std::function<void(int page_index)>;
  // The balloon template, of the talk kind.
  static constexpr const char* kTemplateName = "TalkMessage";
  static constexpr int kCloseSound = 1004;

  engine::Ref<engine::TweenAnimation> tween;  // the closing animation; its end calls OnClose
  engine::Ref<TalkMessageText> message_text_normal;
  engine::Ref<TalkMessageText> message_text_needle;
  engine::Ref<engine::SceneObject> root_normal;
  engine::Ref<engine::SceneObject> root_needle;
  // One picture per position, by the position's value.
  std::vector<engine::Ref<engine::SceneObject>> balloon_normals;
  std::vector<engine::Ref<engine::SceneObject>> balloon_needles;

  // The balloon now shown, or null.
  static TalkMessage* Instance(engine::World& world);

  // Loads the balloon template; when it arrives it goes under parent (its
  // local placement kept), takes the position and style and shows the pages.
  // A balloon that cannot be shown (no template, or one without TalkMessage)
  // is logged and the callback receives -1 on that later frame, so an owner
  // waiting for the end of the text goes on.
  static void CreateTalkMessage(engine::World& world, engine::SceneObject* parent,
                                TalkMessageCharaPossition position, TalkMessageType type,
                                std::vector<std::string> messages, TalkCallback callback);

  void SetType(TalkMessageCharaPossition position, TalkMessageType type);
  // Replaces the balloon shown (see the class comment), then shows page 0;
  // no pages close the balloon at once without a callback.
  void SetMessage(std::vector<std::string> messages);
  void SetCallback(TalkCallback callback) { callback_ = std::move(callback); }
  // The tap area: forwarded to the typewriter unless the balloon is closing.
  void OnClick();
  // The end of the closing animation.
  void OnClose();
  void NextPage();
  void StartMessage(int page_index);
  void MessageEnd();

  int PageIndex() const { return page_index_; }
  bool IsClosing() const { return close_; }
  TalkMessageText* UpdateText() const { return update_text_.Get(); }

  void OnDestroy() override;

 private:
  std::vector<std::string> messages_;
  int page_index_ = 0;
  TalkCallback callback_;
  engine::Ref<TalkMessageText> update_text_;
  bool close_ = false;
  // Per style: the template's offsets of the page text and of its marker
  // from the centre of the balloon shown.
  struct PartOffsets {
    engine::Vec2 offset[2]{};
    bool taken = false;
  };
  PartOffsets part_offsets_[2];
};

}  // namespace game
