#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/resource/Resources.h"
#include "game/frame/ads/VYRReview.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "tests/support/TestWorld.h"

namespace {

const std::vector<std::string>& Opened(engine::World& w) {
  return static_cast<engine::LocalUrlOpener&>(engine::UrlOpener::Of(w)).opened();
}

struct ReviewTest : ::testing::TestWithParam<bool> {};

TEST_P(ReviewTest, YesOpensTheStorePageBeforeFinishingNoOnlyFinishes) {
  const bool yes = GetParam();
  testing_support::GameWorld w;
  auto host = w->resources().LoadTemplate("System/Dialogs");
  ASSERT_TRUE(host);
  w->Instantiate(*host);
  // The game's own package id is a setting of the product.
  EXPECT_EQ(game::VYRReview(*w)._androidID, "com.touchguardians.game");
  w->settings().Set("store.android_id", "com.example.touchgame");
  std::vector<std::string> at_finish;
  int finished = 0;
  game::VYRReview review(*w);
  game::Dialog_YesNo* d = review.RequestReview([&] {
    ++finished;
    at_finish = Opened(*w);
  });
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(w->RunUntil([d] { return d->State() == game::DialogBase::STATE::WAIT; }, 60));
  d->OnButtonResult(yes);
  ASSERT_TRUE(w->RunUntil([&] { return finished > 0; }, 120));
  EXPECT_EQ(finished, 1);
  if (yes)
    EXPECT_EQ(at_finish, std::vector<std::string>{"market://details?id=com.example.touchgame"});
  else
    EXPECT_TRUE(at_finish.empty());
  EXPECT_EQ(Opened(*w).size(), yes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Answer, ReviewTest, ::testing::Bool());

}  // namespace
