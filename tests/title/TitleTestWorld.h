#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/title/Scene_Title.h"
#include "tests/support/TestWorld.h"
#include "tools/game_server/lib/GameServer.h"

namespace game {
class SignUpWindow;
}

namespace title_test {

using Ids = std::array<int, 3>;
using STATE = game::Scene_Title::STATE;

// The message ids of the version-up notice and of the notice of going on
// offline.
inline constexpr Ids kVersionUp{22011, 22012, 22013};
inline constexpr Ids kOffline{100031, 100032, 100033};
// The bundle the title tests store on the server and download.
inline constexpr const char* kBundlePath = "AssetBundleResources/android/title_a.zip";

// A finished player whose asset list names one bundle of this size, not cached.
void OneBundle(tools::GameServer& server, int size);

// The game World after its initial scene, with the loopback server on port 0
// as game and content server (short time-outs), ready to open the title.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A fresh World and server (a table case starts each case with one).
  void Fresh();
  game::GlobalData& global() { return W()->State<game::GlobalData>(); }
  game::UserData& user() { return global().SaveData.userData; }
  game::Scene_Title* title();
  // Requests the title and runs until it takes the start tap.
  void OpenTitle();
  // Runs (letting transfers move) until pred holds.
  bool Run(const std::function<bool()>& pred, double limit = 8);
  // The open dialog of that kind waiting for a tap, or null (defined in
  // TitleDialogs.h, which a test opening dialogs includes).
  template <class D>
  D* Open();
  // The sign-up window shown over the title, while it is not closing.
  game::SignUpWindow* Window();
  game::SignUpWindow* AnyWindow();
  // Waits for the OK notice showing the three message ids and taps it.
  bool TapNotice(Ids ids);
  // Agrees in the sign-up window and starts.
  bool Agree();
  // A player with an account on the server, saved as the title will load it.
  void SaveAccount(game::TutorialState state);
  int Count(const std::string& path) const;
  const std::vector<std::string>& Opened();

  testing_support::GameWorld& W() { return *world_; }

  std::unique_ptr<testing_support::GameWorld> world_;
  std::unique_ptr<tools::GameServer> server;
};

}  // namespace title_test
