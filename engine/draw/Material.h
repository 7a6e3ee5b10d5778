#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/reflect/Fields.h"

namespace engine {

// One float property of a material, such as a fade amount.
struct MaterialFloat {
  std::string name;
  float value = 0;
  static auto Fields() {
    return std::make_tuple(Field("name", &MaterialFloat::name), Field("value", &MaterialFloat::value));
  }
};

// A sprite's own material: a shader name and float properties by name. In a
// template: "material": {"shader": "Sprites/Fade", "floats": [{"name": "_Fade", "value": 0}]}.
struct Material {
  std::string shader;
  std::vector<MaterialFloat> floats;

  // The property's value, or fallback when the material has no such property.
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const;
  // Sets the property, adding it when the material does not have it yet.
  void SetFloat(std::string_view name, float value);

  static auto Fields() {
    return std::make_tuple(Field("shader", &Material::shader), Field("floats", &Material::floats));
  }
};

}  // namespace engine
