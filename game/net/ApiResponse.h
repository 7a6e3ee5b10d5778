#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/reflect/Fields.h"

namespace game::Api::Response {

// The common part of every game-server answer; its field names are the keys
// of the answer's JSON object. code 0 means not answered yet.
struct Base {
  static constexpr int CODE_INCOMPLETE = 0;
  static constexpr int CODE_SUCCESS = 100;
  static constexpr int CODE_HTTP_ERROR = 1000;
  static constexpr int CODE_NETWORK_ERROR = 1001;
  static constexpr int CODE_UNEXPECTED = 1002;
  static constexpr int CODE_MAINTENANCE = 2200;
  static constexpr int CODE_VERSION_UP = 2201;

  int code = CODE_INCOMPLETE;
  std::string app_ver = "0.0.0";
  std::string message;
  int user_id = 0;

  static int GetCodeIncomplete() { return CODE_INCOMPLETE; }
  static int GetCodeSuccess() { return CODE_SUCCESS; }
  static int GetCodeMaintenance() { return CODE_MAINTENANCE; }
  static int GetCodeVersionUp() { return CODE_VERSION_UP; }
  // Common-message ids of this code's notice: code×10 + 1..4 for codes 1000
  // to 9999, else 0.
  int GetErrorTitle() const { return ErrorId(1); }
  int GetErrorBody() const { return ErrorId(2); }
  int GetErrorButton1() const { return ErrorId(3); }
  int GetErrorButton2() const { return ErrorId(4); }

 private:
  int ErrorId(int n) const { return code >= 1000 && code <= 9999 ? code * 10 + n : 0; }
};

namespace Standard {
struct Check : Base {
  struct ApiResponce {
    static auto Fields() { return std::tuple<>(); }
  } response;
};
// The new account: a success only with both an id and a pass, which every
// later request sends.
struct Myaccount : Base {
  struct ApiResponce {
    std::string user_id;
    std::string pass;
    static auto Fields() {
      return std::make_tuple(engine::Field("user_id", &ApiResponce::user_id),
                             engine::Field("pass", &ApiResponce::pass));
    }
  } response;
  static bool Complete(const Myaccount& a, std::string& why) {
    if (a.response.user_id.empty() || a.response.pass.empty())
      return why = "the account answer lacks \"user_id\" or \"pass\"", false;
    return true;
  }
};
// The handed-over account: a success only with an id above 0 and a pass.
struct HandoverAccount : Base {
  struct ApiResponce {
    std::int64_t user_id = 0;
    std::string pass;
    static auto Fields() {
      return std::make_tuple(engine::Field("user_id", &ApiResponce::user_id),
                             engine::Field("pass", &ApiResponce::pass));
    }
  } response;
  static bool Complete(const HandoverAccount& a, std::string& why) {
    if (a.response.user_id <= 0 || a.response.pass.empty())
      return why = "the handover answer lacks \"user_id\" or \"pass\"", false;
    return true;
  }
};
}  // namespace Standard

namespace User {
struct Info : Base {
  struct ApiResponce {
    int stone_count = 0;
    int free_stone_count = 0;
    static auto Fields() {
      return std::make_tuple(engine::Field("stone_count", &ApiResponce::stone_count),
                             engine::Field("free_stone_count", &ApiResponce::free_stone_count));
    }
  } response;
};
struct Ads : Base {
  struct ApiResponce {
    int daily_count = 0;
    int disactive_minute = 0;
    int disactive_hour = 0;
    static auto Fields() {
      return std::make_tuple(engine::Field("daily_count", &ApiResponce::daily_count),
                             engine::Field("disactive_minute", &ApiResponce::disactive_minute),
                             engine::Field("disactive_hour", &ApiResponce::disactive_hour));
    }
  } response;
};
}  // namespace User

namespace Present {
struct PresentList : Base {
  struct ApiResponse {
    std::string present_list;  // the master cipher text of the present array
    int daily_count = 0;
    int disactive_minute = 0;
    int disactive_hour = 0;
    static auto Fields() {
      return std::make_tuple(engine::Field("present_list", &ApiResponse::present_list),
                             engine::Field("daily_count", &ApiResponse::daily_count),
                             engine::Field("disactive_minute", &ApiResponse::disactive_minute),
                             engine::Field("disactive_hour", &ApiResponse::disactive_hour));
    }
  } response;
};
struct PresentReceive : Base {
  struct ApiResponse {
    std::string present_list;
    static auto Fields() {
      return std::make_tuple(engine::Field("present_list", &ApiResponse::present_list));
    }
  } response;
};
}  // namespace Present

namespace Payment {
struct ShopPurchase : Base {
  struct ApiResponse {
    int stone_count = 0;
    int free_stone_count = 0;
    std::string present_list;
    static auto Fields() {
      return std::make_tuple(engine::Field("stone_count", &ApiResponse::stone_count),
                             engine::Field("free_stone_count", &ApiResponse::free_stone_count),
                             engine::Field("present_list", &ApiResponse::present_list));
    }
  } response;
};
}  // namespace Payment

namespace Asset {
struct Info : Base {
  // One bundle of the asset list: its path below the asset-bundle base
  // address, its version and its size in bytes.
  struct AssetData {
    std::string path;
    int version = 0;
    int size = 0;
    static auto Fields() {
      return std::make_tuple(engine::Field("path", &AssetData::path),
                             engine::Field("version", &AssetData::version),
                             engine::Field("size", &AssetData::size));
    }
  };
  struct ApiResponce {
    std::vector<AssetData> manifest;
    static auto Fields() { return std::make_tuple(engine::Field("manifest", &ApiResponce::manifest)); }
  } response;
};
}  // namespace Asset

}  // namespace game::Api::Response
