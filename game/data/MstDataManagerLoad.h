#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/codec/JsonRecordList.h"
#include "game/data/MstDataManagerBase.h"

namespace game {

// The part of a table's reading shared by every record type (defined in
// MasterTables.cpp): reads the rows of json_text into sink by layout, adding
// to lines each row left out ("<table>: row <i> skipped: <why>") or, when the
// text is refused, "<table>: table text not loaded: <why>" and returning false.
bool ReadMasterRows(std::string_view table, std::string_view json_text, std::vector<MstLogLine>& lines,
                    MstLoadMode mode, const engine::json::RecordLayout& layout, engine::json::RowSink sink);

// Notes a key met again in a table: an error ("<table>: key contains : <key>")
// when the table checks its keys, else a warning.
void ReportRepeatedKey(std::string_view table, bool logs_error, const std::string& key_text,
                       std::vector<MstLogLine>& lines);

// The reading of a master table. Included where a record type's tables are
// compiled: the MasterTables*.cpp files for the game's tables, a test for
// its own rows.
template <class R>
std::unique_ptr<MstTableBase::Reading> MstDataManagerBase<R>::Read(std::string_view json_text,
                                                                   MstLoadMode mode) const {
  auto reading = std::make_unique<GenerationReading>();
  reading->generation = std::make_unique<Generation>();
  Generation& gen = *reading->generation;
  if (!ReadMasterRows(R::kTable, json_text, reading->lines, mode, engine::json::RecordLayoutOf<R>(),
                      engine::json::RowSinkOf(gen.rows)))
    return reading;
  gen.index.reserve(gen.rows.size());
  for (std::size_t i = 0; i < gen.rows.size(); ++i) {
    // The first row with a key is the one look-ups return; every row stays in the list.
    if (!gen.index.emplace(gen.rows[i].Key(), i).second)
      ReportRepeatedKey(R::kTable, R::kLogsRepeatedKey, KeyText(gen.rows[i].Key()), reading->lines);
  }
  reading->ok = true;
  return reading;
}

template <class R>
void MstDataManagerBase<R>::Adopt(Reading& reading) {
  generations_.push_back(std::move(static_cast<GenerationReading&>(reading).generation));
  current_ = generations_.back().get();
}

}  // namespace game
