#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/dialogs/DialogRoot.h"

namespace engine {
class Text;
}

namespace game {

namespace Api::Request::Payment {
class ShopPurchase;
}

class ConsumeItemParamView;
class DialogCreater_OK;
class ItemParamView;

// The window that confirms the purchase of one line-up and chooses how many:
// the item, the payment before and after, an amount stepper, OK and Cancel.
// OK buys: a Normal line-up by taking its price from the inventory, a
// Special one through the game server's "shop/buy", whose goods arrive as
// presents received at once. The amount is taken when OK is pressed; the
// stepper still moves the shown number afterwards but changes nothing of the
// purchase under way. The owner learns the outcome through one of its two
// callbacks once the window has closed.
class ShopPurchaseDialog : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ShopPurchaseDialog>& t);
  enum class STATE : int { OPEN = 0, WAIT = 1, CONNECT = 2, CLOSE = 3 };
  static constexpr const char* kTemplateName = "ShopPurchaseDialog";
  static constexpr int kBuySound = 1106;
  static constexpr double kNormalPurchaseSeconds = 1.0;
  static constexpr float kCloseSeconds = 0.5f;

  ShopPurchaseDialog();
  ~ShopPurchaseDialog() override;

  engine::Ref<engine::SceneObject> _Tween;  // the body, scaled away by the close
  engine::Ref<ItemParamView> _ItemParamView;
  engine::Ref<ConsumeItemParamView> _ConsumeParamView;  // the payment before and after
  engine::Ref<engine::Text> _BuyAmountText;             // "amount/max"
  engine::Ref<engine::SceneObject> _PurchaseRoot;       // the stepper, hidden for a limit of 1
  engine::Ref<DialogCreater_OK> _ErrorPaymentOffline;   // the notice of a payment that cannot be taken

  // Fills the window for the line-up; the amount starts at 1.
  void SetData(const MstShopLineup& product, DialogRoot::DialogCallBack buy,
               DialogRoot::DialogCallBack cancel);
  void Refresh();

  // The stepper, in every state; each ends with Refresh.
  void OnClickUp();
  void OnClickDown();
  void OnClickMax();
  void OnClickMin();
  // Only in WAIT.
  void OnClickOK();
  void OnClickCancel();
  void Close();
  // The end of the opening animation (OPEN to WAIT) and of the closing one.
  void OnFinishTween();

  STATE State() const { return m_State; }
  int BuyAmount() const { return _BuyAmount; }
  int BuyMax() const { return _BuyMax; }
  bool IsBuySuccess() const { return _IsBuySuccess; }
  const MstShopLineup& Product() const { return _Product; }

 private:
  engine::Routine CoPurchase(int amount);
  engine::Routine CoPurchaseNormal(int amount);
  engine::Routine CoPurchaseSpecial(int amount, bool& server_error);
  void Succeed();

  STATE m_State = STATE::OPEN;
  DialogRoot::DialogCallBack cbBuy;
  DialogRoot::DialogCallBack cbCancel;
  int _BuyAmount = 1;
  int _BuyMax = 1;
  bool _IsBuySuccess = false;
  bool finished_ = false;
  MstShopLineup _Product;
  std::unique_ptr<Api::Request::Payment::ShopPurchase> shopPurchaseApi;
};

}  // namespace game
