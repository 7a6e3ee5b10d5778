#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Settings.h"
#include "engine/resource/Resources.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/title/SignUpWindow.h"
#include "tests/support/TestWorld.h"
#include "tests/title/TitleTestWorld.h"

using Fault = tools::GameServer::Fault;
using title_test::Ids;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// A resource root at `at` showing `root` through links, except `file`
// (relative), which holds `text` or is absent.
void MirrorExcept(const std::filesystem::path& root, const std::filesystem::path& at,
                  const std::filesystem::path& file, const std::optional<std::string>& text) {
  namespace fs = std::filesystem;
  fs::path from = root;
  fs::path to = at;
  for (auto part = file.begin(); part != file.end(); ++part) {
    for (const auto& e : fs::directory_iterator(from))
      if (e.path().filename() != *part) fs::create_symlink(e.path(), to / e.path().filename());
    if (std::next(part) == file.end()) {
      if (text) std::ofstream(to / *part) << *text;
      return;
    }
    from /= *part;
    to /= *part;
    fs::create_directory(to);
  }
}

// What cannot be shown does not hold the start flow: a sign-up window that
// does not arrive, or arrives without its component, counts as cancelled; a
// notice that cannot be opened runs its close step at once (here the
// version-up's). Each is logged; with the resources whole again the next tap
// shows the window.
TEST_F(SceneTitleTest, WhatCannotBeShownEndsTheFlowAndTheNextTapShowsTheWindow) {
  constexpr const char* kWindowFile = "Prefabs/Dialogs/SignUp.json";
  const auto window_text = W()->resources().LoadText(kWindowFile);
  ASSERT_TRUE(window_text.has_value());
  nlohmann::json bare = nlohmann::json::parse(*window_text);
  auto& parts = bare["components"];
  parts.erase(std::remove_if(parts.begin(), parts.end(),
                             [](const nlohmann::json& c) { return c.value("type", "") == "SignUpWindow"; }),
              parts.end());
  struct Case {
    const char* name;
    const char* file;
    std::optional<std::string> text;
    bool version_up;
    const char* logged;
  };
  const Case cases[] = {
      {"window missing", kWindowFile, std::nullopt, false, "did not arrive; sign-up cancelled"},
      {"window unreadable", kWindowFile, std::string("{ not a template"), false,
       "did not arrive; sign-up cancelled"},
      {"window without its component", kWindowFile, bare.dump(), false,
       "has no SignUpWindow; sign-up cancelled"},
      {"notice missing", "Prefabs/Dialogs/Dialog_OK.json", std::nullopt, true, "its close step runs now"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.version_up) server->ScriptFault("standard/check", Fault::WithCode(2201));
    OpenTitle();
    testing_support::TempDir tree;
    const std::filesystem::path real_root = W()->resources().Root();
    MirrorExcept(real_root, tree.path(), c.file, c.text);
    W()->resources().SetRoot(tree.path());
    W()->resources().ReleaseUnused();
    title()->OnButtonStart();
    ASSERT_TRUE(
        Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
    EXPECT_TRUE(W().log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_EQ(Count("standard/myaccount"), 0);
    EXPECT_EQ(W()->Find("SignUp"), nullptr);
    EXPECT_EQ(Opened(), c.version_up ? std::vector<std::string>{W()->settings().GetString("url.store")}
                                     : std::vector<std::string>{});
    W()->resources().SetRoot(real_root);
    W()->resources().ReleaseUnused();
    title()->OnButtonStart();
    ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
  }
}

// A check notice that cannot be opened goes on at once, offline: a named
// player's login is not sent.
TEST_F(SceneTitleTest, CheckNoticeThatCannotBeOpenedGoesOnOffline) {
  SaveAccount(game::TutorialState::Prologue);
  server->ScriptFault("standard/check", Fault::WithStatus(500, 4));
  OpenTitle();
  testing_support::TempDir tree;
  MirrorExcept(W()->resources().Root(), tree.path(), "Prefabs/Dialogs/Dialog_OK.json", std::nullopt);
  W()->resources().SetRoot(tree.path());
  W()->resources().ReleaseUnused();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_TRUE(global().IsOffline);
  EXPECT_EQ(Count("user/info"), 0);
  EXPECT_TRUE(W().log.Contains(engine::LogLevel::Error, "the notice 100031 could not be opened"));
}

}  // namespace
