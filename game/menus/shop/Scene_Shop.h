#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/SceneController.h"

namespace engine {
class Button;
class TweenAnimation;
}  // namespace engine

namespace game {

enum class ShopState : int {
  INIT = 0,
  FADEIN = 1,
  TOP = 2,
  EVENT = 3,
  TOP_TO_SUBMENU = 4,
  SUBMENU = 5,
  PURCHASE_DIALOG = 6,
  SUBMENU_TO_TOP = 7,
  FADEOUT = 8,
  END = 9,  // declared, never entered
};

class CommonShopMenu;
class EventTalkKicker;
class TalkCharaAnimator;

// The shop scene: plays a pending story group of the shop, greets the player
// with the shopkeeper's talk, offers the Normal and Special line-ups in one
// line-up menu, opens the purchase window for a line-up and says goodbye on
// the way home, where the line-ups seen are saved. The shopkeeper's
// expression follows each page of its talk; a forced talk locks the other
// controls until its last page, which grants the talk's reward. Every
// handler but the legal notice's acts only in its state, so taps during a
// transition are ignored.
class Scene_Shop : public SceneController<ShopState> {
 public:
  static void Describe(engine::TypeBuilder<Scene_Shop>& t);
  using STATE = ShopState;
  static constexpr const char* kTalkLayer = "TalkLayer";
  static constexpr int kBgm = 12;
  static constexpr double kMenuSeconds = 0.5;
  static constexpr double kLeaveSeconds = 1.5;

  engine::Ref<engine::SceneObject> _TalkRoot;
  engine::Ref<engine::TweenAnimation> _ZazirMoveTween;
  std::vector<engine::Ref<engine::Button>> _TalkForceButtons;
  engine::Ref<TalkCharaAnimator> _ZazirAnime;
  engine::Ref<engine::Button> _FreeTalkButton;
  engine::Ref<engine::SceneObject> _MenuTop;
  engine::Ref<engine::TweenAnimation> _TopTween;
  engine::Ref<CommonShopMenu> _MenuShopNormal;
  engine::Ref<engine::SceneObject> _PurchaseDialogRoot;
  engine::Ref<EventTalkKicker> _EventTalkKicker;  // when empty, the one on the root "TalkLayer"

  void Start() override;

  void OnClickShopNormal();
  void OnClickShopSpecial();
  void OnTalkZazir();
  void OnButtonBackToHome();
  void OnButtonBackOnSubMenu();
  void OnClickBuy(const MstShopLineup& product);
  void OnButtonTokuteiShouTori();
  void StartTalk(ShopTalkTiming timing);

  STATE CurrentState() const { return state_; }
  const std::vector<const MstShopTalk*>& TalkList() const { return _TalkList; }

 private:
  engine::Routine CoEntry();
  engine::Routine CoOpenCategory(ShopCategory category);
  engine::Routine CoBackToTop();
  engine::Routine CoLeave();
  void SetForceButtons(bool enabled);
  void PlayFacial(int line_index);
  void OnTalkPage(int reward_group_id, int page_index);

  std::vector<const MstShopTalk*> _TalkList;
  bool event_done_ = false;
  int talk_serial_ = 0;  // the balloon now shown; an older balloon's callbacks are stale
};

}  // namespace game
