#pragma once
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/MasterTables.h"

// The fixture of the master record tests: tables on a log of their own whose
// lines a test can count.
namespace game::master_records_test {

class MasterRecordsTest : public ::testing::Test {
 protected:
  MasterRecordsTest() {
    log_.SetEcho(false);
    log_.AddSink(&sink_);
  }
  ~MasterRecordsTest() override { log_.RemoveSink(&sink_); }

  engine::MemoryLogSink sink_;
  engine::Log log_;
  MasterTables tables_{log_};
};

// Calls f.template operator()<R>() for every record type of the dispatch map.
template <class F, class... R>
inline void ForEachTable(F&& f, MstTypeList<R...>) {
  (f.template operator()<R>(), ...);
}

}  // namespace game::master_records_test
