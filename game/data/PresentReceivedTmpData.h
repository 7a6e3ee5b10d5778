#pragma once
#include <tuple>

#include "engine/reflect/Fields.h"
#include "game/data/SaveTypes.h"

namespace game {

// One present already received from the present box.
struct PresentReceivedTmpCoreData {
  int present_id = 0;
  int present_type = 0;

  static constexpr auto Fields() {
    using T = PresentReceivedTmpCoreData;
    return std::make_tuple(engine::Field("present_id", &T::present_id),
                           engine::Field("present_type", &T::present_type));
  }
  bool operator==(const PresentReceivedTmpCoreData&) const = default;
};

// The presents already received, so that a later present list from the
// server does not show them again. Saved with the other records.
struct PresentReceivedTmpData {
  SaveList<PresentReceivedTmpCoreData> presentList = std::vector<PresentReceivedTmpCoreData>{};

  // Appends (id, type) unless that entry is present; makes the list first
  // when the file had none.
  void AddPresent(int present_id, int present_type) {
    if (SearchPresent(present_id, present_type) != nullptr) return;
    EnsureList(presentList).push_back({present_id, present_type});
  }
  // The entry with this id and type, or null.
  const PresentReceivedTmpCoreData* SearchPresent(int present_id, int present_type) const {
    for (const auto& p : ListOrEmpty(presentList))
      if (p.present_id == present_id && p.present_type == present_type) return &p;
    return nullptr;
  }

  static constexpr auto Fields() {
    return std::make_tuple(engine::Field("presentList", &PresentReceivedTmpData::presentList));
  }
  bool operator==(const PresentReceivedTmpData&) const = default;
};

}  // namespace game
