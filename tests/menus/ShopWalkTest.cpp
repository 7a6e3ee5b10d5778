#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/net/HttpClient.h"
#include "tests/menus/ShopTestWorld.h"
#include "tests/net/NetTestSupport.h"

namespace {

constexpr const char* kUser = "100001";
constexpr const char* kPass = "shop-walk-pass";

// The shop's part of the walk through every menu, played by its input script
// against the loopback server: the shop's story with its reward, one Healing
// Potion for jewels, two Flame Rush Cards for stones, and home.
TEST(ShopWalk, TheWalksShopStepsBuyForJewelsAndStonesAndGoHome) {
  shop_test::ShopWorld w;
  nlohmann::json start = {{"next_user_id", 100002},
                          {"accounts",
                           {{kUser,
                             {{"user_id", kUser},
                              {"pass", kPass},
                              {"stone_count", 0},
                              {"free_stone_count", 500},
                              {"presents", nlohmann::json::array()}}}}}};
  auto server = net_test::StartServer(*w, start);
  ASSERT_NE(server, nullptr);
  net_test::UseServer(*w, *server);
  w.save().userData.userID = std::string(kUser);
  w.save().userData.uuid = std::string(kPass);
  game::EnsureList(w.save().tsukaimaData.userTsukaimas).push_back(game::UserTsukaima{100, 1});
  w.global().FreeCoin = 500;
  w.SetHeld(1001, 500);
  const int potions = w.Held(4001), cards = w.Held(4101);

  std::string error;
  std::optional<engine::InputScript> script =
      engine::InputScript::Load(std::filesystem::path(TEST_FIXTURE_DIR) / "walk" / "shop.json", error);
  ASSERT_TRUE(script) << error;
  script->ApplyScreen(engine::Input::Of(*w));
  game::SceneControl::SetNowScene(*w, game::SceneControl::SCENE::SHOP);
  for (int i = 0; i < 60 * 120 && !script->StepsDone() && !script->Failed(); ++i) {
    script->Feed(*w);
    w.Frame();
    engine::HttpClient& http = engine::HttpClient::Of(*w);
    if (http.ActiveCount() > 0) http.Wait(5);
  }
  ASSERT_TRUE(script->StepsDone());
  EXPECT_EQ(w->CurrentSceneName(), "Scene_HomeMenu");
  EXPECT_EQ(w.Held(4001), potions + 2 + 1) << "the story's two and the one bought";
  EXPECT_EQ(w.Held(1001), 400);
  EXPECT_EQ(w.Held(4101), cards + 2);
  EXPECT_EQ(w.global().FreeCoin, 400);
  const auto& bought = *w.save().shopData.purchasedProducts;
  EXPECT_EQ(bought.size(), 2u);
  EXPECT_EQ(*bought.Find(101), 1);
  EXPECT_EQ(*bought.Find(603), 2);
  EXPECT_EQ(w.world.log.Errors(), 0);
}

}  // namespace
