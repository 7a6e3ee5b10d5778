#include "game/net/ApiReceiveList.h"

#include "engine/core/Json.h"
#include "game/data/MasterAccess.h"

namespace game::Api {

std::string RecParamReceiveList::ToJson() const {
  return nlohmann::json{{"receiveList", receiveList}}.dump();
}

void RecParamReceiveList::AddTo(engine::World& world, engine::HttpFields& form) const {
  if (receiveList.empty()) return;
  form.emplace_back("receive_id", MasterAccess(world).EncryptMaster(ToJson()));
}

}  // namespace game::Api
