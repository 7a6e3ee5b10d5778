#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Fields.h"
#include "tests/data/MasterRecordsTestSupport.h"

namespace game::master_records_test {

// Every table of the list: a row of only unknown members loads, is kept, and
// reads as all zero, false and empty text; the key is then the zero key.
template <class... Tables>
void ExpectMissingMembersReadAsZero(MasterTables& tables, MstTypeList<Tables...> list) {
  ForEachTable(
      [&]<class R>() {
        SCOPED_TRACE(std::string(R::kTable));
        ASSERT_TRUE(tables.SetMaster(R::kTable, R"([{"no_such_member": 5, "another": [1, {"x": true}]}])"));
        const auto& table = tables.Instance<R>();
        ASSERT_EQ(table.DataList().size(), 1u);
        const R* row = table.Get(typename MstDataManager<R>::TIndex{});
        ASSERT_NE(row, nullptr);
        const R zero{};
        engine::ForEachField<R>([&](const auto& desc) {
          EXPECT_TRUE(row->*(desc.member) == zero.*(desc.member)) << "field " << desc.name;
        });
      },
      list);
}

}  // namespace game::master_records_test
