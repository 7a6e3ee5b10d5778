#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "tests/support/TestWorld.h"
#include "tools/save_tool/SaveDumpInstances.h"

namespace {

TEST(SaveDumpSecrets, AccountPassIsMaskedUnlessAskedFor) {
  testing_support::TestWorld w;
  // Made-up pass phrases for tests only.
  w->settings().Set(game::SaveCipher::kKeyPhraseSetting, "test-key-phrase-made-up");
  w->settings().Set(game::SaveCipher::kIvPhraseSetting, "iv-only");
  const auto file = w->files().PersistentDir() / "game.sav";
  const std::string pass = "made-up-account-pass";
  game::SaveData save(*w);
  save.userData.userID = std::string("100001");
  save.userData.uuid = pass;
  ASSERT_TRUE(save.Save());

  const auto masked = save_tool::DumpSaveFile(*w, file);
  ASSERT_TRUE(masked.ok) << masked.error;
  EXPECT_EQ(masked.text.find(pass), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(masked.text)["userData"]["uuid"], "***");
  EXPECT_EQ(nlohmann::json::parse(masked.text)["userData"]["userID"], "100001");

  const auto shown = save_tool::DumpSaveFile(*w, file, true);
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(nlohmann::json::parse(shown.text)["userData"]["uuid"], pass);

  save.userData.uuid.reset();
  ASSERT_TRUE(save.Save());
  EXPECT_TRUE(nlohmann::json::parse(save_tool::DumpSaveFile(*w, file).text)["userData"]["uuid"].is_null())
      << "no pass: nothing to mask";
}

}  // namespace
