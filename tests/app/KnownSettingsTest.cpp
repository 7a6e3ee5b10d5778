#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataFolder.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "game/KnownSettings.h"
#include "tests/support/TestWorld.h"

namespace {

using game::SettingKind;

// The kind of a shipped value, as its reader takes it.
SettingKind KindOf(const nlohmann::json& v) {
  if (v.is_boolean()) return SettingKind::Boolean;
  if (v.is_number_integer() || v.is_number_unsigned()) return SettingKind::Integer;
  if (v.is_number()) return SettingKind::Number;
  return SettingKind::Text;
}

// Every shipped setting is known, of the kind its value has, so no override
// of a shipped key is refused and none changes its kind.
TEST(KnownSettings, CoverTheShippedSettingsWithTheirKinds) {
  std::string error;
  const auto text = engine::ReadTextFile(std::filesystem::path(TEST_CONTENT_DIR) / "settings.json", &error);
  ASSERT_TRUE(text) << error;
  const auto shipped = engine::ParseOutsideJson(*text, &error);
  ASSERT_TRUE(shipped && shipped->is_object()) << error;
  ASSERT_FALSE(shipped->empty());
  for (const auto& [key, value] : shipped->items()) {
    const game::KnownSetting* known = game::FindKnownSetting(key);
    ASSERT_NE(known, nullptr) << key << " is shipped but not known";
    EXPECT_EQ(known->kind, KindOf(value)) << key;
  }
  const auto all = game::KnownSettings();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.key < b.key;
  })) << "the look-up is a binary search";
  for (const auto& s : all) EXPECT_EQ(game::FindKnownSetting(s.key), &s) << s.key;
  EXPECT_EQ(game::FindKnownSetting("net.allow_loopback_htt"), nullptr);
  EXPECT_EQ(game::FindKnownSetting(""), nullptr);
}

// The data folder is made and proved writable, or refused with the folder
// and the reason named; the check leaves nothing behind.
TEST(DataFolder, IsMadeAndProvedWritableOrRefused) {
  testing_support::TempDir dir;
  const auto made = dir.path() / "a" / "b" / "data";
  std::string reason;
  ASSERT_TRUE(app::PrepareWritableFolder(made, &reason)) << reason;
  EXPECT_TRUE(std::filesystem::is_directory(made));
  EXPECT_TRUE(std::filesystem::is_empty(made)) << "the check's own file is removed";

  const auto file = dir.path() / "plain";
  std::ofstream(file) << "x";
  for (const auto& bad : {file, file / "data"}) {
    reason.clear();
    EXPECT_FALSE(app::PrepareWritableFolder(bad, &reason)) << bad;
    EXPECT_NE(reason.find(bad.string()), std::string::npos) << reason;
  }

  // A folder without write permission (not a test for a user who may write anywhere).
  const auto locked = dir.path() / "locked";
  std::filesystem::create_directories(locked);
  std::filesystem::permissions(locked,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::ofstream probe(locked / "probe");
  const bool writes_anyway = static_cast<bool>(probe);
  probe.close();
  std::filesystem::remove(locked / "probe");
  if (!writes_anyway) {
    reason.clear();
    EXPECT_FALSE(app::PrepareWritableFolder(locked, &reason));
    EXPECT_NE(reason.find("cannot be written"), std::string::npos) << reason;
  }
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
