#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/reflect/Fields.h"

namespace engine {
class World;
}

namespace game::Api {

// The receive list of the two present requests: entries "type-id" in
// decimal, type first, written as compact JSON and sent enciphered with the
// master cipher as the form field "receive_id".
struct RecParamReceiveList {
  std::vector<std::string> receiveList;
  static auto Fields() {
    return std::make_tuple(engine::Field("receiveList", &RecParamReceiveList::receiveList));
  }

  void Add(int present_type, int present_id) {
    receiveList.push_back(std::to_string(present_type) + "-" + std::to_string(present_id));
  }
  // {"receiveList":[...]} with no spaces.
  std::string ToJson() const;
  // Adds "receive_id" to the form unless the list is empty.
  void AddTo(engine::World& world, engine::HttpFields& form) const;
};

}  // namespace game::Api
