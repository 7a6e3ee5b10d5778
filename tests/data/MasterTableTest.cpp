#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/MasterTables.h"
#include "game/data/MstDataManagerLoad.h"

namespace {

// Small records of the three key kinds the tables use.
enum class Kind : int { None = 0, Fire = 3 };
struct IntRow {
  static constexpr std::string_view kTable = "IntRow";
  static constexpr bool kLogsRepeatedKey = true;
  int mst_id = 0;
  std::string name;
  float power = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(engine::Field("mst_id", &IntRow::mst_id), engine::Field("name", &IntRow::name),
                           engine::Field("power", &IntRow::power));
  }
};
struct FloatRow {
  static constexpr std::string_view kTable = "FloatRow";
  static constexpr bool kLogsRepeatedKey = false;
  float id = 0;
  int value = 0;
  float Key() const { return id; }
  static auto Fields() {
    return std::make_tuple(engine::Field("id", &FloatRow::id), engine::Field("value", &FloatRow::value));
  }
};
struct EnumRow {
  static constexpr std::string_view kTable = "EnumRow";
  static constexpr bool kLogsRepeatedKey = false;
  Kind kind = Kind::None;
  float rate = 0;
  Kind Key() const { return kind; }
  static auto Fields() {
    return std::make_tuple(engine::Field("kind", &EnumRow::kind), engine::Field("rate", &EnumRow::rate));
  }
};

class MasterTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.AddSink(&sink);
    log.SetEcho(false);
  }
  // A line logged exactly as given, at this level.
  bool Logged(engine::LogLevel level, std::string_view line) const {
    for (const auto& e : sink.Entries())
      if (e.level == level && e.line == line) return true;
    return false;
  }
  engine::Log log;
  engine::MemoryLogSink sink;
};

TEST_F(MasterTableTest, EmptyArrayIsALoadedEmptyTable) {
  game::MstDataManager<IntRow> t;
  EXPECT_FALSE(t.IsLoaded());
  ASSERT_TRUE(t.Initialize("[]", log));
  EXPECT_TRUE(t.IsLoaded());
  EXPECT_TRUE(t.DataList().empty());
  EXPECT_EQ(t.Get(1), nullptr);
}

TEST_F(MasterTableTest, RepeatedKeyLogsAndFirstRowWins) {
  game::MstDataManager<IntRow> t;
  ASSERT_TRUE(t.Initialize(R"([{"mst_id":7,"name":"first"},{"mst_id":7,"name":"second"}])", log));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "IntRow: key contains : 7"))
      << "the table is the line's source";
  ASSERT_NE(t.Get(7), nullptr);
  EXPECT_EQ(t.Get(7)->name, "first");
  ASSERT_EQ(t.DataList().size(), 2u);
  EXPECT_EQ(t.DataList()[1].name, "second");

  game::MasterTables tables(log);
  ASSERT_TRUE(tables.SetMaster("MstArea", R"([{"mst_id":10105,"name":"A"},{"mst_id":10105,"name":"B"}])"));
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "MstArea: key contains : 10105"));
  EXPECT_EQ(tables.Get<game::MstArea>(10105)->name, "A");
  EXPECT_EQ(tables.Instance<game::MstArea>().DataList().size(), 2u);

  // A table that does not check its keys only warns, and also keeps the first row.
  game::MstDataManager<FloatRow> f;
  ASSERT_TRUE(f.Initialize(R"([{"id":3.0,"value":1},{"id":3.0,"value":2}])", log));
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "FloatRow: repeated key 3, first row kept"));
  EXPECT_EQ(f.Get(3)->value, 1);
  EXPECT_EQ(sink.Errors(), 2);
}

TEST_F(MasterTableTest, ReloadReplacesRowsAndKeepsEarlierRowsIntact) {
  game::MstDataManager<IntRow> t;
  ASSERT_TRUE(t.Initialize(R"([{"mst_id":1,"name":"old","power":1.5}])", log));
  const IntRow* before = t.Get(1);
  ASSERT_TRUE(t.Initialize(R"([{"mst_id":2,"name":"new"}])", log));
  EXPECT_EQ(t.Get(1), nullptr);
  ASSERT_NE(t.Get(2), nullptr);
  EXPECT_EQ(before->name, "old");
  EXPECT_FLOAT_EQ(before->power, 1.5f);
}

TEST_F(MasterTableTest, TextThatDoesNotParseLeavesTheTableAsItWas) {
  game::MstDataManager<IntRow> t;
  ASSERT_TRUE(t.Initialize(R"([{"mst_id":1}])", log));
  EXPECT_FALSE(t.Initialize(R"([{"mst_id":)", log));
  EXPECT_FALSE(t.Initialize(R"({"mst_id":1})", log));
  ASSERT_NE(t.Get(1), nullptr);
  game::MstDataManager<IntRow> never;
  EXPECT_FALSE(never.Initialize("not json", log));
  EXPECT_FALSE(never.IsLoaded());
}

TEST_F(MasterTableTest, MembersMissingReadZeroUnknownIgnoredWrongTypeSkipsTheRow) {
  game::MstDataManager<IntRow> t;
  ASSERT_TRUE(t.Initialize(
      R"([{"mst_id":1,"extra":true},{"mst_id":2,"power":"high"},{"mst_id":3,"name":"c"}])", log));
  ASSERT_EQ(t.DataList().size(), 2u);
  EXPECT_EQ(t.Get(1)->name, "");
  EXPECT_FLOAT_EQ(t.Get(1)->power, 0.0f);
  EXPECT_EQ(t.Get(2), nullptr);
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "IntRow: row 1 skipped: power: expected a number"));
}

TEST_F(MasterTableTest, FloatAndEnumKeys) {
  game::MstDataManager<FloatRow> f;
  ASSERT_TRUE(f.Initialize(R"([{"id":3.0,"value":30},{"id":2.5,"value":25}])", log));
  ASSERT_NE(f.Get(3), nullptr);
  EXPECT_EQ(f.Get(3)->value, 30);
  EXPECT_EQ(f.Get(2.5f)->value, 25);
  EXPECT_EQ(f.Get(2.4f), nullptr);
  game::MstDataManager<EnumRow> e;
  ASSERT_TRUE(e.Initialize(R"([{"kind":3,"rate":1.25}])", log));
  ASSERT_NE(e.Get(Kind::Fire), nullptr);
  EXPECT_FLOAT_EQ(e.Get(Kind::Fire)->rate, 1.25f);
}

TEST_F(MasterTableTest, DispatchIgnoresListAndUnknownNames) {
  game::MasterTables tables(log);
  EXPECT_FALSE(tables.SetMaster("list", R"([{"mstName":"MstArea","version":1}])"));
  EXPECT_FALSE(tables.SetMaster("MstNothing", "[]"));
  EXPECT_FALSE(tables.SetMaster("", "[]"));
  EXPECT_EQ(tables.LoadedCount(), 0);
  EXPECT_TRUE(tables.SetMaster("MstArea", R"([{"mst_id":1001,"name":"Meadow"}])"));
  EXPECT_EQ(tables.Get<game::MstArea>(1001)->name, "Meadow");
  EXPECT_EQ(sink.Errors(), 0);
}

TEST_F(MasterTableTest, ReadingATableNeverLoadedLogsAndAnswersEmpty) {
  game::MasterTables tables(log);
  const auto& items = tables.Instance<game::MstItem>();
  EXPECT_TRUE(items.DataList().empty());
  EXPECT_EQ(items.Get(1001), nullptr);
  tables.Instance<game::MstItem>();
  EXPECT_EQ(sink.Errors(), 1) << "logged once per table";
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "MstItem: _instance is null"));
}

}  // namespace
