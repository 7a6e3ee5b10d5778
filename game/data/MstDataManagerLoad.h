#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/codec/JsonRecordList.h"
#include "game/data/MstDataManagerBase.h"

namespace game {

// The part of a table's reading shared by every record type (defined in
// MasterTables.cpp): reads the rows of json_text into sink by layout, logging
// each row left out ("<table>: row <i> skipped: <why>") or, when the text is
// refused, "<table>: table text not loaded: <why>" and returning false.
bool ReadMasterRows(std::string_view table, std::string_view json_text, engine::Log& log, MstLoadMode mode,
                    const engine::json::RecordLayout& layout, engine::json::RowSink sink);

// Logs a key met again in a table: an error ("<table>: key contains : <key>")
// when the table checks its keys, else a warning.
void ReportRepeatedKey(std::string_view table, bool logs_error, const std::string& key_text,
                       engine::Log& log);

// The reading of a master table. Included where a record type's tables are
// compiled: the MasterTables*.cpp files for the game's tables, a test for
// its own rows.
template <class R>
bool MstDataManagerBase<R>::Load(std::string_view json_text, engine::Log& log, MstLoadMode mode) {
  auto gen = std::make_unique<Generation>();
  if (!ReadMasterRows(R::kTable, json_text, log, mode, engine::json::RecordLayoutOf<R>(),
                      engine::json::RowSinkOf(gen->rows)))
    return false;
  gen->index.reserve(gen->rows.size());
  for (std::size_t i = 0; i < gen->rows.size(); ++i) {
    // The first row with a key is the one look-ups return; every row stays in the list.
    if (!gen->index.emplace(gen->rows[i].Key(), i).second)
      ReportRepeatedKey(R::kTable, R::kLogsRepeatedKey, KeyText(gen->rows[i].Key()), log);
  }
  generations_.push_back(std::move(gen));
  current_ = generations_.back().get();
  loaded_ = true;
  return true;
}

}  // namespace game
