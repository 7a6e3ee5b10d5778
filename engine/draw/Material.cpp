#include "engine/draw/Material.h"

namespace engine {

float Material::GetFloat(std::string_view name, float fallback) const {
  for (const auto& f : floats)
    if (f.name == name) return f.value;
  return fallback;
}

bool Material::HasFloat(std::string_view name) const {
  for (const auto& f : floats)
    if (f.name == name) return true;
  return false;
}

void Material::SetFloat(std::string_view name, float value) {
  for (auto& f : floats)
    if (f.name == name) {
      f.value = value;
      return;
    }
  floats.push_back({std::string(name), value});
}

}  // namespace engine
