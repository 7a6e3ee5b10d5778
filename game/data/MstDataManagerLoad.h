#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/codec/JsonRecord.h"
#include "game/data/MstDataManagerBase.h"

namespace game {

// The reading of a master table. Included where a record type's tables are
// compiled: MasterTables.cpp for the game's tables, a test for its own rows.
template <class R>
bool MstDataManagerBase<R>::Initialize(std::string_view json_text, engine::Log& log) {
  std::string error;
  auto rows = engine::json::ReadList<R>(json_text, error, [&](std::size_t i, const std::string& why) {
    log.Error(std::string(R::kTable) + ": row " + std::to_string(i) + " skipped: " + why);
  });
  if (!rows) {
    log.Error(std::string(R::kTable) + ": table text not loaded: " + error);
    return false;
  }
  auto gen = std::make_unique<Generation>();
  gen->rows = std::move(*rows);
  gen->index.reserve(gen->rows.size());
  for (const R& row : gen->rows) {
    const bool inserted = gen->index.emplace(row.Key(), &row).second;
    if (!inserted) {
      // The first row with a key is the one look-ups return; every row stays in the list.
      if (R::kLogsRepeatedKey)
        log.Error(R::kTable, "key contains : " + KeyText(row.Key()));
      else
        log.Warning(R::kTable, "repeated key " + KeyText(row.Key()) + ", first row kept");
    }
  }
  generations_.push_back(std::move(gen));
  current_ = generations_.back().get();
  loaded_ = true;
  return true;
}

}  // namespace game
