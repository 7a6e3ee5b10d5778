#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test under the system's temporary directory, removed afterwards.
fs::path TestRoot() {
  const fs::path root =
      fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(root);
  return root;
}

class FilesTest : public ::testing::Test {
 protected:
  ~FilesTest() override { fs::remove_all(root_); }
  std::vector<std::string> Names(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  const fs::path root_ = TestRoot();
  Files files_{root_ / "data", root_ / "cache"};
};

TEST_F(FilesTest, WriteCreatesDirectoryAndReadsBackExactBytes) {
  EXPECT_EQ(files_.PersistentDir(), root_ / "data");
  EXPECT_EQ(files_.CacheDir(), root_ / "cache");
  const fs::path path = files_.PersistentDir() / "save.bin";
  const std::string bytes("\0\x01\xff\r\n text", 10);
  const auto result = files_.WriteAtomic(path, bytes);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(files_.ReadAll(path), bytes);
  ASSERT_TRUE(files_.WriteAtomic(files_.CacheDir() / "sub" / "empty", "").ok);
  EXPECT_EQ(files_.ReadAll(files_.CacheDir() / "sub" / "empty"), std::string());
}

TEST_F(FilesTest, WriteReplacesAndLeavesNoTemporary) {
  const fs::path path = files_.PersistentDir() / "save.bin";
  ASSERT_TRUE(files_.WriteAtomic(path, "first version, longer").ok);
  ASSERT_TRUE(files_.WriteAtomic(path, "second").ok);
  EXPECT_EQ(files_.ReadAll(path), std::string("second"));
  EXPECT_EQ(Names(files_.PersistentDir()), std::vector<std::string>{"save.bin"});
}

TEST_F(FilesTest, InterruptedWriteKeepsPreviousFile) {
  const fs::path path = files_.PersistentDir() / "save.bin";
  ASSERT_TRUE(files_.WriteAtomic(path, "good").ok);
  files_.SetFailBeforeRenameForTest(true);
  const auto result = files_.WriteAtomic(path, "half-saved");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("save.bin"), std::string::npos) << result.error;
  EXPECT_EQ(files_.ReadAll(path), std::string("good"));
  EXPECT_EQ(Names(files_.PersistentDir()), std::vector<std::string>{"save.bin"});
  files_.SetFailBeforeRenameForTest(false);
  EXPECT_TRUE(files_.WriteAtomic(path, "next").ok);
  EXPECT_EQ(files_.ReadAll(path), std::string("next"));
}

TEST_F(FilesTest, FailedWriteReturnsErrorWithoutThrowing) {
  ASSERT_TRUE(files_.WriteAtomic(root_ / "plain", "x").ok);
  const auto under_file = files_.WriteAtomic(root_ / "plain" / "child", "y");  // parent is a file
  EXPECT_FALSE(under_file.ok);
  EXPECT_FALSE(under_file.error.empty());
  fs::create_directories(root_ / "dir" / "inner");
  const auto over_dir = files_.WriteAtomic(root_ / "dir", "z");  // target is a non-empty directory
  EXPECT_FALSE(over_dir.ok);
  EXPECT_TRUE(fs::is_directory(root_ / "dir"));
  EXPECT_EQ(Names(root_ / "dir"), std::vector<std::string>{"inner"});
  EXPECT_EQ(Names(root_), (std::vector<std::string>{"dir", "plain"}));
}

TEST_F(FilesTest, ReadAllOfMissingOrDirectoryIsEmpty) {
  EXPECT_EQ(files_.ReadAll(root_ / "missing"), std::nullopt);
  fs::create_directories(root_);
  EXPECT_EQ(files_.ReadAll(root_), std::nullopt);
  // A pipe with no writer is refused at once, not waited on.
  ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(files_.ReadAll(root_ / "pipe"), std::nullopt);
}

TEST_F(FilesTest, MoveAsideTakesFirstFreeNumberAndNeverOverwrites) {
  const fs::path path = root_ / "save.bin";
  ASSERT_TRUE(files_.WriteAtomic(path, "bad one").ok);
  ASSERT_TRUE(files_.WriteAtomic(root_ / "save.bin.broken-1", "older").ok);
  const auto moved = files_.MoveAside(path, "broken");
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(*moved, root_ / "save.bin.broken-2");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(files_.ReadAll(*moved), std::string("bad one"));
  EXPECT_EQ(files_.ReadAll(root_ / "save.bin.broken-1"), std::string("older"));

  ASSERT_TRUE(files_.WriteAtomic(path, "bad two").ok);
  EXPECT_EQ(files_.MoveAside(path, "broken"), root_ / "save.bin.broken-3");
  EXPECT_EQ(files_.ReadAll(root_ / "save.bin.broken-2"), std::string("bad one"));
}

TEST_F(FilesTest, MoveAsideRefusesMissingFileAndUnsafeTag) {
  EXPECT_EQ(files_.MoveAside(root_ / "missing", "broken"), std::nullopt);
  ASSERT_TRUE(files_.WriteAtomic(root_ / "save.bin", "x").ok);
  EXPECT_EQ(files_.MoveAside(root_ / "save.bin", "../up"), std::nullopt);
  EXPECT_EQ(files_.MoveAside(root_ / "save.bin", ""), std::nullopt);
  EXPECT_EQ(Names(root_), std::vector<std::string>{"save.bin"});
}

TEST_F(FilesTest, RemoveLeftoverTemporariesTakesOnlyThisFilesTemporaries) {
  const fs::path dir = files_.PersistentDir();
  const fs::path path = dir / "save.bin";
  ASSERT_TRUE(files_.WriteAtomic(path, "the save").ok);
  ASSERT_TRUE(files_.WriteAtomic(root_ / "elsewhere", "target").ok);
  const std::vector<std::string> leftovers = {".save.bin.tmp-123-1", ".save.bin.tmp-4-99999",
                                              ".save.bin.tmp-0-0"};
  // Names that only look alike.
  const std::vector<std::string> foreign = {
      ".save.bin.tmp-123-",  ".save.bin.tmp--1",   ".save.bin.tmp-12",      ".save.bin.tmp-12-3x",
      ".save.bin.tmp-1-2-3", ".save.bin.tmp-+1-1", ".save.bin.tmp-1-1.bak", "save.bin.tmp-1-1",
      "x.save.bin.tmp-1-1",  ".save.binx.tmp-1-1", ".other.bin.tmp-1-1"};
  for (const auto& name : leftovers) ASSERT_TRUE(files_.WriteAtomic(dir / name, "half a save").ok);
  for (const auto& name : foreign) ASSERT_TRUE(files_.WriteAtomic(dir / name, "foreign").ok);
  // Entries of the pattern that are not regular files: a directory, a link to a file elsewhere.
  fs::create_directories(dir / ".save.bin.tmp-7-7" / "inner");
  fs::create_symlink(root_ / "elsewhere", dir / ".save.bin.tmp-8-8");
  std::vector<std::string> kept = foreign;
  kept.insert(kept.end(), {"save.bin", ".save.bin.tmp-7-7", ".save.bin.tmp-8-8"});

  const Files::CleanResult result = files_.RemoveLeftoverTemporaries(path);
  EXPECT_EQ(result.removed, leftovers.size());
  EXPECT_EQ(result.failed, 0u);
  EXPECT_EQ(result.error, "");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir), kept);
  EXPECT_EQ(files_.ReadAll(path), std::string("the save"));
  EXPECT_EQ(files_.ReadAll(root_ / "elsewhere"), std::string("target"));
  EXPECT_TRUE(fs::is_directory(dir / ".save.bin.tmp-7-7" / "inner"));

  EXPECT_EQ(files_.RemoveLeftoverTemporaries(path).removed, 0u) << "nothing left to remove";
  const Files::CleanResult none = files_.RemoveLeftoverTemporaries(root_ / "no-dir" / "save.bin");
  EXPECT_EQ(none.removed, 0u);
  EXPECT_EQ(none.error, "") << "a directory never written to holds no leftovers";
}

// A cache directory's sweep takes the temporaries of every file in it, and
// only those.
TEST_F(FilesTest, RemoveLeftoverTemporariesInTakesEveryFilesTemporaries) {
  const fs::path dir = files_.CacheDir();
  const std::vector<std::string> leftovers = {".MstItem.json.tmp-1-2", ".list.json.tmp-44-1", ".a.tmp-0-0"};
  const std::vector<std::string> foreign = {"MstItem.json",     ".tmp-1-2",         "..tmp-1-2",
                                            ".a.tmp-1-",        ".a.tmp-x-1",       "a.json.tmp-1-2",
                                            ".a.json.tmp-1-2~", ".a.json.tmp-1-2-3"};
  for (const auto& name : leftovers) ASSERT_TRUE(files_.WriteAtomic(dir / name, "half").ok);
  for (const auto& name : foreign) ASSERT_TRUE(files_.WriteAtomic(dir / name, "kept").ok);
  fs::create_directories(dir / "bundles" / ".x.tmp-1-1");
  ASSERT_TRUE(files_.WriteAtomic(dir / "bundles" / ".1.zip.tmp-1-1", "below").ok);
  const Files::CleanResult result = files_.RemoveLeftoverTemporariesIn(dir);
  EXPECT_EQ(result.removed, leftovers.size());
  EXPECT_EQ(result.error, "");
  std::vector<std::string> kept = foreign;
  kept.push_back("bundles");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir), kept);
  EXPECT_TRUE(fs::exists(dir / "bundles" / ".1.zip.tmp-1-1")) << "subdirectories are not swept";
  EXPECT_EQ(files_.RemoveLeftoverTemporariesIn(root_ / "none").error, "");
}

TEST(Files, DefaultDirsFollowXdgAndHome) {
  // Restores the environment it changes, so other tests see it unchanged.
  struct SavedEnv {
    std::string name;
    std::optional<std::string> value;
    explicit SavedEnv(std::string n) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) value = v;
    }
    ~SavedEnv() { value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str()); }
  } home("HOME"), data("XDG_DATA_HOME"), cache("XDG_CACHE_HOME");

  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  ::setenv("XDG_CACHE_HOME", "/xdg/cache", 1);
  EXPECT_EQ(Files::DefaultPersistentDir(), fs::path("/xdg/data/touchgame"));
  EXPECT_EQ(Files::DefaultCacheDir(), fs::path("/xdg/cache/touchgame"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
  EXPECT_EQ(Files::DefaultPersistentDir(), fs::path("/home/player/.local/share/touchgame"));
  EXPECT_EQ(Files::DefaultCacheDir(), fs::path("/home/player/.cache/touchgame"));
}

}  // namespace
}  // namespace engine
