#pragma once
#include <string>
#include <tuple>

#include "engine/reflect/Fields.h"

namespace game {

// One row of the version list "list": a table name and its version number.
struct VersionList {
  std::string mstName;
  int version = 0;
  static auto Fields() {
    return std::make_tuple(engine::Field("mstName", &VersionList::mstName),
                           engine::Field("version", &VersionList::version));
  }
};

}  // namespace game
