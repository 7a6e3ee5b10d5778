#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/data/BattleState.h"
#include "game/frame/PrefabFactory.h"
#include "game/story/TalkCharaAnimator.h"
#include "game/story/TalkMessage.h"
#include "game/story/TalkMessageText.h"
#include "tests/story/TalkTestWorld.h"
#include "tests/support/game/BattleStart.h"

using game::Snd;
using game::TalkMessage;
using game::TalkMessageText;
using Pos = TalkMessage::TalkMessageCharaPossition;
using Type = TalkMessage::TalkMessageType;

namespace {

constexpr int kTyping = 1057;
constexpr int kClose = TalkMessage::kCloseSound;

class TalkMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Preload(kTyping);
    w.Preload(kClose);
  }
  // Opens a balloon on the scene root and waits for it to show; the pages
  // reported go to `reported`.
  TalkMessage* Open(std::vector<std::string> pages, Pos pos = Pos::TopC, Type type = Type::Normal) {
    TalkMessage::CreateTalkMessage(*w, nullptr, pos, type, std::move(pages),
                                   [this](int page) { reported.push_back(page); });
    EXPECT_TRUE(w.Until([&] { return TalkMessage::Instance(*w) != nullptr; }, 10));
    return TalkMessage::Instance(*w);
  }
  std::string Shown(TalkMessage* b) { return b->UpdateText()->text->text; }

  story_test::TalkWorld w;
  std::vector<int> reported;
};

TEST_F(TalkMessageTest, TwentyFourCharactersTypeInTwoSecondsWithASoundEveryThirdOfASecond) {
  const std::string page = "abcdefghijklmnopqrstuvwx";
  TalkMessage::CreateTalkMessage(*w, nullptr, Pos::TopC, Type::Normal, {page}, nullptr);
  std::vector<std::int64_t> sounds;  // ms after the page's start
  std::int64_t start = -1;
  std::vector<std::size_t> lengths;
  for (int f = 0; f < 200; ++f) {
    w.Frame();
    TalkMessage* b = TalkMessage::Instance(*w);
    if (b == nullptr) continue;
    if (start < 0) start = w.Now();
    if (w.Queued(kTyping, Snd::CH::SERIF) > 0) sounds.push_back(w.Now() - start);
    lengths.push_back(Shown(b).size());
    if (b->UpdateText()->IsComplete()) break;
  }
  EXPECT_EQ(sounds, (std::vector<std::int64_t>{0, 333, 667, 1000, 1333, 1667}));
  ASSERT_EQ(lengths.size(), 121u) << "complete on the step at 2000 ms, 120 frames after the start";
  EXPECT_EQ(lengths[60], 12u) << "half of it after one second";
  EXPECT_EQ(lengths[119], 23u);
  EXPECT_EQ(lengths[120], 24u);
  EXPECT_TRUE(TalkMessage::Instance(*w)->UpdateText()->MarkerShown());
}

TEST_F(TalkMessageTest, APageIsTimedAndCutInUtf16UnitsNotBytes) {
  std::string page;
  for (int i = 0; i < 12; ++i) page += "\xE3\x81\x82";  // twelve characters of three bytes
  TalkMessage* b = Open({page});
  const std::int64_t start = w.Now();
  w.Frames(30);
  EXPECT_EQ(Shown(b), page.substr(0, 6 * 3)) << "half of it after half a second, cut between characters";
  ASSERT_TRUE(w.Until([&] { return b->UpdateText()->IsComplete(); }, 60));
  EXPECT_EQ(w.Now() - start, 1000) << "twelve characters at twelve a second";
}

TEST_F(TalkMessageTest, AnEmptyPageShowsItsMarkerOnTheFirstStepAfterOneSound) {
  TalkMessage* b = Open({""});
  EXPECT_TRUE(b->UpdateText()->IsComplete());
  EXPECT_TRUE(b->UpdateText()->MarkerShown());
  EXPECT_EQ(w.Queued(kTyping, Snd::CH::SERIF), 1);
  w.Frame();
  EXPECT_EQ(w.Queued(kTyping, Snd::CH::SERIF), 0);
}

TEST_F(TalkMessageTest, TapsCompleteThenTurnPagesAndTheLastClosesWithItsSound) {
  TalkMessage* b = Open({"first page", "second", "third"});
  const engine::Ref<TalkMessage> ref(b);
  b->OnClick();  // while typing: the whole page
  EXPECT_EQ(Shown(b), "first page");
  EXPECT_TRUE(reported.empty());
  b->OnClick();
  EXPECT_EQ(reported, (std::vector<int>{1}));
  EXPECT_EQ(Shown(b), "") << "the next page starts typing";
  b->OnClick();
  b->OnClick();
  b->OnClick();
  b->OnClick();
  EXPECT_EQ(reported, (std::vector<int>{1, 2, -1}));
  EXPECT_TRUE(b->IsClosing());
  EXPECT_EQ(w.Queued(kClose, Snd::CH::SE_ONESHOT), 1);
  w.Frame();
  b->OnClick();  // taps while closing do nothing
  EXPECT_EQ(reported, (std::vector<int>{1, 2, -1}));
  EXPECT_TRUE(w.Until([&] { return !ref; }, 60)) << "the closing animation's end removes it";
  EXPECT_EQ(TalkMessage::Instance(*w), nullptr);
}

TEST_F(TalkMessageTest, NoPagesCloseAtOnceWithoutACallback) {
  TalkMessage* b = Open({});
  EXPECT_TRUE(b->IsClosing());
  EXPECT_EQ(w.Queued(kClose, Snd::CH::SE_ONESHOT), 1);
  EXPECT_TRUE(w.Until([&] { return TalkMessage::Instance(*w) == nullptr; }, 60));
  EXPECT_TRUE(reported.empty());
}

TEST_F(TalkMessageTest, ASecondBalloonRemovesTheFirstWithoutItsEnd) {
  TalkMessage* first = Open({"one"});
  const engine::Ref<engine::SceneObject> first_object(&first->object());
  std::vector<int> second_pages;
  TalkMessage::CreateTalkMessage(*w, nullptr, Pos::BotL, Type::Normal, {"two"},
                                 [&](int page) { second_pages.push_back(page); });
  ASSERT_TRUE(w.Until([&] { return TalkMessage::Instance(*w) != first; }, 10));
  EXPECT_FALSE(first_object && first_object->activeInHierarchy()) << "gone from the screen at once";
  w.Frame();
  EXPECT_FALSE(first_object);
  TalkMessage* second = TalkMessage::Instance(*w);
  second->OnClick();
  second->OnClick();
  EXPECT_TRUE(reported.empty()) << "the first owner hears nothing";
  EXPECT_EQ(second_pages, (std::vector<int>{-1}));
}

TEST_F(TalkMessageTest, TheTypeShowsOneRootAndOnlyThePositionsPicture) {
  TalkMessage* b = Open({"x"}, Pos::BotR, Type::Needle);
  EXPECT_FALSE(b->root_normal->activeSelf());
  EXPECT_TRUE(b->root_needle->activeSelf());
  ASSERT_EQ(b->balloon_needles.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(b->balloon_needles[i]->activeSelf(), i == 5) << i;
  EXPECT_EQ(b->UpdateText(), b->message_text_needle.Get());
}

TEST(TalkCharaAnimator, ABattlePauseStopsTheCurrentAnimationAndTheEndOfItRestartsIt) {
  testing_support::GameWorld world;
  game::Scene_Battle* scene = testing_support::StartAreaBattle(*world, 1001);
  ASSERT_NE(scene, nullptr);
  engine::SceneObject* chara = nullptr;
  game::PrefabFactory::CreateFromResource(*world, "BattleTalkChara_100105",
                                          game::PrefabFactory::PrefabType::BattleTalk,
                                          [&](engine::SceneObject* o) { chara = o; });
  ASSERT_TRUE(world->RunUntil([&] { return chara != nullptr; }, 10));
  auto* animator = chara->GetComponent<game::TalkCharaAnimator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->current_anime.Get(), nullptr);
  EXPECT_EQ(animator->anime->CurrentState(), "Normal") << "it wakes showing Normal";
  auto& state = world->State<game::BattleState>().state;
  state = game::BattleState::STATE::PAUSE;
  world->RunFixedSteps(1);
  EXPECT_EQ(animator->current_anime->speed, 0);
  state = game::BattleState::STATE::STORY;
  world->RunFixedSteps(1);
  EXPECT_EQ(animator->current_anime->speed, 1);
  animator->PlayAnimation(game::TalkCharaAnimator::TalkCharaAnimeType::Shy);
  EXPECT_EQ(animator->anime->CurrentState(), "Shy");
}

}  // namespace

namespace {

bool Inside(const engine::Rect& in, const engine::Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.xMax() <= out.xMax() && in.yMax() <= out.yMax();
}

// In both styles and at every one of the six places, the page text and the
// next-page marker are drawn inside the balloon shown.
TEST_F(TalkMessageTest, TheTextAndItsMarkerLieInsideTheBalloonAtEveryPlace) {
  auto& ui = engine::UiSystem::Of(*w);
  engine::SceneObject* root = w->CreateObject("TalkCanvas");
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>();
  for (const Type type : {Type::Normal, Type::Needle}) {
    for (int place = 0; place < 6; ++place) {
      SCOPED_TRACE("style " + std::to_string(static_cast<int>(type)) + ", place " + std::to_string(place));
      TalkMessage* shown = TalkMessage::Instance(*w);
      TalkMessage::CreateTalkMessage(*w, root, static_cast<Pos>(place), type, {"page"}, nullptr);
      ASSERT_TRUE(w.Until(
          [&] { return TalkMessage::Instance(*w) != nullptr && TalkMessage::Instance(*w) != shown; }, 10));
      TalkMessage* b = TalkMessage::Instance(*w);
      ASSERT_NE(b, nullptr);
      const auto& pictures = type == Type::Needle ? b->balloon_needles : b->balloon_normals;
      ASSERT_EQ(pictures.size(), 6u);
      engine::SceneObject* balloon = pictures[place].Get();
      ASSERT_NE(balloon, nullptr);
      EXPECT_TRUE(balloon->activeInHierarchy());
      const auto outer = ui.ScreenRect(*engine::RectTransform::Of(*balloon));
      TalkMessageText* typewriter = b->UpdateText();
      ASSERT_NE(typewriter, nullptr);
      const auto text = ui.ScreenRect(*engine::RectTransform::Of(typewriter->text->object()));
      const auto marker = ui.ScreenRect(*engine::RectTransform::Of(*typewriter->next_message));
      ASSERT_TRUE(outer && text && marker);
      EXPECT_GT(text->width, 0);
      EXPECT_TRUE(Inside(*text, *outer))
          << "text at " << text->x << "," << text->y << " balloon at " << outer->x << "," << outer->y;
      EXPECT_TRUE(Inside(*marker, *outer)) << "marker at " << marker->x << "," << marker->y;
    }
  }
}

}  // namespace
