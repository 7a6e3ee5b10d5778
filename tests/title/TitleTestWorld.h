#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/net/ApiRequests.h"
#include "game/title/Scene_Title.h"
#include "game/title/SignUpWindow.h"
#include "tests/net/NetTestSupport.h"

namespace title_test {

using Ids = std::array<int, 3>;
using STATE = game::Scene_Title::STATE;

// The game World after its initial scene, with the loopback server on port 0
// as game and content server (short time-outs), ready to open the title.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A fresh World and server (a table case starts each case with one).
  void Fresh() {
    server.reset();
    world_ = std::make_unique<testing_support::GameWorld>();
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*W()));
    server = net_test::StartServer(*W());
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*W(), *server);
  }
  game::GlobalData& global() { return W()->State<game::GlobalData>(); }
  game::UserData& user() { return global().SaveData.userData; }
  game::Scene_Title* title() {
    engine::SceneObject* o = W()->Find("Title");
    return o ? o->GetComponent<game::Scene_Title>() : nullptr;
  }
  // Requests the title and runs until it takes the start tap.
  void OpenTitle() {
    game::SceneControl::SetNowScene(*W(), game::SceneControl::SCENE::TITLE);
    ASSERT_TRUE(
        W()->RunUntil([&] { return title() != nullptr && title()->State() == STATE::CONTROLABLE; }, 300));
  }
  // Runs (letting transfers move) until pred holds.
  bool Run(const std::function<bool()>& pred, double limit = 8) {
    return net_test::RunUntilNet(*W(), pred, limit);
  }
  template <class D>
  D* Open() {
    game::DialogRoot* root = game::DialogRoot::Instance(*W());
    if (root == nullptr) return nullptr;
    std::vector<D*> found;
    root->object().GetComponentsInChildren<D>(found, false);
    for (D* d : found)
      if (!d->IsFinished() && d->State() == game::DialogBase::STATE::WAIT) return d;
    return nullptr;
  }
  // The sign-up window shown over the title, while it is not closing.
  game::SignUpWindow* Window() {
    game::SignUpWindow* w = AnyWindow();
    return w != nullptr && !w->IsClose() ? w : nullptr;
  }
  game::SignUpWindow* AnyWindow() {
    game::DialogRoot* root = game::DialogRoot::Instance(*W());
    if (root == nullptr) return nullptr;
    std::vector<game::SignUpWindow*> found;
    root->object().GetComponentsInChildren<game::SignUpWindow>(found, false);
    return found.empty() ? nullptr : found.front();
  }
  // Waits for the OK notice showing the three message ids and taps it.
  bool TapNotice(Ids ids) {
    game::Dialog_OK* d = nullptr;
    if (!Run([&] { return (d = Open<game::Dialog_OK>()) != nullptr; })) {
      ADD_FAILURE() << "no notice for " << ids[0];
      return false;
    }
    EXPECT_EQ(d->title, game::CommonMessage::Get(*W(), ids[0])) << ids[0];
    EXPECT_EQ(d->message, game::CommonMessage::Get(*W(), ids[1])) << ids[1];
    EXPECT_EQ(d->button_text, game::CommonMessage::Get(*W(), ids[2])) << ids[2];
    d->OnButtonOK();
    return true;
  }
  // Agrees in the sign-up window and starts.
  bool Agree() {
    if (!Run([&] { return Window() != nullptr; })) return false;
    W()->RunFrames(1);
    Window()->OnCheckChanged(true);
    Window()->OnButtonStart();
    return true;
  }
  // A player with an account on the server, saved as the title will load it.
  void SaveAccount(game::TutorialState state) {
    game::Api::Request::Standard::Myaccount account(*W());
    account.Request();
    ASSERT_TRUE(Run([&] { return !account.IsApiWait(); }));
    ASSERT_FALSE(account.IsApiError());
    user().userID = account.result.response.user_id;
    user().uuid = account.result.response.pass;
    user().userName = std::string("SUMMONER");
    user().tutorialState = state;
    ASSERT_TRUE(global().SaveData.Save());
  }
  int Count(const std::string& path) const {
    int n = 0;
    for (const auto& r : server->Requests()) n += r.path == path ? 1 : 0;
    return n;
  }
  const std::vector<std::string>& Opened() {
    return static_cast<engine::LocalUrlOpener&>(engine::UrlOpener::Of(*W())).opened();
  }

  testing_support::GameWorld& W() { return *world_; }

  std::unique_ptr<testing_support::GameWorld> world_;
  std::unique_ptr<tools::GameServer> server;
};

}  // namespace title_test
