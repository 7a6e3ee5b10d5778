#pragma once
#include <memory>
#include <string>

#include "engine/core/Json.h"

namespace engine {

// An object tree in JSON, loaded from the resources and instantiated by the
// World. Resources.h only declares it, so that its users need no JSON
// library; a file that reads or builds a tree includes this header.
struct Template {
  std::string path;
  nlohmann::json tree;
};
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
