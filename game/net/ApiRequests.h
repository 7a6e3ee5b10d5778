#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/reflect/Fields.h"
#include "game/data/GlobalData.h"
#include "game/net/ApiCommunication.h"
#include "game/net/ApiReceiveList.h"

namespace game::Api {

// Compiled once each, in ApiRequests.cpp, ApiRequestsUserAndPresent.cpp,
// ApiRequestsShop.cpp and ApiRequestsAsset.cpp.
extern template class Communication<Response::Standard::Check>;
extern template class Communication<Response::Standard::Myaccount>;
extern template class Communication<Response::Standard::HandoverAccount>;
extern template class Communication<Response::User::Info>;
extern template class Communication<Response::User::Ads>;
extern template class Communication<Response::Present::PresentList>;
extern template class Communication<Response::Present::PresentReceive>;
extern template class Communication<Response::Payment::ShopPurchase>;
extern template class Communication<Response::Asset::Info>;

namespace Request {

namespace Standard {
class Check : public Communication<Response::Standard::Check> {
 public:
  using Communication::Communication;

 protected:
  std::string_view API_URL() const override { return "standard/check"; }
  void addField(engine::HttpFields&) override {}
};

class Myaccount : public Communication<Response::Standard::Myaccount> {
 public:
  using Communication::Communication;

 protected:
  std::string_view API_URL() const override { return "standard/myaccount"; }
  void addField(engine::HttpFields& form) override;
};

class HandoverAccount : public Communication<Response::Standard::HandoverAccount> {
 public:
  using Communication::Communication;
  int _id = 0;
  std::string _handover_pass;  // a secret: never logged

 protected:
  std::string_view API_URL() const override { return "standard/handover_account"; }
  void addField(engine::HttpFields& form) override;
};
}  // namespace Standard

namespace User {
class Info : public Communication<Response::User::Info> {
 public:
  using Communication::Communication;

 protected:
  std::string_view API_URL() const override { return "user/info"; }
  void addField(engine::HttpFields& form) override { form.emplace_back("test", "testVal"); }
};

class Ads : public Communication<Response::User::Ads> {
 public:
  using Communication::Communication;
  int _itemId = 0;
  int _amount = 0;

 protected:
  std::string_view API_URL() const override { return "user/watch_ads"; }
  void addField(engine::HttpFields& form) override;
};
}  // namespace User

namespace Present {
// Sends the saved received presents, in their saved order.
class PresentList : public Communication<Response::Present::PresentList> {
 public:
  using Communication::Communication;

 protected:
  std::string_view API_URL() const override { return "present/list"; }
  void addField(engine::HttpFields& form) override;
};

class PresentReceive : public Communication<Response::Present::PresentReceive> {
 public:
  using Communication::Communication;
  std::vector<PresentData> presentData;  // the presents to receive, in list order

 protected:
  std::string_view API_URL() const override { return "present/receive"; }
  void addField(engine::HttpFields& form) override;
};
}  // namespace Present

namespace Payment {
class ShopPurchase : public Communication<Response::Payment::ShopPurchase> {
 public:
  using Communication::Communication;
  int _shop_id = 0;  // the line-up row's mst_id
  int _buy_count = 0;

 protected:
  std::string_view API_URL() const override { return "shop/buy"; }
  void addField(engine::HttpFields& form) override;
};
}  // namespace Payment

namespace Asset {
class Info : public Communication<Response::Asset::Info> {
 public:
  using Communication::Communication;

 protected:
  std::string_view API_URL() const override { return "asset/info"; }
  void addField(engine::HttpFields& form) override;
};
}  // namespace Asset

}  // namespace Request
}  // namespace game::Api
