/*
 * Lets the player choose an amount, carries out the purchase and reports the outcome once. SetData
 * must come first; the state then goes from OPEN to WAIT, where the buttons work, to CONNECT
 * during a purchase and to CLOSE. CoPurchase pays locally or through the server depending on the
 * category, and Succeed marks the result. Close shrinks the window, and OnFinishTween picks the
 * buy or cancel callback from that mark.
 */
#include "game/menus/shop/ShopPurchaseDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerShopManager.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/frame/dialogs/DialogCreater.h"
#include "game/frame/sound/Snd.h"
#include "game/home/presents/PresentManager.h"
#include "game/menus/equipment/ConsumeItemParamView.h"
#include "game/menus/panels/ItemParamView.h"
#include "game/net/ApiRequests.h"
#include "game/net/ConnectionView.h"

namespace game {

namespace {

int PriceOf(const MstShopLineup& product, int amount) {
  // Multiplied in 64 bits because 50,000 pieces at 50,000 make 2,500,000,000, more than an int
  // holds; the clamp turns that into 2,147,483,647, and a negative total into 0.
  const std::int64_t total = static_cast<std::int64_t>(product.price) * amount;
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

}  // namespace

ShopPurchaseDialog::ShopPurchaseDialog() = default;
// Defined in this file, where the request class behind shopPurchaseApi is complete, as deleting it
// requires.
ShopPurchaseDialog::~ShopPurchaseDialog() = default;

void ShopPurchaseDialog::SetData(const MstShopLineup& product, DialogRoot::DialogCallBack buy,
                                 DialogRoot::DialogCallBack cancel) {
  // Copied first, since the maximum and Refresh below read the member, and the purchase needs it
  // long after this call.
  _Product = product;
  cbBuy = std::move(buy);
  cbCancel = std::move(cancel);
  if (ItemParamView* v = _ItemParamView.Get()) v->SetItem(product.item_id);
  if (ConsumeItemParamView* v = _ConsumeParamView.Get()) v->SetData(product.payment_item_id, 0, 0);
  if (engine::SceneObject* root = _PurchaseRoot.Get()) root->SetActive(product.limit != 1);
  _BuyAmount = 1;
  _BuyMax = PlayerShopManager::GetPurchasableMaxAmount(world(), &_Product);
  Refresh();
}

void ShopPurchaseDialog::Refresh() {
  // Shows the holding before and after: 500 owned, price 120 and amount 3 give 500 and 140.
  const int owned = PlayerItemManager::GetItemAmount(world(), _Product.payment_item_id);
  if (ConsumeItemParamView* v = _ConsumeParamView.Get())
    v->SetAmount(owned, owned - PriceOf(_Product, _BuyAmount));
  if (engine::Text* t = _BuyAmountText.Get())
    t->text = std::to_string(_BuyAmount) + "/" + std::to_string(_BuyMax);
}

void ShopPurchaseDialog::OnClickUp() {
  _BuyAmount = std::min(_BuyAmount + 1, _BuyMax);
  Refresh();
}

void ShopPurchaseDialog::OnClickDown() {
  _BuyAmount = std::max(_BuyAmount - 1, 1);
  Refresh();
}

void ShopPurchaseDialog::OnClickMax() {
  // Steps by ten instead of jumping to the limit: with a maximum of 25, 1 becomes 11, 21, then 25.
  _BuyAmount = std::min(_BuyAmount + 10, _BuyMax);
  Refresh();
}

void ShopPurchaseDialog::OnClickMin() {
  // The same step downwards, stopping at 1: 25 becomes 15, 5, then 1.
  _BuyAmount = std::max(_BuyAmount - 10, 1);
  Refresh();
}

void ShopPurchaseDialog::OnClickOK() {
  if (m_State != STATE::WAIT) return;
  ConnectionView::Show(world());
  // Leaving WAIT blocks a second OK, which would buy twice, and a cancel in the middle of the
  // purchase.
  m_State = STATE::CONNECT;
  // The purchase keeps this amount; the stepper no longer changes it.
  StartRoutine(CoPurchase(_BuyAmount));
}

void ShopPurchaseDialog::OnClickCancel() {
  if (m_State != STATE::WAIT) return;
  Close();
}

void ShopPurchaseDialog::Close() {
  m_State = STATE::CLOSE;
  // Without a separate body the whole window shrinks. Some tween has to run, because its
  // completion is what removes the dialog.
  engine::SceneObject* body = _Tween.Get() != nullptr ? _Tween.Get() : &object();
  const engine::Ref<ShopPurchaseDialog> self(this);
  engine::TweenSystem::Of(world())
      .Scale(body, {0, 0, 0}, kCloseSeconds)
      .SetEase(engine::Ease::InExpo)
      .OnComplete([self] {
        if (ShopPurchaseDialog* d = self.Get()) d->OnFinishTween();
      });
}

void ShopPurchaseDialog::OnFinishTween() {
  // The end of the opening animation arrives here too and only unlocks the buttons.
  if (m_State == STATE::OPEN) {
    m_State = STATE::WAIT;
    return;
  }
  // OnFinishTween can be reached both as a bound action and from Close's tween; finished_ keeps
  // the callbacks from running twice.
  if (m_State != STATE::CLOSE || finished_) return;
  finished_ = true;
  engine::Log& log = world().log();
  log.Info("OnFinishTween()");
  DialogRoot::OnDialogEnd(world(), &object());
  log.Info("OnFinishTween2()");
  if (_IsBuySuccess) {
    log.Info("Success");
    if (cbBuy) cbBuy();
  } else {
    log.Info("Cancel");
    if (cbCancel) cbCancel();
  }
  // Destruction comes last, since the callbacks above are members of this object.
  object().SetActive(false);
  world().Destroy(&object());
}

void ShopPurchaseDialog::Succeed() {
  // Only marks the result; the window stays open until CoPurchase calls Close.
  _IsBuySuccess = true;
  Snd::Play(world(), kBuySound, Snd::CH::SE_ONESHOT);
}

engine::Routine ShopPurchaseDialog::CoPurchase(int amount) {
  // Lives in this routine's frame, which outlasts the awaited one, so passing it by reference
  // holds across suspensions.
  bool server_error = false;
  if (_Product.category == ShopCategory::Special)
    co_await CoPurchaseSpecial(amount, server_error);
  else
    co_await CoPurchaseNormal(amount);
  // A server error leaves the window to its notice, which returns to the title.
  if (server_error) co_return;
  // Takes down the view that OnClickOK put up. A normal purchase that fell short also passes here
  // and, without the success mark, ends in the cancel callback.
  ConnectionView::End(world());
  Close();
}

engine::Routine ShopPurchaseDialog::CoPurchaseNormal(int amount) {
  co_await engine::Seconds(kNormalPurchaseSeconds);
  engine::World& w = world();
  // Payment comes before the goods: a negative result leaves before GetProduct, so nothing is
  // handed out unpaid.
  if (PlayerItemManager::SubItem(w, _Product.payment_item_id, PriceOf(_Product, amount)) < 0) {
    if (DialogCreater_OK* notice = _ErrorPaymentOffline.Get())
      notice->CreateDialog();
    else
      w.log().Error("ShopPurchaseDialog: the payment falls short and no notice is set");
    co_return;
  }
  PlayerShopManager::GetProduct(w, &_Product, amount);
  Succeed();
}

engine::Routine ShopPurchaseDialog::CoPurchaseSpecial(int amount, bool& server_error) {
  engine::World& w = world();
  GlobalData& global = w.State<GlobalData>();
  const SaveString& user = global.SaveData.userData.userID;
  if (!user || user->empty()) {
    // Without an account the server never reported stones: nothing is sent.
    Succeed();
    co_return;
  }
  // Created on first use and kept in a member, so the raw pointer used by the wait below stays
  // valid while the routine is suspended.
  if (!shopPurchaseApi) shopPurchaseApi = std::make_unique<Api::Request::Payment::ShopPurchase>(w);
  Api::Request::Payment::ShopPurchase* api = shopPurchaseApi.get();
  api->Reset();
  api->_shop_id = _Product.mst_id;
  api->_buy_count = amount;
  api->Request();
  auto waiting = [api] { return api->IsApiWait(); };
  co_await engine::While(waiting);
  if (api->IsApiError()) {
    server_error = true;
    const auto& a = api->Answer();
    // The texts are copied into the callback, which therefore doesn't depend on the answer object
    // later. The state remains CONNECT, so the window's OK and cancel stay refused.
    api->ErrorAction(
        [&w, title = a.GetErrorTitle(), body = a.GetErrorBody(), button = a.GetErrorButton1()] {
          DialogRoot::OpenDialog_OK(w, title, body, button, Api::CommunicationBase::ApiErrorCallBackTitle(w));
        },
        false);
    co_return;
  }
  const auto& r = api->result.response;
  // Both balances are replaced by the server's counts; subtracting the price here as well would
  // charge twice.
  global.FreeCoin = r.free_stone_count;
  global.Coin = r.stone_count;
  // The goods arrive as presents, received at once without reward windows.
  if (auto presents = PresentManager::GetPresentList(w, r.present_list))
    PresentManager::ReceiveAll(w, *presents);
  else
    w.log().Warning("ShopPurchaseDialog: the goods of line-up " + std::to_string(_Product.mst_id) +
                    " are left to arrive through the present box");
  // Reached even when the present list could not be read, because the server has already accepted
  // the purchase. The shop's buy callback later saves the count added here.
  PlayerTelemetryManager::SendItemPurchase(w, _Product.mst_id, amount);
  global.SaveData.shopData.AddPurchasedProducts(_Product.mst_id, amount);
  Succeed();
}

void ShopPurchaseDialog::Describe(engine::TypeBuilder<ShopPurchaseDialog>& t) {
  using T = ShopPurchaseDialog;
  // OnFinishTween is registered beside the button handlers so that an animation's end can be bound
  // to it; Close calls it directly.
  t.Field("tween", &T::_Tween)
      .Field("item_param_view", &T::_ItemParamView)
      .Field("consume_param_view", &T::_ConsumeParamView)
      .Field("buy_amount_text", &T::_BuyAmountText)
      .Field("purchase_root", &T::_PurchaseRoot)
      .Field("error_payment_offline", &T::_ErrorPaymentOffline)
      .Action("OnClickUp", &T::OnClickUp)
      .Action("OnClickDown", &T::OnClickDown)
      .Action("OnClickMax", &T::OnClickMax)
      .Action("OnClickMin", &T::OnClickMin)
      .Action("OnClickOK", &T::OnClickOK)
      .Action("OnClickCancel", &T::OnClickCancel)
      .Action("OnFinishTween", &T::OnFinishTween);
}

}  // namespace game
