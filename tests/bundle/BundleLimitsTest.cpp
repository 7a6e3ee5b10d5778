#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/game/ZipCraft.h"

namespace {

using bundle_test::BundleServer;
using bundle_test::MakeZip;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// What refusing a bundle may cost at most.
constexpr std::uint64_t kPeakBudget = 100 * kMiB;

// The peak resident memory that fn adds.
template <class Fn>
std::uint64_t PeakGrowth(Fn fn) {
  if (!zip_craft::ResetPeak()) return 0;
  const std::uint64_t before = zip_craft::ResidentBytes();
  fn();
  const std::uint64_t peak = zip_craft::PeakResidentBytes();
  return peak > before ? peak - before : 0;
}

// A 136-byte class of bundle: one small entry declaring four gibibytes.
std::string HugeDeclaredEntry() {
  zip_craft::Entry e = zip_craft::Deflated("a.json", "{}");
  e.declared_size = 0xfffffff0u;
  return zip_craft::Archive({e});
}

// One entry of 1 GiB of zeros (about a megabyte deflated), declared as
// declared bytes.
std::string ZeroBomb(std::uint32_t declared) {
  zip_craft::Entry e;
  e.name = "bomb.json";
  e.data = zip_craft::DeflatedZeros(std::uint64_t{1} << 30);
  e.declared_size = declared;
  return zip_craft::Archive({e});
}

TEST(BundleLimits, CraftedZerosInflateToWhatTheyClaim) {
  const std::string data = zip_craft::DeflatedZeros(5 * kMiB + 7);
  z_stream z{};
  ASSERT_EQ(inflateInit2(&z, -15), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::uint64_t total = 0;
  bool zeros = true;
  char out[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = sizeof(out);
    rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t n = sizeof(out) - z.avail_out;
    for (std::size_t i = 0; i < n; ++i) zeros = zeros && out[i] == 0;
    total += n;
  }
  inflateEnd(&z);
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(total, 5 * kMiB + 7);
  EXPECT_TRUE(zeros);
}

// Archives that declare or inflate to more than any bundle holds are refused
// with memory to spare: at Open when an entry declares too much, at the read
// when an entry inflates past what it declares.
TEST(BundleLimits, HugeEntriesAndDeflateBombsAreRefusedWithinAHundredMegabytes) {
  const std::string huge = HugeDeclaredEntry();
  EXPECT_LT(huge.size(), 200u);
  std::string error;
  std::uint64_t growth = PeakGrowth([&] { EXPECT_EQ(engine::Bundle::Open(huge, "huge", &error), nullptr); });
  EXPECT_NE(error.find("declares 4294967280 bytes"), std::string::npos) << error;
  EXPECT_LT(growth, kPeakBudget);

  const std::string bomb = ZeroBomb(1u << 30);
  EXPECT_LT(bomb.size(), 4 * kMiB);
  error.clear();
  growth = PeakGrowth([&] { EXPECT_EQ(engine::Bundle::Open(bomb, "bomb", &error), nullptr); });
  EXPECT_NE(error.find("more than the limit"), std::string::npos) << error;
  EXPECT_LT(growth, kPeakBudget);

  // Declared as a megabyte, it opens; the read stops at that megabyte.
  const std::string liar = ZeroBomb(1u << 20);
  error.clear();
  growth = PeakGrowth([&] {
    auto bundle = engine::Bundle::Open(liar, "liar", &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->Read("bomb.json", &error), std::nullopt);
  });
  EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
  EXPECT_LT(growth, kPeakBudget);
}

TEST(BundleLimits, EntryLimitIsTheCallersAndATruthfulEntryReads) {
  const std::string text(3000, 'x');
  const std::string zip = zip_craft::Archive({zip_craft::Deflated("a.json", text)});
  std::string error;
  EXPECT_EQ(engine::Bundle::Open(zip, "small", &error, 2999), nullptr);
  auto bundle = engine::Bundle::Open(zip, "small", &error, 3000);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->Read("a.json"), text);
  // A checksum that does not match is damage, found at the end of the read.
  zip_craft::Entry wrong = zip_craft::Deflated("a.json", text);
  wrong.crc ^= 1;
  auto damaged = engine::Bundle::Open(zip_craft::Archive({wrong}), "crc");
  ASSERT_NE(damaged, nullptr);
  EXPECT_EQ(damaged->Read("a.json", &error), std::nullopt);
}

struct BundleLimitsCache : ::testing::Test {
  testing_support::TestWorld w;
  BundleServer server;
  engine::BundleCache& cache = engine::BundleCache::Of(*w);
  BundleLimitsCache() { w->settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true); }
  std::shared_ptr<engine::BundleRequest> Fetch(const std::string& path, std::uint32_t version,
                                               std::int64_t listed = 0) {
    auto r = cache.LoadOrDownload(server.BaseUrl() + path, version, {}, listed);
    EXPECT_TRUE(net_test::RunUntilNet(*w, [&] { return r->IsDone(); }));
    return r;
  }
  std::filesystem::path CachedFile(const std::string& name, std::uint32_t version) {
    return w->files().CacheDir() / "bundles" / name / (std::to_string(version) + ".zip");
  }
};

// A refused bundle is never kept: neither downloaded nor found in the cache.
TEST_F(BundleLimitsCache, RefusedBundlesAreNotKept) {
  server.Put("/huge.zip", HugeDeclaredEntry());
  auto r = Fetch("huge.zip", 1);
  EXPECT_EQ(r->Get(), nullptr);
  EXPECT_NE(r->Error().find("declares"), std::string::npos) << r->Error();
  EXPECT_FALSE(cache.IsCached("huge.zip", 1));
  // Put there by an earlier build: removed at the first load and fetched anew.
  ASSERT_TRUE(w->files().WriteAtomic(CachedFile("old.zip", 3), HugeDeclaredEntry()).ok);
  server.Put("/old.zip", MakeZip({{"a.json", "{}"}}));
  auto again = Fetch("old.zip", 3);
  EXPECT_FALSE(again->FromCache());
  ASSERT_NE(again->Get(), nullptr) << again->Error();
  EXPECT_EQ(server.Hits("/old.zip"), 1);
  // The setting lowers the limit for every bundle the cache opens.
  w->settings().Set(engine::BundleCache::kMaxBytesSetting, 10);
  server.Put("/text.zip", MakeZip({{"a.json", std::string(11, 'x')}}));
  EXPECT_EQ(Fetch("text.zip", 1)->Get(), nullptr);
  EXPECT_FALSE(cache.IsCached("text.zip", 1));
}

// A bundle must have the size its list gives: a longer body is cut off as
// too large, a shorter or longer one is damaged; neither is stored.
TEST_F(BundleLimitsCache, ListedSizeBoundsTheDownloadExactly) {
  const std::string zip = MakeZip({{"a.json", std::string(5000, 'y')}});
  server.Put("/sized.zip", zip);
  const auto size = static_cast<std::int64_t>(zip.size());
  struct Case {
    std::int64_t listed;
    const char* error;
  };
  for (const Case c : {Case{size - 1, "larger than"}, Case{size + 1, "damaged"}, Case{size, ""}}) {
    SCOPED_TRACE(c.listed);
    auto r = Fetch("sized.zip", 1, c.listed);
    EXPECT_NE(r->Error().find(c.error), std::string::npos) << r->Error();
    EXPECT_EQ(r->Get() != nullptr, *c.error == '\0');
    EXPECT_EQ(cache.IsCached("sized.zip", 1), *c.error == '\0');
  }
}

// What interrupted writes left in the cache is removed when the cache is
// first used; the bundles themselves and foreign files stay.
TEST(BundleCacheStart, RemovesTheTemporariesOfInterruptedWrites) {
  testing_support::TestWorld w;
  const auto dir = w->files().CacheDir() / "bundles" / "a.zip";
  std::filesystem::create_directories(dir);
  auto touch = [&](const std::string& name) { ASSERT_TRUE(w->files().WriteAtomic(dir / name, "x").ok); };
  touch("1.zip");
  touch(".2.zip.tmp-123-4");
  touch(".1.zip.tmp-9-9");
  touch("notes.tmp-1-2");
  touch(".2.zip.tmp-x-4");
  engine::BundleCache::Of(*w);
  EXPECT_TRUE(std::filesystem::exists(dir / "1.zip"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".2.zip.tmp-123-4"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".1.zip.tmp-9-9"));
  EXPECT_TRUE(std::filesystem::exists(dir / "notes.tmp-1-2"));
  EXPECT_TRUE(std::filesystem::exists(dir / ".2.zip.tmp-x-4"));
}

}  // namespace
