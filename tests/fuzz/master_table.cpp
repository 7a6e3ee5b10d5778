// fuzz_master_table: one master table read from its JSON text through the
// game's manager (game/data/MasterTables.h, SetMaster). The first byte picks
// the table, in the order of AllMasterTables (byte mod 43); the rest is the
// text. For a text that loads:
//  - every row is found by its key, and the row found is the first with it;
//  - every row's JSON (engine/codec/JsonRecord.h) reads back to the same JSON;
//  - a text that does not parse afterwards is refused and leaves every row
//    as it was; loading the text again gives the same rows, and rows fetched
//    before that reload stay valid and unchanged;
//  - a strict load of the text (MstLoadMode::Strict) into other tables takes
//    it exactly when no row was left out, with the same rows.
// A text that does not load leaves the new table unloaded, and a strict load
// of it fails too.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "engine/core/Log.h"
#include "game/data/MasterTableList.h"
#include "game/data/MasterTables.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class R>
nlohmann::json RowsJson(const std::vector<R>& rows) {
  nlohmann::json out = nlohmann::json::array();
  for (const R& row : rows) out.push_back(engine::json::Write(row));
  return out;
}

// Loads text strictly into tables of their own: true when it loaded, with
// its rows written in *rows.
template <class R>
bool LoadStrict(std::string_view text, nlohmann::json* rows) {
  engine::Log log;
  fuzz_support::Quiet(log);
  game::MasterTables tables(log);
  const bool loaded = tables.SetMaster(R::kTable, text, game::MstLoadMode::Strict);
  const auto& table = tables.Instance<R>();
  FUZZ_CHECK(table.IsLoaded() == loaded);
  FUZZ_CHECK(loaded || table.DataList().empty());
  *rows = RowsJson(table.DataList());
  return loaded;
}

template <class R>
void FuzzTable(std::string_view text) {
  engine::Log log;
  fuzz_support::Quiet(log);
  game::MasterTables tables(log);
  const bool loaded = tables.SetMaster(R::kTable, text);
  const auto& table = tables.Instance<R>();
  FUZZ_CHECK(table.IsLoaded() == loaded);
  nlohmann::json strict_rows;
  const bool strict_loaded = LoadStrict<R>(text, &strict_rows);
  if (!loaded) {
    FUZZ_CHECK(table.DataList().empty());
    FUZZ_CHECK_MSG(!strict_loaded, "a text the built-in load refuses is refused strictly");
    return;
  }

  const std::vector<R>& rows = table.DataList();
  using Key = typename game::MstDataManager<R>::TIndex;
  std::unordered_map<Key, const R*> first;
  for (const R& row : rows) {
    first.emplace(row.Key(), &row);
    FUZZ_CHECK_MSG(table.Get(row.Key()) == first.at(row.Key()), "a key finds the first row with it");
  }

  const nlohmann::json written = RowsJson(rows);
  // The text loaded, so it is a JSON array; a row was left out when it holds more entries than rows.
  const std::optional<nlohmann::json> entries = engine::ParseOutsideJson(text, nullptr);
  FUZZ_CHECK(entries && entries->is_array());
  const bool whole = entries->size() == rows.size();
  FUZZ_CHECK_MSG(strict_loaded == whole, "a strict load takes a text exactly when every row reads");
  FUZZ_CHECK_MSG(!whole || strict_rows == written, "a strict load gives the rows of the built-in load");
  for (const nlohmann::json& row_json : written) {
    R back{};
    std::string error;
    FUZZ_CHECK_MSG(engine::json::Read(row_json, back, error), error);
    FUZZ_CHECK(engine::json::Write(back) == row_json);
  }

  const R* const rows_before = rows.data();
  FUZZ_CHECK_MSG(!tables.SetMaster(R::kTable, "[{"), "a text that does not parse is refused");
  FUZZ_CHECK(table.IsLoaded());
  FUZZ_CHECK_MSG(table.DataList().data() == rows_before && RowsJson(table.DataList()) == written,
                 "a refused text leaves the rows as they were");

  FUZZ_CHECK(tables.SetMaster(R::kTable, text));
  FUZZ_CHECK_MSG(RowsJson(table.DataList()) == written, "the same text gives the same rows");
  FUZZ_CHECK_MSG(RowsJson(rows) == written, "rows fetched before a reload stay unchanged");
}

template <class... R>
void Dispatch(std::size_t pick, game::MstTypeList<R...>, std::string_view text) {
  std::size_t i = 0;
  (void)((i++ == pick ? (FuzzTable<R>(text), true) : false) || ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pick = data[0] % game::MasterTables::Count();
  Dispatch(pick, game::AllMasterTables{}, fuzz_support::AsText(data + 1, size - 1));
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
