/*
 * Checks how a table turns JSON text into keyed rows: which row answers a repeated key, what a
 * reload or a refused text leaves behind, and which bad rows are skipped. Small local record types
 * drive MstDataManager directly, while MasterTables is used for dispatch by name, strict loading
 * and reading a table never loaded. Two long lists of texts go through both the table and
 * engine::json::ReadList, and the rows and error lines must agree. Log lines are collected by the
 * sink that SetUp attaches; comparisons of whole line lists clear it before the load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/data/MasterTables.h"
#include "game/data/MstDataManagerLoad.h"
#include "game/data/MstQuestRecords.h"

namespace {

// Small records of the three key kinds the tables use.
enum class Kind : int { None = 0, Fire = 3 };
// With kLogsRepeatedKey true, a repeated key is an error line such as "IntRow: key contains : 7";
// with false, as in FloatRow, it is a warning.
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
// The JSON holds the enumerator's number, so "kind":3 becomes Kind::Fire and serves as the key.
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

// A row of every member kind a table reads, integers of every width, and a
// second member stored under the key of the first.
struct KindsRow {
  static constexpr std::string_view kTable = "KindsRow";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  bool flag = false;
  Kind kind = Kind::None;
  std::int8_t tiny = 0;
  std::uint16_t small = 0;
  std::int64_t big = 0;
  std::uint32_t count = 0;
  double exact = 0;
  float rate = 0;
  std::string text;
  // Bound to the JSON key "id" as well, so two fields share one name; whatever the tree reader
  // does with that, the table has to match.
  int id_again = 0;
  int Key() const { return id; }
  static auto Fields() {
    using T = KindsRow;
    using engine::Field;
    // The order here decides which bad member is reported when a row has several: for
    // {"id":6,"text":5,"rate":"x"} it is rate, although text comes first in the JSON.
    return std::make_tuple(Field("id", &T::id), Field("flag", &T::flag), Field("kind", &T::kind),
                           Field("tiny", &T::tiny), Field("small", &T::small), Field("big", &T::big),
                           Field("count", &T::count), Field("exact", &T::exact), Field("rate", &T::rate),
                           Field("text", &T::text), Field("id", &T::id_again));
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
    // Compares the whole line, so a changed prefix or an extra word fails the test just as a
    // missing line does.
    for (const auto& e : sink.Entries())
      if (e.level == level && e.line == line) return true;
    return false;
  }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    // Keeps logging order and leaves warnings out, so comparing the result pins which errors came
    // and in what order, undisturbed by a repeated-key warning.
    for (const auto& e : sink.Entries())
      if (e.level == engine::LogLevel::Error) lines.push_back(e.line);
    return lines;
  }
  // Loads text into t and reads it with the tree reader too: both must take
  // or refuse it alike and log the same errors; the tree's rows, if any.
  std::optional<std::vector<KindsRow>> LoadBesideTheTreeReader(const std::string& text,
                                                               game::MstDataManager<KindsRow>& t) {
    // The tree reader runs first, and its outcome is turned into the lines the table has to log:
    // one for each row left out, plus a last one if the whole text was refused.
    std::string error;
    std::vector<std::string> expected_errors;
    auto tree_rows =
        engine::json::ReadList<KindsRow>(text, error, [&](std::size_t i, const std::string& why) {
          expected_errors.push_back("KindsRow: row " + std::to_string(i) + " skipped: " + why);
        });
    if (!tree_rows) expected_errors.push_back("KindsRow: table text not loaded: " + error);
    // The sink keeps collecting, so lines of earlier loads are dropped here; ErrorLines must see
    // this Initialize alone.
    sink.Clear();
    // A text with skipped rows still counts as loaded: has_value() is true whenever a list came
    // back, even an empty one.
    EXPECT_EQ(t.Initialize(text, log), tree_rows.has_value());
    EXPECT_EQ(ErrorLines(), expected_errors);
    return tree_rows;
  }
  engine::Log log;
  engine::MemoryLogSink sink;
};

// An empty array is not the same as no load: IsLoaded turns true although there are no rows, and a
// lookup answers null.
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
  // Both rows stay in DataList in text order; the first one settles the lookup by key alone, so
  // walking the list can meet a row that Get does not return.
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
  // Two errors in total, one from IntRow and one from MstArea; the FloatRow line was a warning and
  // is not counted.
  EXPECT_EQ(sink.Errors(), 2);
}

TEST_F(MasterTableTest, ReloadReplacesRowsAndKeepsEarlierRowsIntact) {
  game::MstDataManager<IntRow> t;
  ASSERT_TRUE(t.Initialize(R"([{"mst_id":1,"name":"old","power":1.5}])", log));
  // Held across the reload: a row handed out earlier must stay readable with its old values after
  // the second Initialize, even though key 1 can no longer be found.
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
  // This text is cut off and fails to parse; the next one is valid JSON, but an object where the
  // table needs an array. Both return false, and row 1 must still be there.
  EXPECT_FALSE(t.Initialize(R"([{"mst_id":)", log));
  EXPECT_FALSE(t.Initialize(R"({"mst_id":1})", log));
  ASSERT_NE(t.Get(1), nullptr);
  // A table whose only load failed stays unloaded, unlike one that was given "[]".
  game::MstDataManager<IntRow> never;
  EXPECT_FALSE(never.Initialize("not json", log));
  EXPECT_FALSE(never.IsLoaded());
}

TEST_F(MasterTableTest, MembersMissingReadZeroUnknownIgnoredWrongTypeSkipsTheRow) {
  game::MstDataManager<IntRow> t;
  // The first object lacks name and power and has an unknown member, and still loads. The second
  // has text where power needs a number and is dropped, so three objects give two rows.
  ASSERT_TRUE(t.Initialize(
      R"([{"mst_id":1,"extra":true},{"mst_id":2,"power":"high"},{"mst_id":3,"name":"c"}])", log));
  ASSERT_EQ(t.DataList().size(), 2u);
  EXPECT_EQ(t.Get(1)->name, "");
  EXPECT_FLOAT_EQ(t.Get(1)->power, 0.0f);
  EXPECT_EQ(t.Get(2), nullptr);
  // Row numbers in the log count from 0 over the input array, so the object with mst_id 2 is row
  // 1.
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "IntRow: row 1 skipped: power: expected a number"));
}

TEST_F(MasterTableTest, FloatAndEnumKeys) {
  game::MstDataManager<FloatRow> f;
  ASSERT_TRUE(f.Initialize(R"([{"id":3.0,"value":30},{"id":2.5,"value":25}])", log));
  ASSERT_NE(f.Get(3), nullptr);
  EXPECT_EQ(f.Get(3)->value, 30);
  EXPECT_EQ(f.Get(2.5f)->value, 25);
  // A float key is matched by value and not rounded to the nearest row: 2.5f finds its row, 2.4f
  // answers null.
  EXPECT_EQ(f.Get(2.4f), nullptr);
  game::MstDataManager<EnumRow> e;
  ASSERT_TRUE(e.Initialize(R"([{"kind":3,"rate":1.25}])", log));
  ASSERT_NE(e.Get(Kind::Fire), nullptr);
  EXPECT_FLOAT_EQ(e.Get(Kind::Fire)->rate, 1.25f);
}

TEST_F(MasterTableTest, DispatchIgnoresListAndUnknownNames) {
  game::MasterTables tables(log);
  // "list" is refused just like an unknown or empty name: the result is false, LoadedCount stays 0
  // and no error is logged.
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
  // Instance hands back a readable empty table even before a load, so the failure shows in the log
  // and not in the reference.
  const auto& items = tables.Instance<game::MstItem>();
  EXPECT_TRUE(items.DataList().empty());
  EXPECT_EQ(items.Get(1001), nullptr);
  // A second read of the same unloaded table must add no line; the count below stays at 1.
  tables.Instance<game::MstItem>();
  EXPECT_EQ(sink.Errors(), 1) << "logged once per table";
  EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "MstItem: _instance is null"));
}

// The table reads its text straight into the rows; the JSON tree reader of
// engine/codec/JsonRecord.h states the rules. Both take every text alike:
// the same rows, the same rows left out for the same reasons, the same
// refused texts.
TEST_F(MasterTableTest, RowsReadAsTheTreeReaderReadsThem) {
  // No expected results are written down, as the tree reader supplies them for each text. The
  // integers sit at the edges of their types: tiny -128 and small 65535 are the last values that
  // fit, while 128 for tiny, -1 for small and 4294967296 for count lie just outside.
  const std::string kTexts[] = {
      R"([{"id":1,"flag":true,"kind":3,"tiny":-128,"small":65535,"big":-9223372036854775808,
          "count":4294967295,"exact":0.1,"rate":0.1,"text":"caf\u00e9 \"q\""}])",
      R"([null, {"id":2}, {"id":3,"tiny":null,"text":null,"flag":null}])",  // a null row is a row of zeros
      R"([1, "x", true, [], [{"id":4}], {"id":5}])",                        // rows that are not objects
      R"([{"id":6,"text":5,"rate":"x"}, {"rate":"x","id":6.5}])",           // first bad field by declaration
      R"([{"id":7,"id":"x"}, {"id":"x","id":8}, {"id":9,"text":1,"text":"b"}])",  // the last of a repeated
                                                                                  // key
      R"([{"id":10.0,"tiny":127.0,"small":-0.0,"big":1e15}, {"id":11,"tiny":128}, {"id":12,"small":-1},
          {"id":13,"count":4294967296}, {"id":14,"big":9223372036854775808}, {"id":15,"tiny":1.5},
          {"id":16,"count":-1e300}, {"id":17,"exact":-1e308,"rate":1e300}, {"id":18,"rate":18446744073709551615}])",
      R"([{"x":{"deep":[1,{"id":99}]},"id":19,"y":[{"id":98}],"z":null}])",  // unknown members skipped whole
      R"([{"id":{"a":1}}, {"id":20,"text":[1]}, {"id":21,"rate":{}}, {"id":22,"flag":1},
          {"id":23,"flag":"true"}, {"id":24,"kind":"3"}, {"id":25,"kind":3.5}])",
      R"([])",
      R"([{"id":1},])",
      R"({"id":1})",
      R"("text")",
      R"([{"id":1e400}])",
      "[" + std::string(300, '[') + std::string(300, ']') + "]",
      R"([{"id":26,"x":)" + std::string(300, '[') + std::string(300, ']') + "}]",
      "",
  };
  for (const std::string& text : kTexts) {
    // Cuts the trace at 60 characters, since the nested texts are over 600 long.
    SCOPED_TRACE(text.substr(0, 60));
    game::MstDataManager<KindsRow> t;
    const auto tree_rows = LoadBesideTheTreeReader(text, t);
    // For a refused text the helper has already compared the result and the error lines, and there
    // are no rows left to compare.
    if (!tree_rows) continue;
    // KindsRow has no operator==, so both lists are written back to JSON and the two texts
    // compared.
    EXPECT_EQ(engine::json::Write(t.DataList()), engine::json::Write(*tree_rows));
  }
}

// The text itself: whitespace, literals, numbers, escapes and UTF-8 are taken
// or refused exactly as the tree reader's parser takes them, and a string
// read in place or through its escapes gives the same text.
TEST_F(MasterTableTest, TextGrammarAsTheTreeReaderTakesIt) {
  const std::string kTexts[] = {
      "\xEF\xBB\xBF[{\"id\":1}]",  // a byte order mark
      "\xEF\xBB[{\"id\":1}]",
      " \t\r\n[ {\"id\" : 1 } ] \n",
      "\f[{\"id\":1}]",
      "[{\"id\":1}]\v",
      "[{\"id\":1}] x",
      "[{\"id\":1}][]",
      R"([{"id":1,"flag":true,"kind":null}, {"id":2,"flag":false}])",
      R"([{"id":1,"flag":tru}])",
      R"([{"id":1,"flag":truex}])",
      R"([{"id":1,"flag":nul}])",
      R"([{"id":1,"flag":True}])",
      // numbers
      R"([{"id":-0,"exact":-0.0,"rate":1E-2,"big":-12}, {"id":2,"exact":1e+2,"rate":2.5e-1}])",
      R"([{"id":01}])",
      R"([{"id":1.}])",
      R"([{"id":.5}])",
      R"([{"id":+1}])",
      R"([{"id":1e}])",
      R"([{"id":1e+}])",
      R"([{"id":-}])",
      R"([{"id":-a}])",
      R"([{"id":00}])",
      R"([{"id":1,"exact":1e309}])",
      R"([{"id":1,"exact":-1e309}])",
      R"([{"id":1,"exact":1e-400,"rate":4.9e-324}])",
      R"([{"id":1,"big":18446744073709551616}, {"id":2,"exact":18446744073709551616}])",
      R"([{"id":1,"big":-9223372036854775809}, {"id":2,"exact":-9223372036854775809}])",
      R"([{"id":1,"count":18446744073709551615}, {"id":2,"exact":0.1000000000000000055511151231257827}])",
      // strings
      R"([{"id":1,"text":"\"\\\/\b\f\n\r\t"}])",
      R"([{"id":1,"text":"\u0041\u00e9\u20AC\uD83D\uDE00\u0000z"}])",
      R"([{"id":1,"text":"\uD83D"}])",
      R"([{"id":1,"text":"\uD83Dx"}])",
      R"([{"id":1,"text":"\uD83D\u0041"}])",
      R"([{"id":1,"text":"\uDE00"}])",
      R"([{"id":1,"text":"\u12"}])",
      R"([{"id":1,"text":"\u12G4"}])",
      R"([{"id":1,"text":"\x41"}])",
      R"([{"id":1,"text":"\U0041"}])",
      R"([{"id":1,"text":"a\"})",
      R"([{"id":1,"text":"ends)",
      "[{\"id\":1,\"text\":\"tab\there\"}]",
      "[{\"id\":1,\"text\":\"nul\x01here\"}]",
      "[{\"id\":1,\"text\":\"del\x7fhere\"}]",
      "[{\"id\":1,\"text\":\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xED\x9F\xBF\"}]",
      "[{\"id\":1,\"text\":\"\xC0\x80\"}]",
      "[{\"id\":1,\"text\":\"\xC1\xBF\"}]",
      "[{\"id\":1,\"text\":\"\xE0\x80\x80\"}]",
      "[{\"id\":1,\"text\":\"\xED\xA0\x80\"}]",
      "[{\"id\":1,\"text\":\"\xF0\x80\x80\x80\"}]",
      "[{\"id\":1,\"text\":\"\xF4\x90\x80\x80\"}]",
      "[{\"id\":1,\"text\":\"\xF5\x80\x80\x80\"}]",
      "[{\"id\":1,\"text\":\"\x80\"}]",
      "[{\"id\":1,\"text\":\"\xC3\"}]",
      "[{\"id\":1,\"text\":\"\xE2\x82\"}]",
      "[{\"id\":1,\"text\":\"\xC3\xA9\\n\xC3\xA9\"}]",
      "[{\"id\":1,\"x\":\"\xFF\"}]",  // a member no field takes is still checked
      // keys
      R"([{"i\u0064":5,"te\u0078t":"k"}])",
      R"([{"":1,"id":2}])",
      R"([{"id" 1}])",
      R"([{"id":1,}])",
      R"([{"id":1 "text":"a"}])",
      R"([{id:1}])",
      R"([{"id":1}, ])",
      R"([{"id":1} {"id":2}])",
      R"([,{"id":1}])",
      R"([{"x":[1,2,],"id":1}])",
      R"([{"x":{"a":1,"b"},"id":1}])",
      "[{\"id\":1}",
      "[",
      " ",
  };
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    // A fresh table for each text, so rows of the text before cannot hide a failed load.
    game::MstDataManager<KindsRow> t;
    const auto tree_rows = LoadBesideTheTreeReader(text, t);
    if (!tree_rows) continue;
    // Has to stop the test on a mismatch: the loop below indexes the table's list by the tree's
    // row count and would read past the end of a shorter one.
    ASSERT_EQ(t.DataList().size(), tree_rows->size());
    for (std::size_t i = 0; i < tree_rows->size(); ++i) {
      const KindsRow& a = t.DataList()[i];
      const KindsRow& b = (*tree_rows)[i];
      EXPECT_EQ(a.text, b.text) << "row " << i;
      // Bit for bit: a real read in place of the tree's own conversion would
      // differ in its last digit.
      EXPECT_EQ(std::memcmp(&a.exact, &b.exact, sizeof a.exact), 0) << a.exact << " vs " << b.exact;
      // Like the check of exact above, this tells -0.0 from 0.0, which == takes as equal; the text
      // with "exact":-0.0 needs that.
      EXPECT_EQ(std::memcmp(&a.rate, &b.rate, sizeof a.rate), 0) << a.rate << " vs " << b.rate;
    }
    EXPECT_EQ(engine::json::Write(t.DataList()), engine::json::Write(*tree_rows));
  }
}

// A strict load (downloaded tables) takes a text whole or not at all; the
// built-in load of the same text leaves out only the row that does not read.
TEST_F(MasterTableTest, StrictLoadRefusesATextWithABadRowAndKeepsTheTable) {
  const std::string kGood = R"([{"mst_id":1001,"name":"Meadow"},{"mst_id":1002,"name":"Cave"}])";
  // The faults are a wrong member type, a row that is no object, a number too large for int in the
  // last row, and a text that ends after a comma. Good rows stand before each fault, so a load
  // that stored rows as it went would be caught. The last text is 33 bytes long, so byte 34 is the
  // place just past its end, counted from 1.
  const struct {
    const char* text;
    const char* logged;
  } kBad[] = {
      {R"([{"mst_id":2001,"name":"New"},{"mst_id":2002,"name":7},{"mst_id":2003}])",
       "MstArea: table text not loaded: row 1: name: expected a string"},
      {R"([{"mst_id":2001},[],{"mst_id":2003}])",
       "MstArea: table text not loaded: row 1: expected an object"},
      {R"([{"mst_id":2001},{"mst_id":2002},{"mst_id":4294967296}])",
       "MstArea: table text not loaded: row 2: mst_id: integer out of range"},
      {R"([{"mst_id":2001},{"mst_id":2002},)",
       "MstArea: table text not loaded: not valid JSON: malformed JSON at byte 34"},
  };
  game::MasterTables tables(log);
  ASSERT_TRUE(tables.SetMaster("MstArea", kGood, game::MstLoadMode::Strict));
  // The reference is taken once and used after all later loads, so it must keep naming the same
  // table whether a load succeeds or not.
  const auto& areas = tables.Instance<game::MstArea>();
  const game::MstArea* meadow = areas.Get(1001);
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.text);
    sink.Clear();
    EXPECT_FALSE(tables.SetMaster("MstArea", c.text, game::MstLoadMode::Strict));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{c.logged});
    ASSERT_EQ(areas.DataList().size(), 2u);
    // Compares the address, not just the values: a refused strict load must leave the very same
    // rows in place.
    EXPECT_EQ(areas.Get(1001), meadow);
    EXPECT_EQ(areas.Get(1002)->name, "Cave");
    EXPECT_EQ(areas.Get(2001), nullptr);
  }

  // The built-in mode: the bad row is logged and left out, the rest loads.
  sink.Clear();
  // The first bad text again, now without a mode argument: 2001 and 2003 load, 2002 is left out,
  // and 1001 is gone because a successful load replaces the old rows.
  ASSERT_TRUE(tables.SetMaster("MstArea", kBad[0].text));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"MstArea: row 1 skipped: name: expected a string"});
  EXPECT_EQ(areas.DataList().size(), 2u);
  EXPECT_EQ(areas.Get(2001)->name, "New");
  EXPECT_NE(areas.Get(2003), nullptr);
  EXPECT_EQ(areas.Get(1001), nullptr);

  // A strict text with every row good loads as the built-in mode does, repeated keys logged.
  sink.Clear();
  // A repeated key is logged as an error but does not make a strict load fail, so an error line
  // alone does not mean the text was refused.
  ASSERT_TRUE(tables.SetMaster("MstArea", R"([{"mst_id":5,"name":"A"},{"mst_id":5,"name":"B"}])",
                               game::MstLoadMode::Strict));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"MstArea: key contains : 5"});
  EXPECT_EQ(areas.Get(5)->name, "A");
}

}  // namespace
