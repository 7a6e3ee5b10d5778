#include "tests/title/TitleTestWorld.h"

#include "engine/core/Json.h"
#include "engine/platform/UrlOpener.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/net/ApiRequests.h"
#include "game/title/SignUpWindow.h"
#include "tests/net/NetTestSupport.h"
#include "tests/title/TitleDialogs.h"

namespace title_test {

void OneBundle(tools::GameServer& server, int size) {
  server.SetAssetList(nlohmann::json::array({{{"path", "title_a.zip"}, {"version", 1}, {"size", size}}}));
}

void TitleTest::Fresh() {
  server.reset();
  world_ = std::make_unique<testing_support::GameWorld>();
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*W()));
  server = net_test::StartServer(*W());
  ASSERT_NE(server, nullptr);
  net_test::UseServer(*W(), *server);
}

game::Scene_Title* TitleTest::title() {
  engine::SceneObject* o = W()->Find("Title");
  return o ? o->GetComponent<game::Scene_Title>() : nullptr;
}

void TitleTest::OpenTitle() {
  game::SceneControl::SetNowScene(*W(), game::SceneControl::SCENE::TITLE);
  ASSERT_TRUE(
      W()->RunUntil([&] { return title() != nullptr && title()->State() == STATE::CONTROLABLE; }, 300));
}

bool TitleTest::Run(const std::function<bool()>& pred, double limit) {
  return net_test::RunUntilNet(*W(), pred, limit);
}

game::SignUpWindow* TitleTest::Window() {
  game::SignUpWindow* w = AnyWindow();
  return w != nullptr && !w->IsClose() ? w : nullptr;
}

game::SignUpWindow* TitleTest::AnyWindow() {
  game::DialogRoot* root = game::DialogRoot::Instance(*W());
  if (root == nullptr) return nullptr;
  std::vector<game::SignUpWindow*> found;
  root->object().GetComponentsInChildren<game::SignUpWindow>(found, false);
  return found.empty() ? nullptr : found.front();
}

bool TitleTest::TapNotice(Ids ids) {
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

bool TitleTest::Agree() {
  if (!Run([&] { return Window() != nullptr; })) return false;
  W()->RunFrames(1);
  Window()->OnCheckChanged(true);
  Window()->OnButtonStart();
  return true;
}

void TitleTest::SaveAccount(game::TutorialState state) {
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

int TitleTest::Count(const std::string& path) const {
  int n = 0;
  for (const auto& r : server->Requests()) n += r.path == path ? 1 : 0;
  return n;
}

const std::vector<std::string>& TitleTest::Opened() {
  return static_cast<engine::LocalUrlOpener&>(engine::UrlOpener::Of(*W())).opened();
}

}  // namespace title_test
