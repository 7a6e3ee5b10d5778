// The equipment dialog's child windows: the four pickers and the level-up
// window, each opened by template name, and what each hands back.
#include <string>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/frame/OwnerBound.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/equipment/EquipmentBaseMagicList.h"
#include "game/menus/equipment/EquipmentBattleCardList.h"
#include "game/menus/equipment/EquipmentDialog.h"
#include "game/menus/equipment/EquipmentLvUpTsukaima.h"
#include "game/menus/equipment/EquipmentTsukaimaList.h"
#include "game/menus/equipment/EquipmentTsukaimaMagicList.h"

namespace game {

// Puts the dialog into ChildMenu before the creation request goes out, so CanAct refuses a second
// opener while the window is still being made. When the object arrives it becomes child_ and done
// finishes the wiring; when it doesn't, input is given back, as no child would be there to do it.
template <class Done>
void EquipmentDialog::OpenChild(const char* name, Done done) {
  state_ = State::ChildMenu;
  // The lambda keeps name as a bare pointer and may read it after OpenChild has returned. That
  // holds because the openers pass the static string constants of the class; a temporary string's
  // c_str() would dangle here.
  PrefabFactory::CreateFor(
      *this, name, PrefabFactory::PrefabType::Equipment,
      [name, done = std::move(done)](EquipmentDialog& dialog, engine::SceneObject* obj) {
        if (obj == nullptr) {
          dialog.world().log().Warning(std::string("EquipmentDialog: '") + name +
                                       "' was found nowhere; the dialog takes input again");
          dialog.state_ = State::Controllable;
          return;
        }
        // Stored before done runs, because done may end in RefuseChild, which clears child_. The
        // other way round, child_ would be left referring to a refused object.
        dialog.child_ = obj;
        done(dialog, *obj);
      });
}

// The openers call this before they set the child's callback, so destroying a refused picker hands
// no value back to the dialog. The component text is just the end of a log sentence, which is why
// an opener can also pass "a set on its page".
void EquipmentDialog::RefuseChild(engine::SceneObject* obj, const char* name, const char* component) {
  world().log().Error(std::string("EquipmentDialog: '") + name + "' arrived without " + component +
                      "; it is dropped and the dialog takes input again");
  if (obj != nullptr) world().Destroy(obj);
  child_ = {};
  state_ = State::Controllable;
}

void EquipmentDialog::OnClickTsukaima() {
  if (!CanAct("the familiar picker")) return;
  OpenChild(kTsukaimaSelect, [](EquipmentDialog& d, engine::SceneObject& obj) {
    auto* list = obj.GetComponent<EquipmentTsukaimaList>();
    if (list == nullptr) return d.RefuseChild(&obj, kTsukaimaSelect, "EquipmentTsukaimaList");
    // The inner lambda gets the dialog as its self parameter instead of capturing d, which is a
    // reference belonging to the creation callback. The other openers follow the same pattern.
    list->SetCallback(BindToOwner(d, [](EquipmentDialog& self, int id) { self.OnResultTsukaima(id); }));
  });
}

void EquipmentDialog::OnClickTsukaimaMagic() {
  if (!CanAct("the familiar-magic picker")) return;
  OpenChild(kTsukaimaMagicSelect, [](EquipmentDialog& d, engine::SceneObject& obj) {
    auto* list = obj.GetComponent<EquipmentTsukaimaMagicList>();
    if (list == nullptr) return d.RefuseChild(&obj, kTsukaimaMagicSelect, "EquipmentTsukaimaMagicList");
    // The set is looked up again on arrival, not carried over from the click, so the picker gets
    // the familiar of the page as it is now.
    const PlayerEquipment* set = d.SetAtPage();
    if (set == nullptr) return d.RefuseChild(&obj, kTsukaimaMagicSelect, "a set on its page");
    list->SetTsukaimaID(set->m_TsukaimaMstId);
    list->SetCallback(BindToOwner(d, [](EquipmentDialog& self, int id) { self.OnResultTsukaimaMagic(id); }));
  });
}

void EquipmentDialog::OnClickBasicMagic(int type) {
  // Checked before CanAct, so a wrongly bound button is logged in any state. Type 0 or 4 stops
  // here, and the switch in OnResultBasicMagic relies on that.
  if (type < static_cast<int>(BasicMagicType::Sword) || type > static_cast<int>(BasicMagicType::Shield)) {
    world().log().Error("EquipmentDialog: OnClickBasicMagic(" + std::to_string(type) +
                        ") names no sword (1), arrow (2) or shield (3); ignored");
    return;
  }
  if (!CanAct("the weapon picker")) return;
  OpenChild(kBaseMagicSelect, [type](EquipmentDialog& d, engine::SceneObject& obj) {
    auto* list = obj.GetComponent<EquipmentBaseMagicList>();
    if (list == nullptr) return d.RefuseChild(&obj, kBaseMagicSelect, "EquipmentBaseMagicList");
    list->SetBasicMagicType(static_cast<BasicMagicType>(type));
    list->SetCallback(
        BindToOwner(d, [type](EquipmentDialog& self, int id) { self.OnResultBasicMagic(type, id); }));
  });
}

void EquipmentDialog::OnClickBattleCard(int index) {
  // OnResultBattleCard indexes a three-element array with this number and doesn't test it again,
  // so this check is what keeps that access in range.
  if (index < 0 || index > 2) {
    world().log().Error("EquipmentDialog: OnClickBattleCard(" + std::to_string(index) +
                        ") names no card slot (0 to 2); ignored");
    return;
  }
  if (!CanAct("the card picker")) return;
  OpenChild(kBattleCardSelect, [index](EquipmentDialog& d, engine::SceneObject& obj) {
    auto* list = obj.GetComponent<EquipmentBattleCardList>();
    if (list == nullptr || !d.current_player_equipment_)
      return d.RefuseChild(&obj, kBattleCardSelect, "EquipmentBattleCardList");
    list->SetCardIndex(index);
    list->SetTsukaimaID(d.current_player_equipment_->m_TsukaimaMstId);
    list->SetCallback(
        BindToOwner(d, [index](EquipmentDialog& self, int id) { self.OnResultBattleCard(index, id); }));
  });
}

void EquipmentDialog::OnClickLvUpTsukaima() {
  if (!CanAct("the level-up window")) return;
  OpenChild(kTsukaimaLvUp, [](EquipmentDialog& d, engine::SceneObject& obj) {
    auto* window = obj.GetComponent<EquipmentLvUpTsukaima>();
    if (window == nullptr) return d.RefuseChild(&obj, kTsukaimaLvUp, "EquipmentLvUpTsukaima");
    const PlayerEquipment* set = d.SetAtPage();
    // Without a set the window gets id 0; if no such familiar is owned, it can then only be
    // closed.
    window->SetTsukaimaID(set != nullptr ? set->m_TsukaimaMstId : 0);
    // Back on the page, which shows the familiar's new levels.
    window->SetCallback(BindToOwner(d, [](EquipmentDialog& self) { self.BackToPage(); }));
  });
}

// ---- Results ----

void EquipmentDialog::BackToPage() {
  // Result methods write into the set first and call this last, since the redraw has to show the
  // new value.
  child_ = {};
  state_ = State::Controllable;
  ChangePage(now_page_);
}

void EquipmentDialog::OnResultTsukaima(int tsukaima_id) {
  engine::World& w = world();
  PlayerEquipmentManager::SetNowTsukaima(w, tsukaima_id);
  w.State<GlobalData>().SaveData.Save();
  child_ = {};
  state_ = State::Controllable;
  // Goes to the chosen familiar's page instead of calling BackToPage, because the choice may sit
  // on another page than now_page_.
  ChangePage(PlayerEquipmentManager::GetPageFromTsukaima(w, tsukaima_id));
}

void EquipmentDialog::OnResultTsukaimaMagic(int magic_id) {
  if (PlayerEquipment* set = SetAtPage()) set->m_MagicMstId = magic_id;
  BackToPage();
}

void EquipmentDialog::OnResultBasicMagic(int type, int magic_id) {
  if (PlayerEquipment* set = SetAtPage()) {
    switch (static_cast<BasicMagicType>(type)) {
      case BasicMagicType::Shield:
        set->m_ShieldMstId = magic_id;
        break;
      case BasicMagicType::Arrow:
        set->m_ArrowMstId = magic_id;
        break;
      case BasicMagicType::Sword:
        set->m_SwordMstId = magic_id;
        break;
      default:
        break;
    }
  }
  BackToPage();
}

// With slots 5, 7, 0 and card 5 chosen for index 1, the loop first gives 0, 7, 0 and the
// assignment then 0, 5, 0. Card 7 is replaced, not swapped into the slot that became free.
void EquipmentDialog::OnResultBattleCard(int index, int card_id) {
  if (PlayerEquipment* set = SetAtPage()) {
    // A card sits in one slot of a set at most: taking it for this slot empties any other.
    for (int* slot : {&set->m_BattleItemMstId1, &set->m_BattleItemMstId2, &set->m_BattleItemMstId3})
      if (*slot == card_id) *slot = 0;
    // The chosen slot is written after the clearing loop; written before it, the loop would wipe
    // the new card as well.
    int* slots[] = {&set->m_BattleItemMstId1, &set->m_BattleItemMstId2, &set->m_BattleItemMstId3};
    *slots[index] = card_id;
  }
  BackToPage();
}

void EquipmentDialog::OnResultLvUp() { BackToPage(); }

}  // namespace game
