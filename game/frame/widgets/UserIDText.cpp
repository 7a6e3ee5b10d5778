#include "game/frame/widgets/UserIDText.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"

namespace game {

void UserIDText::Start() {
  auto* text = object().GetComponent<engine::Text>();
  if (text == nullptr) return;
  const SaveString& id = world().State<GlobalData>().SaveData.userData.userID;
  text->text = "User ID : " + id.value_or(std::string());
}

}  // namespace game
